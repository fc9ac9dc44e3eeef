// A macro on its own: its size in the mouse's macro memory and its keyed archive.
#include "CatalogFixture.h"

#include "MacroInfo.h"
#include "MenuInfo.h"
#include "OstrixActionCatalog.h"
#include "OstrixCatalogMenus.h"
#include "ZqActionArchive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace OstrixAction;

// Checks how many bytes a macro takes and how it survives being archived. Sizes of command steps
// are looked up in the insert menu, so this fixture writes a small catalog and loads the menus
// before a test asks for a count. The archive tests need no catalog: they encode a macro to JSON,
// decode it, and expect either an equal macro or an empty optional when a value has the wrong type
// or range.
class MacroCountTest : public CatalogFixture {
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        writeCatalog(kSmallCatalog);
        initMenuList();
    }
};

TEST_F(MacroCountTest, StepsCountOneByteAndThreeMoreForADelay)
{
    // A key or mouse step costs 1 byte, plus 3 if its delay is positive, so the second case is 4 +
    // 1 + 4 + 1 = 10. A command costs 2 bytes per key, so two keys with a delay give 4 + 3 = 7. A
    // command that yields no keys costs nothing, and its delay is dropped too.
    const struct {
        const char *name;
        QList<MacroKeyInfo> steps;
        int count;
    } cases[] = {
        {"no steps", {}, 0},
        {"key down 20, key up, mouse down 5, mouse up",
         {{0, MacroKeyInfo::kKeyDown, 20}, {0, MacroKeyInfo::kKeyUp, 0}, {120, MacroKeyInfo::kMouseDown, 5},
          {120, MacroKeyInfo::kMouseUp, 0}},
         10},
        {"negative delay counts as none", {{0, 0, -5}}, 1},
        {"unknown kind counts like a key", {{0, 9, 1}}, 4},
        {"command with two keys and its delay record", {{0x20, MacroKeyInfo::kCommand, 500}}, 4 + 3},
        {"command whose first key is empty", {{0x21, MacroKeyInfo::kCommand, 0}}, 0},
        {"command of four keys", {{0x22, MacroKeyInfo::kCommand, 0}}, 8},
        {"command not in the menu is not written, nor its delay", {{0x99, MacroKeyInfo::kCommand, 10}}, 0},
        {"command without keys is not written, nor its delay", {{0x21, MacroKeyInfo::kCommand, 10}}, 0},
        {"mixed", {{56, 0, 30}, {0x20, 2, 0}, {56, 1, 0}}, 4 + 4 + 1},
    };
    for (const auto &c : cases) {
        MacroInfo macro;
        macro.keyInfoArr = c.steps;
        EXPECT_EQ(macro.getMacroCount(), c.count) << c.name;
    }
}

TEST_F(MacroCountTest, CommandSizeFollowsTheInsertMenu)
{
    // An empty macro is enough, since the size depends on the loaded menu and not on the macro's
    // own steps.
    const MacroInfo macro;
    EXPECT_EQ(macro.getComMacroCount({0x20, MacroKeyInfo::kCommand, 0}), 4);
    EXPECT_EQ(macro.getComMacroCount({1, MacroKeyInfo::kCommand, 0}), 0);
    EXPECT_EQ(MacroInfo::commandByteCount(nullptr), 0);

    resetCatalogMenus();
    EXPECT_EQ(macro.getComMacroCount({0x20, MacroKeyInfo::kCommand, 0}), 0) << "no catalog, no command keys";
}

