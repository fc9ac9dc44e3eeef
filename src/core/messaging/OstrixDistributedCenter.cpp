// Session-bus signals carrying the two notifications; unpacks the a{sv} user info into plain
// values so receivers never see bus types.
#include "OstrixDistributedCenter.h"

#include "OstrixBusNames.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>

// Carries notifications between OstrixNotification values and signals on the session bus. A post
// becomes one signal with two arguments, the object text and the user info. On the way in, a
// single slot rebuilds the notification, turns the user info into a plain map and calls the
// observers filed under the signal's name. The bus is subscribed once per name, at its first
// successful addObserver, and later observers of that name only join the list.
Q_LOGGING_CATEGORY(lcOstrixMessaging, "ostrix.messaging")

namespace {

// Unwraps recursively, because a variant may itself hold a variant: a 5 wrapped twice still comes
// out as 5.
QVariant plainValue(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return plainValue(qvariant_cast<QDBusVariant>(value).variant());
    return value;
}

// Handles both forms the argument can arrive in: still undecoded as a QDBusArgument, or already a
// QVariantMap. Anything else, such as a plain string, gives an empty map.
QVariantMap userInfoOf(const QVariant &argument)
{
    QVariantMap info;
    if (argument.userType() == qMetaTypeId<QDBusArgument>()) {
        // Read entry by entry: scripts send a{si} (dbus-send's dict) as well as a{sv}.
        const auto bus = qvariant_cast<QDBusArgument>(argument);
        if (bus.currentType() == QDBusArgument::MapType) {
            bus.beginMap();
            while (!bus.atEnd()) {
                // The argument is read as a stream, so the key must be taken before its value and
                // each entry closed before the next is opened.
                bus.beginMapEntry();
                QString key;
                bus >> key;
                // Takes whatever type the entry has: an int from a{si}, a QDBusVariant from a{sv}.
                // The loop at the end unwraps the latter.
                const QVariant value = bus.asVariant();
                bus.endMapEntry();
                info.insert(key, value);
            }
            bus.endMap();
        }
    } else if (argument.typeId() == QMetaType::QVariantMap) {
        info = argument.toMap();
    }
    for (auto it = info.begin(); it != info.end(); ++it)
        it.value() = plainValue(it.value());
    return info;
}

} // namespace

OstrixDistributedCenter *OstrixDistributedCenter::defaultCenter()
{
    // Held by pointer and not deleted, so no destructor runs on it during static teardown at exit.
    static auto *center = new OstrixDistributedCenter(QDBusConnection::sessionBus());
    return center;
}

OstrixDistributedCenter::OstrixDistributedCenter(const QDBusConnection &connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
}

bool OstrixDistributedCenter::isConnected() const
{
    return m_connection.isConnected();
}

bool OstrixDistributedCenter::postNotificationName(const QString &name, const QString &object,
                                                   const QVariantMap &userInfo)
{
    if (!isConnected()) {
        qCDebug(lcOstrixMessaging) << "no session bus: notification" << name << object << "not sent";
        return false;
    }
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(OstrixBus::objectPath),
                                                     QString::fromLatin1(OstrixBus::interfaceName), name);
    // The order matters: receive reads argument 0 as the object and argument 1 as the user info.
    signal << object << userInfo;
    // True means the bus connection took the signal for sending, not that anyone received it.
    return m_connection.send(signal);
}

bool OstrixDistributedCenter::addObserver(const QString &name, Observer observer)
{
    if (!isConnected())
        return false;
    if (!m_observers.contains(name)) {
        // Empty service: every sender's signal of that name reaches us.
        const bool connected = m_connection.connect(QString(), QString::fromLatin1(OstrixBus::objectPath),
                                                    QString::fromLatin1(OstrixBus::interfaceName), name,
                                                    this, SLOT(receive(QDBusMessage)));
        if (!connected)
            return false;
    }
    // Reached only once the subscription stands. A failed connect leaves no entry for the name, so
    // the next addObserver tries to subscribe again.
    m_observers[name].push_back(std::move(observer));
    return true;
}

void OstrixDistributedCenter::receive(const QDBusMessage &message)
{
    // Signals with fewer arguments are accepted: with none, object and userInfo keep their empty
    // defaults.
    OstrixNotification notification;
    notification.name = message.member();
    notification.sender = message.service();
    const QList<QVariant> arguments = message.arguments();
    if (!arguments.isEmpty())
        notification.object = arguments.at(0).toString();
    if (arguments.size() > 1)
        notification.userInfo = userInfoOf(arguments.at(1));
    // Copy: an observer may add observers while we walk the list.
    const std::vector<Observer> observers = m_observers.value(notification.name);
    for (const Observer &observer : observers)
        observer(notification);
}
