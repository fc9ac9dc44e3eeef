// One JSON line per transfer for the --log file: "t", "dir", "bmRequestType", "bRequest",
// "wValue", "wIndex", "wLength", "data" (hex), "accepted", plus "status" (0 or the errno) and,
// when the firmware had something to say, "note". Formatting only; the caller writes the line.
#pragma once

#include "VirtualMouseDevice.h"

#include <QByteArray>

namespace VirtualMouseTransferLog {

QByteArray jsonLine(const VirtualMouseTransferRecord &record); // ends with '\n'

} // namespace VirtualMouseTransferLog
