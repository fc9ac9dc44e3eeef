/*
 * Takes the watcher's name on the bus and appends each registering item to two parallel lists, one
 * for the tests and one for the D-Bus property, before announcing it by signal.
 */
#include "FakeStatusNotifierWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

bool FakeStatusNotifierWatcher::serveOn(QDBusConnection connection)
{
    // The object is exported before the name is claimed, so whoever sees the name finds the
    // object.
    return connection.registerObject("/StatusNotifierWatcher", this,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                         | QDBusConnection::ExportAllSignals)
           && connection.registerService("org.kde.StatusNotifierWatcher");
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString &serviceOrPath)
{
    // An item names either its bus name (then its path is the usual one) or its object path.
    Item item;
    if (serviceOrPath.startsWith('/')) {
        // message() is valid only during a D-Bus call; its service is the caller's bus name.
        item.service = calledFromDBus() ? message().service() : QString();
        item.path = serviceOrPath;
    } else {
        item.service = serviceOrPath;
        item.path = "/StatusNotifierItem";
    }
    m_registered.append(item);
    m_items.append(item.service + item.path);
    emit StatusNotifierItemRegistered(item.service + item.path);
}
