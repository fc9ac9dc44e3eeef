// The shipped "Tooltip.xml": every key the views, captions and messages ask for has an English
// text, every language of the table is there, and no language carries a key English lacks.
#include "TooltipLanguageTable.h"
#include "TooltipTestSupport.h"

#include <set>

using ShippedTooltipTest = TooltipFixture;

namespace {

// These strings are lookup keys, not display text. Spellings such as "docuement" or "Color
// adjustmen" are part of the key and must match the table exactly; correcting one here alone would
// make the lookup fail.
QStringList keysTheProgramAsksFor()
{
    QStringList keys = {
        // main window
        "Reset this profile to system default.", "Go to the Kordane OSTRIX register web site.",
        "Open the help docuement.", "Close", "Switch to Normal LED Control Mode", "Switch to Battle LED Mode",
        "Open Macro editor", "Select one profile.", "Create a new profile", "Delete a profile", "Save as file",
        "Import profile", "export profile", "Advanced mouse configuration.", "LED configuration.",
        "Enable link to program", "Link this profile to the program you selected.", "Apply", "Cancel",
        "Top View", "Side View", "Enable the OSD", "Disable the OSD",
        // button assignment, repeat count, message dialogs
        "NoTooltip", "Select a macro", "Assign mouse function", "Assign keyboard function", "Enable X-Y Axis",
        "YES", "NO",
        // macro editor
        "Create New Macro", "Delete a macro", "copy a macro", "Import macro", "export macro", "RECORD", "STOP",
        "DELETE", "Move instruction line up", "Move instruction line down", "Insert instructions in macro",
        "Delay time Auto-Dectecting", "Without any delay",
        // sensitivity, report rate, lighting
        "Sensitivity level setting", "USB Report rate: 125Hz", "USB Report rate: 250Hz",
        "USB Report rate: 500Hz", "USB Report rate: 1000Hz", "Color adjustmen",
        // captions and messages
        "MACRO KEY", "Disable", "Maximum number of profiles reached", "Profile data destruction",
        "Maximum number of macros reached", "A macro of this name already exists.",
        "Are you sure you want to delete this macro?"};
    // Adds ten keys, from "Switch to profile 1 page." to "Switch to profile 10 page.".
    for (int n = 1; n <= 10; ++n)
        keys << QStringLiteral("Switch to profile %1 page.").arg(n);
    return keys;
}

} // namespace

TEST_F(ShippedTooltipTest, EveryKeyInUseHasAnEnglishText)
{
    TooltipManager manager;
    // Stops here on an empty list, since front() below would be undefined.
    ASSERT_FALSE(manager.infoList().empty());
    EXPECT_EQ(manager.infoList().front().name, QStringLiteral("US"));
    manager.setLanByname(QStringLiteral("US"));
    for (const QString &key : keysTheProgramAsksFor()) {
        const QString text = manager.getTooltip(key);
        // Null means the key was not found, while an empty text is a found entry; isNull() tells
        // the two apart, isEmpty() would not.
        ASSERT_FALSE(text.isNull()) << key.toStdString();
        if (key != QLatin1String("NoTooltip")) {
            EXPECT_FALSE(text.trimmed().isEmpty()) << key.toStdString();
        }
        // Many keys end with a full stop, the texts must not, so a key copied over as its own text
        // is caught in those cases.
        EXPECT_FALSE(text.endsWith(QLatin1Char('.'))) << key.toStdString();
    }
    // QString treats null and "" as equal, so this line alone would also accept a missing key; the
    // isNull() check in the loop rules that out.
    EXPECT_EQ(manager.getTooltip(QStringLiteral("NoTooltip")), QStringLiteral(""));
}

TEST_F(ShippedTooltipTest, AllFifteenLanguagesWithNoStrayKeys)
{
    TooltipManager manager;
    std::set<QString> expectedNames;
    // The expected names come from the program's own language table, so a language added there
    // must also appear in the XML.
    for (const auto &entry : TooltipLanguageTable::kCodesAndNames)
        expectedNames.insert(QString::fromLatin1(entry.second));
    std::set<QString> names;
    std::set<QString> english;
    // insert().second is false when the name is already in the set, which reveals a key listed
    // twice.
    for (const TooltipData &item : manager.infoList().front().tooltips)
        EXPECT_TRUE(english.insert(item.name).second) << "twice in US: " << item.name.toStdString();

    for (const LanData &language : manager.infoList()) {
        EXPECT_TRUE(names.insert(language.name).second) << language.name.toStdString();
        // Starts empty for each language, because the same key is expected once in every one of
        // them.
        std::set<QString> seen;
        for (const TooltipData &item : language.tooltips) {
            // Works in one direction only: a translation may lack an English key, but may not
            // bring one of its own.
            EXPECT_TRUE(english.count(item.name)) << language.name.toStdString() << ": " << item.name.toStdString();
            EXPECT_TRUE(seen.insert(item.name).second) << language.name.toStdString() << ": " << item.name.toStdString();
            if (item.name != QLatin1String("NoTooltip")) {
                EXPECT_FALSE(item.text.trimmed().isEmpty())
                    << language.name.toStdString() << ": " << item.name.toStdString();
            }
        }
    }
    // Comparing whole sets catches both a missing and an unexpected language.
    EXPECT_EQ(names, expectedNames);

    // A translated table answers in its own words, and the numbers stay right.
    manager.setLanByname(QStringLiteral("German"));
    // The literal contains a non-ASCII letter, so it is decoded explicitly as UTF-8.
    EXPECT_EQ(manager.getTooltip(QStringLiteral("Apply")), QString::fromUtf8("Übernehmen"));
    // A text assigned to the neighbouring key would still be good German; the number in it shows
    // the mix-up.
    EXPECT_TRUE(manager.getTooltip(QStringLiteral("Switch to profile 7 page.")).contains(QLatin1Char('7')));
    EXPECT_TRUE(manager.getTooltip(QStringLiteral("USB Report rate: 250Hz")).contains(QStringLiteral("250")));
}
