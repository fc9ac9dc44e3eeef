// Everything the main window's logic does outside itself: open the mouse, ask the user, quit,
// open a file or a web page, message the agent. standard() gives the program's own; tests
// replace single entries (a dialog answerer, a recorder of messages) without a display or bus.
#pragma once

#include "DeviceWrite.h"

#include <QString>

#include <functional>

class ProfieController;

struct MainViewEnvironment {
    // Opens the requester for the mouse into sysDeviceReq.
    std::function<void()> openDevice;
    // The store into sysProCon.
    std::function<ProfieController *()> profileStore;
    // A message dialog by artwork key; true for OK. With choose false only OK is offered.
    std::function<bool(const QString &key, bool choose)> showPopView;
    // Ends the program once the event loop runs (safe to call before it does).
    std::function<void()> quit;
    // Default application for a file, default browser for an address; false when nothing opened.
    std::function<bool(const QString &path)> openFile;
    std::function<bool(const QString &url)> openPage;
    std::function<void(const QString &text)> showInfoMessage;
    // Runs a write to the mouse; the program's shows a busy cursor and holds input back.
    DeviceWriteRunner runDeviceWrite;

    // The mouse's page is read while the window is built (the reads' waits are timers of the
    // event loop) rather than when the view asks for it; the view is filled once it arrived.
    bool readPageWhileBuilding = false;

    // Messages to the agent.
    std::function<void(int code)> sendMessageToDaemon;
    std::function<void(int code, bool flag)> sendFlagToDaemon;
    std::function<void(int slot)> sendProfileChangeToDaemon;
    std::function<void()> sendRelaunchDaemon;

    // The real program's: the shared requester and store, the session bus, the desktop.
    static MainViewEnvironment standard();
};
