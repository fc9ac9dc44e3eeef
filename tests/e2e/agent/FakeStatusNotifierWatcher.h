// A stand-in for a desktop's tray host on the test's session bus: it owns
// org.kde.StatusNotifierWatcher, says a host is there and records the items that register, as a
// panel would; the test then reads and clicks the items over their own D-Bus interfaces.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

class FakeStatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    // Owns the watcher's name on `connection`; false when that fails.
    bool serveOn(QDBusConnection connection);

    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_items; }
    // Bus name and object path of each item, as it registered.
    struct Item {
        QString service;
        QString path;
    };
    QList<Item> registered() const { return m_registered; }

public slots:
    void RegisterStatusNotifierItem(const QString &serviceOrPath);
    void RegisterStatusNotifierHost(const QString &) {}

signals:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
    QList<Item> m_registered;
};
