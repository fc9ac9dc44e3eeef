// The profile library through the real window: ostrix-option on its own Xvfb with openbox, a
// real ostrix-virtual-mouse and ostrix-daemon; rename, New, Copy, Export, Delete, Import, the
// list and the link to a program, each checked in the mouse's memory, the profile folder and the
// preferences file. One run is driven by the keyboard alone; one photographs the window in
// several languages.
#include "DesktopSession.h"
#include "MainViewLayout.h"
#include "MessageDialogLayout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

using OstrixTest::DesktopSession;

// The preferences file as section -> key -> value (QSettings' INI, read without caching).
std::map<QString, std::map<QString, QString>> readIni(const QString &path)
{
    std::map<QString, std::map<QString, QString>> ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    QString section = "General";
    for (const QString &raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf('='); eq > 0)
            ini[section][line.left(eq)] = line.mid(eq + 1);
    }
    return ini;
}

class ProfileLibraryEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();
        QDir().mkpath(documents());
        // A program for the link: a desktop entry of the user's applications folder.
        QDir().mkpath(desktop.home.dataHome() + "/applications");
        QFile entry(gameEntry());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Ostrix Test Game\nExec=/bin/true\n");
    }

    void start(const QStringList &environment = {})
    {
        for (const QString &pair : environment)
            desktop.environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
        desktop.startAgent();
        app = desktop.startOption();
        window = desktop.mainWindow();
        ASSERT_GE(window.x(), 0) << "the main window did not appear";
        desktop.moveAway();
        QTest::qWait(600);
    }

    QString documents() const { return desktop.home.root() + "/home/Documents"; }
    QString gameEntry() const { return desktop.home.dataHome() + "/applications/ostrix-test-game.desktop"; }
    QStringList folder() const
    {
        return QDir(desktop.supportFolder() + "/Profiles").entryList(QDir::Files, QDir::Name);
    }
    QString pref(const QString &section, const QString &key) const
    {
        auto ini = readIni(desktop.preferencesPath());
        return ini[section][key];
    }
    // The name the mouse keeps in a slot.
    QString mouseName(int slot) const
    {
        const QByteArray block = QByteArray::fromHex(
            desktop.dump()["slots"].toArray()[slot].toObject()["name"].toString().toLatin1());
        if (block.size() < 6)
            return QString();
        return QString::fromLatin1(block.mid(5, std::uint8_t(block.at(4))));
    }
    QPoint centre(int tag) const
    {
        const OstrixLayout::MainViewControl *control = OstrixLayout::mainViewControl(tag);
        return window + control->frame.topLeft().center();
    }
    void clickTag(int tag) { desktop.click(centre(tag)); }
    bool waitFolder(const QStringList &expected, int ms = 8000) const
    {
        return DesktopSession::waitFor([&] { return folder() == expected; }, ms);
    }
    // A file panel or chooser by its title; types the answer and presses Return.
    bool answerPanel(const QString &title, const QString &typed, const QString &shot)
    {
        if (desktop.windowOrigin(title, 15000).x() < 0)
            return false;
        QTest::qWait(500);
        desktop.screenshot(shot);
        desktop.key("ctrl+a");
        desktop.type(typed);
        QTest::qWait(200);
        desktop.key("Return");
        return true;
    }
    bool answerDialog(const QString &key, const QString &keys)
    {
        const QPoint at = desktop.windowOrigin(QString::fromLatin1(OstrixLayout::messageDialog(key)->title), 15000);
        if (at.x() < 0)
            return false;
        QTest::qWait(400);
        desktop.key(keys);
        return true;
    }
    void tab(int n, bool back = false)
    {
        QStringList keys;
        for (int i = 0; i < n; ++i)
            keys << (back ? "shift+Tab" : "Tab");
        desktop.key(keys.join(' '));
        QTest::qWait(150);
    }

    DesktopSession desktop;
    QProcess *app = nullptr;
    QPoint window;
};

