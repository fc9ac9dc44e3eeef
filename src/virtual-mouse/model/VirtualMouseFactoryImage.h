// The memory image a new virtual mouse leaves the factory with: the suite's ten factory profiles
// (the same source as the default profile files), encoded as the host would write them. Holds
// no macros: factory buttons never play one.
#pragma once

#include "OstrixRecords.h"
#include "VirtualMouseMemoryImage.h"

#include <QByteArray>
#include <QString>

namespace VirtualMouseFactoryImage {

// The blocks as the host writes them for a slot (checksums included).
QByteArray profileBlock(int slot, const Ostrix_PROFILE &profile);
QByteArray nameBlock(int slot, const QString &name);

// All ten slots written, slot 0 running, the active-slot register set.
VirtualMouseMemoryImage image();

} // namespace VirtualMouseFactoryImage
