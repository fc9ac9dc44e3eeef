// Writing the library back into the catalog file: only the "MacroList" changes, only displayed
// macros are written, and the write replaces the file whole or not at all.
#include "CatalogFixture.h"

#include "OstrixActionCatalog.h"
#include "OstrixActionMacros.h"
#include "OstrixCatalogMenus.h"
#include "OstrixMacroLibrary.h"
#include "ZqActionXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>

using namespace OstrixAction;

namespace {

// The document with its "MacroList" emptied, as text: what must survive a save unchanged.
QString withoutMacroList(const QByteArray &xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return QStringLiteral("<unparsable>");
    QDomElement list = document.documentElement().firstChildElement("MacroList");
    while (!list.lastChild().isNull())
        list.removeChild(list.lastChild());
    return document.toString(1);
}

QDomElement macroListOf(const QByteArray &xml, QDomDocument &document)
{
    document.setContent(xml);
    return document.documentElement().firstChildElement("MacroList");
}

} // namespace

class MacroSaveTest : public CatalogFixture {};

TEST_F(MacroSaveTest, TheSavedFileSaysItIsUtf8WhateverTheReadOneDeclared)
{
    const struct {
        const char *declared;
        const char *title; // "Coñy" in the declared encoding (UTF-7 falls back to reading it as bytes)
    } cases[] = {{"UTF-8", "Co\xC3\xB1y"}, {"ISO-8859-1", "Co\xF1y"}, {"UTF-7", "Co\xF1y"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.declared);
        writeCatalog(QByteArray("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>\n<MenuInfo><MacroList><Item title=\""
                     + c.title + "\" MacroID=\"2\"><LoopTime>1</LoopTime></Item></MacroList></MenuInfo>\n");
        initMenuList();
        ASSERT_FALSE(macroListArrs.empty());
        const QString read = macroListArrs[0]->nameStr;
        ASSERT_TRUE(saveMenuList());
        EXPECT_TRUE(readCatalog().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << readCatalog().left(60).toStdString();
        initMenuList();
        ASSERT_FALSE(macroListArrs.empty());
        EXPECT_EQ(macroListArrs[0]->nameStr, read) << "a save and a new reading keep the title";
    }
}

// Instructions Qt reads but would write in a form it refuses (at the top and inside a menu) do
// not make the saved catalog unreadable; one it writes readably stays.
TEST_F(MacroSaveTest, AnInstructionQtCannotReadBackIsNotWritten)
{
    for (const char *instruction : {"<?@?>", "<?x\x04?>"}) {
        SCOPED_TRACE(instruction);
        writeCatalog(QByteArray(instruction) + "\n<MenuInfo><MacroList><Item title=\"Copy\" MacroID=\"2\"><LoopTime>2</LoopTime>"
                     "<KeyItem keyCode=\"120\" keyFlag=\"4\" delay=\"0\"/></Item></MacroList>"
                     "<SingleMenu>" + instruction + "<?keep me?></SingleMenu></MenuInfo>\n");
        initMenuList();
        ASSERT_EQ(macroListArrs.size(), 1u);
        ASSERT_TRUE(saveMenuList());
        EXPECT_TRUE(readCatalog().contains("<?keep me?>")) << readCatalog().toStdString();
        resetMacroLibrary();
        initMenuList();
        ASSERT_EQ(macroListArrs.size(), 1u) << readCatalog().toStdString();
        EXPECT_EQ(macroListArrs[0]->nameStr, QStringLiteral("Copy"));
        EXPECT_EQ(macroListArrs[0]->loopTime, 2);
        EXPECT_EQ(macroListArrs[0]->keyInfoArr.size(), 1);
    }
}

// A UTF-7 catalog can decode to text a UTF-8 file cannot hold: half a surrogate pair in a title
// is kept as U+FFFD from the start (the title read is the one saved); a name that would be
// written unreadably leaves the file as it is and the save fails.
TEST_F(MacroSaveTest, TextAUtf8FileCannotHoldNeverChangesOrBreaksTheCatalog)
{
    writeCatalog("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<MenuInfo><MacroList>"
                 "<Item title=\"A+2HI-B\" MacroID=\"2\"><LoopTime>1</LoopTime></Item></MacroList></MenuInfo>\n");
    initMenuList();
    ASSERT_EQ(macroListArrs.size(), 1u);
    EXPECT_EQ(macroListArrs[0]->nameStr, QStringLiteral("A\uFFFDB"));
    ASSERT_TRUE(saveMenuList());
    resetMacroLibrary();
    initMenuList();
    ASSERT_EQ(macroListArrs.size(), 1u);
    EXPECT_EQ(macroListArrs[0]->nameStr, QStringLiteral("A\uFFFDB"));

    const QByteArray unwritable = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<MenuInfo><MacroList>"
                                  "<Item title=\"Copy\" MacroID=\"2\"><LoopTime>1</LoopTime></Item></MacroList>"
                                  "<KeyAssignMenu><Item title=\"Disable\" Nee+Sepretor=\"1\"/></KeyAssignMenu></MenuInfo>\n";
    writeCatalog(unwritable);
    resetMacroLibrary();
    initMenuList();
    ASSERT_EQ(macroListArrs.size(), 1u) << "the file is read as Qt reads it";
    EXPECT_FALSE(saveMenuList());
    EXPECT_EQ(readCatalog(), unwritable);
}

TEST_F(MacroSaveTest, RewritesOnlyTheMacroListWithDisplayedMacros)
{
    writeCatalog(kSmallCatalog);
    initMenuList();
    macroListArrs[0]->keyInfoArr.append({122, 4, 0});
    macroListArrs[0]->loopTime = -1;
    MacroInfo *hidden = addMacorByName("Hidden");
    hidden->isNoDisplay = true;
    MacroInfo *added = addMacorByName("Added & <quoted>");
    saveMenuList();

    const QByteArray saved = readCatalog();
    EXPECT_EQ(withoutMacroList(saved), withoutMacroList(kSmallCatalog));
    EXPECT_TRUE(saved.contains("<!-- kept on save -->"));
    EXPECT_TRUE(saved.contains("version=\"3\""));
    EXPECT_TRUE(saved.contains("\n    <MacroList>")) << "pretty-printed, one element per line";

    QDomDocument document;
    const QDomElement list = macroListOf(saved, document);
    QStringList names;
    for (QDomElement item = list.firstChildElement("Item"); !item.isNull(); item = item.nextSiblingElement("Item"))
        names << item.attribute("title");
    EXPECT_EQ(names, QStringList({"Copy", "Empty", "Added & <quoted>"}));
    EXPECT_EQ(list.childNodes().size(), 3);

    const QDomElement copy = list.firstChildElement("Item");
    EXPECT_EQ(copy.attribute("MacroID"), "4");
    EXPECT_EQ(copy.firstChildElement().tagName(), "LoopTime") << "LoopTime comes first";
    EXPECT_EQ(copy.firstChildElement("LoopTime").text(), "-1");
    QDomElement step = copy.firstChildElement("KeyItem");
    EXPECT_EQ(step.attribute("keyCode"), "59");
    EXPECT_EQ(step.attribute("delay"), "20");
    step = step.nextSiblingElement("KeyItem").nextSiblingElement("KeyItem");
    EXPECT_EQ(step.attribute("keyFlag"), "4");

    const QDomElement empty = copy.nextSiblingElement("Item");
    EXPECT_EQ(empty.attribute("MacroID"), "0");
    EXPECT_EQ(empty.childNodes().size(), 1) << "a macro without steps has only its LoopTime";
    EXPECT_EQ(added->macroId, 6) << "numbered after the hidden one";

    EXPECT_NE(getMacroByName("Hidden"), nullptr) << "the hidden macro stays in memory";
}

TEST_F(MacroSaveTest, SavedFileLoadsBackToTheSameLibrary)
{
    writeCatalog(kSmallCatalog);
    initMenuList();
    MacroInfo *added = addMacorByName("Clicks");
    added->keyInfoArr = {{120, 3, 300}, {120, 4, 0}, {20, 2, 7}};
    added->loopTime = 9;
    std::vector<MacroInfo> before;
    for (const auto &macro : macroListArrs)
        before.push_back(*macro);
    saveMenuList();

    resetMacroLibrary();
    initMenuList();
    ASSERT_EQ(macroListArrs.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(macroListArrs[i]->nameStr, before[i].nameStr);
        EXPECT_EQ(macroListArrs[i]->macroId, before[i].macroId);
        EXPECT_EQ(macroListArrs[i]->loopTime, before[i].loopTime);
        EXPECT_EQ(macroListArrs[i]->keyInfoArr, before[i].keyInfoArr);
    }
    EXPECT_EQ(singleMenuNode->numberOfChildren(), 5) << "the menus read back as before";
}

// A save uses the reading of the last load only while the file still holds the bytes it was
// loaded from: an edit made outside the program in between is kept, a second save after one
// load reads the file the first one wrote, and a file repaired after a load is read.
TEST_F(MacroSaveTest, AnEditMadeAfterTheLoadIsKeptAndEachSaveReadsTheFileAsItIs)
{
    writeCatalog(kSmallCatalog);
    initMenuList();
    QByteArray edited = kSmallCatalog;
    edited.replace("title=\"Disable\"", "title=\"Edited outside\"");
    writeCatalog(edited);
    addMacorByName("First");
    ASSERT_TRUE(saveMenuList());
    QByteArray saved = readCatalog();
    EXPECT_TRUE(saved.contains("title=\"Edited outside\"")) << "the outside edit survives the save";
    EXPECT_TRUE(saved.contains("title=\"First\""));

    addMacorByName("Second");
    ASSERT_TRUE(saveMenuList());
    saved = readCatalog();
    EXPECT_TRUE(saved.contains("title=\"Edited outside\""));
    EXPECT_EQ(saved.count("title=\"First\""), 1) << "the macro saved first is written once";
    EXPECT_TRUE(saved.contains("title=\"Second\""));
    EXPECT_EQ(withoutMacroList(saved), withoutMacroList(edited));

    // Loaded and saved unchanged: the file is what a save of a fresh reading writes.
    writeCatalog(kSmallCatalog);
    initMenuList();
    ASSERT_TRUE(saveMenuList());
    const QByteArray afterKeptDocument = readCatalog();
    ASSERT_TRUE(saveMenuList()); // no load in between: the file is read again
    EXPECT_EQ(readCatalog(), afterKeptDocument);

    // A load that found no XML, then a file made readable before the save.
    writeCatalog("<Catalog><MacroList>");
    initMenuList();
    EXPECT_FALSE(saveMenuList()) << "the same bytes are still not XML";
    writeCatalog(kSmallCatalog);
    addMacorByName("After the repair");
    ASSERT_TRUE(saveMenuList());
    EXPECT_TRUE(readCatalog().contains("title=\"After the repair\""));
}

TEST_F(MacroSaveTest, WritesNothingWithoutAReadableMacroList)
{
    const QByteArray noList = R"(<r><SingleMenu><Item title="A"/></SingleMenu></r>)";
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"no MacroList", noList},
        {"MacroList nested deeper", R"(<r><Menus><MacroList/></Menus></r>)"},
        {"not XML", "<r><MacroList>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeCatalog(c.content);
        macroListArrs.clear();
        addMacorByName("Unsaved");
        saveMenuList();
        EXPECT_EQ(readCatalog(), c.content);
    }

    ASSERT_TRUE(QFile::remove(catalogPath()));
    saveMenuList();
    EXPECT_FALSE(QFileInfo::exists(catalogPath())) << "a missing file is not created";
}

TEST_F(MacroSaveTest, FailedWriteLeavesThePreviousFile)
{
    writeCatalog(kSmallCatalog);
    initMenuList();
    addMacorByName("Unsaved");
    // A file size limit makes the write fail part-way, whatever rights the test runs with.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    saveMenuList();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readCatalog(), QByteArray(kSmallCatalog));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"MenuInfo.xml"})) << "no temporary file left";

    saveMenuList();
    EXPECT_TRUE(readCatalog().contains("Unsaved")) << "the next save goes through";
}
