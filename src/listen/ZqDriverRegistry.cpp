// Instances are deleted on the event loop after their removal message, so a client still
// inside a callback of the instance never sees it vanish under it.
#include "ZqDriverRegistry.h"

#include "ZqDriverProvider.h"
#include "ZqDriverProviderHidraw.h"
#include "ZqDriverProviderVirtual.h"
#include "com_brafo_driver_OstrixDriver.h"

#include "VirtualMouseWire.h"

#include <QSet>
#include <algorithm>

// Keeps the list of driver instances in step with what the providers find. A search scans each
// provider, terminates instances whose key is no longer listed, creates one for each new key, and
// then collects the matching instances. An instance's terminated signal leads to forget(), which
// drops its entry and schedules its deletion. Entries refer to their provider by index, so
// providers must keep their positions once added.
ZqDriverRegistry::ZqDriverRegistry(QObject *parent) : QObject(parent) {}

ZqDriverRegistry::~ZqDriverRegistry() = default;

ZqDriverRegistry *ZqDriverRegistry::shareRegistry(const QString &virtualFolder)
{
    // The initialiser runs once, so virtualFolder counts on the first call only; later calls get
    // the same registry whatever folder they pass.
    static ZqDriverRegistry *registry = [&virtualFolder] {
        auto *made = new ZqDriverRegistry;
        made->addProvider(std::make_unique<ZqDriverProviderHidraw>());
        made->addProvider(std::make_unique<ZqDriverProviderVirtual>(
            virtualFolder.isNull() ? VirtualMouseWire::defaultRuntimeFolder() : virtualFolder));
        return made;
    }();
    return registry;
}

void ZqDriverRegistry::addProvider(std::unique_ptr<ZqDriverProvider> provider)
{
    m_providers.push_back(std::move(provider));
}

QList<com_brafo_driver_OstrixDriver *> ZqDriverRegistry::matchingServices(const QString &className)
{
    for (size_t p = 0; p < m_providers.size(); ++p) {
        const QList<ZqDriverCandidate> candidates = m_providers[p]->scan(className);
        QSet<QString> listed;
        for (const ZqDriverCandidate &candidate : candidates)
            listed.insert(candidate.key);
        // Gone first, so a re-plugged device's removal reaches the clients before its arrival.
        std::vector<com_brafo_driver_OstrixDriver *> gone;
        // Collected first and terminated afterwards: terminate() can lead to forget(), which
        // erases from m_entries and would upset this loop.
        for (const Entry &entry : m_entries) {
            // Checking provider and class keeps this scan from ending instances that another
            // provider lists or that belong to another class.
            if (entry.provider == p && !listed.contains(entry.key)
                && QLatin1String(entry.driver->getMetaClass()->className) == className)
                gone.push_back(entry.driver);
        }
        for (com_brafo_driver_OstrixDriver *driver : gone)
            driver->terminate();
        for (const ZqDriverCandidate &candidate : candidates) {
            const bool known = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
                return entry.provider == p && entry.key == candidate.key;
            });
            if (known)
                continue;
            // The registry is the QObject parent and so owns the instance. A candidate with no
            // factory gets a null source.
            auto *driver = new com_brafo_driver_OstrixDriver(
                candidate.properties, candidate.makeSource ? candidate.makeSource() : nullptr, this);
            connect(driver, &com_brafo_driver_OstrixDriver::terminated, this, [this, driver] { forget(driver); });
            m_entries.push_back({p, candidate.key, driver});
        }
    }
    QList<com_brafo_driver_OstrixDriver *> found;
    // Terminated instances that are still entered are left out here, whereas instances() returns
    // every entry.
    for (const Entry &entry : m_entries) {
        if (QLatin1String(entry.driver->getMetaClass()->className) == className && !entry.driver->isTerminated())
            found.append(entry.driver);
    }
    return found;
}

QList<com_brafo_driver_OstrixDriver *> ZqDriverRegistry::instances() const
{
    QList<com_brafo_driver_OstrixDriver *> all;
    for (const Entry &entry : m_entries)
        all.append(entry.driver);
    return all;
}

void ZqDriverRegistry::forget(com_brafo_driver_OstrixDriver *driver)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [driver](const Entry &entry) { return entry.driver == driver; }),
                    m_entries.end());
    driver->deleteLater();
}
