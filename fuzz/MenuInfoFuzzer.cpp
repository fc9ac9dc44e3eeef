// "MenuInfo.xml" as a user or another program may leave it: any bytes as the catalog file.
// Checks: the catalog loads whatever the file holds, and its macro list survives a save:
// loading, saving the macros and loading again gives the same macros (names, numbers, loop
// counts, steps) and never a file the catalog can no longer read.
#include "FuzzSupport.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionMacros.h"
#include "OstrixActionSupportFolder.h"
#include "OstrixCatalogMenus.h"
#include "OstrixMacroLibrary.h"

#include <QFile>

#include <cstdint>

namespace {

QString describe()
{
    QString text;
    for (const auto &macro : macroListArrs) {
        text += QStringLiteral("[%1 #%2 loop %3:").arg(macro->nameStr).arg(macro->macroId).arg(macro->loopTime);
        for (const MacroKeyInfo &step : macro->keyInfoArr)
            text += QStringLiteral(" %1/%2/%3").arg(step.keyCode).arg(step.keyFlag).arg(step.delay);
        text += QStringLiteral("] ");
    }
    return text;
}

struct MacroSnapshot {
    QString name;
    int id;
    int loop;
    QList<MacroKeyInfo> steps;
    bool operator==(const MacroSnapshot &) const = default;
};

std::vector<MacroSnapshot> snapshot()
{
    std::vector<MacroSnapshot> out;
    for (const auto &macro : macroListArrs)
        if (macro && !macro->isNoDisplay)
            out.push_back({macro->nameStr.isNull() ? QStringLiteral("") : macro->nameStr, macro->macroId, macro->loopTime,
                           macro->keyInfoArr});
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    const QString path = OstrixAction::getMenuInfoPath();
    OstrixFuzz::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));

    OstrixAction::initMenuList();
    const std::vector<MacroSnapshot> loaded = snapshot();
    OstrixAction::saveMenuList();
    OstrixAction::initMenuList();
    OstrixFuzz::check(snapshot() == loaded, "the catalog's macros are the same after a save and a new load",
                      [] { return QStringLiteral("now: ") + describe(); });
    resetMacroLibrary();
    resetCatalogMenus();
    return 0;
}
