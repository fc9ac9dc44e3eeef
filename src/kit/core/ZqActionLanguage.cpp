// Locale names -> language codes through QLocale, which fills in the likely script and region
// ("zh" is Simplified, "zh-TW" Traditional, "pt" Brazilian).
#include "ZqActionLanguage.h"

#include <QLocale>

namespace ZqAction {

QString getLanCodeFromLocaleName(const QString &localeName)
{
    const QLocale locale(localeName);
    // QLocale answers "C" both for the C locale and for anything it cannot read.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QString();

    switch (locale.language()) {
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral("zh-Hant")
                                                                    : QStringLiteral("zh-Hans");
    case QLocale::Portuguese:
        return locale.territory() == QLocale::Brazil
            ? QStringLiteral("pt-BR")
            : QStringLiteral("pt-") + QLocale::territoryToCode(locale.territory());
    default:
        return QLocale::languageToCode(locale.language());
    }
}

QStringList getLanCodesFromLocaleNames(const QStringList &localeNames)
{
    QStringList codes;
    for (const QString &name : localeNames) {
        const QString code = getLanCodeFromLocaleName(name);
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    return codes;
}

QString getSysLanName(int index)
{
    const QStringList codes = getLanCodesFromLocaleNames(QLocale::system().uiLanguages());
    if (index < 0 || index >= codes.size())
        return QStringLiteral("en");
    return codes.at(index);
}

} // namespace ZqAction
