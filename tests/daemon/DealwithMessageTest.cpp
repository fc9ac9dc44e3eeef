// What the agent does for each mouse report and each message of the application: displays,
// status messages, device commands and program starts, recorded instead of performed.
#include "DaemonEnvironment.h"
#include "DealwithMessage.h"
#include "OsdDisplay.h"
#include "OstrixDistributedCenter.h"
#include "OstrixNotification.h"
#include "OstrixPreferences.h"
#include "TempHome.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

// Drives a DealwithMessage with raw mouse reports and application messages and compares what it
// asks for. The Agent fixture builds the handler on a RecordingEnvironment, which lists device
// commands, program starts and display requests, while TestableHandler collects the status
// messages. These lists grow for the whole test, so the tables clear them before each case.
// PrintTo stands outside the namespace because gtest finds it through the type QString; with it a
// failure prints readable text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class RecordingDisplay : public OsdDisplay {
public:
    // A null key is recorded under a visible mark, so that a request with no image differs from no
    // request at all.
    void showWithImageTag(const QString &key) override { shown << (key.isNull() ? QStringLiteral("<empty>") : key); }
    void showDpi(int level, int X, int Y) override { shown << QStringLiteral("dpi %1 X%2 Y%3").arg(level).arg(X).arg(Y); }
    QStringList shown;
};

class RecordingEnvironment : public DaemonEnvironment {
public:
    void startListenDev() override { calls << "startListenDev"; }
    void resetDevPro() override { calls << "resetDevPro"; }
    void setProfileIndexToDevice(int slot) override { calls << QStringLiteral("setProfileIndexToDevice %1").arg(slot); }
    void createProfileStore() override { calls << "createProfileStore"; }
    void refreshProfiles() override { calls << "refreshProfiles"; }
    bool isOptionRunning() override { return optionRunning; }
    bool isProgramRunning(const QString &) override { return false; }
    bool startProgram(const QString &path) override { calls << "start " + path; return true; }
    bool openPath(const QString &path) override { calls << "open " + path; return true; }
    // Counts the requests for the display, so a test can prove that it was not even fetched and
    // not just that nothing was drawn.
    OsdDisplay *presentDisplay() override { ++presented; return &display; }

    QStringList calls;
    RecordingDisplay display;
    bool optionRunning = false;
    int presented = 0;
};

class TestableHandler : public DealwithMessage {
public:
    using DealwithMessage::DealwithMessage;
    std::vector<QVariantMap> statuses;

protected:
    // Keeps the status messages off the bus and checks their name in one place, so the tests
    // compare only the contents.
    void postDevStatus(const QString &name, const QVariantMap &userInfo) override
    {
        EXPECT_EQ(name, "OstrixDevStatus");
        statuses.push_back(userInfo);
    }
};

// Fills a short report with zeros up to nine bytes, so "03a204" becomes 03 a2 04 and six zeros.
// The handler receives a bare pointer without a length, so the buffer has to be full size.
QByteArray report(const char *hex)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    bytes.resize(9, '\0');
    return bytes;
}

