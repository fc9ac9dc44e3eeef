/*
 * Finds a table name by an exact, case-sensitive scan, so "pt" or "en-US" gives null and
 * setLanByname falls back.
 */
#include "TooltipLanguageTable.h"

namespace TooltipLanguageTable {

QString lanNameForCode(const QString &code)
{
    for (const auto &[tableCode, name] : kCodesAndNames) {
        if (code == QLatin1String(tableCode))
            return QString::fromLatin1(name);
    }
    return QString();
}

} // namespace TooltipLanguageTable
