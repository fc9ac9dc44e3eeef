// The agent's real surroundings: the feature-report channel to the mouse, the profile store,
// the session bus, program starts, and the on-screen display window (frameless, translucent,
// always on top, never focused, transparent to the pointer) centred 100 px above the bottom of
// the primary screen.
#pragma once

#include "DaemonEnvironment.h"

#include <QPointer>
#include <QWidget>

class ShowMsgView;

class DaemonDesktopEnvironment : public DaemonEnvironment {
public:
    static constexpr int displayBottomMargin = 100;

    DaemonDesktopEnvironment();
    ~DaemonDesktopEnvironment() override;

    void startListenDev() override;
    void resetDevPro() override;
    void setProfileIndexToDevice(int slot) override;
    int lastResetSlot() override { return m_lastResetSlot; }
    QStringList slotProfileNames() override;
    void createProfileStore() override;
    void refreshProfiles() override;
    bool isOptionRunning() override;
    bool isProgramRunning(const QString &path) override;
    bool startProgram(const QString &path) override;
    bool openPath(const QString &path) override;
    OsdDisplay *presentDisplay() override;

    // The display window and its view once created (null before the first display).
    QWidget *showMsgFrm() const { return m_window; }
    ShowMsgView *view() const { return m_view; }

private:
    int m_lastResetSlot = -1;
    void placeWindow();

    QPointer<QWidget> m_window;
    ShowMsgView *m_view = nullptr;
};