TEST(MacroInfoArchiveTest, RoundTripKeepsEverythingButTheNumber)
{
    MacroInfo macro;
    macro.nameStr = "Combo ✓";
    macro.macroId = 42;
    macro.loopTime = 3;
    macro.isNoDisplay = true;
    // The last step carries a negative code and the largest 32-bit delay, both of which must come
    // back unchanged.
    macro.keyInfoArr = {{59, 0, 20}, {8, 2, 0}, {-1, 4, 2147483647}};

    const QJsonObject coder = macro.encodeWithCoder();
    // QJsonObject keeps its keys sorted, so this order is alphabetical. macroId is absent from the
    // archive, which is why the copy's number is 0.
    EXPECT_EQ(coder.keys(), QStringList({"isNoDisplay", "keyInfoArr", "loopTime", "nameStr"}));
    const std::optional<MacroInfo> copy = MacroInfo::initWithCoder(coder);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->nameStr, macro.nameStr);
    EXPECT_EQ(copy->loopTime, 3);
    EXPECT_TRUE(copy->isNoDisplay);
    EXPECT_EQ(copy->keyInfoArr, macro.keyInfoArr);
    EXPECT_EQ(copy->macroId, 0);

    const std::optional<MacroInfo> bare = MacroInfo::initWithCoder(QJsonObject{{"nameStr", "x"}});
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->keyInfoArr.isEmpty()) << "no keyInfoArr gives no steps";
}

TEST(MacroInfoArchiveTest, FileRoundTripThroughTheKit)
{
    OstrixTest::TempHome home;
    MacroInfo macro;
    macro.nameStr = "Saved";
    macro.keyInfoArr = {{1, 0, 0}, {1, 1, 10}};
    const QString path = home.root() + "/Saved.mac";
    ASSERT_TRUE(ZqAction::SaveObject(macro, path));
    const std::optional<MacroInfo> read = ZqAction::CopyObject<MacroInfo>(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keyInfoArr, macro.keyInfoArr);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Valid JSON with a number as the name: reading must fail on the type, not on the syntax.
    file.write(R"({"nameStr": 5})");
    file.close();
    EXPECT_FALSE(ZqAction::CopyObject<MacroInfo>(path));
}

TEST(MacroInfoArchiveTest, RefusesBadArchives)
{
    QJsonArray tooMany;
    // The <= makes one step more than the limit. Removing the last one below leaves exactly
    // kMaxArchivedSteps, which is accepted.
    for (qsizetype i = 0; i <= MacroInfo::kMaxArchivedSteps; ++i)
        tooMany.append(MacroKeyInfo{}.encodeWithCoder());
    const QJsonObject good = MacroInfo().encodeWithCoder();
    const struct {
        const char *name;
        const char *key;
        QJsonValue value;
    } cases[] = {
        {"name not a string", "nameStr", 7},
        {"loop count fractional", "loopTime", 1.5},
        {"loop count beyond 32 bits", "loopTime", 3e10},
        {"hidden flag a number", "isNoDisplay", 1},
        {"steps not a list", "keyInfoArr", QJsonObject()},
        {"step not an object", "keyInfoArr", QJsonArray{1}},
        {"step with a text code", "keyInfoArr", QJsonArray{QJsonObject{{"keyCode", "A"}}}},
        {"step with a null delay", "keyInfoArr", QJsonArray{QJsonObject{{"delay", QJsonValue()}}}},
        {"too many steps", "keyInfoArr", tooMany},
    };
    for (const auto &c : cases) {
        // Each case spoils one value of an otherwise good archive, because insert replaces the
        // value under an existing key. A refusal can then be put down to that value.
        QJsonObject bad = good;
        bad.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_FALSE(MacroInfo::initWithCoder(bad)) << c.name;
    }
    tooMany.removeLast();
    QJsonObject atLimit = good;
    atLimit.insert("keyInfoArr", tooMany);
    EXPECT_TRUE(MacroInfo::initWithCoder(atLimit));

    EXPECT_FALSE(MacroKeyInfo::initWithCoder(QJsonObject{{"keyFlag", true}}));
    // A missing field reads as 0, whereas one that is present but null, like the delay in the
    // table above, makes the step invalid.
    const std::optional<MacroKeyInfo> sparse = MacroKeyInfo::initWithCoder(QJsonObject{{"keyCode", 5}});
    ASSERT_TRUE(sparse);
    EXPECT_EQ(*sparse, (MacroKeyInfo{5, 0, 0}));
}
