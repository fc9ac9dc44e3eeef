// Locale names as the system reports them -> the language codes the tooltip tables use.
#include "ZqActionLanguage.h"

#include <gtest/gtest.h>

namespace {

struct LanguageCase {
    const char *localeName;
    const char *code; // nullptr: no language
};

TEST(ZqActionLanguage, LocaleNamesMapToTableCodes)
{
    // Both separators are covered, and so are the suffixes after a dot or an at sign: zh_HK.UTF-8
    // loses its encoding, and the territory HK then selects zh-Hant. A bare zh gives zh-Hans and a
    // bare pt gives pt-BR. A script between language and territory does not hide the territory, so
    // pt-Latn-PT is still pt-PT.
    const LanguageCase cases[] = {
        {"en", "en"},          {"en-US", "en"},          {"en_GB.UTF-8", "en"},
        {"zh", "zh-Hans"},     {"zh-CN", "zh-Hans"},     {"zh_SG", "zh-Hans"},
        {"zh-Hans-CN", "zh-Hans"},
        {"zh-TW", "zh-Hant"},  {"zh_HK.UTF-8", "zh-Hant"}, {"zh-Hant-TW", "zh-Hant"},
        {"zh-Hant", "zh-Hant"},
        {"pt-BR", "pt-BR"},    {"pt_BR.UTF-8", "pt-BR"}, {"pt", "pt-BR"},
        {"pt_PT", "pt-PT"},    {"pt-Latn-PT", "pt-PT"},
        {"cs_CZ", "cs"},       {"fr-CA", "fr"},          {"de_DE@euro", "de"},
        {"el-GR", "el"},       {"it_IT", "it"},          {"ja-JP", "ja"},
        {"ko_KR", "ko"},       {"pl-PL", "pl"},          {"ru_RU.KOI8-R", "ru"},
        {"es-ES", "es"},       {"es_MX", "es"},          {"tr-TR", "tr"},
        {"nl-NL", "nl"},       // outside the table: passed on, the caller falls back
        {"C", nullptr},        {"POSIX", nullptr},       {"", nullptr},
        {"xx", nullptr},       {"not a locale", nullptr},
    };
    for (const LanguageCase &c : cases) {
        const QString code = ZqAction::getLanCodeFromLocaleName(QString::fromLatin1(c.localeName));
        if (c.code)
            EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.localeName;
        else
            EXPECT_TRUE(code.isNull()) << c.localeName << " gave " << code.toStdString();
    }
}

TEST(ZqActionLanguage, PreferenceListsKeepOrderAndDropRepeats)
{
    // The shape QLocale::uiLanguages() has for LANGUAGE=de:fr.
    const QStringList uiLanguages{QStringLiteral("de"), QStringLiteral("de-Latn-DE"),
                                  QStringLiteral("de-DE"), QStringLiteral("fr"),
                                  QStringLiteral("fr-FR"), QStringLiteral("C")};
    // The three German names all map to de, which keeps the place of the first one; the two French
    // names collapse to fr in the same way. C has no code and leaves no gap.
    EXPECT_EQ(ZqAction::getLanCodesFromLocaleNames(uiLanguages),
              (QStringList{QStringLiteral("de"), QStringLiteral("fr")}));
    // The list stays empty when nothing maps; English is not added here.
    EXPECT_TRUE(ZqAction::getLanCodesFromLocaleNames({QStringLiteral("C")}).isEmpty());
}

TEST(ZqActionLanguage, PositionsWithoutAPreferenceGiveEnglish)
{
    EXPECT_EQ(ZqAction::getSysLanName(-1), QStringLiteral("en"));
    EXPECT_EQ(ZqAction::getSysLanName(1000), QStringLiteral("en"));
    // The first preference depends on the machine that runs the test, so only a non-empty result
    // can be demanded.
    EXPECT_FALSE(ZqAction::getSysLanName(0).isEmpty());
}

} // namespace
