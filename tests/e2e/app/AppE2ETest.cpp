// The application end to end: its own Xvfb and session bus, a real ostrix-virtual-mouse,
// ostrix-daemon and ostrix-option; clicks with xdotool, the mouse's memory from
// "ostrix-virtual-mouse dump", screenshots of each state of the main window.
// Skips when a tool or program is missing.
#include "MainViewLayout.h"
#include "TempHome.h"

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

#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif

namespace {

QString compiled(const char *environmentName, const char *fallback)
{
    const QString fromEnvironment = qEnvironmentVariable(environmentName);
    return fromEnvironment.isEmpty() ? QString::fromUtf8(fallback) : fromEnvironment;
}

class AppEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "xdotool", "import", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        mousePath = compiled("OSTRIX_VIRTUAL_MOUSE", OSTRIX_VIRTUAL_MOUSE_PROGRAM);
        if (mousePath.isEmpty() || !QFile::exists(mousePath))
            GTEST_SKIP() << "ostrix-virtual-mouse is not part of this build";
        QDir().mkpath(QString::fromUtf8(OSTRIX_E2E_SHOT_DIR));

        xvfb = start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, false);
        ASSERT_TRUE(xvfb->waitForReadyRead(10000)) << "Xvfb did not start";
        display = ":" + QString::fromLatin1(xvfb->readLine()).trimmed();
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("QT_LOGGING_RULES", "ostrix.*.debug=true");

        QProcess *bus = start("dbus-daemon", {"--session", "--nofork", "--print-address=1"}, false);
        ASSERT_TRUE(bus->waitForReadyRead(10000));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(bus->readLine()).trimmed());
        mouse = start(mousePath, {"run", "--dir", folder(), "--id", "e2e"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return mouseCommand({"dump"}) == 0; }, 15000)) << "the virtual mouse did not start";
    }

    void TearDown() override
    {
        for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000))
                (*it)->kill();
        }
    }

    QProcess *start(const QString &program, const QStringList &arguments, bool logged = true)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment);
        if (logged) {
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setStandardOutputFile(logPath(program));
        }
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
        processes.push_back(std::move(process));
        return processes.back().get();
    }

    QString logPath(const QString &program) const { return home.root() + "/" + QFileInfo(program).fileName() + ".log"; }
    QString folder() const { return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath("ostrix-virtual"); }

    int mouseCommand(const QStringList &words, QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(mousePath, words + QStringList{"--dir", folder(), "--id", "e2e"});
        process.waitForFinished(5000);
        if (output != nullptr)
            *output = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QJsonObject dump()
    {
        QByteArray bytes;
        EXPECT_EQ(mouseCommand({"dump"}, &bytes), 0);
        return QJsonDocument::fromJson(bytes).object();
    }
    QByteArray profileBlock(const QJsonObject &memory, int slot)
    {
        return QByteArray::fromHex(memory["slots"].toArray()[slot].toObject()["profile"].toString().toLatin1());
    }

    QString xdotool(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start("xdotool", arguments);
        process.waitForFinished(15000);
        return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    }

    // Top-left corner of the first visible window with this exact name, or (-1, -1).
    QPoint windowOrigin(const QString &name, int timeoutMs = 30000)
    {
        QPoint origin(-1, -1);
        (void)QTest::qWaitFor([&] {
            const QString id = xdotool({"search", "--onlyvisible", "--name", "^" + name + "$"}).section('\n', 0, 0);
            if (id.isEmpty())
                return false;
            const QString shell = xdotool({"getwindowgeometry", "--shell", id});
            const QRegularExpression x("X=(\\d+)"), y("Y=(\\d+)");
            origin = QPoint(x.match(shell).captured(1).toInt(), y.match(shell).captured(1).toInt());
            return true;
        }, timeoutMs);
        return origin;
    }

    void click(QPoint at)
    {
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        xdotool({"click", "1"});
        QTest::qWait(300);
    }
    void clickTag(int tag)
    {
        const OstrixLayout::MainViewControl *control = OstrixLayout::mainViewControl(tag);
        ASSERT_NE(control, nullptr);
        click(window + control->frame.topLeft().center());
    }
    // The dialog of that key: answers OK (or Cancel) and reports whether it was there.
    bool answerDialog(const QString &key, bool ok, const QString &shotName)
    {
        const QPoint dialog = windowOrigin(key, 15000);
        if (dialog.x() < 0)
            return false;
        QTest::qWait(300);
        screenshot(shotName);
        // OK at (395, 12) and Cancel at (259, 12) from the bottom-left of the 545 x 155 dialog.
        click(dialog + QPoint(ok ? 395 + 60 : 259 + 60, 155 - 12 - 14));
        return true;
    }

    // waitForFinished says false for a process that already ended.
    static bool ended(QProcess *process)
    {
        return QTest::qWaitFor([&] { return process->state() == QProcess::NotRunning; }, 15000);
    }

    QImage screenshot(const QString &name)
    {
        const QString path = QDir(QString::fromUtf8(OSTRIX_E2E_SHOT_DIR)).filePath(name + ".png");
        QProcess import;
        import.setProcessEnvironment(environment);
        import.start("import", {"-window", "root", path});
        import.waitForFinished(10000);
        return QImage(path);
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

    OstrixTest::TempHome home;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcess *xvfb = nullptr;
    QProcess *mouse = nullptr;
    QString display, mousePath;
    QPoint window;
};

TEST_F(AppEndToEnd, PageBattleModeApplyMouseSwitchAndRemoval)
{
    start(QString::fromUtf8(OSTRIX_DAEMON_PROGRAM), {});
    QTest::qWait(1500); // the agent resets the mouse once when it finds it
    QProcess *app = start(QString::fromUtf8(OSTRIX_OPTION_PROGRAM), {});
    window = windowOrigin("Ostrix Option");
    ASSERT_GE(window.x(), 0) << "the main window did not appear";
    xdotool({"mousemove", "0", "0"});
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
    EXPECT_TRUE(QTest::qWaitFor([&] {
        reset = profileBlock(dump(), 2);
        return reset.size() == 154 && reset.at(42) == 1;
    }, 3000)) << "the default was not written";
    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ(int(reset.at(42 + 4 * zone)), zone == 2 ? 2 : 1) << zone;
    const QByteArray name = QByteArray::fromHex(dump()["slots"].toArray()[2].toObject()["name"].toString().toLatin1());
    EXPECT_EQ(name.mid(5, 9), QByteArray("Profile 3"));
    screenshot("ostrix-option-after-reset");

    // The side view with a hot spot pointed at.
    clickTag(132);
    const OstrixLayout::MainViewControl *sub = OstrixLayout::mainViewControlNamed(u"subView2");
    ASSERT_NE(sub, nullptr);
    xdotool({"mousemove", "--sync", QString::number(window.x() + sub->frame.topLeft().x() + 85 + 9),
             QString::number(window.y() + sub->frame.topLeft().y() + 137 - 9)});
    QTest::qWait(400);
    screenshot("ostrix-option-side-view");
    clickTag(131);
    xdotool({"mousemove", "0", "0"});

    // The mouse switched to slot 3 by itself, as the agent reports it: the page follows.
    QProcess report;
    report.setProcessEnvironment(environment);
    report.start("dbus-send", {"--session", "--type=signal", "/com/brafo/Ostrix", "com.brafo.Ostrix.OstrixDevStatus",
                               "string:", "dict:string:int32:type,1,value,3"});
    ASSERT_TRUE(report.waitForFinished(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dump()["activeSlot"].toInt() == 3; }, 10000)) << "the slot was not written back";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QFile log(logPath(OSTRIX_OPTION_PROGRAM));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("resultStr=Profile 4");
    }, 5000)) << "the application did not read slot 3 after the mouse switched";
    QTest::qWait(300);
    screenshot("ostrix-option-mouse-switched");

    // Removal: the no-device dialog; Cancel quits.
    ASSERT_EQ(mouseCommand({"unplug"}), 0);
    ASSERT_TRUE(answerDialog("WarningNoDevice", false, "ostrix-option-no-device")) << "no WarningNoDevice dialog";
    ASSERT_TRUE(ended(app)) << "Cancel did not quit";
    EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(AppEndToEnd, ASecondInstanceEndsAtOnce)
{
    start(QString::fromUtf8(OSTRIX_OPTION_PROGRAM), {});
    window = windowOrigin("Ostrix Option");
    ASSERT_GE(window.x(), 0);
    QTest::qWait(500);
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QString::fromUtf8(OSTRIX_OPTION_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("already runs"));
    // Close (x) quits without writing.
    const QJsonObject before = dump();
    clickTag(103);
    ASSERT_TRUE(ended(processes.back().get())) << "Close did not quit";
    EXPECT_EQ(dump()["slots"], before["slots"]);
}

TEST_F(AppEndToEnd, NoMouseAtStartAsksAndOkQuitsWhileItStaysAway)
{
    ASSERT_EQ(mouseCommand({"unplug"}), 0);
    QProcess *app = start(QString::fromUtf8(OSTRIX_OPTION_PROGRAM), {});
    window = windowOrigin("Ostrix Option");
    ASSERT_GE(window.x(), 0) << "the main window did not appear";
    ASSERT_TRUE(answerDialog("WarningNoDevice", true, "ostrix-option-no-mouse-at-start")) << "no WarningNoDevice dialog";
    ASSERT_TRUE(ended(app)) << "OK without the mouse back did not quit";
    EXPECT_EQ(app->exitCode(), 0);
}

} // namespace
