// Failure injection and strict timing in front of the firmware model.
#include "VirtualMouseDevice.h"

#include <cerrno>

// Moves both arguments in, then makes sure m_clock can be called, since transfer() and now() call
// it without a check.
VirtualMouseDevice::VirtualMouseDevice(VirtualMouseFirmware firmware, Clock clock)
    : m_firmware(std::move(firmware)), m_clock(std::move(clock))
{
    // m_started must run before the fallback clock is first read; dividing nanoseconds by 1e6
    // keeps fractions of a millisecond.
    if (!m_clock) {
        m_started.start();
        m_clock = [this] { return double(m_started.nsecsElapsed()) / 1e6; };
    }
}

VirtualMouseTransferRecord VirtualMouseDevice::transfer(const VirtualMouseTransfer &t)
{
    VirtualMouseTransferRecord record;
    record.t = m_clock();
    record.transfer = t;
    // Cleared first, so after a GET or a failed transfer transferAnswered() does nothing.
    m_lastWasAcceptedSet = false;
    if (t.isSet())
        record.data = t.data;

    // Injected failures come before the strict check and leave the pacing alone. After failNext(2)
    // the notes say 1, then 0 more.
    if (m_failures > 0) {
        --m_failures;
        record.status = EPIPE;
        record.note = QStringLiteral("failure injected (%1 more to come)").arg(m_failures);
        return record;
    }
    if (m_strict && !m_pacing.admits(record.t)) {
        record.status = EPIPE;
        record.note = QStringLiteral("refused: arrived %1 ms after the previous SET_REPORT was answered; the mouse needs %2 ms")
                          .arg(*m_pacing.sinceLastSet(record.t), 0, 'f', 3)
                          .arg(VirtualMouseStrictPacing::windowMs);
        return record;
    }
    const VirtualMouseAnswer answer = m_firmware.transfer(t);
    record.status = answer.status;
    record.accepted = answer.status == 0;
    record.note = answer.note;
    if (!t.isSet())
        record.data = answer.data;
    if (record.accepted && t.isSet()) {
        m_lastWasAcceptedSet = true;
        // The clock is read again after the firmware has run; transferAnswered() can move this
        // moment later.
        m_pacing.setAnswered(m_clock());
    }
    return record;
}

void VirtualMouseDevice::transferAnswered()
{
    if (m_lastWasAcceptedSet)
        m_pacing.setAnswered(m_clock());
}
