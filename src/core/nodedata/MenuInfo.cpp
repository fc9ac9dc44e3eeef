// Construction and archive of a catalog entry.
#include "MenuInfo.h"

#include "ArchiveFields.h"

#include <utility>

// Creates catalog entries and converts them to and from their keyed archive. Each new entry starts
// with an empty macro of its own, so macroInfo can be used straight away; initWithMacroData then
// puts a shared library macro in its place, and initWithCoder a freshly decoded one. The archive
// holds the macro's contents, not a reference, so decoding cuts the link to the library macro.
MenuInfo::MenuInfo()
    : macroInfo(std::make_shared<MacroInfo>())
{
}

// A null macro gives an ordinary empty entry, not a null pointer. The title is taken from the name
// at this moment, so renaming the macro later does not change it.
std::shared_ptr<MenuInfo> MenuInfo::initWithMacroData(std::shared_ptr<MacroInfo> macro)
{
    auto entry = std::make_shared<MenuInfo>();
    if (!macro)
        return entry;
    entry->titleStr = macro->nameStr;
    entry->type = 1;
    entry->macroInfo = std::move(macro);
    return entry;
}

QJsonObject MenuInfo::encodeWithCoder() const
{
    QJsonObject coder;
    coder.insert(QStringLiteral("functionID"), functionID);
    coder.insert(QStringLiteral("functionTableID"), functionTableID);
    coder.insert(QStringLiteral("needSepretor"), needSepretor);
    coder.insert(QStringLiteral("typeTag"), typeTag);
    coder.insert(QStringLiteral("KeyBit1"), KeyBit1);
    coder.insert(QStringLiteral("KeyBit2"), KeyBit2);
    coder.insert(QStringLiteral("KeyBit3"), KeyBit3);
    coder.insert(QStringLiteral("KeyBit4"), KeyBit4);
    coder.insert(QStringLiteral("saveTag"), saveTag);
    // macroInfo is public and could have been reset; an empty macro is written then, so the key is
    // present in every archive.
    coder.insert(QStringLiteral("macroInfo"), macroInfo ? macroInfo->encodeWithCoder() : MacroInfo().encodeWithCoder());
    return coder;
}

std::optional<MenuInfo> MenuInfo::initWithCoder(const QJsonObject &coder)
{
    MenuInfo entry;
    // A missing KeyBit stays 0, which is not the "no key" mark 255: an entry with all four missing
    // counts as four keys, 8 bytes, in MacroInfo::commandByteCount.
    if (!ArchiveFields::readInt(coder, "functionID", entry.functionID)
        || !ArchiveFields::readInt(coder, "functionTableID", entry.functionTableID)
        || !ArchiveFields::readBool(coder, "needSepretor", entry.needSepretor)
        || !ArchiveFields::readInt(coder, "typeTag", entry.typeTag)
        || !ArchiveFields::readInt(coder, "KeyBit1", entry.KeyBit1)
        || !ArchiveFields::readInt(coder, "KeyBit2", entry.KeyBit2)
        || !ArchiveFields::readInt(coder, "KeyBit3", entry.KeyBit3)
        || !ArchiveFields::readInt(coder, "KeyBit4", entry.KeyBit4)
        || !ArchiveFields::readBool(coder, "saveTag", entry.saveTag))
        return std::nullopt;
    // Without this key the entry keeps the empty macro from its constructor.
    const QString macroKey = QStringLiteral("macroInfo");
    if (coder.contains(macroKey)) {
        std::optional<MacroInfo> macro = ZqArchive::readObjectOf<MacroInfo>(coder, macroKey);
        if (!macro)
            return std::nullopt;
        entry.macroInfo = std::make_shared<MacroInfo>(std::move(*macro));
    }
    return entry;
}
