// The user's preferred interface languages as the short codes the tooltip tables are keyed by
// ("en", "zh-Hans", "zh-Hant", "pt-BR", "de", ...). Choosing a table for a code is not done here.
#pragma once

#include <QString>
#include <QStringList>

namespace ZqAction {

// Code of the user's index-th preferred interface language (0 = first), from the system
// locale's interface languages; "en" when there is none at that position.
QString getSysLanName(int index);

// Code for one locale name ("de_DE.UTF-8", "zh-Hant-TW", "pt-BR", "zh_CN"): the ISO 639 code,
// with the script for Chinese ("zh-Hans"/"zh-Hant") and the region for Portuguese ("pt-BR",
// "pt-PT"). A null QString for "C"/"POSIX" and names that are no language.
QString getLanCodeFromLocaleName(const QString &localeName);

// The codes of a preference list in order, each once (Qt lists a language in several forms).
QStringList getLanCodesFromLocaleNames(const QStringList &localeNames);

} // namespace ZqAction
