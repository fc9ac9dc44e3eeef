// The application end to end: its own Xvfb and session bus, a real ostrix-virtual-mouse,
// ostrix-daemon and ostrix-option; clicks with xdotool, the mouse's memory from
// "ostrix-virtual-mouse dump", screenshots of each state of the main window.
// Skips when a tool or program is missing.
#include "MainViewLayout.h"
#include "MessageDialogLayout.h"
#include "DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using OstrixTest::DesktopSession;

class AppEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        options.windowManager = false;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();
    }

    QJsonObject dump() { return desktop.dump(); }
    QByteArray profileBlock(const QJsonObject &memory, int slot) { return DesktopSession::slotBlock(memory, slot, "profile"); }
    int mouseCommand(const QStringList &words) { return desktop.mouseCommand(words); }
    QImage screenshot(const QString &name) { return desktop.screenshot(name); }
    void click(QPoint at) { desktop.click(at); }

    void clickTag(int tag)
    {
        const OstrixLayout::MainViewControl *control = OstrixLayout::mainViewControl(tag);
        ASSERT_NE(control, nullptr);
        click(window + control->frame.topLeft().center());
    }
    // The dialog of that key: answers OK (or Cancel) and reports whether it was there.
    bool answerDialog(const QString &key, bool ok, const QString &shotName)
    {
        // Dialogs are titled for people: the heading of the key's message.
        const OstrixLayout::MessageDialog *message = OstrixLayout::messageDialog(key);
        if (!message)
            return false;
        const QPoint dialog = desktop.windowOrigin(QString::fromLatin1(message->title), 15000);
        if (dialog.x() < 0)
            return false;
        QTest::qWait(300);
        screenshot(shotName);
        // OK at (395, 12) and Cancel at (259, 12) from the bottom-left of the 545 x 155 dialog.
        click(dialog + QPoint(ok ? 395 + 60 : 259 + 60, 155 - 12 - 14));
        return true;
    }

    // Pixels inside the main window's rectangle that differ from the root window's background.
    int windowPixels(const QImage &shot) const
    {
        int differing = 0;
        const QRgb background = shot.pixel(2, 2);
        for (int y = window.y(); y < window.y() + OstrixLayout::kMainViewSize.height(); y += 4)
            for (int x = window.x(); x < window.x() + OstrixLayout::kMainViewSize.width(); x += 4)
                differing += shot.valid(x, y) && shot.pixel(x, y) != background ? 1 : 0;
        return differing;
    }

    DesktopSession desktop;
    QPoint window;
};