class Agent : public ::testing::Test {
protected:
    void SetUp() override
    {
        handler = std::make_unique<TestableHandler>(&environment, &offline);
        handler->setIsOnDev(true);
        // Creating the handler has already recorded createProfileStore; it is dropped so that
        // tests see only their own calls.
        environment.calls.clear();
    }
    void receive(const QByteArray &bytes) { handler->dealWithMsg(reinterpret_cast<const std::uint8_t *>(bytes.constData())); }
    void message(const QString &object, const QList<int> &values = {})
    {
        handler->apReportPro({"OstrixSettingChange", object, OstrixNotificationValues::userInfoFromValues(values), QString()});
    }
    // An executable file in the temporary home.
    QString program(const QString &name)
    {
        const QString path = home.root() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // Without the execute permission the file would not pass for a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The order of the members matters: the home exists before everything else and goes last, and
    // the handler, which holds pointers to the environment and the center, is destroyed before
    // both.
    OstrixTest::TempHome home;
    // No connection of this name was opened, so the center works on a disconnected bus and nothing
    // leaves the test.
    OstrixDistributedCenter offline{QDBusConnection(QStringLiteral("agent-test-no-bus"))};
    RecordingEnvironment environment;
    std::unique_ptr<TestableHandler> handler;
};

TEST_F(Agent, CreationMakesTheStoreAndReadsTheSwitch)
{
    // The switch is read when a handler is created, so it must be stored before the second one is
    // made. The fixture's handler is older and stays on.
    OstrixPreferences().setOsdTag(false);
    RecordingEnvironment other;
    TestableHandler made(&other, &offline);
    EXPECT_EQ(other.calls, QStringList{"createProfileStore"});
    EXPECT_FALSE(made.isOsd());
    EXPECT_TRUE(handler->isOsd()) << "no preferences file: the display is on";
}

TEST_F(Agent, ReportsTable)
{
    struct Case {
        const char *report;
        bool optionRunning;
        QStringList shown;
        std::vector<QVariantMap> statuses;
    };
    // The second byte selects the kind. a2 carries a slot from 0, shown as P5 for 4, and 0a is
    // past the last slot; while the application runs it gets a status instead of a display. a3
    // carries level, Y and X in this order: 20 hex is Y 32 and 40 hex is X 64. a1 shows "lock" for
    // 01 and "unlock" for the other values here. A first byte other than 03 is ignored.
    const std::vector<Case> cases = {
        {"03a204", false, {"P5"}, {}},
        {"03a204", true, {}, {{{"type", 1}, {"value", 4}}}},
        {"03a209", false, {"P10"}, {}},
        {"03a20a", false, {}, {}},
        {"03a3012040", false, {"dpi 1 X64 Y32"}, {{{"type", 2}, {"value1", 1}, {"value2", 32}, {"value3", 64}}}},
        {"03a3021010", true, {"dpi 2 X16 Y16"}, {{{"type", 2}, {"value1", 2}, {"value2", 16}, {"value3", 16}}}},
        {"03a101", false, {"lock"}, {}},
        {"03a100", false, {"unlock"}, {}},
        {"03a102", false, {"unlock"}, {}},
        {"03a403", false, {}, {}},
        {"03a6", false, {}, {}},
        {"02a201", false, {}, {}},
        {"02a3012040", false, {}, {}},
    };
    for (const Case &c : cases) {
        environment.display.shown.clear();
        handler->statuses.clear();
        environment.optionRunning = c.optionRunning;
        receive(report(c.report));
        EXPECT_EQ(environment.display.shown, c.shown) << c.report;
        EXPECT_EQ(handler->statuses, c.statuses) << c.report;
    }
}

TEST_F(Agent, DisplaySwitchedOffShowsNothingButStillPostsStatus)
{
    message("110", {0});
    receive(report("03a3012040"));
    message("111", {1, 3});
    receive(report("03a101"));
    EXPECT_EQ(environment.presented, 0) << "no window is touched";
    // Only the DPI report posts a status; neither the lock report nor the display message adds
    // one.
    ASSERT_EQ(handler->statuses.size(), 1u);
    EXPECT_EQ(handler->statuses[0].value("type").toInt(), 2);
    message("110", {1});
    message("111", {1, 3});
    EXPECT_EQ(environment.display.shown, QStringList{"P4"});
}

TEST_F(Agent, DisplayMessagesTable)
{
    struct Case {
        QList<int> values;
        QString shown;
    };
    // The first value selects the kind of display and the rest are its arguments, with 0 for DPI
    // values left out. X comes before Y here, the other way round than in the mouse's own report.
    // A kind that is unknown or absent still asks for a display, with a null key.
    const Case cases[] = {
        {{1, 0}, "P1"}, {{1, 9}, "P10"}, {{2, 0}, "normal"}, {{2, 5}, "battle"},
        {{3, 2, 16, 32}, "dpi 2 X16 Y32"}, {{3, 0}, "dpi 0 X0 Y0"}, {{4, 3}, "rate3"},
        {{7}, "<empty>"}, {{}, "<empty>"},
    };
    for (const Case &c : cases) {
        environment.display.shown.clear();
        message("111", c.values);
        EXPECT_EQ(environment.display.shown, QStringList{c.shown}) << c.shown.toStdString();
    }
}

TEST_F(Agent, OtherMessagesTable)
{
    message("101");
    EXPECT_EQ(environment.calls, (QStringList{"refreshProfiles"}));
    message("122", {1});
    EXPECT_TRUE(handler->isCurrTemple());
    message("122", {0});
    EXPECT_FALSE(handler->isCurrTemple());
    environment.calls.clear();
    // Neither text that is no number nor a number without a meaning here may cause an action.
    for (const char *ignored : {"0", "abc", "999", "", "102"})
        message(ignored, {1, 2});
    EXPECT_TRUE(environment.calls.isEmpty());
    EXPECT_TRUE(environment.display.shown.isEmpty());
}

TEST_F(Agent, ABurstOfReloadRequestsCostsOneReloadNowAndOneAfterThePause)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 300; ++i)
        message("101");
    EXPECT_LT(clock.elapsed(), 1000) << "the requests block the loop";
    // The first request reloads at once; the other 299 only leave a note that one more reload is
    // due.
    EXPECT_EQ(environment.calls, (QStringList{"refreshProfiles"}));
    // The last requests came after the first reload: one more reload picks them up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return environment.calls.size() == 2; }, 2000));
    // Waiting three pauses shows that the second reload does not set off a third.
    QTest::qWait(3 * DealwithMessage::reSetCurrProfileMs);
    EXPECT_EQ(environment.calls, (QStringList{"refreshProfiles", "refreshProfiles"}));

    // A lone request after the pause reloads at once, and only once.
    message("101");
    EXPECT_EQ(environment.calls.size(), 3);
    QTest::qWait(3 * DealwithMessage::reSetCurrProfileMs);
    EXPECT_EQ(environment.calls.size(), 3);
}

