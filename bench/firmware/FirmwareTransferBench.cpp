// Times whole-slot writes and reads against the in-process mouse with the real waits, and prints
// each as a ratio to the protocol's floor: the sum of its fixed waits (write 120 ms + 60 ms per
// macro button, read 120 ms + 30 ms per macro button). Target: at most 1.05. The mouse is strict,
// so a host that waited less than the protocol asks would see its transfers refused.
#include "OstrixActionFirmware.h"
#include "OstrixActionMacros.h"
#include "OstrixBuildConfig.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "VirtualMouseBus.h"
#include "ZqDeviceRequester.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kTarget = 1.05;
constexpr int kRounds = 5;

// A profile whose first `macroButtons` buttons play a macro of 16 steps with delays.
Ostrix_PROFILE profileWithMacros(int macroButtons)
{
    Ostrix_PROFILE p;
    p.dpiLevel = 5;
    p.poRate = 3;
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        BTN_INFO &b = p.btnInfo[i];
        b.FuncID = b.FuncTableId = 1;
        b.btnType = 3;
        b.KeyBit = {1, 0, 0, 0};
        b.MacroID = 1;
        if (static_cast<int>(i) < macroButtons) {
            MacroInfo *macro = OstrixAction::addMacorByName(QStringLiteral("Bench %1").arg(i));
            for (int n = 0; n < 16; ++n)
                macro->keyInfoArr.append({n % 2 ? 120 : 0, n % 2 ? 3 : 0, 10 * n});
            b.FuncID = b.FuncTableId = 6;
            b.btnType = 2;
            b.KeyBit = {1, 0, 0, 0};
            b.MacroID = static_cast<std::uint32_t>(macro->macroId);
        }
    }
    return p;
}

struct Figures {
    double mean = 0;
    double worst = 0;
};

template <typename Run>
Figures timeRounds(Run run)
{
    std::vector<double> ms;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        run();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    Figures f;
    for (const double m : ms)
        f.mean += m / kRounds;
    f.worst = *std::max_element(ms.begin(), ms.end());
    return f;
}

bool report(const char *what, int macroButtons, double floorMs, const Figures &f)
{
    const double ratio = f.mean / floorMs;
    const double worst = f.worst / floorMs;
    std::printf("%-5s %2d macro buttons: floor %6.0f ms, mean %8.2f ms, worst %8.2f ms, ratio %.4f (worst %.4f) %s\n",
                what, macroButtons, floorMs, f.mean, f.worst, ratio, worst, worst <= kTarget ? "ok" : "OVER TARGET");
    return worst <= kTarget;
}

} // namespace

int main(int argc, char *argv[])
{
    // A throw-away home: the profile store makes its folders there, never in the user's.
    QTemporaryDir home;
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toLocal8Bit() + '/' + variable);
    QCoreApplication app(argc, argv);
    QDir(home.path()).mkpath(QStringLiteral("XDG_RUNTIME_DIR"));

    VirtualMouseDevice device;
    device.setStrict(true);
    VirtualMouseBus bus;
    bus.plug(device);
    ZqDeviceRequester requester({&bus});
    if (!requester.listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId)) {
        std::fprintf(stderr, "the in-process mouse was not found\n");
        return 1;
    }
    sysDeviceReq = &requester;
    ProfieController store(home.path() + QStringLiteral("/no-defaults"));
    sysProCon = &store;
    store.setCurrFWProfileName(QStringLiteral("Bench"));

    bool allWithin = true;
    for (const int macroButtons : {0, 1, 4, 16}) {
        const Ostrix_PROFILE profile = profileWithMacros(macroButtons);
        const int slot = macroButtons % kSlotCount;
        const Figures write = timeRounds([&] {
            currFWProfile = profile;
            OstrixAction::setFWProfileData(slot);
        });
        const Figures read = timeRounds([&] { OstrixAction::getFWProfileData(slot); });
        allWithin &= report("write", macroButtons, 120.0 + 60.0 * macroButtons, write);
        allWithin &= report("read", macroButtons, 120.0 + 30.0 * macroButtons, read);
    }
    for (const VirtualMouseBus::Transfer &t : bus.transfers()) {
        if (!t.record.accepted) {
            std::printf("a transfer was refused by the mouse: %s\n", qPrintable(t.record.note));
            return 1;
        }
    }
    std::printf("%zu transfers, all taken by the strict mouse\n", static_cast<std::size_t>(bus.transfers().size()));
    return allWithin ? 0 : 1;
}
