// The instances of the report forwarder that exist now, found by class name. Each search scans
// the providers anew: new devices get an instance, instances whose device is no longer listed
// are terminated (their clients get the removal message) before the search returns.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class ZqDriverProvider;
class com_brafo_driver_OstrixDriver;

class ZqDriverRegistry : public QObject {
    Q_OBJECT
public:
    explicit ZqDriverRegistry(QObject *parent = nullptr);
    ~ZqDriverRegistry() override;

    // The process's registry over hidraw nodes and the virtual mice of `virtualFolder` (the
    // default runtime folder when null), created on first use and kept for the process.
    static ZqDriverRegistry *shareRegistry(const QString &virtualFolder = QString());

    void addProvider(std::unique_ptr<ZqDriverProvider> provider);

    // All instances of the class after a fresh scan, providers in the order added.
    QList<com_brafo_driver_OstrixDriver *> matchingServices(const QString &className);
    // The instances as last scanned, without scanning.
    QList<com_brafo_driver_OstrixDriver *> instances() const;

private:
    struct Entry {
        size_t provider = 0;
        QString key;
        com_brafo_driver_OstrixDriver *driver = nullptr;
    };
    void forget(com_brafo_driver_OstrixDriver *driver);

    std::vector<std::unique_ptr<ZqDriverProvider>> m_providers;
    std::vector<Entry> m_entries; // in order of discovery
};
