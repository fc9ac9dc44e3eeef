// An in-process Ostrix for transfer tests: a strict virtual mouse on its own bus, selected by a
// requester in sysDeviceReq, with a clock that only the protocol's waits move forward, so the
// transfers' times are exactly the waits the host took before them.
#pragma once

#include "OstrixRecordingPacer.h"
#include "VirtualMouseBus.h"
#include "ZqDeviceRequester.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace FirmwareTest {

// One transfer as the tests compare them: when it arrived and what it was, in words such as
// "SET 0: C4 0B 13 01 00 00 00 00", "SET 1: report 4 block 19" or "GET 1: report 6".
struct TimedTransfer {
    double t = 0;
    std::string what;

    bool operator==(const TimedTransfer &) const = default;
};
std::ostream &operator<<(std::ostream &out, const TimedTransfer &transfer);

std::string commandText(std::initializer_list<int> head);  // "SET 0: ..." padded to 8 bytes
std::string blockWrite(int reportId, int number);
std::string blockRead(int reportId);

class MouseOnBus {
public:
    MouseOnBus();
    ~MouseOnBus();
    MouseOnBus(const MouseOnBus &) = delete;
    MouseOnBus &operator=(const MouseOnBus &) = delete;

    // The transfers since the last clear(), timed from it.
    std::vector<TimedTransfer> timeline() const;
    // Every transfer reached the firmware (none refused for arriving early, none failed).
    bool allAccepted() const;
    void clear();

    // The stored blocks of a slot; empty when never written.
    QByteArray profileBlock(int slot) const;
    QByteArray nameBlock(int slot) const;
    QByteArray macroBlock(int slot, int buttonIndex) const;

    double now = 0;
    double origin = 0;
    OstrixRecordingPacer pacer;
    VirtualMouseDevice device;
    VirtualMouseBus bus;
    ZqDeviceRequester requester{{&bus}};
};

// Loads the catalog menus from a small "MenuInfo.xml"-shaped document.
void loadCatalog(const QString &xml);
// The test catalog: left/right click, wheel, the arrows; the five sensitivity functions; command
// 0x10 = Command + C, 0x11 = Control + Shift + Escape, 0x12 = no keys.
QString testCatalogXml();

} // namespace FirmwareTest
