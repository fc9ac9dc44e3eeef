// The firmware model: request framing checks (malformed transfers stall as on the device),
// the short commands, the long blocks and the presses. Commands the firmware does not know are
// accepted and ignored, with a note saying so.
#include "VirtualMouseFirmware.h"

#include "VirtualMouseFactoryImage.h"
#include "VirtualMouseFunctionCodes.h"

#include <algorithm>
#include <cerrno>

using namespace VirtualMouseLayout;
namespace F = VirtualMouseFunctionCodes;

namespace {

// Reading past the end gives 0. The cast keeps bytes from 0x80 up positive where char is signed.
std::uint8_t byteAt(const QByteArray &b, int i) { return i < b.size() ? std::uint8_t(b[i]) : 0; }

QString hex2(int v) { return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0')); }

VirtualMouseAnswer stall(const QString &why) { return {EPIPE, {}, why}; }

// A size of 0 doubles as "no such report"; transfer() uses it to refuse unknown report IDs on
// interface 1.
int reportSize(std::uint8_t reportId)
{
    switch (reportId) {
    case macroReportId: return macroBlockSize;
    case profileReportId: return profileBlockSize;
    case nameReportId: return nameBlockSize;
    default: return 0;
    }
}

// Has to follow a change made to a stored profile in place, or the block read back would carry the
// checksum of its old bytes.
void refreshProfileChecksum(QByteArray &block)
{
    block[blockChecksumByte] = char(checksum(block, profileChecksumFirst, profileChecksumLast));
}

// The high four bits of the DPI byte hold the number of levels. The lower bound of 1 gives an
// all-zero profile one level and keeps the modulo in changeLevel() from dividing by zero.
int levelCountOf(const QByteArray &profile)
{
    const int n = byteAt(profile, profileDpiByte) >> 4;
    return std::clamp(n, 1, dpiLevelMax);
}

// The low four bits hold the active level, counted from 0 and capped at the last level in use. A
// byte of 0x13 means one level, so the stored 3 is read as level 0.
int activeLevelOf(const QByteArray &profile)
{
    return std::min(byteAt(profile, profileDpiByte) & 0x0F, levelCountOf(profile) - 1);
}

} // namespace

VirtualMouseFirmware::VirtualMouseFirmware() : VirtualMouseFirmware(VirtualMouseFactoryImage::image()) {}

// The memory answer starts as zeros of command size, so a GET on interface 0 has something to
// return before the first memory read.
VirtualMouseFirmware::VirtualMouseFirmware(VirtualMouseMemoryImage image)
    : m_image(std::move(image)), m_memoryAnswer(commandSize, '\0')
{
    // The active slot indexes slotImages without further checks, so it is brought into range here;
    // afterwards only activate() changes it.
    m_image.activeSlot = std::clamp(m_image.activeSlot, 0, slotCount - 1);
}

// The active slot and the two end-of-update counters are not touched.
void VirtualMouseFirmware::busReset()
{
    m_memoryAnswer = QByteArray(commandSize, '\0');
    m_profileReadSlot.reset();
    m_macroReadBlock.reset();
    m_macroWriteBlock.reset();
    m_locked = false;
}

VirtualMouseAnswer VirtualMouseFirmware::transfer(const VirtualMouseTransfer &t)
{
    // The direction bit picks which pair of values to expect; the request type and request must
    // then match that pair exactly.
    const bool set = t.isSet();
    if (set && (t.bmRequestType != requestTypeSet || t.bRequest != setReport))
        return stall(QStringLiteral("not a HID SET_REPORT (bmRequestType %1, bRequest %2)")
                         .arg(hex2(t.bmRequestType), hex2(t.bRequest)));
    if (!set && (t.bmRequestType != requestTypeGet || t.bRequest != getReport))
        return stall(QStringLiteral("not a HID GET_REPORT (bmRequestType %1, bRequest %2)")
                         .arg(hex2(t.bmRequestType), hex2(t.bRequest)));
    // wValue carries the report type in its high byte and the report ID in its low byte: 0x0304 is
    // feature report 4.
    if ((t.wValue >> 8) != featureReportType)
        return stall(QStringLiteral("only feature reports are served (wValue 0x%1)")
                         .arg(t.wValue, 4, 16, QLatin1Char('0')));
    const auto reportId = std::uint8_t(t.wValue & 0xFF);
    // These three checks leave only report 0 on interface 0 and the three block reports on
    // interface 1, which is why answerGet() and setBlock() can treat the last remaining ID as a
    // plain else.
    if (t.wIndex == 0 && reportId != 0)
        return stall(QStringLiteral("interface 0 has only report 0, not %1").arg(reportId));
    if (t.wIndex == 1 && reportSize(reportId) == 0)
        return stall(QStringLiteral("interface 1 has reports 4, 5 and 6, not %1").arg(reportId));
    if (t.wIndex > 1)
        return stall(QStringLiteral("the mouse has no interface %1").arg(t.wIndex));

    // A GET skips the size check below, because its wLength is only a limit on the answer.
    if (!set)
        return answerGet(t.wIndex, reportId, t.wLength);

    // Both the bytes received and the announced length must fit. The handlers index commands at
    // fixed offsets, and stored blocks are later edited in place, so a short one must not get past
    // this point.
    const int expected = t.wIndex == 0 ? commandSize : reportSize(reportId);
    if (t.data.size() != expected || t.wLength != expected)
        return stall(QStringLiteral("report %1 takes %2 bytes, got %3")
                         .arg(reportId).arg(expected).arg(t.data.size()));
    // A command has its opcode in byte 0, while a block repeats its report ID there, so the ID
    // comparison applies to blocks alone.
    if (t.wIndex == 0)
        return setCommand(t.data);
    if (byteAt(t.data, 0) != reportId)
        return stall(QStringLiteral("block starts with %1 but is sent as report %2")
                         .arg(byteAt(t.data, 0)).arg(reportId));
    return setBlock(reportId, t.data);
}

VirtualMouseAnswer VirtualMouseFirmware::setCommand(const QByteArray &c)
{
    const std::uint8_t op = byteAt(c, 0);
    if (op == opSetup)
        return setupCommand(c);
    if (op == opSecondSetting) {
        if (byteAt(c, 1) == 0 && byteAt(c, 2) == secondSettingLift) {
            QString note = QStringLiteral("lift height %1").arg(byteAt(c, 3) & 0x1F);
            // Only the low five bits of the height are kept and bit 0x20 is set on top: 0x03 is
            // stored as 0x23. The note goes along so that runningProfile() can add to it.
            writeRunningProfileByte(profileLiftByte, std::uint8_t((byteAt(c, 3) & 0x1F) | 0x20), &note);
            return {0, {}, note};
        }
        return {0, {}, QStringLiteral("unknown second setting %1 %2: ignored").arg(hex2(byteAt(c, 1)), hex2(byteAt(c, 2)))};
    }
    if (op == opMemoryWrite) {
        // The value sits between the two address bytes: 34 in byte 1, AA in byte 2 and 12 in byte
        // 3 write AA to 0x1234.
        const auto address = std::uint16_t(byteAt(c, 1) | byteAt(c, 3) << 8);
        // Creates the entry if the address is new. Only the memory map changes here; the running
        // slot is switched by activate().
        m_image.memory[address] = byteAt(c, 2);
        return {0, {}, QStringLiteral("memory 0x%1 = %2").arg(address, 4, 16, QLatin1Char('0')).arg(hex2(byteAt(c, 2)))};
    }
    if (op == opMemoryRead) {
        // Here the high address byte is in byte 2, not in byte 3 as for a write.
        const auto address = std::uint16_t(byteAt(c, 1) | byteAt(c, 2) << 8);
        // find() is used because operator[] would add an entry for an address that was merely
        // read; an address never written reads as 0.
        const auto it = m_image.memory.find(address);
        const std::uint8_t value = it == m_image.memory.end() ? 0 : it->second;
        // The value is not returned by this SET. It waits in m_memoryAnswer for a GET on interface
        // 0, until the next memory read or a bus reset replaces it.
        m_memoryAnswer = QByteArray(commandSize, '\0');
        m_memoryAnswer[0] = char(opMemoryRead);
        m_memoryAnswer[1] = char(address & 0xFF);
        m_memoryAnswer[2] = char(address >> 8);
        m_memoryAnswer[memoryReadAnswerByte] = char(value);
        return {0, {}, QStringLiteral("memory 0x%1 read: %2").arg(address, 4, 16, QLatin1Char('0')).arg(hex2(value))};
    }
    return {0, {}, QStringLiteral("unknown command %1: ignored").arg(hex2(op))};
}

VirtualMouseAnswer VirtualMouseFirmware::setupCommand(const QByteArray &c)
{
    const std::uint8_t sub = byteAt(c, 1);
    // The meaning of these three bytes depends on the subcommand.
    const std::uint8_t a = byteAt(c, 2), b = byteAt(c, 3), v = byteAt(c, 4);
    switch (sub) {
    case subUpdateEnd:
        ++m_updateEnds;
        return {0, {}, QStringLiteral("end of update")};
    case subLightingEnd:
        ++m_lightingEnds;
        return {0, {}, QStringLiteral("end of lighting update")};
    case subActivateSlot:
        // The value is unsigned, so the upper bound is the only one to check. The slot need not
        // hold a profile to be activated.
        if (a >= slotCount)
            return {0, {}, QStringLiteral("activate slot %1: no such slot, ignored").arg(a)};
        activate(a);
        return {0, {}, QStringLiteral("slot %1 running").arg(a)};
    case subSelectMacro:
        // b gives the direction, 0 for reading and 1 for writing. The two selections are separate,
        // so setting one leaves the other as it was.
        if (a >= macroBlockCount || b > 1)
            return {0, {}, QStringLiteral("select macro block %1 for %2: ignored").arg(a).arg(b)};
        (b == 0 ? m_macroReadBlock : m_macroWriteBlock) = a;
        return {0, {}, QStringLiteral("macro block %1 selected for %2").arg(a).arg(b == 0 ? "reading" : "writing")};
    case subSelectProfile:
        if (a >= slotCount)
            return {0, {}, QStringLiteral("select profile slot %1: no such slot, ignored").arg(a)};
        // One selection serves both profile and name reads, and it stays until another select or a
        // bus reset.
        m_profileReadSlot = a;
        return {0, {}, QStringLiteral("profile slot %1 selected for reading").arg(a)};
    case subWriteButton: {
        if (a >= buttonSlotCount)
            return {0, {}, QStringLiteral("button slot %1: no such slot, ignored").arg(a)};
        QString note = QStringLiteral("button slot %1 of slot %2 = %3")
                           .arg(a).arg(m_image.activeSlot).arg(QString::fromLatin1(c.mid(3, 5).toHex(' ')));
        // Fetched before the loop because an empty slot gets its zeroed block here, and the loop
        // needs existing bytes to write to.
        QByteArray &profile = runningProfile(&note);
        // Each button slot has five bytes in the profile: slot 2 fills offsets 10 to 14 after
        // profileButtonsByte.
        for (int i = 0; i < 5; ++i)
            profile[profileButtonsByte + 5 * a + i] = c[3 + i];
        refreshProfileChecksum(profile);
        return {0, {}, note};
    }
    case subLiveSetting:
        if (a == 0) {
            // The offset is checked as sent, before the base is added to turn it into a position
            // in the profile block.
            if (b > liveSettingOffsetMax)
                return {0, {}, QStringLiteral("live setting offset %1: beyond the page, ignored").arg(b)};
            QString note = QStringLiteral("slot %1 offset %2 = %3").arg(m_image.activeSlot).arg(hex2(b), hex2(v));
            writeRunningProfileByte(b + liveSettingOffsetBase, v, &note);
            return {0, {}, note};
        }
        if (a == 1) {
            // The limit is the largest possible number of levels, not the count in this profile. A
            // level above that count is stored as sent, and activeLevelOf() caps it when it is
            // read.
            if (b >= dpiLevelMax)
                return {0, {}, QStringLiteral("active DPI level %1: no such level, ignored").arg(b)};
            QString note = QStringLiteral("active DPI level %1").arg(b);
            QByteArray &profile = runningProfile(&note);
            // The level count in the high four bits is kept: 0x42 with level 1 becomes 0x41.
            profile[profileDpiByte] = char((byteAt(profile, profileDpiByte) & 0xF0) | b);
            refreshProfileChecksum(profile);
            return {0, {}, note};
        }
        return {0, {}, QStringLiteral("unknown live setting kind %1: ignored").arg(a)};
    default:
        return {0, {}, QStringLiteral("unknown command 0xc4 %1: ignored").arg(hex2(sub))};
    }
}

VirtualMouseAnswer VirtualMouseFirmware::setBlock(std::uint8_t reportId, const QByteArray &block)
{
    // For profiles and names this number decides the slot. For macros it is only compared with the
    // selected block.
    const int number = byteAt(block, blockNumberByte);
    QString checksumNote;
    // A wrong checksum does not refuse the block; it is stored as received and the mismatch goes
    // into the note.
    auto checkSum = [&](int first, int last) {
        const std::uint8_t want = checksum(block, first, last);
        if (byteAt(block, blockChecksumByte) != want)
            checksumNote = QStringLiteral(" (checksum %1, the bytes give %2)")
                               .arg(hex2(byteAt(block, blockChecksumByte)), hex2(want));
    };
    if (reportId == profileReportId || reportId == nameReportId) {
        if (number >= slotCount)
            return {0, {}, QStringLiteral("block for slot %1: no such slot, ignored").arg(number)};
        VirtualMouseSlotImage &slot = m_image.slotImages[std::size_t(number)];
        if (reportId == profileReportId) {
            checkSum(profileChecksumFirst, profileChecksumLast);
            slot.profile = block;
            return {0, {}, QStringLiteral("profile of slot %1 stored").arg(number) + checksumNote};
        }
        checkSum(nameChecksumFirst, nameChecksumLast);
        slot.name = block;
        return {0, {}, QStringLiteral("name of slot %1 stored").arg(number) + checksumNote};
    }
    // The target of a macro comes from the earlier write select, so without one there is nowhere
    // to store it.
    if (!m_macroWriteBlock)
        return {0, {}, QStringLiteral("macro block without a write select: ignored")};
    const int selected = *m_macroWriteBlock;
    // A select is good for one block: the next macro block needs its own, or it is ignored.
    m_macroWriteBlock.reset();
    checkSum(macroChecksumFirst, macroChecksumLast);
    // Macro blocks are numbered through all slots in turn. With 19 button slots, block 40 is slot
    // 2, button slot 2.
    m_image.slotImages[std::size_t(selected / buttonSlotCount)].macros[selected % buttonSlotCount] = block;
    QString note = QStringLiteral("macro block %1 stored (slot %2, button slot %3)")
                       .arg(selected).arg(selected / buttonSlotCount).arg(selected % buttonSlotCount);
    if (number != selected)
        note += QStringLiteral(", though the block names %1").arg(number);
    return {0, {}, note + checksumNote};
}

VirtualMouseAnswer VirtualMouseFirmware::answerGet(std::uint16_t wIndex, std::uint8_t reportId,
                                                   std::uint16_t wLength)
{
    VirtualMouseAnswer answer;
    // The answer is not used up, so repeated GETs return the same bytes.
    if (wIndex == 0) {
        answer.data = m_memoryAnswer;
    } else if (reportId == macroReportId) {
        answer.data = QByteArray(macroBlockSize, '\0');
        if (!m_macroReadBlock) {
            answer.note = QStringLiteral("macro read without a select: zeros");
        } else {
            // Unlike the write select, the read select stays in place after use.
            const int n = *m_macroReadBlock;
            const auto &macros = m_image.slotImages[std::size_t(n / buttonSlotCount)].macros;
            const auto it = macros.find(n % buttonSlotCount);
            if (it == macros.end()) {
                answer.note = QStringLiteral("macro block %1 holds no macro").arg(n);
            } else {
                answer.data = it->second;
                // The mark replaces the first byte in the answer only; the stored block keeps its
                // own.
                answer.data[0] = char(macroHeldMark);
                answer.note = QStringLiteral("macro block %1").arg(n);
            }
        }
    } else {
        // Only the profile and name reports get here. The zeros stay as the answer when nothing is
        // selected or the selected slot was never written.
        const int size = reportSize(reportId);
        answer.data = QByteArray(size, '\0');
        const char *what = reportId == profileReportId ? "profile" : "name";
        if (!m_profileReadSlot) {
            answer.note = QStringLiteral("%1 read without a select: zeros").arg(what);
        } else {
            const VirtualMouseSlotImage &slot = m_image.slotImages[std::size_t(*m_profileReadSlot)];
            const auto &stored = reportId == profileReportId ? slot.profile : slot.name;
            if (stored)
                answer.data = *stored;
            answer.note = QStringLiteral("%1 of slot %2%3").arg(what).arg(*m_profileReadSlot)
                              .arg(stored ? "" : " (never written: zeros)");
        }
    }
    // A smaller wLength cuts the answer short; a larger one does not pad it.
    answer.data.truncate(wLength);
    return answer;
}

// Returns a reference into the memory image, so whatever the caller writes is stored at once. The
// caller has to refresh the checksum afterwards.
QByteArray &VirtualMouseFirmware::runningProfile(QString *note)
{
    auto &profile = m_image.slotImages[std::size_t(m_image.activeSlot)].profile;
    if (!profile) {
        // A slot that never got a block starts from zeros with its header, as the firmware's
        // erased page would read.
        profile = QByteArray(profileBlockSize, '\0');
        (*profile)[0] = char(profileReportId);
        (*profile)[blockNumberByte] = char(m_image.activeSlot);
        if (note)
            *note += QStringLiteral(" (slot had no profile: started from zeros)");
    }
    return *profile;
}

// `at` is a position in the whole block and is not checked here, so callers must keep it within
// profileBlockSize.
void VirtualMouseFirmware::writeRunningProfileByte(int at, std::uint8_t value, QString *note)
{
    QByteArray &profile = runningProfile(note);
    profile[at] = char(value);
    refreshProfileChecksum(profile);
}

// The one place that switches slots, so that the running slot and its register change together.
// Callers pass a slot already in range.
void VirtualMouseFirmware::activate(int slot)
{
    m_image.activeSlot = slot;
    m_image.memory[activeSlotAddress] = std::uint8_t(activeSlotBase + slot);
}

// Arguments left out, and the bytes after the fifth, are sent as zero.
QByteArray VirtualMouseFirmware::inputReport(std::uint8_t event, std::uint8_t a, std::uint8_t b,
                                             std::uint8_t c) const
{
    QByteArray r(inputReportSize, '\0');
    r[0] = char(inputReportId);
    r[1] = char(event);
    r[2] = char(a);
    r[3] = char(b);
    r[4] = char(c);
    return r;
}

VirtualMousePress VirtualMouseFirmware::press(int buttonIndex)
{
    // 16 and 17 are the mouse's own profile buttons, which run the fixed entries of button
    // slots 15 and 16 (next and previous profile) and cannot be assigned.
    if (buttonIndex == buttonCount || buttonIndex == buttonCount + 1)
        return pressButtonSlot(buttonIndex - 1);
    // The two profile buttons have returned by now, so any index from buttonCount up is unknown
    // here.
    if (buttonIndex < 0 || buttonIndex >= buttonCount)
        return {{}, QStringLiteral("there is no button %1 (buttons are 0-15, 16 and 17 the profile buttons)").arg(buttonIndex)};
    return pressButtonSlot(buttonSlotOf(buttonIndex));
}

VirtualMousePress VirtualMouseFirmware::pressButtonSlot(int k)
{
    if (k < 0 || k >= buttonSlotCount)
        return {{}, QStringLiteral("there is no button slot %1 (slotImages are 0-18)").arg(k)};
    const int slot = m_image.activeSlot;
    const auto &stored = m_image.slotImages[std::size_t(slot)].profile;
    // A press does not create a profile, unlike a live setting. The cases below and changeLevel()
    // dereference the profile without a check because of this return.
    if (!stored)
        return {{}, QStringLiteral("slot %1 holds no profile: the button does nothing").arg(slot)};
    const QByteArray &profile = *stored;
    // The same five-byte spacing as in subWriteButton, with the function code first and its
    // parameters after it: button slot 3 starts 15 bytes in.
    const int at = profileButtonsByte + 5 * k;
    const std::uint8_t code = byteAt(profile, at);
    const std::uint8_t p1 = byteAt(profile, at + 1), p2 = byteAt(profile, at + 2);

    switch (code) {
    case F::dpiUp:
    case F::dpiDown:
    case F::dpiCycle:
        return changeLevel(code);
    case F::sensitivityShift: {
        if (m_locked)
            return {{}, QStringLiteral("sensitivity is locked: the shift does nothing")};
        // The level's own values are needed for the release. Each level has a five-byte entry with
        // Y before X.
        const int level = activeLevelOf(profile);
        const int y = byteAt(profile, profileDpiLevelsByte + 5 * level);
        const int x = byteAt(profile, profileDpiLevelsByte + 5 * level + 1);
        // Two reports stand for press and release: first the button's sensitivity, then the active
        // level's. The parameters are X then Y but the report wants Y first, hence p2 before p1.
        // The stored level does not change. One unit is 50 DPI, so 16 means 800.
        return {{inputReport(eventDpi, std::uint8_t(level), p2, p1),
                 inputReport(eventDpi, std::uint8_t(level), std::uint8_t(y), std::uint8_t(x))},
                QStringLiteral("sensitivity shift to X %1 Y %2 DPI while held").arg(p1 * 50).arg(p2 * 50)};
    }
    case F::sensitivityLock:
        // Lasts until the next press of such a button or a bus reset. It holds back the shift and
        // level buttons, but not DPI settings sent by the host.
        m_locked = !m_locked;
        return {{inputReport(eventLock, m_locked ? 1 : 0)},
                m_locked ? QStringLiteral("sensitivity locked") : QStringLiteral("sensitivity unlocked")};
    case F::profileNext:
    case F::profilePrevious: {
        // Going back adds slotCount - 1 instead of subtracting 1, which would make slot 0
        // negative. With ten slots, 0 goes back to 9 and 9 goes on to 0.
        const int next = (slot + (code == F::profileNext ? 1 : slotCount - 1)) % slotCount;
        activate(next);
        return {{inputReport(eventProfile, std::uint8_t(next))}, QStringLiteral("slot %1 running").arg(next)};
    }
    case F::rateCycle: {
        QByteArray &p = *m_image.slotImages[std::size_t(slot)].profile;
        const int interval = byteAt(p, profileIntervalByte);
        // Steps through 1, 2, 4 and 8 ms, or 1000, 500, 250 and 125 Hz. After 8, or from any other
        // stored value, it starts again at 1, so the division below never meets a zero.
        const int next = interval == 1 ? 2 : interval == 2 ? 4 : interval == 4 ? 8 : 1;
        p[profileIntervalByte] = char(next);
        refreshProfileChecksum(p);
        return {{inputReport(eventRate, std::uint8_t(next))},
                QStringLiteral("report rate %1 Hz").arg(1000 / next)};
    }
    // The report says which button was pressed and in which slot, not what to launch.
    case F::launch:
        return {{inputReport(eventLaunch, std::uint8_t(slot), std::uint8_t(k))},
                QStringLiteral("launch: slot %1, button slot %2").arg(slot).arg(k)};
    case F::mouseButton:
    case F::wheel:
    case F::tilt:
        return {{}, QStringLiteral("pointer function %1 %2: goes to the pointer interface, not modelled").arg(hex2(code), hex2(p1))};
    case F::keyboardKey:
        return {{}, QStringLiteral("key %1 %2: goes to the keyboard interface, not modelled").arg(hex2(p1), hex2(p2))};
    case F::macro:
        return {{}, QStringLiteral("macro: playback is not modelled")};
    case F::disabled:
        return {{}, QStringLiteral("button disabled")};
    default:
        return {{}, QStringLiteral("function code %1 unknown to the firmware: nothing happens").arg(hex2(code))};
    }
}

VirtualMousePress VirtualMouseFirmware::changeLevel(std::uint8_t code)
{
    if (m_locked)
        return {{}, QStringLiteral("sensitivity is locked: the level stays")};
    // Relies on pressButtonSlot() having found a profile in the active slot.
    QByteArray &p = *m_image.slotImages[std::size_t(m_image.activeSlot)].profile;
    const int count = levelCountOf(p);
    int level = activeLevelOf(p);
    // Up and down stop at the ends while the cycle wraps: from the last of three levels, up stays
    // at 2 and the cycle goes to 0. The report is sent even when the level stays the same.
    if (code == F::dpiUp)
        level = std::min(level + 1, count - 1);
    else if (code == F::dpiDown)
        level = std::max(level - 1, 0);
    else
        level = (level + 1) % count;
    // Starting from the capped level means that a stored level beyond the count is replaced by a
    // valid one here.
    p[profileDpiByte] = char((byteAt(p, profileDpiByte) & 0xF0) | level);
    refreshProfileChecksum(p);
    const auto y = byteAt(p, profileDpiLevelsByte + 5 * level);
    const auto x = byteAt(p, profileDpiLevelsByte + 5 * level + 1);
    // The report counts levels from 0, the note from 1.
    return {{inputReport(eventDpi, std::uint8_t(level), y, x)},
            QStringLiteral("DPI level %1 of %2: X %3 Y %4").arg(level + 1).arg(count).arg(x * 50).arg(y * 50)};
}