TEST_F(ProfileLibraryEndToEnd, CreateCopyRenameExportDeleteImportChooseAndLink)
{
    start();
    ASSERT_TRUE(folder().isEmpty());
    desktop.screenshot("library-start");

    // Rename the unbound page: stored at once, written into the slot, bound in the preferences.
    desktop.click(window + OstrixLayout::mainViewControlNamed(u"profileNameTxt")->frame.topLeft().center());
    desktop.key("ctrl+a");
    desktop.type("Work");
    desktop.key("Return");
    ASSERT_TRUE(waitFolder({"Work.pro"})) << folder().join(',').toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return mouseName(0) == "Work"; }));
    const QString workId = pref("General", "Profile_1");
    EXPECT_NE(workId, "");
    EXPECT_NE(workId, "-1");

    // New, then Apply: a second stored profile bound to the slot.
    clickTag(119);
    QTest::qWait(300);
    desktop.screenshot("library-new");
    EXPECT_EQ(folder(), QStringList({"Work.pro"})) << "New stores nothing before Apply";
    clickTag(128);
    ASSERT_TRUE(waitFolder({"NewPF_1.pro", "Work.pro"})) << folder().join(',').toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return mouseName(0) == "NewPF_1"; }));
    const QString newId = pref("General", "Profile_1");
    EXPECT_NE(newId, workId);

    // Copy ("Save as file"), then Apply.
    clickTag(121);
    QTest::qWait(300);
    clickTag(128);
    ASSERT_TRUE(waitFolder({"NewPF_1.pro", "NewPF_1_1.pro", "Work.pro"})) << folder().join(',').toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return mouseName(0) == "NewPF_1_1"; }));

    // Export into the documents folder: ".pro" added once.
    clickTag(123);
    ASSERT_TRUE(answerPanel("Export this profile to a file", documents() + "/exported", "library-export-panel"))
        << "no export panel";
    EXPECT_TRUE(DesktopSession::waitFor([&] { return QFile::exists(documents() + "/exported.pro"); }));
    EXPECT_FALSE(QFile::exists(documents() + "/exported.pro.pro"));

    // Delete: the file goes, the slot is unbound, the page stays.
    clickTag(120);
    ASSERT_TRUE(waitFolder({"NewPF_1.pro", "Work.pro"})) << folder().join(',').toStdString();
    EXPECT_EQ(pref("General", "Profile_1"), "-1");
    EXPECT_EQ(mouseName(0), "NewPF_1_1");

    // Import the exported file back.
    clickTag(122);
    ASSERT_TRUE(answerPanel("Import a profile file", documents() + "/exported.pro", "library-import-panel"))
        << "no import panel";
    ASSERT_TRUE(waitFolder({"NewPF_1.pro", "NewPF_1_1.pro", "Work.pro"})) << folder().join(',').toStdString();
    EXPECT_EQ(pref("General", "Profile_1"), "-1") << "an import binds nothing";

    // Choose "Work" from the list (its first entry), then Apply.
    clickTag(118);
    QTest::qWait(500);
    desktop.screenshot("library-list");
    const OstrixLayout::MainViewControl *list = OstrixLayout::mainViewControl(118);
    desktop.click(window + list->frame.topLeft().bottomLeft() + QPoint(94, 12));
    QTest::qWait(300);
    clickTag(128);
    EXPECT_TRUE(DesktopSession::waitFor([&] { return pref("General", "Profile_1") == workId; }))
        << pref("General", "Profile_1").toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return mouseName(0) == "Work"; }));

    // Link the page to a program: the switch, the chooser, then Apply writes the preferences.
    clickTag(126);
    clickTag(127);
    ASSERT_TRUE(desktop.windowOrigin("Choose the program this profile is linked to", 15000).x() >= 0)
        << "no program chooser";
    QTest::qWait(500);
    desktop.type("Ostrix Test Game");
    QTest::qWait(300);
    desktop.screenshot("library-chooser");
    desktop.key("Down Return");
    QTest::qWait(400);
    EXPECT_EQ(pref("LinkApp", "Profile_0"), "") << "nothing before Apply";
    clickTag(128);
    EXPECT_TRUE(DesktopSession::waitFor([&] { return pref("LinkApp", "Profile_0") == gameEntry(); }))
        << pref("LinkApp", "Profile_0").toStdString();
    EXPECT_EQ(pref("LinkApp", "IsActive_Profile_0"), "true");
    desktop.screenshot("library-linked");
    EXPECT_TRUE(waitFolder({"NewPF_1.pro", "NewPF_1_1.pro", "Work.pro"}));
    EXPECT_EQ(desktop.refusedTransfers(), 0);
    clickTag(130);
    EXPECT_TRUE(DesktopSession::ended(app));
}

