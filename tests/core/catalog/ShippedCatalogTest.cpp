// The catalog file that ships with the programs, installed from the program's resources: every
// menu the dialogs use is there, every entry goes through the firmware's button encoding and
// back to the same record, and every title has a text in every language of Tooltip.xml.
#include "CatalogFixture.h"

#include "ButtonEntryCodec.h"
#include "MacroInfo.h"
#include "OstrixActionCatalog.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixActionMacros.h"
#include "OstrixMacroLibrary.h"
#include "ZqActionFiles.h"

#include <QFile>

#include <algorithm>
#include <set>
#include <utility>

using namespace OstrixAction;

namespace {

// Tests the catalog installed from the program's resources, not a small sample. SetUp starts
// without a file, so initMenuList has to install one before it fills the global menus. The tests
// then compare ids, tooltip tags and codes with what the dialogs and firmware need. For the
// encoding tests an entry becomes a button record, is encoded and decoded, and must come back the
// same, with singleMenuLookup giving the decoder its way back to a functionID.
std::vector<std::shared_ptr<MenuInfo>> entries(const ZqTreeNode *node)
{
    std::vector<std::shared_ptr<MenuInfo>> list;
    if (node)
        for (const ZqTreeNode *child : node->children())
            list.push_back(child->nodeDataAs<MenuInfo>());
    return list;
}

// A set hides repeated ids, so tests that use it check which ids exist, not that each occurs once.
std::set<int> functionIds(const ZqTreeNode *node)
{
    std::set<int> ids;
    for (const auto &entry : entries(node))
        ids.insert(entry->functionID);
    return ids;
}

// Handed to the decoder as its lookup: the table and key bytes of the record select an entry,
// whose functionID is returned. When no entry matches, the result is nullopt instead of an id.
std::optional<int> singleMenuLookup(const BTN_INFO &button)
{
    if (const MenuInfo *entry = getSingleByBtnInfo(button))
        return entry->functionID;
    return std::nullopt;
}

// The casts would turn a negative field into a huge unsigned number. MacroID isn't set here, so a
// test that needs it fills it in afterwards.
BTN_INFO recordOf(const MenuInfo &entry, std::uint32_t btnType)
{
    BTN_INFO button;
    button.FuncID = static_cast<std::uint32_t>(entry.functionID);
    button.FuncTableId = static_cast<std::uint32_t>(entry.functionTableID);
    button.KeyBit = {static_cast<std::uint32_t>(entry.KeyBit1), static_cast<std::uint32_t>(entry.KeyBit2),
                     static_cast<std::uint32_t>(entry.KeyBit3), static_cast<std::uint32_t>(entry.KeyBit4)};
    button.btnType = btnType;
    return button;
}

} // namespace

class ShippedCatalogTest : public CatalogFixture {
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        // A file already present would be loaded as it is, and the tests would no longer see the
        // shipped content.
        ASSERT_FALSE(QFile::exists(catalogPath()));
        initMenuList();
    }
};

