// Loading "Tooltip.xml", choosing the language and looking texts up with the English fallback.
#include "TooltipLanguageTable.h"
#include "TooltipTestSupport.h"

using TooltipManagerTest = TooltipFixture;

namespace {
// The sample bends one rule per entry: a repeated name, an item nested in another, an element that
// is no Item, attributes left out, and a Lan that is not a direct child of the root. US stands
// first and so serves as the fallback; OnlyEnglish exists only there, Empty only in German.
const QByteArray kTwoLanguages = R"(<?xml version="1.0" encoding="UTF-8"?>
<Tooltips>
  <Lan name="US">
    <Item name="Apply" text="Apply" viewID="3" btnID="applyBtn"/>
    <Item name="Close" text="Close the window." viewID="3" btnID="okBtn"/>
    <Item name="Dots" text="Wait.."/>
    <Item name="OnlyEnglish" text="Only in English" viewID=" 7x" btnID="only"/>
    <Item name="Apply" text="second Apply is never found"/>
    <Item name="Nested" text="outer"><Item name="Inner" text="never read"/></Item>
    <Other name="NotAnItem" text="ignored"/>
  </Lan>
  <Lan name="German">
    <Item name="Apply" text="Übernehmen" viewID="3" btnID="applyBtn"/>
    <Item name="Close" text="Schließen." viewID="3" btnID="okBtn"/>
    <Item name="Empty" text=""/>
  </Lan>
  <Group><Lan name="Hidden"/></Group>
</Tooltips>
)";
}

// Only Lan elements directly under the root and Item elements directly under a Lan are counted, so
// Hidden, Inner and NotAnItem must not show up in the sizes.
TEST_F(TooltipManagerTest, LoadsLanguagesAndItemsInFileOrder)
{
    // The file has to be in place before the manager is created, because the constructor already
    // loads it.
    writeTooltipFile(kTwoLanguages);
    TooltipManager manager;
    // ASSERT instead of EXPECT, since the lines below index both entries and would read past the
    // end of a shorter list.
    ASSERT_EQ(manager.infoList().size(), size_t(2));
    EXPECT_EQ(manager.infoList()[0].name, QStringLiteral("US"));
    EXPECT_EQ(manager.infoList()[1].name, QStringLiteral("German"));
    EXPECT_EQ(manager.engLan(), &manager.infoList()[0]);

    const auto &us = manager.infoList()[0].tooltips;
    // Apply, Close, Dots, OnlyEnglish, the second Apply and Nested make six: a repeated name stays
    // in the list, and it is the lookup that stops at the first.
    ASSERT_EQ(us.size(), size_t(6));
    EXPECT_EQ(us[1].text, QStringLiteral("Close the window"));
    EXPECT_EQ(us[2].text, QStringLiteral("Wait.")); // only the last full stop goes
    EXPECT_EQ(us[0].viewId, 3);
    // The attribute is " 7x": the leading blank and the trailing letter are dropped and the number
    // 7 is kept. Dots has no viewID at all and gets 0.
    EXPECT_EQ(us[3].viewId, 7);
    EXPECT_EQ(us[2].viewId, 0);
    EXPECT_TRUE(us[2].btnTag.isNull());
    EXPECT_EQ(us[0].btnTag, QStringLiteral("applyBtn"));
    // An attribute written empty is an empty text, one left out a null one.
    const TooltipData &empty = manager.infoList()[1].tooltips.at(2);
    EXPECT_TRUE(empty.text.isEmpty());
    // isEmpty is true for a null string as well, so only isNull tells an attribute written empty
    // from one left out.
    EXPECT_FALSE(empty.text.isNull());
    EXPECT_TRUE(empty.btnTag.isNull());
}