TEST_F(Agent, DisplayRequestsWithValuesOutOfRangeAreIgnored)
{
    const QVariant intMax = 2147483647;
    // The entries lie on or beyond the edges: slots run from 0 to 9, DPI levels to 4, X and Y from
    // 0 to 255, rates from 0 to 3. The last one is 2 to the power of 40, whose low 32 bits are 0;
    // cut down to an int it would pass for the valid request {2, 0}. Plain maps are used because
    // message takes only int values.
    const QList<QVariantMap> ignored = {
        {{"value1", 1}, {"value2", intMax}},
        {{"value1", 1}, {"value2", -1}},
        {{"value1", 1}, {"value2", 10}},
        {{"value1", 3}, {"value2", 1}, {"value3", intMax}, {"value4", 1}},
        {{"value1", 3}, {"value2", 1}, {"value3", 1}, {"value4", -2147483647 - 1}},
        {{"value1", 3}, {"value2", 5}, {"value3", 16}, {"value4", 16}},
        {{"value1", 3}, {"value2", 1}, {"value3", 256}, {"value4", 16}},
        {{"value1", 4}, {"value2", 4}},
        {{"value1", 4}, {"value2", 1e300}},
        {{"value1", "1e300"}},
        {{"value1", 1e300}},
        {{"value1", 2}, {"value2", qlonglong(1) << 40}},
    };
    for (const QVariantMap &info : ignored)
        handler->apReportPro({"OstrixSettingChange", "111", info, ":1.7"});
    EXPECT_EQ(environment.presented, 0) << "an ignored request brought the display up";
    EXPECT_TRUE(environment.display.shown.isEmpty()) << environment.display.shown.join(", ").toStdString();

    // The switch and the flag keep their values when the value is no number an int holds.
    handler->apReportPro({"OstrixSettingChange", "110", {{"value1", "1e300"}}, ":1.7"});
    EXPECT_TRUE(handler->isOsd());
    handler->apReportPro({"OstrixSettingChange", "122", {{"value1", 1e300}}, ":1.7"});
    EXPECT_FALSE(handler->isCurrTemple());

    // The edges themselves are fine.
    message("111", {1, 9});
    // Level 4 with 255 and 0 holds the highest level and both ends of the value range.
    message("111", {3, 4, 255, 0});
    message("111", {4, 0});
    EXPECT_EQ(environment.display.shown, (QStringList{"P10", "dpi 4 X255 Y0", "rate0"}));
}

TEST_F(Agent, RelaunchStartsTheApplicationHalfASecondLaterUnlessItRuns)
{
    handler->setOptionPath(program("ostrix-option"));
    environment.optionRunning = true;
    message("121");
    // The extra 150 ms leave the timer room, so an empty list means that nothing was started and
    // not that it was too early.
    QTest::qWait(DealwithMessage::relaunchDelayMs + 150);
    EXPECT_TRUE(environment.calls.isEmpty());

    environment.optionRunning = false;
    message("121");
    QTest::qWait(DealwithMessage::relaunchDelayMs / 2);
    EXPECT_TRUE(environment.calls.isEmpty()) << "not before the delay";
    // Half the delay has passed already, so this ends at one and a half times the delay.
    QTest::qWait(DealwithMessage::relaunchDelayMs);
    EXPECT_EQ(environment.calls, QStringList{"start " + handler->optionPath()});

    environment.calls.clear();
    handler->setOptionPath(home.root() + "/missing");
    // The result is true although no program is started, so it cannot be used to tell whether one
    // was.
    EXPECT_TRUE(handler->openDrive());
    EXPECT_TRUE(environment.calls.isEmpty()) << "a missing program is not started";
}

