// What the agent's handler asks of the on-screen display: show a picture by key, or the DPI
// picture with its numbers. ShowMsgView is the real one; tests put a recorder in its place.
#pragma once

#include <QString>

class OsdDisplay {
public:
    virtual ~OsdDisplay() = default;
    // A null or unknown key shows an empty picture for the usual time.
    virtual void showWithImageTag(const QString &key) = 0;
    // level 0-4; X and Y codes are DPI / 50.
    virtual void showDpi(int level, int X, int Y) = 0;
};