TEST_F(TooltipManagerTest, LookupUsesTheChosenLanguageThenTheFirst)
{
    writeTooltipFile(kTwoLanguages);
    TooltipManager manager;
    manager.setLanByname(QStringLiteral("German"));
    EXPECT_EQ(manager.getTooltip(QStringLiteral("Apply")), QString::fromUtf8("Übernehmen"));
    EXPECT_EQ(manager.getTooltip(QStringLiteral("Close")), QString::fromUtf8("Schließen"));
    EXPECT_EQ(manager.getTooltip(QStringLiteral("OnlyEnglish")), QStringLiteral("Only in English"));
    EXPECT_EQ(manager.getTooltip(QStringLiteral("Empty")), QStringLiteral(""));
    // Null means that neither the chosen table nor the first one has the name.
    EXPECT_TRUE(manager.getTooltip(QStringLiteral("Missing")).isNull());
    EXPECT_TRUE(manager.getTooltip(QStringLiteral("Inner")).isNull());
    EXPECT_TRUE(manager.getTooltip(QStringLiteral("NotAnItem")).isNull());
    // The second form of the lookup takes view and button instead of the name and follows the same
    // path: German answers for view 3 and okBtn, while view 7 with "only" is found in US alone.
    EXPECT_EQ(manager.getTooltip(3, QStringLiteral("okBtn")), QString::fromUtf8("Schließen"));
    EXPECT_EQ(manager.getTooltip(7, QStringLiteral("only")), QStringLiteral("Only in English"));
    // Both parts of the key must match; okBtn exists, but in view 3.
    EXPECT_TRUE(manager.getTooltip(4, QStringLiteral("okBtn")).isNull());

    EXPECT_EQ(manager.getBtnIdBy(QStringLiteral("German"), QStringLiteral("Close"), QString(), 3),
              QStringLiteral("okBtn"));
    EXPECT_TRUE(manager.getBtnIdBy(QStringLiteral("German"), QStringLiteral("Close"), QString(), 2).isNull());
    // getBtnIdBy searches just the language it is given. US has a Close item in view 3 too, yet an
    // unknown language gives null and not the button from the fallback.
    EXPECT_TRUE(manager.getBtnIdBy(QStringLiteral("Klingon"), QStringLiteral("Close"), QString(), 3).isNull());

    // German is still chosen when the loop starts, so the first pass shows that a null name
    // replaces the earlier choice. The last entry shows that names are compared with their case.
    for (const QString &unknown : {QString(), QStringLiteral("Klingon"), QStringLiteral("german")}) {
        manager.setLanByname(unknown);
        EXPECT_EQ(manager.currLan(), manager.engLan());
        EXPECT_EQ(manager.getTooltip(QStringLiteral("Apply")), QStringLiteral("Apply"));
    }
}

TEST_F(TooltipManagerTest, AnItemWithoutANameHasNoKey)
{
    // Qt compares a null text equal to an empty one; a missing name must still never match "".
    writeTooltipFile(R"(<T><Lan name="US">
                          <Item text="no name" viewID="2" btnID="nameless"/>
                          <Item name="" text="empty name" viewID="2" btnID="empty"/>
                        </Lan></T>)");
    TooltipManager manager;
    // Both items sit in view 2 and the nameless one comes first, so a match on it would give "no
    // name" here and "nameless" below.
    EXPECT_EQ(manager.getTooltip(QStringLiteral("")), QStringLiteral("empty name"));
    EXPECT_EQ(manager.getBtnIdBy(QStringLiteral("US"), QStringLiteral(""), QString(), 2), QStringLiteral("empty"));

    writeTooltipFile(R"(<T><Lan name="US"><Item text="no name" viewID="2" btnID="nameless"/></Lan></T>)");
    // A loaded manager does not follow the file by itself; initData reads it again.
    manager.initData();
    EXPECT_TRUE(manager.getTooltip(QStringLiteral("")).isNull());
    EXPECT_TRUE(manager.getTooltip(QString()).isNull());
    EXPECT_TRUE(manager.getBtnIdBy(QStringLiteral("US"), QString(), QString(), 2).isNull());
    // Without a name the item can still be reached through its view and button.
    EXPECT_EQ(manager.getTooltip(2, QStringLiteral("nameless")), QStringLiteral("no name"));
}

TEST_F(TooltipManagerTest, ALanguageWithoutANameIsNotTheLanguageNamedEmpty)
{
    // The attribute is spelled nmme, so the first Lan has no name. It is loaded all the same and
    // takes position 0, which also makes it the fallback.
    writeTooltipFile(R"(<T><Lan nmme="US"><Item name="Close" text="nameless table"/></Lan>
                        <Lan name=""><Item name="Close" text="empty-named table" viewID="1" btnID="7"/></Lan></T>)");
    TooltipManager manager;
    manager.setLanByname(QStringLiteral(""));
    EXPECT_EQ(manager.currLan(), &manager.infoList()[1]);
    EXPECT_EQ(manager.getTooltip(QStringLiteral("Close")), QStringLiteral("empty-named table"));
    EXPECT_EQ(manager.getBtnIdBy(QStringLiteral(""), QStringLiteral("Close"), QString(), 1), QStringLiteral("7"));

    writeTooltipFile(R"(<T><Lan nmme="US"><Item name="Close" text="nameless table" viewID="1" btnID="3"/></Lan></T>)");
    // After the reload only the nameless table is left, so asking for "" matches nothing and ends
    // at the fallback, while getBtnIdBy, which has no fallback, gives null.
    manager.initData();
    manager.setLanByname(QStringLiteral(""));
    EXPECT_EQ(manager.currLan(), manager.engLan()) << "no table is named \"\": the fallback";
    EXPECT_TRUE(manager.getBtnIdBy(QStringLiteral(""), QStringLiteral("Close"), QString(), 1).isNull());
}

TEST_F(TooltipManagerTest, TheFirstLanguageOfTheFileIsTheFallback)
{
    writeTooltipFile(R"(<T><Lan name="French"><Item name="Apply" text="Appliquer"/></Lan>
                        <Lan name="US"><Item name="Apply" text="Apply"/><Item name="Close" text="Close"/></Lan></T>)");
    TooltipManager manager;
    // Korean is not in the file. The answer is French because it stands first, even though a US
    // table follows.
    manager.setLanByname(QStringLiteral("Korean"));
    EXPECT_EQ(manager.getTooltip(QStringLiteral("Apply")), QStringLiteral("Appliquer"));
    manager.setLanByname(QStringLiteral("US"));
    EXPECT_EQ(manager.getTooltip(QStringLiteral("Close")), QStringLiteral("Close"));
}

