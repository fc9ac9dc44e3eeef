// A readable account of what a requester sees: its buses, the listed devices and the selection.
// For people and scripts checking a set-up; it changes nothing.
#pragma once

#include <QString>

class ZqDeviceRequester;

namespace ZqDeviceListReport {
// One line per listed device, the selected one marked; says so when nothing is listed.
QString deviceListText(const ZqDeviceRequester &requester);
} // namespace ZqDeviceListReport