TEST_F(ShippedCatalogTest, IsInstalledFromTheResourcesWhenMissing)
{
    QFile resource(QStringLiteral(":/ostrix/MenuInfo.xml"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    // The installed copy must equal the resource byte for byte, comments included.
    EXPECT_EQ(readCatalog(), resource.readAll());

    writeCatalog(R"(<r><LevelMenu><Item title="edited" functionID="1"/></LevelMenu></r>)");
    initMenuList();
    EXPECT_EQ(getMenuNameByFunId(1, levelMenuNode.get()), "edited") << "the user's copy wins";
}

TEST_F(ShippedCatalogTest, EveryTitleHasATextInEveryLanguage)
{
    ASSERT_TRUE(sysTooltip);
    // The count is asserted first, because with an empty list the loops below would pass without
    // checking anything.
    ASSERT_EQ(sysTooltip->infoList().size(), 15u);
    // levelMenuNode is left out of this list, since its titles are not localized.
    for (const ZqTreeNode *menu : {keyAssignMenuNode.get(), singleMenuNode.get(), sensitivityMenuNode.get(),
                                   repeatMenuNode.get(), macroInsertMenuNode.get()})
        for (const auto &entry : entries(menu))
            for (const LanData &language : sysTooltip->infoList()) {
                const auto has = std::any_of(language.tooltips.begin(), language.tooltips.end(),
                                             [&](const TooltipData &t) {
                                                 // The tag is compared, not titleStr, because the
                                                 // title may already have been replaced by a
                                                 // localized text.
                                                 return t.name == entry->toolTipTag && !t.text.isEmpty();
                                             });
                EXPECT_TRUE(has) << entry->toolTipTag.toStdString() << " in " << language.name.toStdString();
            }
}

TEST_F(ShippedCatalogTest, HasEveryMenuTheDialogsUse)
{
    EXPECT_EQ(functionIds(keyAssignMenuNode.get()), (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(functionIds(sensitivityMenuNode.get()), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(functionIds(macroInsertMenuNode.get()), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(functionIds(levelMenuNode.get()), (std::set<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(singleMenuNode);
    // This menu has only a lower bound, so mouse functions can be added without touching the test,
    // while the id sets above are exact.
    EXPECT_GE(singleMenuNode->numberOfChildren(), 12);
    EXPECT_TRUE(macroListArrs.empty());

    for (const ZqTreeNode *menu : {keyAssignMenuNode.get(), singleMenuNode.get(), sensitivityMenuNode.get(),
                                   repeatMenuNode.get(), macroInsertMenuNode.get(), levelMenuNode.get()})
        for (const auto &entry : entries(menu)) {
            EXPECT_FALSE(entry->titleStr.isEmpty());
            EXPECT_EQ(entry->type, 1) << entry->titleStr.toStdString();
            // Level entries may lack a tooltip tag, but each entry of the other menus needs one.
            if (menu != levelMenuNode.get()) {
                EXPECT_FALSE(entry->toolTipTag.isEmpty()) << entry->titleStr.toStdString();
            }
        }
}

TEST_F(ShippedCatalogTest, RepeatModesAreOneToFourAndModeTwoAsksForACount)
{
    std::set<int> modes;
    int askingForCount = 0;
    for (const auto &entry : entries(repeatMenuNode.get())) {
        // The mode is held in functionTableID, while functionID 2 marks the entry that asks for a
        // count. Exactly one entry may do so, and its mode must be 2.
        modes.insert(entry->functionTableID);
        if (entry->functionID == 2) {
            ++askingForCount;
            EXPECT_EQ(entry->functionTableID, 2) << "the mode the firmware repeats a number of times";
        }
    }
    EXPECT_EQ(modes, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(askingForCount, 1);
}

TEST_F(ShippedCatalogTest, InsertTypesCarryNoCommandKeys)
{
    for (const auto &entry : entries(macroInsertMenuNode.get()))
        EXPECT_EQ(MacroInfo::commandByteCount(entry.get()), 0) << entry->titleStr.toStdString();
}

TEST_F(ShippedCatalogTest, SensitivityFunctionsUseTheFirmwareCodesInOrder)
{
    // Each pair is a functionID and its functionTableID, for example 1 with 0x10. The codes don't
    // rise with the ids, so both halves are compared.
    const std::set<std::pair<int, int>> expected{{1, 0x10}, {2, 0x09}, {3, 0x0A}, {4, 0x0B}, {5, 0x15}};
    std::set<std::pair<int, int>> found;
    for (const auto &entry : entries(sensitivityMenuNode.get())) {
        found.insert({entry->functionID, entry->functionTableID});
        BTN_INFO button = recordOf(*entry, kBtnTypeSensitivity);
        // The entry's own key bytes are overwritten, so the round trip must carry these values and
        // not those of the catalog.
        button.KeyBit = {40, 80, 0, 0}; // X and Y codes from the page
        BTN_INFO decoded;
        ButtonEntryCodec::decode(ButtonEntryCodec::encode(button), decoded, singleMenuLookup);
        EXPECT_EQ(decoded.btnType, kBtnTypeSensitivity);
        EXPECT_EQ(decoded.FuncID, button.FuncID) << entry->titleStr.toStdString();
        EXPECT_EQ(decoded.KeyBit, button.KeyBit);
    }
    // Comparing whole sets also catches missing entries, which the loop can't notice because it
    // visits only those present.
    EXPECT_EQ(found, expected);
}

TEST_F(ShippedCatalogTest, EveryMouseFunctionSurvivesTheFirmwareEncoding)
{
    std::set<int> ids;
    // Holds the table id and the four key bytes of each entry. The decoder finds an entry by these
    // five values, so two equal sets would make one functionID come back as another.
    std::set<std::array<int, 5>> entriesSeen;
    for (const auto &entry : entries(singleMenuNode.get())) {
        SCOPED_TRACE(entry->titleStr.toStdString());
        EXPECT_TRUE(entry->functionTableID == 0x00 || entry->functionTableID == 0x01 || entry->functionTableID == 0x04);
        for (const int bit : {entry->KeyBit1, entry->KeyBit2, entry->KeyBit3, entry->KeyBit4})
            EXPECT_TRUE(bit >= 0 && bit <= 0xFF);
        // The second member returned by insert is false when the value was already there, which
        // exposes a duplicate.
        EXPECT_TRUE(ids.insert(entry->functionID).second) << "functionID used twice";
        EXPECT_TRUE(entriesSeen.insert({entry->functionTableID, entry->KeyBit1, entry->KeyBit2, entry->KeyBit3,
                                        entry->KeyBit4}).second)
            << "two entries the decoder cannot tell apart";
        EXPECT_NE(entry->functionID, 2) << "FuncID 2 is the keyboard key";

        // As the assignment dialog stores a mouse function.
        BTN_INFO button = recordOf(*entry, kBtnTypeSingle);
        // Set to 1 so that the check below can see the value come back from the encoded form.
        button.MacroID = 1;
        BTN_INFO decoded;
        ButtonEntryCodec::decode(ButtonEntryCodec::encode(button), decoded, singleMenuLookup);
        EXPECT_EQ(decoded.btnType, kBtnTypeSingle);
        EXPECT_EQ(decoded.FuncID, button.FuncID);
        EXPECT_EQ(decoded.FuncTableId, button.FuncTableId);
        EXPECT_EQ(decoded.KeyBit, button.KeyBit);
        EXPECT_EQ(decoded.MacroID, 1u);
    }
}

TEST_F(ShippedCatalogTest, MouseFunctionsAUserExpects)
{
    const struct {
        int table;
        int keyBit1;
        int keyBit2;
        int functionId; // -1: any
    } expected[] = {
        {0x01, 0x01, 0, 1},     // left click, the button the main window insists on
        {0x01, 0x02, 0, -1},    // right
        {0x01, 0x04, 0, -1},    // middle
        {0x01, 0x08, 0, -1},    // back
        {0x01, 0x10, 0, -1},    // forward
        {0x00, 0x01, 0, -1},    // wheel up
        {0x00, 0x02, 0, -1},    // wheel down
        {0x00, 0x03, 0, -1},    // tilt left
        {0x00, 0x04, 0, -1},    // tilt right
        {0x01, 0xF1, 0, 6},     // Control + Right Arrow, decoded as FuncID 6
        {0x01, 0xF2, 0, 5},     // Control + Left Arrow, decoded as FuncID 5
    };
    for (const auto &e : expected) {
        BTN_INFO button;
        button.FuncTableId = static_cast<std::uint32_t>(e.table);
        // FuncID stays at its default, because the lookup goes by table and key bytes alone.
        button.KeyBit = {static_cast<std::uint32_t>(e.keyBit1), static_cast<std::uint32_t>(e.keyBit2), 0, 0};
        const MenuInfo *entry = getSingleByBtnInfo(button);
        // A missing entry ends the test here, before the pointer is used below.
        ASSERT_NE(entry, nullptr) << e.table << "/" << e.keyBit1;
        if (e.functionId >= 0) {
            EXPECT_EQ(entry->functionID, e.functionId);
        }
    }
}

TEST_F(ShippedCatalogTest, SavingMacrosKeepsTheMenusAndTheExplanations)
{
    const QByteArray before = readCatalog();
    // The macro library is empty at this point, so the save must leave the menus and comments
    // intact without any macro to write.
    saveMenuList();
    const QByteArray after = readCatalog();
    EXPECT_TRUE(after.contains("HEXADECIMAL")) << "the comments stay";
    // The menus are cleared before reloading, because a menu lost from the file would otherwise
    // keep its old nodes and hide the loss.
    resetCatalogMenus();
    initMenuList();
    EXPECT_EQ(functionIds(keyAssignMenuNode.get()), (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GE(singleMenuNode->numberOfChildren(), 12);
}
