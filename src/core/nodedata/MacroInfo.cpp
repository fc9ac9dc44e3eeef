// Firmware size and archive of a macro. The command table is the catalog's "MacroInsertMenu",
// reached through its lookup, so a process that never loaded the catalog counts commands as 0.
#include "MacroInfo.h"

#include "ArchiveFields.h"
#include "MenuInfo.h"
#include "OstrixActionCatalog.h"

namespace {
constexpr int kNoKey = 255;
constexpr int kDelayRecordBytes = 3;
} // namespace

int MacroInfo::getMacroCount() const
{
    int count = 0;
    for (const MacroKeyInfo &step : keyInfoArr) {
        // A command step is written as its keys' press and release codes; its delay record
        // follows them as for any other step, so the length read back covers it. A command
        // without keys is not written at all: a bare delay record would be read back as the
        // pause of the step before it.
        const int codes = step.keyFlag == MacroKeyInfo::kCommand ? getComMacroCount(step) : 1;
        if (codes == 0)
            continue;
        count += codes;
        if (step.delay > 0)
            count += kDelayRecordBytes;
    }
    return count;
}

int MacroInfo::getComMacroCount(const MacroKeyInfo &step) const
{
    return commandByteCount(OstrixAction::getMacroMenuByFunid(step.keyCode));
}

int MacroInfo::commandByteCount(const MenuInfo *entry)
{
    if (!entry)
        return 0;
    int keys = 0;
    for (const int key : {entry->KeyBit1, entry->KeyBit2, entry->KeyBit3, entry->KeyBit4}) {
        if (key == kNoKey)
            break;
        ++keys;
    }
    // One press and one release per key.
    return keys * 2;
}

QJsonObject MacroInfo::encodeWithCoder() const
{
    QJsonObject coder;
    coder.insert(QStringLiteral("loopTime"), loopTime);
    coder.insert(QStringLiteral("keyInfoArr"), ZqArchive::encodeArray(keyInfoArr));
    coder.insert(QStringLiteral("nameStr"), nameStr);
    coder.insert(QStringLiteral("isNoDisplay"), isNoDisplay);
    return coder;
}

std::optional<MacroInfo> MacroInfo::initWithCoder(const QJsonObject &coder)
{
    MacroInfo macro;
    if (!ArchiveFields::readInt(coder, "loopTime", macro.loopTime)
        || !ArchiveFields::readString(coder, "nameStr", macro.nameStr)
        || !ArchiveFields::readBool(coder, "isNoDisplay", macro.isNoDisplay))
        return std::nullopt;
    const QString stepsKey = QStringLiteral("keyInfoArr");
    if (coder.contains(stepsKey)) {
        std::optional<QList<MacroKeyInfo>> steps =
            ZqArchive::readArrayOf<MacroKeyInfo>(coder, stepsKey, kMaxArchivedSteps);
        if (!steps)
            return std::nullopt;
        macro.keyInfoArr = std::move(*steps);
    }
    return macro;
}
