// The macro library in memory: loading the "MacroList", lookups, numbering, naming, the limit
// of displayed macros and the displayed list with its listener.
#include "CatalogFixture.h"

#include "MenuInfo.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionMacros.h"
#include "OstrixMacroLibrary.h"

#include <limits>

using namespace OstrixAction;

namespace {

// Checks the in-memory macro library, which has two layers. macroListArrs owns the macros, hidden
// ones included, and serves lookups and numbering. macroNode lists the displayed ones and changes
// when refreshMenuList runs; the name check and the limit of 100 read that list, so they can lag
// behind the library. This helper appends straight to macroListArrs, past numbering and limit, and
// the pointer it returns stays owned by the library.
MacroInfo *addMacro(const QString &name, int macroId, bool hidden = false)
{
    auto macro = std::make_shared<MacroInfo>();
    macro->nameStr = name;
    macro->macroId = macroId;
    macro->isNoDisplay = hidden;
    macroListArrs.push_back(macro);
    return macro.get();
}

} // namespace

class MacroLibraryTest : public CatalogFixture {};

TEST_F(MacroLibraryTest, LoadsItemsWithLeadingDigitNumbersAndDefaults)
{
    // Numbers are read from their leading part: " 12abc" gives 12, "20ms" gives 20, "+7" gives 7,
    // and "x" or a missing attribute gives 0. Elements with other names are skipped, and so is the
    // second MacroList.
    writeCatalog(R"(<r><MacroList>
      <Item title="A" MacroID=" 12abc"><LoopTime>  3x</LoopTime>
        <KeyItem keyCode="-4" keyFlag="3" delay="20ms"/>
        <KeyItem keyCode="8"/>
        <Other keyCode="9"/>
      </Item>
      <Item MacroID="x"/>
      <Other title="not a macro"/>
      <Item title="B" MacroID="+7"><KeyItem keyCode="1" keyFlag="1" delay="5"><KeyItem keyCode="2"/></KeyItem></Item>
    </MacroList><MacroList><Item title="second list"/></MacroList></r>)");
    initMenuList();

    ASSERT_EQ(macroListArrs.size(), 3u);
    const MacroInfo &a = *macroListArrs[0];
    EXPECT_EQ(a.nameStr, "A");
    EXPECT_EQ(a.macroId, 12);
    EXPECT_EQ(a.loopTime, 3);
    EXPECT_FALSE(a.isNoDisplay);
    EXPECT_EQ(a.keyInfoArr, (QList<MacroKeyInfo>{{-4, 3, 20}, {8, 0, 0}}));

    const MacroInfo &unnamed = *macroListArrs[1];
    EXPECT_TRUE(unnamed.nameStr.isEmpty());
    // A missing title gives an empty string, not a null one. A null name is what getMacroNameById
    // returns for an unknown number.
    EXPECT_FALSE(unnamed.nameStr.isNull());
    EXPECT_EQ(unnamed.macroId, 0);
    EXPECT_EQ(unnamed.loopTime, 0);
    EXPECT_TRUE(unnamed.keyInfoArr.isEmpty());

    EXPECT_EQ(macroListArrs[2]->macroId, 7);
    EXPECT_EQ(macroListArrs[2]->keyInfoArr.size(), 1) << "nested KeyItems are not steps";
}

TEST_F(MacroLibraryTest, LookupsScanInLibraryOrderIncludingHiddenMacros)
{
    addMacro("First", 3);
    addMacro("Hidden", 5, true);
    addMacro("First", 3);
    addMacro("first", 9);

    EXPECT_EQ(getMacroById(3), macroListArrs[0].get()) << "the first of duplicate numbers";
    EXPECT_EQ(getMacroById(5), macroListArrs[1].get());
    EXPECT_EQ(getMacroById(4), nullptr);
    EXPECT_EQ(getMacroByName("First"), macroListArrs[0].get());
    EXPECT_EQ(getMacroByName("first"), macroListArrs[3].get()) << "names compare case-sensitively";
    EXPECT_EQ(getMacroByName("Fir"), nullptr) << "the whole name must match";
    EXPECT_EQ(getMacroByName("Hidden"), macroListArrs[1].get());
    EXPECT_EQ(getMacroNameById(9), "first");
    EXPECT_TRUE(getMacroNameById(4).isNull());
}

TEST_F(MacroLibraryTest, NewNumberIsOneMoreThanTheLargest)
{
    // The result is the largest number plus one and at least 1, so zero and negatives alone give
    // 1. The largest int cannot be increased, so the search falls back to the smallest free
    // number: with 1, 2 and 4 taken that is 3.
    const struct {
        const char *name;
        std::vector<int> ids;
        int expected;
    } cases[] = {
        {"empty", {}, 1},
        {"only zero and negative", {0, -3, -100}, 1},
        {"3 and hidden 7", {3, 7}, 8},
        {"negative beside positive", {-50, 2}, 3},
        {"unsorted", {9, 4, 12, 1}, 13},
        {"largest int taken: smallest free", {1, 2, std::numeric_limits<int>::max(), 4}, 3},
    };
    for (const auto &c : cases) {
        macroListArrs.clear();
        // The second macro of a case is hidden, which shows that hidden numbers count too: 3 and
        // hidden 7 give 8.
        for (size_t i = 0; i < c.ids.size(); ++i)
            addMacro(QStringLiteral("m%1").arg(i), c.ids[i], i == 1);
        EXPECT_EQ(getNewMacorId(), c.expected) << c.name;
    }
}

