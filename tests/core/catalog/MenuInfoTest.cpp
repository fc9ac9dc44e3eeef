// The catalog entry on its own: construction, the macro entry and its keyed archive.
#include "MenuInfo.h"
#include "ZqActionArchive.h"

#include <QJsonArray>
#include <gtest/gtest.h>

// Exercises a menu entry without any catalog file: its defaults, its link to a macro, and its JSON
// archive in both directions. An entry has a macro even when newly built, so the tests write
// through macroInfo without checking for null. Wrapping a library macro shares the object, while
// CopyObject makes a separate one.
TEST(MenuInfoTest, EmptyEntryAndMacroEntry)
{
    const MenuInfo empty;
    EXPECT_TRUE(empty.saveTag);
    EXPECT_EQ(empty.functionID, 0);
    ASSERT_TRUE(empty.macroInfo);

    auto macro = std::make_shared<MacroInfo>();
    macro->nameStr = "Combo";
    const std::shared_ptr<MenuInfo> entry = MenuInfo::initWithMacroData(macro);
    EXPECT_EQ(entry->titleStr, "Combo");
    EXPECT_EQ(entry->type, 1);
    // Pointer equality matters here: a change to the macro is seen through the entry as well.
    EXPECT_EQ(entry->macroInfo.get(), macro.get()) << "the entry holds the library's macro itself";
}

TEST(MenuInfoTest, ArchiveRoundTripKeepsNumbersFlagsAndMacroButNotTitle)
{
    MenuInfo entry;
    entry.titleStr = "Title";
    entry.type = 3;
    entry.functionID = -5;
    entry.functionTableID = 0x15;
    entry.needSepretor = true;
    entry.typeTag = 9;
    entry.KeyBit1 = 1;
    entry.KeyBit2 = 255;
    entry.KeyBit3 = 3;
    entry.KeyBit4 = 4;
    entry.saveTag = false;
    entry.macroInfo->nameStr = "Inner";
    entry.macroInfo->keyInfoArr = {{56, 0, 10}};

    const QJsonObject coder = entry.encodeWithCoder();
    // The ten keys are functionID, functionTableID, needSepretor, typeTag, the four KeyBits,
    // saveTag and macroInfo. Title and type are left out, so type 3 returns as 0.
    EXPECT_EQ(coder.keys().size(), 10);
    const std::optional<MenuInfo> copy = MenuInfo::initWithCoder(coder);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->functionID, -5);
    EXPECT_EQ(copy->functionTableID, 0x15);
    EXPECT_TRUE(copy->needSepretor);
    EXPECT_EQ(copy->typeTag, 9);
    EXPECT_EQ((std::array{copy->KeyBit1, copy->KeyBit2, copy->KeyBit3, copy->KeyBit4}), (std::array{1, 255, 3, 4}));
    EXPECT_FALSE(copy->saveTag);
    EXPECT_TRUE(copy->titleStr.isEmpty());
    EXPECT_EQ(copy->type, 0);
    EXPECT_EQ(copy->macroInfo->nameStr, "Inner");
    EXPECT_EQ(copy->macroInfo->keyInfoArr, entry.macroInfo->keyInfoArr);

    const MenuInfo deep = ZqAction::CopyObject(entry);
    EXPECT_NE(deep.macroInfo.get(), entry.macroInfo.get()) << "a deep copy has its own macro";
}

TEST(MenuInfoTest, RefusesArchivesWithWrongTypes)
{
    // Each case spoils one key of a valid archive, so a refusal can only come from that key.
    // Numbers must be whole and fit an int, which 1.5 and 4294967296 (2 to the 32nd) don't. A 1 is
    // not taken for a bool, and a wrong type inside macroInfo refuses the whole entry.
    const QJsonObject good = MenuInfo().encodeWithCoder();
    const struct {
        const char *key;
        QJsonValue value;
    } cases[] = {
        {"functionID", "1"},          {"functionTableID", 1.5},   {"KeyBit3", 4294967296.0},
        {"needSepretor", 1},          {"saveTag", "true"},        {"macroInfo", QJsonArray()},
        {"macroInfo", QJsonObject{{"keyInfoArr", 3}}},
    };
    for (const auto &c : cases) {
        QJsonObject bad = good;
        bad.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_FALSE(MenuInfo::initWithCoder(bad)) << c.key;
    }
    const std::optional<MenuInfo> sparse = MenuInfo::initWithCoder(QJsonObject{{"functionID", 7}});
    ASSERT_TRUE(sparse) << "missing keys take the defaults";
    EXPECT_EQ(sparse->functionID, 7);
    EXPECT_TRUE(sparse->saveTag);
    EXPECT_TRUE(sparse->macroInfo);
}
