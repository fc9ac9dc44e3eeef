// Driver instances of ostrix-virtual-mouse: every device socket in the runtime folder that
// answers DESCRIBE. The virtual mouse is an Ostrix, so it only serves the Ostrix driver class.
#pragma once

#include "ZqDriverProvider.h"

class ZqDriverProviderVirtual : public ZqDriverProvider {
public:
    // DESCRIBE answers slower than this leave the socket out of the scan.
    static constexpr int describeTimeoutMs = 1000;

    explicit ZqDriverProviderVirtual(QString runtimeFolder);
    QList<ZqDriverCandidate> scan(const QString &className) override;
    QString runtimeFolder() const { return m_folder; }

private:
    QString m_folder;
};