// True means the name may be used. The answer comes from the displayed list, so a macro added
// after the last refresh, or a hidden one, does not block its name.
TEST_F(MacroLibraryTest, NameCheckSeesOnlyDisplayedMacrosAsLastRefreshed)
{
    EXPECT_TRUE(checkMacroName("Any")) << "no list yet";
    addMacro("Shown", 1);
    addMacro("Secret", 2, true);
    EXPECT_TRUE(checkMacroName("Shown")) << "added since the last refresh";
    refreshMenuList();
    EXPECT_FALSE(checkMacroName("Shown"));
    EXPECT_TRUE(checkMacroName("Secret")) << "hidden macros are not considered";
    EXPECT_TRUE(checkMacroName("shown"));
    addMacro("Late", 3);
    EXPECT_TRUE(checkMacroName("Late"));
}

TEST_F(MacroLibraryTest, NewNameTakesTheFirstFreeNumber)
{
    EXPECT_EQ(getNewMacroName(), "NewMacro_1");
    addMacro("NewMacro_1", 1);
    addMacro("NewMacro_3", 2);
    // Hidden, so its name counts as free: with 1 and 3 displayed, the next name is NewMacro_2 even
    // though the library already holds one.
    addMacro("NewMacro_2", 3, true);
    refreshMenuList();
    EXPECT_EQ(getNewMacroName(), "NewMacro_2");
}

TEST_F(MacroLibraryTest, AddingNumbersAndAppendsWithoutRebuildingTheList)
{
    addMacro("Old", 6, true);
    MacroInfo *added = addMacorByName("Fresh");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->nameStr, "Fresh");
    EXPECT_EQ(added->macroId, 7);
    EXPECT_EQ(added->loopTime, 0);
    EXPECT_FALSE(added->isNoDisplay);
    EXPECT_TRUE(added->keyInfoArr.isEmpty());
    EXPECT_EQ(macroListArrs.back().get(), added);
    // Adding leaves the displayed list unbuilt; a caller that wants the macro shown has to call
    // refreshMenuList afterwards.
    EXPECT_FALSE(macroNode);
}

TEST_F(MacroLibraryTest, AtMostOneHundredDisplayedMacros)
{
    for (int i = 1; i <= 99; ++i)
        addMacro(QStringLiteral("m%1").arg(i), i);
    for (int i = 0; i < 5; ++i)
        addMacro(QStringLiteral("hidden%1").arg(i), 200 + i, true);
    refreshMenuList();
    ASSERT_EQ(macroNode->numberOfChildren(), 99);
    MacroInfo *hundredth = addMacorByName("m100");
    ASSERT_NE(hundredth, nullptr) << "99 displayed, hidden ones do not count";
    // Hidden macros do not use up the limit but do count for numbering: the highest is 204, so the
    // new one gets 205.
    EXPECT_EQ(hundredth->macroId, 205);
    EXPECT_NE(addMacorByName("m101"), nullptr) << "the limit counts the list as last refreshed";

    // Drops m101, so the refresh gives exactly 100 displayed macros. The next add then returns
    // null and leaves the library as it was.
    macroListArrs.pop_back();
    refreshMenuList();
    ASSERT_EQ(macroNode->numberOfChildren(), 100);
    const size_t before = macroListArrs.size();
    EXPECT_EQ(addMacorByName("over"), nullptr);
    EXPECT_EQ(macroListArrs.size(), before);
}

TEST_F(MacroLibraryTest, RefreshListsDisplayedMacrosInOrderAndTellsTheListener)
{
    addMacro("A", 1);
    addMacro("H", 2, true);
    addMacro("B", 3);
    int calls = 0;
    ZqTreeNode *seen = nullptr;
    // The listener refers to local variables of this test, so it must be detached before they go
    // out of scope, as the end of the test does.
    setMacroNodeListener([&](ZqTreeNode *node) {
        ++calls;
        seen = node;
    });

    refreshMenuList();
    ASSERT_TRUE(macroNode);
    EXPECT_EQ(seen, macroNode.get());
    ASSERT_EQ(macroNode->numberOfChildren(), 2);
    const auto first = macroNode->childAtIndex(0)->nodeDataAs<MenuInfo>();
    EXPECT_EQ(first->titleStr, "A");
    EXPECT_EQ(first->type, 1);
    EXPECT_EQ(first->macroInfo.get(), macroListArrs[0].get());
    EXPECT_EQ(macroNode->childAtIndex(1)->nodeDataAs<MenuInfo>()->titleStr, "B");

    ZqTreeNode *const node = macroNode.get();
    // Changes to a macro's name or hidden flag reach the displayed list with the next refresh,
    // which rebuilds the children under the same node, so a held node pointer stays usable.
    macroListArrs[1]->isNoDisplay = false;
    macroListArrs[0]->nameStr = "A2";
    refreshMenuList();
    EXPECT_EQ(macroNode.get(), node) << "the node is kept, only its children change";
    EXPECT_EQ(macroNode->numberOfChildren(), 3);
    EXPECT_EQ(macroNode->childAtIndex(0)->nodeData()->titleStr, "A2");
    EXPECT_EQ(calls, 2);

    setMacroNodeListener(nullptr);
    refreshMenuList();
    EXPECT_EQ(calls, 2);
}

TEST_F(MacroLibraryTest, DisplayedEntryKeepsARemovedMacroAlive)
{
    addMacro("Gone", 1);
    refreshMenuList();
    const auto entry = macroNode->childAtIndex(0)->nodeDataAs<MenuInfo>();
    // The displayed entry shares ownership of its macro, so clearing the library does not destroy
    // it. Lookups scan the library alone and no longer find it.
    macroListArrs.clear();
    EXPECT_EQ(entry->macroInfo->nameStr, "Gone");
    EXPECT_EQ(getMacroById(1), nullptr);
}
