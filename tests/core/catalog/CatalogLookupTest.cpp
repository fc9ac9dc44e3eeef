// Every lookup of the catalog over one small file: first match wins, nothing for no match or
// no menu.
#include "CatalogFixture.h"

#include "OstrixActionCatalog.h"
#include "OstrixCatalogMenus.h"

#include <functional>

using namespace OstrixAction;

namespace {

BTN_INFO record(std::uint32_t funcId, std::uint32_t table, std::array<std::uint32_t, 4> keyBits)
{
    BTN_INFO info;
    info.FuncID = funcId;
    info.FuncTableId = table;
    info.KeyBit = keyBits;
    return info;
}

QString titleOf(const MenuInfo *entry)
{
    return entry ? entry->titleStr : QStringLiteral("<none>");
}

} // namespace

class CatalogLookupTest : public CatalogFixture {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, since writeCatalog needs the folder it prepares.
        CatalogFixture::SetUp();
        writeCatalog(kSmallCatalog);
        initMenuList();
    }
};

TEST_F(CatalogLookupTest, EntryLookups)
{
    // The lambdas read the global nodes when they are called, not when the table is built. Left
    // Click and Left Again share table 1 and the same key bytes, so the first in file order wins.
    // The same bytes with table 0 give Wheel Up. Table 0x101 has the low byte 0x01, so it would
    // match Left Click if only that byte were compared.
    const struct {
        const char *name;
        std::function<MenuInfo *()> lookup;
        const char *expected;
    } cases[] = {
        {"by functionID, first of duplicates", [] { return getMenuInfoByFunId(1, singleMenuNode.get()); }, "Left Click"},
        {"by functionID, hexadecimal in file", [] { return getMenuInfoByFunId(0xA, singleMenuNode.get()); }, "Wheel Up"},
        {"by functionID, no match", [] { return getMenuInfoByFunId(99, singleMenuNode.get()); }, "<none>"},
        {"by functionID, no node", [] { return getMenuInfoByFunId(1, nullptr); }, "<none>"},
        {"by table id", [] { return getMenuInfoByFunTableId(2, repeatMenuNode.get()); }, "Count"},
        {"by table id 0x10", [] { return getMenuInfoByFunTableId(0x10, sensitivityMenuNode.get()); }, "DPI Shift"},
        {"by table id, no match", [] { return getMenuInfoByFunTableId(3, repeatMenuNode.get()); }, "<none>"},
        {"by table id, no node", [] { return getMenuInfoByFunTableId(1, nullptr); }, "<none>"},
        {"single by id", [] { return getSingleById(0x10); }, "Media"},
        {"single by id, none", [] { return getSingleById(2); }, "<none>"},
        {"single by record, FuncID ignored", [] { return getSingleByBtnInfo(record(77, 1, {1, 0, 0, 0})); }, "Left Click"},
        {"single by record, all four bytes", [] { return getSingleByBtnInfo(record(0, 4, {0xE9, 0, 0, 7})); }, "Media"},
        {"single by record, last byte differs", [] { return getSingleByBtnInfo(record(16, 4, {0xE9, 0, 0, 0})); }, "<none>"},
        {"single by record, table differs", [] { return getSingleByBtnInfo(record(1, 0, {1, 0, 0, 0})); }, "Wheel Up"},
        {"single by record, high bits matter", [] { return getSingleByBtnInfo(record(1, 0x101, {1, 0, 0, 0})); }, "<none>"},
        {"insert command", [] { return getMacroMenuByFunid(0x20); }, "CopyKeys"},
        {"insert command, none", [] { return getMacroMenuByFunid(5); }, "<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(titleOf(c.lookup()), c.expected) << c.name;
}

TEST_F(CatalogLookupTest, NameLookups)
{
    EXPECT_EQ(getMenuNameByFunId(6, keyAssignMenuNode.get()), "Disable");
    EXPECT_EQ(getMenuNameByFunTableId(0x0B, sensitivityMenuNode.get()), "DPI Lock");
    EXPECT_EQ(getMacroMenuNameById(1), "Before");
    // A missing name must be a null QString, not just an empty one, so a caller can tell it from
    // an entry whose title is empty.
    for (const QString &missing : {getMenuNameByFunId(9, keyAssignMenuNode.get()),
                                   getMenuNameByFunTableId(9, repeatMenuNode.get()),
                                   getMenuNameByFunId(1, nullptr), getMacroMenuNameById(99)})
        EXPECT_TRUE(missing.isNull());
}

TEST_F(CatalogLookupTest, NothingIsFoundBeforeTheCatalogIsLoaded)
{
    // SetUp has already loaded the file, so the menus are cleared to get back to the unloaded
    // state.
    resetCatalogMenus();
    EXPECT_EQ(getSingleById(1), nullptr);
    EXPECT_EQ(getSingleByBtnInfo(record(1, 1, {1, 0, 0, 0})), nullptr);
    EXPECT_EQ(getMacroMenuByFunid(1), nullptr);
    EXPECT_TRUE(getMacroMenuNameById(1).isNull());
}
