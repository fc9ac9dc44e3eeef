// The agent's handler: decodes the mouse's vendor reports (lock, profile, DPI, rate, launch),
// shows them in the on-screen display, tells the configuration application about presence,
// profile and DPI changes, follows the application's messages, switches the mouse to the slot
// linked to the active application and starts the programs bound to launch buttons.
#pragma once

#include "ZqUSBDealwithObj.h"

#include <QString>
#include <QTimer>

#include <cstdint>
#include <set>

class ActiveApplicationSource;
class DaemonEnvironment;
class OsdDisplay;
class OstrixDistributedCenter;
struct OstrixNotification;

class DealwithMessage : public ZqUSBDealwithObj {
    Q_OBJECT
public:
    static constexpr int relaunchDelayMs = 500;
    static constexpr int reSetCurrProfileMs = 100;

    // Observes "OstrixSettingChange" on `center` (the session bus's when null), creates the
    // profile store and reads the display switch. Neither pointer is owned.
    explicit DealwithMessage(DaemonEnvironment *environment, OstrixDistributedCenter *center = nullptr,
                             QObject *parent = nullptr);

    // Follows the changes of the active application one source reports.
    void observeActiveApplications(ActiveApplicationSource *source);

    // Hooks of the listener's handler.
    bool openDeviceWhenAdd() override { return false; }
    QString notifyDevStatusStr() override { return QStringLiteral("OstrixDevStatus"); }
    QString deviceOptionPath() override { return QString(); }
    void andDevPro() override;
    void removeDevPro() override;
    void didEndInit() override;
    void dealWithMsg(const std::uint8_t *report) override;

    void dealWithReport(const std::uint8_t *report);
    void setLockWithReport(const std::uint8_t *report);
    void setProfileWithReport(const std::uint8_t *report);
    void setDpiWithReport(const std::uint8_t *report);
    void setRateWithReport(const std::uint8_t *report);
    void dealyLaunchAp(const std::uint8_t *report);

    bool checkApLaunch();
    void apReportPro(const OstrixNotification &notification);
    // Reloads the store, unless the pause after the last reload still runs: then once more when
    // it ends, however many requests came meanwhile.
    void refrshSetting();
    // The pause after a reload, on a timer: the loop keeps serving other events meanwhile.
    void reSetCurrProfile();
    bool openDrive();

    // Active application changed (null: it could not be told).
    void applicationDidLaunch(const QString &path);
    void dealWithAppLaunchPro(const QString &path);
    void launchAppByPath(const QString &path);

    // The display view, or null while the switch is off.
    OsdDisplay *getShowFrmView();

    // The user chose a slot outside the mouse (the tray menu): written to the mouse and then
    // handled as the mouse's own profile button would be.
    void selectProfile(int slot);
    // The display switch as the application's message 110 sets it.
    void setOsdSwitch(bool on);

signals:
    // What the reports and the start-up told, for the tray: presence, the running slot (also
    // after selectProfile), the DPI level with X and Y codes, the mouse ready after its reset,
    // and the profiles reloaded after the application wrote a page.
    void presenceChanged(bool present);
    void slotReported(int slot);
    void dpiReported(int level, int xCode, int yCode);
    void mouseReady();
    void settingsReloaded();
    void osdSwitchChanged(bool on);

public:

    bool isOsd() const { return m_isOsd; }
    bool isCurrTemple() const { return m_isCurrTemple; }
    void setIsCurrTemple(bool value) { m_isCurrTemple = value; }

    // The configuration application openDrive starts.
    QString optionPath() const { return m_optionPath; }
    void setOptionPath(const QString &path) { m_optionPath = path; }

private:
    void showKey(const QString &key);
    void refuseMessage(const OstrixNotification &notification, const QString &kind, const QString &why);
    void reloadPauseEnded();

    DaemonEnvironment *m_environment;
    bool m_isOsd = true;
    bool m_isCurrTemple = false;
    QString m_optionPath;
    QTimer m_reloadPause;
    bool m_reloadPending = false;
    std::set<QString> m_refusedKinds;
};
