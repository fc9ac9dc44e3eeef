/*
 * Connects the handler's signals to the tray model and icon, and the icon's menu signals back to
 * the handler. Reports about presence, slot and DPI follow one path: store the value in m_model,
 * then call m_icon.refresh(), since the model does not announce its own changes. The constructor
 * fills in the current state before it connects anything, so the icon starts from what the handler
 * already knows.
 */
#include "AgentTray.h"

#include "DaemonEnvironment.h"
#include "DealwithMessage.h"
#include "OstrixPreferences.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixDaemon)

AgentTray::AgentTray(DealwithMessage *handler, DaemonEnvironment *environment, AgentTrayModel::Translate translate,
                     QObject *parent)
    : QObject(parent), m_handler(handler), m_environment(environment), m_model(std::move(translate)),
      m_icon(&m_model, this)
{
    // Setting the model redraws nothing; takeNames() below ends with the refresh that shows this
    // value too.
    m_model.setPresent(handler->isOnDev());
    m_icon.setOsdOn(handler->isOsd());
    takeNames();

    connect(handler, &DealwithMessage::presenceChanged, this, [this](bool present) {
        m_model.setPresent(present);
        m_icon.refresh();
    });
    connect(handler, &DealwithMessage::mouseReady, this, &AgentTray::takeStartupSlot);
    connect(handler, &DealwithMessage::settingsReloaded, this, &AgentTray::takeNames);
    connect(handler, &DealwithMessage::slotReported, this, [this](int slot) {
        m_model.setActiveSlot(slot);
        m_icon.refresh();
    });
    connect(handler, &DealwithMessage::dpiReported, this, [this](int level, int x, int y) {
        m_model.setDpi(level, x, y);
        m_icon.refresh();
    });
    connect(handler, &DealwithMessage::osdSwitchChanged, &m_icon, &AgentTrayIcon::setOsdOn);

    connect(&m_icon, &AgentTrayIcon::profileChosen, handler, &DealwithMessage::selectProfile);
    connect(&m_icon, &AgentTrayIcon::optionRequested, handler, [handler] { handler->openDrive(); });
    connect(&m_icon, &AgentTrayIcon::osdToggled, this, [this](bool on) {
        // A failed save only logs a warning; the switch is still passed to the handler.
        if (!OstrixPreferences().setOsdTag(on))
            qCWarning(lcOstrixDaemon) << "The on-screen display switch could not be saved in the preferences file;"
                                         " it holds until the agent ends.";
        m_handler->setOsdSwitch(on);
    });
    connect(&m_icon, &AgentTrayIcon::quitRequested, this, [] { QCoreApplication::quit(); });
}

void AgentTray::takeStartupSlot()
{
    // The model turns a slot outside 0-9 into -1, shown as unknown. The redraw comes from
    // takeNames().
    m_model.setActiveSlot(m_environment->lastResetSlot());
    takeNames();
}

void AgentTray::takeNames()
{
    // The store's names, never a read of the mouse: the configuration application may be in the
    // middle of a transfer sequence that a read from here would break.
    m_model.setSlotNames(m_environment->slotProfileNames());
    m_icon.refresh();
}
