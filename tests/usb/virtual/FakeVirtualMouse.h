// A stand-in for a plugged-in ostrix-virtual-mouse: a device socket served on its own thread
// (the bus blocks while it waits for answers), speaking the wire format with scripted answers.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class FakeVirtualMouse {
public:
    FakeVirtualMouse(QString folder, QString id, std::uint32_t serviceNumber);
    ~FakeVirtualMouse();

    // Creates the socket (the arrival) and serves it; unplug removes it and closes every connection.
    bool plug();
    void unplug();
    // A re-enumeration as the kernel does it: every connection closes, the socket and the number
    // stay, DESCRIBE gives a new node generation.
    void rebind();

    std::uint32_t serviceNumber = 0;
    std::atomic<bool> silent{false};        // take requests but never answer
    std::atomic<std::uint8_t> failStatus{0}; // non-zero: CONTROL answers this errno
    std::atomic<std::uint32_t> nodeGeneration{1};
    QString socketPath() const;

    struct Received {
        std::uint8_t op = 0;
        std::uint16_t wValue = 0;
        std::uint16_t wIndex = 0;
        QByteArray data;
        std::uint8_t resetKind = 0;
    };
    std::vector<Received> received() const;

private:
    void serve(int listenFd, int stopFd);
    QByteArray answer(const QByteArray &payload);

    QString m_folder;
    QString m_id;
    std::thread m_thread;
    int m_stopWrite = -1;
    mutable std::mutex m_mutex;
    std::vector<Received> m_received;
};