TEST_F(Agent, LaunchButtonOpensTheStoredPathOnce)
{
    const QString tool = program("tool");
    const QString other = program("other");
    OstrixPreferences store;
    // The handler was created in SetUp, before these paths were stored, and must still find them
    // when the report arrives.
    store.setLaunchPath(0, 15, tool);
    store.setLaunchPath(0, 14, other);
    store.setLaunchPath(2, 13, tool);
    store.setLaunchPath(1, 3, home.root() + "/gone");
    struct Case {
        const char *report;
        QStringList calls;
    };
    // The third byte is the profile slot and the fourth the button slot. Button slots 17 and 18
    // stand for buttons 14 and 15, three less, while 0d hex is simply button 13.
    const Case cases[] = {
        {"03a50012", {"open " + tool}},  // button slot 18 is button 15
        {"03a50011", {"open " + other}}, // button slot 17 is button 14
        {"03a5020d", {"open " + tool}},
        {"03a50013", {}},                // button slot 19 does not exist
        {"03a50a0d", {}},                // slot 10 does not exist
        {"03a50103", {}},                // stored path no longer exists
        {"03a50005", {}},                // nothing stored
    };
    for (const Case &c : cases) {
        environment.calls.clear();
        receive(report(c.report));
        EXPECT_EQ(environment.calls, c.calls) << c.report;
    }
}

TEST_F(Agent, ActiveApplicationSelectsTheLowestLinkedSlot)
{
    const QString game = program("game");
    const QString editor = program("editor");
    QFile::link(game, home.root() + "/game-link");
    OstrixPreferences store;
    // Slots 2 and 5 both link to the same program, so the answer 2 shows that the lowest one wins.
    // Slot 7 reaches it through the symbolic link and gets its turn once the other two are
    // switched off.
    store.setLinkApp(2, game, true);
    store.setLinkApp(5, game, true);
    store.setLinkApp(3, editor, false);
    store.setLinkApp(7, home.root() + "/game-link", true);

    struct Case {
        QString path;
        QStringList calls;
    };
    const Case cases[] = {
        {game, {"setProfileIndexToDevice 2"}},
        {game, {"setProfileIndexToDevice 2"}}, // sent again at every activation
        {editor, {}},                          // its link is switched off
        {home.root() + "/unlinked", {}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        environment.calls.clear();
        handler->applicationDidLaunch(c.path);
        EXPECT_EQ(environment.calls, c.calls) << c.path.toStdString();
    }

    store.setLinkApp(2, game, false);
    store.setLinkApp(5, game, false);
    environment.calls.clear();
    handler->applicationDidLaunch(game);
    EXPECT_EQ(environment.calls, QStringList{"setProfileIndexToDevice 7"}) << "a link through a symbolic link";

    // The link in slot 7 is still on, so the missing mouse alone keeps the command back.
    handler->setIsOnDev(false);
    environment.calls.clear();
    handler->applicationDidLaunch(game);
    EXPECT_TRUE(environment.calls.isEmpty()) << "no mouse: nothing is sent";
}

TEST_F(Agent, ArrivalAndInitialisation)
{
    handler->setIsOnDev(false);
    // Without a mouse the end of the initialisation does nothing.
    handler->didEndInit();
    EXPECT_TRUE(environment.calls.isEmpty());
    // The arrival sets the flag itself, starts listening and posts status 101.
    handler->andDevPro();
    EXPECT_TRUE(handler->isOnDev());
    EXPECT_EQ(environment.calls, QStringList{"startListenDev"});
    ASSERT_EQ(handler->statuses.size(), 1u);
    EXPECT_EQ(handler->statuses[0], (QVariantMap{{"type", 101}, {"value", 101}}));
    environment.calls.clear();
    handler->didEndInit();
    // With a mouse present, listening is started again before the reset.
    EXPECT_EQ(environment.calls, (QStringList{"startListenDev", "resetDevPro"}));
    handler->removeDevPro();
    EXPECT_FALSE(handler->isOnDev());
    EXPECT_EQ(handler->statuses.back(), (QVariantMap{{"type", 100}, {"value", 100}}));
}

} // namespace
