// The virtual mouse as a bus sees it: the firmware plus what happens on the wire before the
// firmware gets a transfer (injected failures, strict timing) and the record of every transfer.
// Time comes from an injectable clock in milliseconds; no I/O.
#pragma once

#include "VirtualMouseFirmware.h"
#include "VirtualMouseStrictPacing.h"

#include <QElapsedTimer>
#include <functional>

// One transfer as the log keeps it.
struct VirtualMouseTransferRecord {
    double t = 0;                   // ms since the device started, at arrival
    VirtualMouseTransfer transfer;  // what arrived
    QByteArray data;                // SET: what was sent; GET: what was answered
    bool accepted = false;
    int status = 0;                 // 0, or the errno the transfer failed with
    QString note;
};

class VirtualMouseDevice {
public:
    using Clock = std::function<double()>; // monotonic milliseconds

    // Without a clock the device measures from its own creation.
    explicit VirtualMouseDevice(VirtualMouseFirmware firmware = VirtualMouseFirmware(), Clock clock = {});

    void setStrict(bool strict) { m_strict = strict; }
    bool strict() const { return m_strict; }
    // The next n transfers fail with EPIPE without reaching the firmware.
    void failNext(int n) { m_failures = n > 0 ? n : 0; }
    int pendingFailures() const { return m_failures; }

    // Runs one transfer; the record holds the answer (status, data for a GET). The SET's answer
    // counts as given at the end of this call unless the caller later calls transferAnswered().
    VirtualMouseTransferRecord transfer(const VirtualMouseTransfer &transfer);
    // The answer to the last transfer leaves now: the strict window starts.
    void transferAnswered();

    VirtualMousePress press(int buttonIndex) { return m_firmware.press(buttonIndex); }
    void busReset() { m_firmware.busReset(); }

    VirtualMouseFirmware &firmware() { return m_firmware; }
    const VirtualMouseFirmware &firmware() const { return m_firmware; }
    double now() const { return m_clock(); }

private:
    VirtualMouseFirmware m_firmware;
    Clock m_clock;
    QElapsedTimer m_started;
    VirtualMouseStrictPacing m_pacing;
    bool m_strict = false;
    int m_failures = 0;
    bool m_lastWasAcceptedSet = false;
};
