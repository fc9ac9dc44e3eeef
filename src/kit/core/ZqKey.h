// Display names of Mac virtual key codes, worded for the PC keyboards the suite runs with
// (Backspace, Insert, Print Screen, Num Lock). Names are English; translation happens elsewhere.
#pragma once

#include <QString>

class ZqKey
{
public:
    // The name of the key, or a null QString for a code no PC key produces.
    static QString getStrByKeycode(int keycode);
};