// Tab order: the window's buttons (4), the pages (10), the modes (2), the macro button, the
// name field (17), the list (18), New (19), Delete (20), Copy (21), Import (22), Export (23).
TEST_F(ProfileLibraryEndToEnd, KeyboardOnly)
{
    start();
    desktop.moveAway();
    // The first control has the focus when the window opens.
    tab(17);
    desktop.screenshot("keyboard-name-field");
    desktop.type("Keys");
    desktop.key("Return");
    ASSERT_TRUE(waitFolder({"Keys.pro"})) << "Tab did not reach the name field: " << folder().join(',').toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return mouseName(0) == "Keys"; }));

    tab(6); // Export
    desktop.screenshot("keyboard-export-focused");
    desktop.key("Return");
    ASSERT_TRUE(answerPanel("Export this profile to a file", documents() + "/keys", "keyboard-export-panel"));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return QFile::exists(documents() + "/keys.pro"); }));

    QTest::qWait(400);
    tab(3, true); // Delete
    desktop.key("space");
    ASSERT_TRUE(waitFolder({})) << folder().join(',').toStdString();

    tab(2); // Import
    desktop.key("space");
    ASSERT_TRUE(answerPanel("Import a profile file", documents() + "/keys.pro", "keyboard-import-panel"));
    ASSERT_TRUE(waitFolder({"Keys.pro"}));

    QTest::qWait(400);
    tab(3, true); // New
    desktop.key("space");
    QTest::qWait(300);
    // Page 2 with the page unsaved: Esc keeps page 1, Enter applies and switches.
    tab(14, true);
    desktop.screenshot("keyboard-page2-focused");
    desktop.key("space");
    ASSERT_TRUE(answerDialog("WarningNeedSave", "Escape")) << "no WarningNeedSave dialog";
    QTest::qWait(500);
    EXPECT_EQ(desktop.dump()["activeSlot"].toInt(), 0);
    EXPECT_EQ(folder(), QStringList({"Keys.pro"}));
    desktop.key("space");
    ASSERT_TRUE(answerDialog("WarningNeedSave", "Return"));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return desktop.dump()["activeSlot"].toInt() == 1; }, 10000));
    EXPECT_TRUE(waitFolder({"Keys.pro", "NewPF_1.pro"})) << folder().join(',').toStdString();
    EXPECT_EQ(mouseName(0), "NewPF_1");
    desktop.screenshot("keyboard-page2");
    EXPECT_EQ(desktop.refusedTransfers(), 0);
}

TEST_F(ProfileLibraryEndToEnd, TheWindowInSeveralLanguages)
{
    desktop.startAgent();
    for (const char *language : {"de_DE", "ja_JP", "zh_TW", "ru_RU", "el_GR"}) {
        desktop.environment.insert("LANG", QStringLiteral("%1.UTF-8").arg(language));
        desktop.environment.insert("LANGUAGE", QString::fromLatin1(language));
        app = desktop.startOption();
        window = desktop.mainWindow();
        ASSERT_GE(window.x(), 0) << language;
        desktop.moveAway();
        QTest::qWait(800);
        desktop.screenshot(QStringLiteral("language-%1").arg(language));
        // The menu in that language.
        desktop.click(window + QPoint(29, 21));
        QTest::qWait(500);
        desktop.screenshot(QStringLiteral("language-%1-menu").arg(language));
        desktop.key("Escape");
        // Copy on an unbound page: its dialog, titled in that language.
        clickTag(121);
        QTest::qWait(800);
        desktop.screenshot(QStringLiteral("language-%1-dialog").arg(language));
        desktop.key("Return");
        QTest::qWait(300);
        clickTag(103);
        ASSERT_TRUE(DesktopSession::ended(app)) << language;
    }
}

} // namespace
