// Told when a borderless window is about to close.
#pragma once

class ZqNoTitleWindow;

class ZqNoTitleWindowDelegate {
public:
    virtual ~ZqNoTitleWindowDelegate() = default;
    virtual void windowWillClose(ZqNoTitleWindow *window) = 0;
};
