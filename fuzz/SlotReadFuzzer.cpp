// A whole-slot read against a mouse whose every answer is the fuzzer's bytes: name block,
// profile block and the macro blocks of whatever buttons the answers declare macro buttons.
// An answer runs out with the input; from then on every read fails, as an unplugged mouse's.
// Checks: the read ends after a bounded number of transfers; a read that says NO leaves the
// transfer record all zero; after a read that says YES, every macro button names a macro of
// the library.
#include "FuzzSupport.h"
#include "MacroInfo.h"
#include "OstrixActionFirmware.h"
#include "OstrixActionMacros.h"
#include "OstrixBuildConfig.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"
#include "OstrixPacer.h"
#include "ProfieController.h"
#include "ProfileFileCodec.h"
#include "ZqDeviceRequester.h"
#include "ZqUsbBus.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

class FuzzedMouseBus : public ZqUsbBus {
public:
    QList<ZqUsbDeviceInfo> devices() const override
    {
        return {ZqUsbDeviceInfo{1, OstrixBuild::usbVendorId, OstrixBuild::usbProductId, QStringLiteral("Ostrix")}};
    }
    int controlRequest(std::uint32_t, IOUSBDevRequest &request) override
    {
        ++transfers;
        if ((request.bmRequestType & 0x80) == 0) {
            request.wLenDone = request.wLength;
            return 0;
        }
        if (answers == nullptr || answers->atEnd())
            return EIO;
        const QByteArray bytes = answers->bytes(request.wLength);
        if (request.pData != nullptr && request.wLength > 0) {
            std::memset(request.pData, 0, request.wLength);
            std::memcpy(request.pData, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        request.wLenDone = static_cast<std::uint32_t>(bytes.size());
        return 0;
    }
    int openExclusive(std::uint32_t) override { return 0; }
    int resetDevice(std::uint32_t) override { return 0; }
    int reenumerateDevice(std::uint32_t) override { return 0; }

    OstrixFuzz::FuzzReader *answers = nullptr;
    int transfers = 0;
};

// The protocol's waits are not taken (a fuzz run must not sleep) nor kept: a recording pacer
// would hold every wait of millions of inputs.
class NoWaits : public OstrixPacer {
public:
    NoWaits() : m_previous(OstrixAction::setPacer(this)) {}
    ~NoWaits() override { OstrixAction::setPacer(m_previous); }
    void wait(int) override {}

private:
    OstrixPacer *m_previous = nullptr;
};

struct Mouse {
    Mouse()
    {
        requester.listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId);
        sysDeviceReq = &requester;
    }
    NoWaits pacer;
    FuzzedMouseBus bus;
    ZqDeviceRequester requester{{&bus}};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    static Mouse *mouse = nullptr;
    static ProfieController *profiles = nullptr;
    if (mouse == nullptr) {
        mouse = new Mouse;
        profiles = new ProfieController;
    }
    sysProCon = profiles;
    sysDeviceReq = &mouse->requester;
    // Each input leaves the library as it found it, empty: what one input allocates it frees,
    // so libFuzzer has no growth to run the input again for as a suspected leak.
    resetMacroLibrary();
    struct EmptyLibraryAfter {
        ~EmptyLibraryAfter() { resetMacroLibrary(); }
    } emptyAfter;

    OstrixFuzz::FuzzReader reader(data, size);
    const int slot = reader.pick(kSlotCount);
    mouse->bus.answers = &reader;
    mouse->bus.transfers = 0;
    isHaveNewName = false;
    const bool read = OstrixAction::getFWProfileData(slot);
    mouse->bus.answers = nullptr;

    // Select and read for the name, the profile and at most sixteen macros.
    OstrixFuzz::check(mouse->bus.transfers <= 2 + 2 + 2 * kButtonCount + 8, "a slot read takes a bounded number of transfers",
                      QString::number(mouse->bus.transfers));
    if (!read) {
        OstrixFuzz::check(ProfileFileCodec::encodeProfile(currFWProfile) == ProfileFileCodec::encodeProfile(Ostrix_PROFILE{}),
                          "a failed slot read leaves the record all zero");
        return 0;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        const BTN_INFO &button = currFWProfile.btnInfo[static_cast<std::size_t>(i)];
        if (button.btnType != kBtnTypeMacro || button.MacroID == 0)
            continue;
        OstrixFuzz::check(OstrixAction::getMacroById(static_cast<int>(button.MacroID)) != nullptr,
                          "a macro button read names a macro of the library", QString::number(i));
    }
    return 0;
}
