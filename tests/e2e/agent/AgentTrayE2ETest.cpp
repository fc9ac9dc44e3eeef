// The agent's tray icon as a desktop panel sees it: a stand-in tray host on the private session
// bus, the item's tooltip read over org.kde.StatusNotifierItem and its menu clicked over
// com.canonical.dbusmenu, against a real ostrix-virtual-mouse.
#include "DesktopSession.h"
#include "FakeStatusNotifierWatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <map>

namespace {

using OstrixTest::DesktopSession;

// One menu entry as read from the bus. toggleState stays -1 for an entry that sends no
// "toggle-state", which keeps a plain entry apart from an unchecked one (0).
struct MenuItem {
    int id = 0;
    QString label;
    int toggleState = -1;
    bool enabled = true;
};

// Flattens the menu tree into `items`, each parent before its children. The argument is a read
// cursor, so id, properties and children must be taken in exactly this order, and every begin
// needs its matching end.
void readLayout(const QDBusArgument &argument, std::vector<MenuItem> &items)
{
    argument.beginStructure();
    MenuItem item;
    QVariantMap properties;
    argument >> item.id >> properties;
    item.label = properties.value("label").toString();
    item.toggleState = properties.contains("toggle-state") ? properties.value("toggle-state").toInt() : -1;
    // dbusmenu leaves out properties that hold their default, so an absent "enabled" means the
    // entry is enabled.
    item.enabled = properties.value("enabled", true).toBool();
    // Id 0 is the root that holds the menu, not an entry; it is left out of the list but its
    // children are still read.
    if (item.id != 0)
        items.push_back(item);
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Each child is a variant around a structure of the same shape, so it brings its own
        // cursor and the recursion leaves this one at the next child.
        readLayout(child.variant().value<QDBusArgument>(), items);
    }
    argument.endArray();
    argument.endStructure();
}

class AgentTrayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        options.windowManager = false;
        options.strictMouse = true;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();
        // A named connection to the private bus, since the default session bus would be the one in
        // the test process's own environment.
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(desktop.busAddress, "e2e-tray"));
        ASSERT_TRUE(bus->isConnected());
        // The watcher has to be on the bus before a test starts the agent, whose registration is
        // then recorded.
        ASSERT_TRUE(watcher.serveOn(*bus));
    }
    void TearDown() override
    {
        // Qt closes a named connection only once no QDBusConnection object refers to it, so the
        // handle goes first.
        bus.reset();
        QDBusConnection::disconnectFromBus("e2e-tray");
    }

    // A reply to one call; the test's own events go on while it waits (the watcher answers).
    QDBusMessage call(const QDBusMessage &message)
    {
        // A blocking call would stop this thread from serving the watcher. The call's own timeout
        // (5000 ms) is shorter than the wait (6000 ms), so a silent peer normally ends as an error
        // reply, not as an unfinished call.
        QDBusPendingCall pending = bus->asyncCall(message, 5000);
        (void)DesktopSession::waitFor([&] { return pending.isFinished(); }, 6000);
        return pending.reply();
    }

    QString toolTip()
    {
        // value(0) gives an empty Item while nothing is registered, where at(0) would be out of
        // range.
        const auto item = watcher.registered().value(0);
        QDBusMessage get = QDBusMessage::createMethodCall(item.service, item.path, "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ToolTip");
        const QDBusMessage reply = call(get);
        // An error gives an empty text, so a caller that polls simply tries again.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // (s icon, a(iiay) pixmaps, s title, s text)
        const QDBusArgument argument = reply.arguments().at(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QString icon, title, text;
        argument.beginStructure();
        argument >> icon;
        // The pixmaps are read only to be dropped: the cursor reaches the title and text no other
        // way.
        argument.beginArray();
        while (!argument.atEnd()) {
            argument.beginStructure();
            int width = 0, height = 0;
            QByteArray bytes;
            argument >> width >> height >> bytes;
            argument.endStructure();
        }
        argument.endArray();
        argument >> title >> text;
        argument.endStructure();
        return title + '\n' + text;
    }

    // Every conversion here falls back to an empty value, so a failed Get gives an empty path.
    QString menuPath()
    {
        const auto item = watcher.registered().value(0);
        QDBusMessage get = QDBusMessage::createMethodCall(item.service, item.path, "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
        const QDBusMessage reply = call(get);
        return reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    }

    std::vector<MenuItem> menu()
    {
        const auto item = watcher.registered().value(0);
        QDBusMessage layout = QDBusMessage::createMethodCall(item.service, menuPath(), "com.canonical.dbusmenu", "GetLayout");
        // From the root (0), at unlimited depth (-1), with an empty name list asking for all
        // properties.
        layout << 0 << -1 << QStringList();
        const QDBusMessage reply = call(layout);
        std::vector<MenuItem> items;
        // A good reply holds a revision and then the layout; anything else leaves the list empty.
        if (reply.arguments().size() == 2)
            readLayout(reply.arguments().at(1).value<QDBusArgument>(), items);
        return items;
    }

    // Reads the menu afresh and returns the first label with this prefix, '&' mnemonic marks
    // removed. "Profile 1" also fits "Profile 10", so menu order decides between them.
    std::optional<MenuItem> menuItem(const QString &labelStart)
    {
        for (MenuItem item : menu()) {
            item.label.remove('&');
            if (item.label.startsWith(labelStart))
                return item;
        }
        return std::nullopt;
    }

    // True means the click was answered, not that its effect is complete, so the tests wait for
    // the effect separately.
    bool click(const QString &labelStart)
    {
        const auto item = menuItem(labelStart);
        if (!item)
            return false;
        QDBusMessage event = QDBusMessage::createMethodCall(watcher.registered().value(0).service, menuPath(),
                                                            "com.canonical.dbusmenu", "Event");
        // The data argument has to travel as a D-Bus variant, hence the QDBusVariant inside the
        // QVariant; a bare 0 would be sent as an integer. 0U makes the timestamp unsigned, as the
        // signature requires.
        event << item->id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0U;
        return call(event).type() == QDBusMessage::ReplyMessage;
    }

    DesktopSession desktop;
    std::unique_ptr<QDBusConnection> bus;
    FakeStatusNotifierWatcher watcher;
};

TEST_F(AgentTrayEndToEnd, TooltipFollowsReportsAndTheMenuActsOnTheMouse)
{
    // Written out before the agent starts, because another process sees these values only through
    // the file.
    QSettings agentSettings(desktop.home.configHome() + "/com.brafo.OstrixDaemon.conf", QSettings::IniFormat);
    agentSettings.setValue("OptionPath", DesktopSession::optionProgram());
    agentSettings.sync();
    QProcess *agent = desktop.startAgent();
    ASSERT_TRUE(DesktopSession::waitFor([&] { return !watcher.registered().isEmpty(); }, 10000))
        << "the agent's tray item never registered with the tray host";

    // The running slot (0) as the start-up reset found it; the DPI level once the mouse reports one.
    ASSERT_TRUE(DesktopSession::waitFor([&] { return toolTip().contains("Profile 1"); }, 10000)) << toolTip().toStdString();
    EXPECT_FALSE(toolTip().contains("DPI level")) << toolTip().toStdString();

    // The mouse's DPI button: the tooltip shows the new level, as the on-screen display does.
    QByteArray pressed;
    ASSERT_EQ(desktop.mouseCommand({"press", "5"}, &pressed), 0);
    EXPECT_TRUE(DesktopSession::waitFor([&] { return toolTip().contains("DPI level 3: 1600 × 1600"); }, 5000))
        << toolTip().toStdString() << "\npress: " << pressed.toStdString();

    // Ten profiles (no stored profile is bound to a slot in this fresh home), the running one checked.
    const std::vector<MenuItem> items = menu();
    int profiles = 0;
    for (const MenuItem &item : items) {
        if (item.label.startsWith("Profile ")) {
            ++profiles;
            // Compared whole, not by prefix: "Profile 10" must be unchecked while "Profile 1" is
            // checked.
            EXPECT_EQ(item.toggleState, item.label == "Profile 1" ? 1 : 0) << item.label.toStdString();
        }
    }
    EXPECT_EQ(profiles, 10);
    const auto fourth = menuItem("Profile 4");
    ASSERT_TRUE(fourth.has_value());
    // The prefix search would accept a longer label too, so the full text is checked here.
    EXPECT_EQ(fourth->label, "Profile 4");

    // Profile 4 from the menu: the mouse runs slot 3, the tooltip and the check follow.
    ASSERT_TRUE(click("Profile 4"));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return desktop.dump()["activeSlot"].toInt() == 3; }, 5000));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return toolTip().contains("Profile 4"); }, 5000)) << toolTip().toStdString();
    EXPECT_EQ(menuItem("Profile 4")->toggleState, 1);
    EXPECT_EQ(desktop.refusedTransfers(), 0);

    // The application showing another page (message 111) moves the tooltip too.
    QProcess show;
    // Without the desktop's environment, --session would not lead to the private bus.
    show.setProcessEnvironment(desktop.environment);
    // Pages count from 0 and labels from 1, so value2 = 6 is "Profile 7".
    show.start("dbus-send", {"--session", "--type=signal", "/com/brafo/Ostrix", "com.brafo.Ostrix.OstrixSettingChange",
                             "string:111", "dict:string:int32:value1,1,value2,6"});
    ASSERT_TRUE(show.waitForFinished(5000));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return toolTip().contains("Profile 7"); }, 5000)) << toolTip().toStdString();

    // The display switch: stored as the application stores it, and the item unchecked.
    const auto osd = menuItem("On-screen display");
    ASSERT_TRUE(osd.has_value());
    EXPECT_EQ(osd->toggleState, 1);
    ASSERT_TRUE(click("On-screen display"));
    EXPECT_TRUE(DesktopSession::waitFor([&] {
        // Opened anew on each poll to pick up what another process has written since.
        QSettings preferences(desktop.preferencesPath(), QSettings::IniFormat);
        return preferences.value("OSDTag").toString() == "false" || preferences.value("OSDTag").toString() == "0";
    }, 5000)) << QFile(desktop.preferencesPath()).exists();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return menuItem("On-screen display")->toggleState == 0; }, 3000));

    // The configuration application from the menu (not running yet): started.
    ASSERT_TRUE(click("Open Ostrix Option"));
    EXPECT_TRUE(desktop.windowOrigin("Ostrix Option", 20000).x() >= 0) << "the application did not start";

    // Quit ends the agent normally.
    ASSERT_TRUE(click("Quit the Ostrix agent"));
    // Exit status and code mean something only after the process has ended.
    ASSERT_TRUE(DesktopSession::ended(agent, 10000));
    EXPECT_EQ(agent->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent->exitCode(), 0);
}

