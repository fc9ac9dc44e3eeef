// Everything the agent's handler does outside its own decisions: the mouse, the desktop (is the
// configuration application running, open a path, start a program), the on-screen display and
// the profile store. The desktop one is real; tests record what the handler asked for.
#pragma once

#include <QString>
#include <QStringList>

class OsdDisplay;

class DaemonEnvironment {
public:
    virtual ~DaemonEnvironment() = default;

    // The mouse (feature-report channel).
    virtual void startListenDev() = 0;
    virtual void resetDevPro() = 0;
    virtual void setProfileIndexToDevice(int slot) = 0;
    // The slot the last resetDevPro activated again, -1 when unknown or its read failed.
    virtual int lastResetSlot() { return -1; }
    // The names of the stored profiles bound to slots 0-9 (what Apply wrote into the mouse); null
    // for a slot without one.
    virtual QStringList slotProfileNames() { return {}; }

    // The profile store of the process: created once, reloaded from disk on request.
    virtual void createProfileStore() = 0;
    virtual void refreshProfiles() = 0;

    // The configuration application owns its session-bus name.
    virtual bool isOptionRunning() = 0;
    // Some process of this user runs exactly this executable.
    virtual bool isProgramRunning(const QString &path) = 0;
    // Starts an executable file, detached.
    virtual bool startProgram(const QString &path) = 0;
    // Opens a path the way a launch button means it: program, desktop file or document.
    virtual bool openPath(const QString &path) = 0;

    // Creates the display window on first use, places it and brings it up; the view to draw
    // into. Only called while the display switch is on.
    virtual OsdDisplay *presentDisplay() = 0;
};
