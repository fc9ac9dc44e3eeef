/*
 * Builds the starting memory image by running each factory profile and its name through the
 * host-side codecs and filing the blocks under the profile's own slot number.
 */
#include "VirtualMouseFactoryImage.h"

#include "FactoryProfiles.h"
#include "NameBlockCodec.h"
#include "ProfileBlockCodec.h"
#include "VirtualMouseLayout.h"

namespace VirtualMouseFactoryImage {

QByteArray profileBlock(int slot, const Ostrix_PROFILE &profile)
{
    const ProfileBlockCodec::ProfileBlock block = ProfileBlockCodec::encode(profile, slot);
    return QByteArray(reinterpret_cast<const char *>(block.data()), qsizetype(block.size()));
}

QByteArray nameBlock(int slot, const QString &name)
{
    const auto block = NameBlockCodec::encode(slot, name);
    // A name that cannot be encoded becomes a full-size block of zeros, so the slot still counts
    // as written.
    if (!block)
        return QByteArray(VirtualMouseLayout::nameBlockSize, '\0');
    return QByteArray(reinterpret_cast<const char *>(block->data()), qsizetype(block->size()));
}

VirtualMouseMemoryImage image()
{
    VirtualMouseMemoryImage img;
    img.activeSlot = 0;
    // The register holds base plus slot, so for slot 0 it is the base itself.
    img.memory[VirtualMouseLayout::activeSlotAddress] = VirtualMouseLayout::activeSlotBase;
    for (const FactoryProfiles::FactoryProfile &p : FactoryProfiles::factoryProfiles()) {
        img.slotImages[std::size_t(p.slot)].profile = profileBlock(p.slot, p.profile);
        img.slotImages[std::size_t(p.slot)].name = nameBlock(p.slot, p.name);
    }
    return img;
}

} // namespace VirtualMouseFactoryImage