TEST_F(AppEndToEnd, PageBattleModeApplyMouseSwitchAndRemoval)
{
    desktop.startAgent();
    QProcess *app = desktop.startOption();
    window = desktop.mainWindow();
    ASSERT_GE(window.x(), 0) << "the main window did not appear";
    desktop.moveAway();
    QTest::qWait(500);
    const QImage first = screenshot("ostrix-option-start");
    EXPECT_GT(windowPixels(first), 20000) << "the main window is not drawn";

    // Page 3: the mouse runs slot 2.
    clickTag(106);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dump()["activeSlot"].toInt() == 2; }, 10000));
    EXPECT_EQ(dump()["memory"].toObject()[QString::number(0x19)].toInt(), 0xA2);
    screenshot("ostrix-option-page3");

    // Battle mode: the warning, then the four zones' effects written at once.
    const QByteArray before = profileBlock(dump(), 2);
    clickTag(115);
    ASSERT_TRUE(answerDialog("WarningBattle", true, "ostrix-option-battle-warning")) << "no WarningBattle dialog";
    QByteArray battle;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        battle = profileBlock(dump(), 2);
        return battle.size() == 154 && battle.at(42) == 3;
    }, 3000));
    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ(int(battle.at(42 + 4 * zone)), 3) << zone;
    QByteArray others = battle, othersBefore = before;
    for (int zone = 0; zone < 4; ++zone)
        others[42 + 4 * zone] = othersBefore[42 + 4 * zone] = 0;
    others[3] = othersBefore[3] = 0; // the checksum follows the page
    EXPECT_EQ(others.toHex().toStdString(), othersBefore.toHex().toStdString()) << "only the effect bytes change";
    screenshot("ostrix-option-battle");

    // Apply: the mode does not make the page unsaved, so Apply is off and writes nothing.
    const QJsonObject beforeApply = dump();
    clickTag(128);
    QTest::qWait(500);
    EXPECT_EQ(dump(), beforeApply);

    // Reset (page 3 is one of the first five): the factory profile of slot 2, whole; its normal
    // mode is then selected, which writes the live effects 1, 1, 2, 1.
    clickTag(100);
    ASSERT_TRUE(answerDialog("WarningReset", true, "ostrix-option-reset-question")) << "no WarningReset dialog";
    QByteArray reset;
    // The whole slot first (effects 1, 1, 1, 1), then the live mode write: wait for the last.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        reset = profileBlock(dump(), 2);
        return reset.size() == 154 && reset.at(42) == 1 && reset.at(42 + 4 * 2) == 2;
    }, 10000)) << "the default and its mode were not written";
    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ(int(reset.at(42 + 4 * zone)), zone == 2 ? 2 : 1) << zone;
    const QByteArray name = QByteArray::fromHex(dump()["slots"].toArray()[2].toObject()["name"].toString().toLatin1());
    EXPECT_EQ(name.mid(5, 9), QByteArray("Profile 3"));
    screenshot("ostrix-option-after-reset");

    // The side view with a hot spot pointed at.
    clickTag(132);
    const OstrixLayout::MainViewControl *sub = OstrixLayout::mainViewControlNamed(u"subView2");
    ASSERT_NE(sub, nullptr);
    desktop.xdotool({"mousemove", "--sync", QString::number(window.x() + sub->frame.topLeft().x() + 85 + 9),
             QString::number(window.y() + sub->frame.topLeft().y() + 137 - 9)});
    QTest::qWait(400);
    screenshot("ostrix-option-side-view");
    clickTag(131);
    desktop.moveAway();

    // The mouse switched to slot 3 by itself, as the agent reports it: the page follows.
    QProcess report;
    report.setProcessEnvironment(desktop.environment);
    report.start("dbus-send", {"--session", "--type=signal", "/com/brafo/Ostrix", "com.brafo.Ostrix.OstrixDevStatus",
                               "string:", "dict:string:int32:type,1,value,3"});
    ASSERT_TRUE(report.waitForFinished(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dump()["activeSlot"].toInt() == 3; }, 10000)) << "the slot was not written back";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return desktop.log(DesktopSession::optionProgram()).contains("resultStr=Profile 4");
    }, 5000)) << "the application did not read slot 3 after the mouse switched";
    QTest::qWait(300);
    screenshot("ostrix-option-mouse-switched");

    // Removal: the no-device dialog; Cancel quits.
    ASSERT_EQ(mouseCommand({"unplug"}), 0);
    ASSERT_TRUE(answerDialog("WarningNoDevice", false, "ostrix-option-no-device")) << "no WarningNoDevice dialog";
    ASSERT_TRUE(DesktopSession::ended(app)) << "Cancel did not quit";
    EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(AppEndToEnd, ASecondInstanceRaisesTheFirstAndEnds)
{
    QProcess *app = desktop.startOption();
    window = desktop.mainWindow();
    ASSERT_GE(window.x(), 0);
    QTest::qWait(500);
    QProcess second;
    second.setProcessEnvironment(desktop.environment);
    second.start(DesktopSession::optionProgram(), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray said = second.readAllStandardError();
    EXPECT_TRUE(said.contains("already runs")) << said.toStdString();
    EXPECT_TRUE(said.contains("brought to the front")) << said.toStdString();
    EXPECT_EQ(app->state(), QProcess::Running);
    // Close (x) quits without writing.
    const QJsonObject before = dump();
    clickTag(103);
    ASSERT_TRUE(DesktopSession::ended(app)) << "Close did not quit";
    EXPECT_EQ(dump()["slots"], before["slots"]);
}

TEST_F(AppEndToEnd, NoMouseAtStartAsksAndOkQuitsWhileItStaysAway)
{
    ASSERT_EQ(mouseCommand({"unplug"}), 0);
    QProcess *app = desktop.startOption();
    window = desktop.mainWindow();
    ASSERT_GE(window.x(), 0) << "the main window did not appear";
    ASSERT_TRUE(answerDialog("WarningNoDevice", true, "ostrix-option-no-mouse-at-start")) << "no WarningNoDevice dialog";
    ASSERT_TRUE(DesktopSession::ended(app)) << "OK without the mouse back did not quit";
    EXPECT_EQ(app->exitCode(), 0);
}

} // namespace
