// A USB bus for tests: the test plugs and unplugs devices, decides every answer and error, and
// reads back each call in order. It checks nothing itself.
#pragma once

#include "ZqUsbBus.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class ScriptedUsbBus : public ZqUsbBus {
    Q_OBJECT
public:
    struct Transfer {
        std::uint32_t service = 0;
        std::uint8_t bmRequestType = 0;
        std::uint8_t bRequest = 0;
        std::uint16_t wValue = 0;
        std::uint16_t wIndex = 0;
        std::uint16_t wLength = 0;
        std::uint32_t wLenDone = 0; // as the caller handed it over
        QByteArray data;            // what the caller's buffer held when the request arrived
    };

    using ZqUsbBus::ZqUsbBus;

    // Present before listening: no signal. plug/unplug: present now, with the signal.
    void addPresent(const ZqUsbDeviceInfo &device) { m_present.append(device); }
    void plug(const ZqUsbDeviceInfo &device);
    void unplug(std::uint32_t service);

    int startWatching() override;
    QList<ZqUsbDeviceInfo> devices() const override { return m_present; }
    int controlRequest(std::uint32_t serviceNumber, IOUSBDevRequest &request) override;
    int openExclusive(std::uint32_t serviceNumber) override;
    int resetDevice(std::uint32_t serviceNumber) override;
    int reenumerateDevice(std::uint32_t serviceNumber) override;

    // Answers of GET requests (the bytes put into the caller's buffer); none: the buffer stays.
    std::function<QByteArray(const Transfer &)> answer;
    // Error codes returned by the operations (0: success).
    int startError = 0;
    int requestError = 0;
    int openError = 0;
    int resetError = 0;
    int reenumerateError = 0;

    std::vector<Transfer> transfers;
    QStringList calls; // "start", "request 7", "open 7", "reset 7", "reenumerate 7"
    // Called at each call with its line, e.g. to build a timeline with the pacer's waits.
    std::function<void(const QString &)> onCall;

private:
    void note(const QString &line);
    QList<ZqUsbDeviceInfo> m_present;
};
