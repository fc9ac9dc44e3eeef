// The system-wide notification centre of both programs: posts a notification as a session-bus
// signal on /com/brafo/Ostrix, interface com.brafo.Ostrix, arguments (s object, a{sv} user
// info), and hands every such signal of an observed name to its observers, whatever the sender.
// No queueing: a notification nobody listens to is lost.
#pragma once

#include "OstrixNotification.h"

#include <QDBusConnection>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QDBusMessage;

class OstrixDistributedCenter : public QObject {
    Q_OBJECT
public:
    using Observer = std::function<void(const OstrixNotification &)>;

    // The process's centre on the session bus, created on first use and kept for the process.
    static OstrixDistributedCenter *defaultCenter();

    explicit OstrixDistributedCenter(const QDBusConnection &connection, QObject *parent = nullptr);

    // False when there is no bus to talk to (then nothing is posted or received).
    bool isConnected() const;
    QDBusConnection connection() const { return m_connection; }

    // Sends at once; false when the bus refused it or there is none.
    bool postNotificationName(const QString &name, const QString &object, const QVariantMap &userInfo);
    // Observes every signal `name` on the interface; false without a bus.
    bool addObserver(const QString &name, Observer observer);

private slots:
    void receive(const QDBusMessage &message);

private:
    QDBusConnection m_connection;
    QMap<QString, std::vector<Observer>> m_observers;
};
