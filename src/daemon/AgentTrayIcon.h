// The agent's status item: an icon with the running slot's number, a tooltip with the slot and
// DPI level, and a menu to switch the profile, open the configuration application, turn the
// on-screen display on and off, and quit. Shown only while the desktop offers a tray; it comes
// up by itself when a tray appears later.
#pragma once

#include "AgentTrayModel.h"

#include <QObject>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;

class AgentTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit AgentTrayIcon(AgentTrayModel *model, QObject *parent = nullptr);
    ~AgentTrayIcon() override;

    // Shows the icon now when a tray is there, and follows trays that come later.
    void start();
    // Redraws icon, tooltip and menu from the model.
    void refresh();
    void setOsdOn(bool on);

    QMenu *menu() const { return m_menu.get(); }
    QSystemTrayIcon *trayIcon() const { return m_icon; }
    QAction *profileAction(int slot) const { return m_profiles[size_t(slot)]; }
    QAction *optionAction() const { return m_option; }
    QAction *osdAction() const { return m_osd; }
    QAction *quitAction() const { return m_quit; }

signals:
    void profileChosen(int slot);
    void optionRequested();
    void osdToggled(bool on);
    void quitRequested();

private:
    void showIfTrayAvailable();

    AgentTrayModel *m_model;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
    QActionGroup *m_profileGroup = nullptr;
    std::array<QAction *, AgentTrayModel::slotCount> m_profiles{};
    QAction *m_option = nullptr;
    QAction *m_osd = nullptr;
    QAction *m_quit = nullptr;
    QDBusServiceWatcher *m_trayWatcher = nullptr;
};
