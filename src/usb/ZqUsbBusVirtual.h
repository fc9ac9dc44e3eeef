// The bus of ostrix-virtual-mouse instances: each plugged-in instance is a "<id>.usb" socket in the
// runtime folder, followed with a file-system watch; requests are forwarded over the socket and
// answered synchronously. It does not start or command the instances.
#pragma once

#include "ZqUsbBus.h"

#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class ZqVirtualDeviceLink;

class ZqUsbBusVirtual : public ZqUsbBus {
    Q_OBJECT
public:
    // A reply slower than this is reported as ETIMEDOUT.
    static constexpr int requestTimeoutMs = 1000;

    // The default runtime folder ($XDG_RUNTIME_DIR/ostrix-virtual), or the given one.
    explicit ZqUsbBusVirtual(QObject *parent = nullptr);
    explicit ZqUsbBusVirtual(const QString &runtimeFolder, QObject *parent = nullptr);
    ~ZqUsbBusVirtual() override;

    // Errors are errno values.
    int startWatching() override;
    QList<ZqUsbDeviceInfo> devices() const override;
    int controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request) override;
    // Nothing to take exclusively: succeeds when the instance answers.
    int openExclusive(std::uint32_t serviceNumber) override;
    int resetDevice(std::uint32_t serviceNumber) override;
    int reenumerateDevice(std::uint32_t serviceNumber) override;

    QString runtimeFolder() const { return m_folder; }

private:
    struct Mouse;

    void rescan();
    // Rescans when the kept connection is closed by the instance (a re-enumeration ends the
    // device's nodes without touching the folder).
    void watchLink(Mouse &mouse);
    Mouse *find(std::uint32_t serviceNumber) const;
    int describe(Mouse &mouse);
    int reconnect(Mouse &mouse);
    int exchange(Mouse &mouse, const QByteArray &payload, QByteArray *reply);
    int reset(std::uint32_t serviceNumber, int kind);

    QString m_folder;
    QFileSystemWatcher *m_watcher = nullptr;
    std::vector<std::unique_ptr<Mouse>> m_mice; // in order of discovery
    QTimer m_retry;        // a socket seen between bind() and listen() refuses for a moment
    int m_retriesLeft = 0;
};