TEST_F(TooltipManagerTest, AnUnreadableFileMeansNoTexts)
{
    // Read as it streams past, a file broken after its first languages must still give nothing.
    const QByteArray goodStart = R"(<Tooltips><Lan name="US"><Item name="Apply" text="Apply"/></Lan>)";
    // Every <a> is closed again, so this document is well formed and differs from a good one only
    // in its 70 nested levels.
    const QByteArray tooDeep = goodStart + QByteArray("<a>").repeated(70) + QByteArray("</a>").repeated(70) + "</Tooltips>";
    // goodStart alone never closes its root, the one after it closes an Item that was not opened,
    // and the last has a second root element. <Root/> is valid XML but holds no language.
    for (const QByteArray &broken : {QByteArray("<not xml"), QByteArray(""), QByteArray("<Root/>"), goodStart,
                                     goodStart + "<Lan name=\"x\"></Item></Tooltips>", tooDeep,
                                     goodStart + "</Tooltips><Tooltips/>"}) {
        writeTooltipFile(broken);
        TooltipManager manager;
        EXPECT_TRUE(manager.infoList().empty()) << broken.left(80).toStdString();
        EXPECT_TRUE(manager.getTooltip(QStringLiteral("Apply")).isNull());
        // View 0 and a null button are what an item without both attributes holds; with no tables
        // loaded even these find nothing.
        EXPECT_TRUE(manager.getTooltip(0, QString()).isNull());
    }
    // Something that is no file where the file belongs: not replaced, no texts.
    QFile::remove(tooltipPath());
    // This makes a folder with the name of the file. The file left by the loop has to be removed
    // first, or the folder could not be created.
    QDir().mkpath(tooltipPath());
    TooltipManager manager;
    EXPECT_TRUE(manager.infoList().empty());
    EXPECT_TRUE(manager.getTooltip(QStringLiteral("Apply")).isNull());
}

TEST_F(TooltipManagerTest, EditingTheCopyTakesEffectAndDeletingItRestoresTheShippedFile)
{
    {
        // No file was written beforehand, so creating the manager must itself put the shipped copy
        // into the support folder.
        TooltipManager shipped;
        ASSERT_TRUE(QFileInfo(tooltipPath()).isFile());
        EXPECT_EQ(shipped.getTooltip(QStringLiteral("Apply")), QStringLiteral("Apply"));
    }
    writeTooltipFile(R"(<T><Lan name="US"><Item name="Apply" text="Send to the mouse"/></Lan></T>)");
    {
        TooltipManager edited;
        EXPECT_EQ(edited.getTooltip(QStringLiteral("Apply")), QStringLiteral("Send to the mouse"));
        // The edited file replaces the shipped texts as a whole; a name it lacks is not filled in
        // from them.
        EXPECT_TRUE(edited.getTooltip(QStringLiteral("Close")).isNull());
    }
    ASSERT_TRUE(QFile::remove(tooltipPath()));
    TooltipManager restored;
    EXPECT_EQ(restored.getTooltip(QStringLiteral("Close")), QStringLiteral("Close"));
}

TEST(TooltipLanguageTable, SystemCodesSelectTheirTables)
{
    const std::pair<const char *, const char *> cases[] = {
        {"en", "US"},           {"pt-BR", "Portuguese(Brazil)"}, {"zh-Hant", "TC"},
        {"zh-Hans", "SC"},      {"de", "German"},                {"tr", "Turkish"},
        {"el", "Greek"},        {"cs", "Czech"},
    };
    for (const auto &[code, name] : cases)
        EXPECT_EQ(TooltipLanguageTable::lanNameForCode(QString::fromLatin1(code)), QString::fromLatin1(name)) << code;
    // Codes are matched whole: "en" is listed but "en-US" is not, and "pt" is not taken for
    // "pt-BR".
    for (const char *unknown : {"pt-PT", "pt", "zh", "en-US", "nl", ""})
        EXPECT_TRUE(TooltipLanguageTable::lanNameForCode(QString::fromLatin1(unknown)).isNull()) << unknown;
}

TEST_F(TooltipManagerTest, AnUnlistedSystemLanguageFallsBackToTheFirstTable)
{
    writeTooltipFile(kTwoLanguages);
    TooltipManager manager;
    // The table gives a null name for "nl", and setLanByname turns that into the first language,
    // so callers can pass the result on unchecked.
    manager.setLanByname(TooltipLanguageTable::lanNameForCode(QStringLiteral("nl")));
    EXPECT_EQ(manager.currLan(), manager.engLan());
    manager.setLanByname(TooltipLanguageTable::lanNameForCode(QStringLiteral("de")));
    EXPECT_EQ(manager.currLan(), &manager.infoList()[1]);
}
