// The tray icon wired to the agent: the handler's reports, the application's display messages
// and the start-up reset's slot update what it shows (the mouse itself is never read for it),
// and its menu acts through the handler (slot switch, the application, the display switch) or
// ends the agent. The display switch is stored as the application stores it ("OSDTag").
#pragma once

#include "AgentTrayIcon.h"
#include "AgentTrayModel.h"

#include <QObject>

class DaemonEnvironment;
class DealwithMessage;

class AgentTray : public QObject {
    Q_OBJECT
public:
    AgentTray(DealwithMessage *handler, DaemonEnvironment *environment, AgentTrayModel::Translate translate,
              QObject *parent = nullptr);

    void start() { m_icon.start(); }
    AgentTrayIcon &icon() { return m_icon; }
    const AgentTrayModel &model() const { return m_model; }

private:
    void takeStartupSlot();
    void takeNames();

    DealwithMessage *m_handler;
    DaemonEnvironment *m_environment;
    AgentTrayModel m_model;
    AgentTrayIcon m_icon;
};
