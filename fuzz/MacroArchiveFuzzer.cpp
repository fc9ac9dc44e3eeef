// Macro archive files (".mac"): any bytes through the kit's archive reader into a MacroInfo.
// Checks: a macro read is within the archive's limits, and saving it and reading the file
// again gives the same name, loop count, hidden flag and steps.
#include "FuzzSupport.h"
#include "MacroInfo.h"
#include "ZqActionArchive.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString home = OstrixFuzz::setUpProcess();
    const QString path = home + QStringLiteral("/input.mac");
    const QString again = home + QStringLiteral("/again.mac");
    OstrixFuzz::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));

    const std::optional<MacroInfo> macro = ZqAction::CopyObject<MacroInfo>(path);
    if (!macro)
        return 0;
    OstrixFuzz::check(macro->keyInfoArr.size() <= MacroInfo::kMaxArchivedSteps, "a macro read has at most the archived steps");
    OstrixFuzz::check(ZqAction::SaveObject(*macro, again), "a macro read can be saved");
    const std::optional<MacroInfo> back = ZqAction::CopyObject<MacroInfo>(again);
    OstrixFuzz::check(back.has_value(), "a saved macro reads back");
    OstrixFuzz::check(back->nameStr == macro->nameStr && back->loopTime == macro->loopTime
                          && back->isNoDisplay == macro->isNoDisplay && back->keyInfoArr == macro->keyInfoArr,
                      "a macro archive read, saved and read again gives the same macro", macro->nameStr);
    return 0;
}
