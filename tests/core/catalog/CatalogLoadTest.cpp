// Loading the catalog: how attributes are read, which elements count, localized titles, and
// files that are missing, broken or hostile.
#include "CatalogFixture.h"

#include "CatalogNumber.h"
#include "OstrixActionCatalog.h"
#include "OstrixCatalogMenus.h"
#include "OstrixMacroLibrary.h"

#include <QDir>
#include <QFile>

#include <limits>

using namespace OstrixAction;

namespace {

// Checks what the loader makes of a catalog file. Each test writes XML into the temporary support
// folder, calls initMenuList and examines the global menu nodes and macroListArrs, which stay
// filled until they are reset. Several tests load twice in a row to show what a reload replaces
// and what it leaves. The number parser and the node builder are also called directly, without a
// file.
QStringList titles(const ZqTreeNode *node)
{
    QStringList list;
    if (!node)
        return list;
    for (const ZqTreeNode *child : node->children())
        list << child->nodeData()->titleStr;
    return list;
}

} // namespace

class CatalogLoadTest : public CatalogFixture {};

TEST_F(CatalogLoadTest, ReadsEveryAttributeWithItsOwnNumberBase)
{
    writeCatalog(kSmallCatalog);
    initMenuList();

    ASSERT_TRUE(singleMenuNode);
    // Child 3 is the Media entry. Its functionID "10" reads as 16, while "0x04" and a plain "4"
    // would both give 4.
    const auto media = singleMenuNode->childAtIndex(3)->nodeDataAs<MenuInfo>();
    ASSERT_TRUE(media);
    EXPECT_EQ(media->titleStr, "Media");
    EXPECT_EQ(media->functionID, 16) << "functionID is hexadecimal";
    EXPECT_EQ(media->functionTableID, 4) << "0x prefix accepted";
    EXPECT_EQ(media->KeyBit1, 0xE9);
    EXPECT_EQ(media->KeyBit4, 7);
    EXPECT_EQ(media->type, 0) << "absent type reads 0";
    EXPECT_FALSE(media->needSepretor);
    EXPECT_TRUE(media->saveTag);
    EXPECT_EQ(media->typeTag, 0);
    ASSERT_TRUE(media->macroInfo);
    EXPECT_TRUE(media->macroInfo->keyInfoArr.isEmpty());

    // CopyKeys has functionID "20", which is 32 in decimal, whereas its type "2" is read in base
    // ten.
    const auto copyKeys = macroInsertMenuNode->childAtIndex(1)->nodeDataAs<MenuInfo>();
    EXPECT_EQ(copyKeys->type, 2) << "type is decimal";
    EXPECT_EQ(copyKeys->functionID, 0x20);
    EXPECT_EQ(copyKeys->KeyBit3, 255);

    const auto disable = keyAssignMenuNode->childAtIndex(1)->nodeDataAs<MenuInfo>();
    EXPECT_TRUE(disable->needSepretor);
    const auto left = singleMenuNode->childAtIndex(0)->nodeDataAs<MenuInfo>();
    EXPECT_EQ(left->toolTipTag, "Left Click");
}

TEST_F(CatalogLoadTest, TypeTenIsDecimalWhileFunctionIdTenIsSixteen)
{
    // NeedSepretor is read by its leading digits: " -2x" gives -2, and a value other than zero
    // counts as true.
    writeCatalog(R"(<r><SingleMenu><Item type="10" functionID="10" NeedSepretor=" -2x"/></SingleMenu></r>)");
    initMenuList();
    const auto entry = singleMenuNode->childAtIndex(0)->nodeDataAs<MenuInfo>();
    EXPECT_EQ(entry->type, 10);
    EXPECT_EQ(entry->functionID, 16);
    EXPECT_TRUE(entry->needSepretor);
}

// Blanks and one sign may precede the digits, and reading stops at the first other character. So
// "4 2" gives 4, "0x1A" gives 0 because it stops at the x, and "--1" gives 0 because no digit
// follows the first sign. Values too large for int are clamped to its limits instead of wrapping.
TEST(CatalogNumberTest, LeadingDigitsCount)
{
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"12", 12},     {"  7", 7},       {"\t-3", -3},   {"+5", 5},        {"42abc", 42},
        {"4 2", 4},     {"abc", 0},       {"", 0},        {"-", 0},         {"--1", 0},
        {"0x1A", 0},    {"007", 7},       {"99999999999", std::numeric_limits<int>::max()},
        {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CatalogNumber::readLeadingDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(CatalogNumber::readLeadingDecimal(QString()), 0);
}

