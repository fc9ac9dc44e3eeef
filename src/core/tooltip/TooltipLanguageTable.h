// Which table of "Tooltip.xml" serves which system language code. The codes are those the kit
// reports for the user's preferred language ("en", "zh-Hant", "pt-BR", ...).
#pragma once

#include <QString>

#include <array>
#include <utility>

namespace TooltipLanguageTable {

inline constexpr std::array<std::pair<const char *, const char *>, 15> kCodesAndNames{{
    {"en", "US"},
    {"zh-Hant", "TC"},
    {"zh-Hans", "SC"},
    {"cs", "Czech"},
    {"fr", "French"},
    {"de", "German"},
    {"el", "Greek"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"pl", "Polish"},
    {"pt-BR", "Portuguese(Brazil)"},
    {"ru", "Russian"},
    {"es", "Spanish"},
    {"tr", "Turkish"},
}};

// The table name for a code compared exactly; null for a code not listed.
QString lanNameForCode(const QString &code);

} // namespace TooltipLanguageTable