TEST_F(AgentTrayEndToEnd, UnpluggedMouseDisablesTheProfilesAndTheSettingHidesTheIcon)
{
    QProcess *agent = desktop.startAgent();
    ASSERT_TRUE(DesktopSession::waitFor([&] { return !watcher.registered().isEmpty(); }, 10000));
    ASSERT_EQ(desktop.mouseCommand({"unplug"}), 0);
    EXPECT_TRUE(DesktopSession::waitFor([&] { return toolTip().contains("No Ostrix mouse is connected"); }, 5000))
        << toolTip().toStdString();
    EXPECT_FALSE(menuItem("Profile 1")->enabled);
    // The first agent has to be gone before the setting is written, so that the next one starts
    // with it.
    agent->terminate();
    ASSERT_TRUE(DesktopSession::ended(agent));

    // TrayIcon=false in the agent's settings: nothing registers.
    QSettings settings(desktop.home.configHome() + "/com.brafo.OstrixDaemon.conf", QSettings::IniFormat);
    settings.setValue("TrayIcon", false);
    settings.sync();
    // The watcher never drops an entry, so the first agent's item is still counted: the number
    // must stay the same, not fall to zero.
    const qsizetype before = watcher.registered().size();
    desktop.start(DesktopSession::daemonProgram(), {}, false);
    // Something that must not happen gives no condition to wait for, so a fixed time passes before
    // the count is compared.
    DesktopSession::pause(3000);
    EXPECT_EQ(watcher.registered().size(), before);
}

} // namespace