TEST_F(CatalogLoadTest, TakesFirstElementOfEachNameAndOnlyDirectItems)
{
    writeCatalog(kSmallCatalog);
    initMenuList();
    // The titles are compared as a list, so file order matters as well as content.
    EXPECT_EQ(titles(singleMenuNode.get()),
              QStringList({"Left Click", "Left Again", "Wheel Up", "Media", "Outer"}));
    // Id 3 occurs only in the second SingleMenu, so finding it would mean that both elements were
    // merged.
    EXPECT_EQ(getSingleById(3), nullptr) << "the second SingleMenu is not read";
    EXPECT_EQ(getSingleById(0x7E), nullptr) << "nested Items are not read";
    EXPECT_EQ(getSingleById(0x7F), nullptr) << "only Item elements are entries";
    EXPECT_EQ(titles(levelMenuNode.get()), QStringList({"1", "5"}));
    // The macro titled Empty has no keys but still counts, which makes two.
    EXPECT_EQ(macroListArrs.size(), 2u);
}

TEST_F(CatalogLoadTest, AbsentMenuStaysEmptyWhileOthersLoad)
{
    writeCatalog(R"(<r><SingleMenu><Item title="A" functionID="1"/></SingleMenu></r>)");
    initMenuList();
    // An absent element leaves the node pointer null, and the lookups accept that null and report
    // no match.
    EXPECT_FALSE(sensitivityMenuNode);
    EXPECT_EQ(getMenuInfoByFunId(1, sensitivityMenuNode.get()), nullptr);
    EXPECT_TRUE(getMenuNameByFunId(1, sensitivityMenuNode.get()).isNull());
    ASSERT_NE(getSingleById(1), nullptr);
    EXPECT_TRUE(macroListArrs.empty());
}

TEST_F(CatalogLoadTest, EmptyMenuElementGivesAnEmptyMenu)
{
    writeCatalog(R"(<r><LevelMenu/><SensitivityMenu></SensitivityMenu></r>)");
    initMenuList();
    // An element without Items still creates a node with zero children, unlike an absent element,
    // whose pointer stays null.
    ASSERT_TRUE(levelMenuNode);
    EXPECT_EQ(levelMenuNode->numberOfChildren(), 0);
    ASSERT_TRUE(sensitivityMenuNode);
    EXPECT_EQ(sensitivityMenuNode->numberOfChildren(), 0);
}

TEST_F(CatalogLoadTest, ReloadReplacesMenusAndEmptiesTheLibraryFirst)
{
    writeCatalog(kSmallCatalog);
    initMenuList();
    initMenuList();
    EXPECT_EQ(macroListArrs.size(), 2u) << "a second load does not append twice";
    EXPECT_EQ(singleMenuNode->numberOfChildren(), 5);

    writeCatalog(R"(<r><SingleMenu><Item title="Only"/></SingleMenu></r>)");
    initMenuList();
    EXPECT_EQ(titles(singleMenuNode.get()), QStringList({"Only"}));
    // Menus are replaced one by one, so the two levels of the first file survive. The macro
    // library behaves differently: it is emptied on each load, even when the file has no
    // MacroList.
    EXPECT_EQ(levelMenuNode->numberOfChildren(), 2) << "a menu absent from the new file keeps what it had";
    EXPECT_TRUE(macroListArrs.empty());
}

TEST_F(CatalogLoadTest, LocalizesTitlesExceptTheLevelMenu)
{
    // The texts must be in place before the load, because titles are replaced while the menus are
    // built. The text's closing full stop is dropped, so "Primary Button." becomes "Primary
    // Button".
    useTooltips(R"(<Tooltip>
      <Lan name="US">
        <Item name="Left Click" text="Primary Button." viewID="0" btnID=""/>
        <Item name="DPI Shift" text="" viewID="0" btnID=""/>
      </Lan>
    </Tooltip>)");
    writeCatalog(kSmallCatalog);
    initMenuList();

    EXPECT_EQ(getSingleById(1)->titleStr, "Primary Button") << "the text of the key replaces the title";
    EXPECT_EQ(getMenuNameByFunId(1, sensitivityMenuNode.get()), "DPI Shift") << "an empty text keeps the title";
    EXPECT_EQ(getMenuNameByFunId(4, sensitivityMenuNode.get()), "DPI Lock") << "no tag keeps the title";
    // Level entry 1 carries the tag "Left Click", which does have a text here, so its unchanged
    // title shows that the level menu skips the lookup.
    EXPECT_EQ(getMenuNameByFunId(1, levelMenuNode.get()), "1") << "level titles are never localized";
}

TEST_F(CatalogLoadTest, MissingFileWithoutShippedCopyLeavesMenusAsTheyWere)
{
    writeCatalog(kSmallCatalog);
    initMenuList();
    // The file is removed after a good load, so the five entries seen below can only come from
    // that first load.
    ASSERT_TRUE(QFile::remove(catalogPath()));
    // This test program carries no resources, so nothing can be installed.
    initMenuList();
    EXPECT_EQ(singleMenuNode->numberOfChildren(), 5);
    EXPECT_TRUE(macroListArrs.empty()) << "the library is emptied before the file is looked for";
    EXPECT_FALSE(QFile::exists(catalogPath()));
}

TEST_F(CatalogLoadTest, FolderInPlaceOfTheFileIsNoCatalog)
{
    // mkpath creates a directory with the catalog's own name. The path then exists but can't be
    // read as a file, and the menus stay null as SetUp left them.
    ASSERT_TRUE(QDir().mkpath(catalogPath()));
    initMenuList();
    EXPECT_FALSE(singleMenuNode);
    EXPECT_FALSE(keyAssignMenuNode);
}

TEST_F(CatalogLoadTest, BrokenOrHostileFilesGiveEmptyMenusWithoutHarm)
{
    // Nested Items deep down: a valid document, only the top one is an entry.
    QByteArray deep = "<r><SingleMenu><Item title=\"Top\" functionID=\"1\">";
    // The 5000 Items nest inside one another below Top, so the menu must still have a single
    // child.
    for (int i = 0; i < 5000; ++i)
        deep += "<Item functionID=\"1\">";
    for (int i = 0; i < 5000; ++i)
        deep += "</Item>";
    deep += "</Item></SingleMenu></r>";
    QByteArray manyItems = "<r><SingleMenu>";
    for (int i = 0; i < 20000; ++i)
        manyItems += "<Item title=\"x\" functionID=\"FFFFFFFFFFFF\" KeyBit1=\"-1\" type=\"-7\"/>";
    manyItems += "</SingleMenu></r>";

    // The binary case passes its length because the content starts with a zero byte, at which a
    // plain C string would end. In the entity case each level repeats the one before ten times: a
    // is 10 characters, b 100, and so on up to f with 1,000,000.
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty file", ""},
        {"binary", QByteArray("\x00\xFF\xFE\x01<r>", 8)},
        {"not closed", "<r><SingleMenu><Item title=\"A\">"},
        {"root only", "<r/>"},
        {"deep nesting", deep},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
         "<r><SingleMenu><Item title=\"&f;\"/></SingleMenu></r>"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<r><SingleMenu><Item title=\"&x;\" functionID=\"1\"/></SingleMenu></r>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a menu from the previous case would stay, since a file that lacks a
        // menu doesn't clear it.
        resetCatalogMenus();
        writeCatalog(c.content);
        initMenuList();
        EXPECT_TRUE(macroListArrs.empty());
        EXPECT_EQ(getMenuInfoByFunId(0, keyAssignMenuNode.get()), nullptr);
        // A case may yield no entry at all or one with id 1. If there is one, it must be the only
        // child.
        if (const MenuInfo *entry = getSingleById(1)) {
            EXPECT_EQ(singleMenuNode->numberOfChildren(), 1);
            EXPECT_FALSE(entry->titleStr.contains("root:")) << "no file content is pulled in";
        }
    }

    SCOPED_TRACE("many bad numbers");
    resetCatalogMenus();
    writeCatalog(manyItems);
    initMenuList();
    ASSERT_TRUE(singleMenuNode);
    // Unreadable numbers don't drop an entry: all 20000 are kept, with 0 in the fields that
    // couldn't be read.
    EXPECT_EQ(singleMenuNode->numberOfChildren(), 20000);
    const auto entry = singleMenuNode->childAtIndex(0)->nodeDataAs<MenuInfo>();
    EXPECT_EQ(entry->functionID, 0) << "a hexadecimal number beyond int reads 0";
    EXPECT_EQ(entry->KeyBit1, 0) << "a sign is no hexadecimal";
    EXPECT_EQ(entry->type, -7);
}

TEST_F(CatalogLoadTest, BuildsNodesOnlyUnderAParent)
{
    QDomDocument document;
    document.setContent(QByteArray(R"(<Item title="Lone" functionID="2"/>)"));
    // Without a parent there is nowhere to attach the node, so null comes back. initMenuPro must
    // likewise return normally when given a null node.
    EXPECT_EQ(addNodeByEle(document.documentElement(), nullptr), nullptr);
    initMenuPro(nullptr, document.documentElement(), true);

    ZqTreeNode root;
    ZqTreeNode *node = addNodeByEle(document.documentElement(), &root);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(root.numberOfChildren(), 1);
    EXPECT_EQ(node->nodeDataAs<MenuInfo>()->functionID, 2);
}
