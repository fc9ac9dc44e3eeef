// The active-application methods called over the session bus from a second connection, as a
// compositor script calls them: answers, D-Bus errors and the paths handed on.
#include "ActiveApplicationReporterDBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Exports the reporter on the session bus and calls it from a second connection in the same
// process, so each call passes through real D-Bus messages. call() sends one request and keeps the
// event loop turning until the reply is in. Accepted paths arrive through the
// activeApplicationChanged signal and collect in reported, and refusals show as D-Bus error names.
// Without a session bus the tests are skipped.
class ReporterOverBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        ASSERT_TRUE(reporter.exportOn(QDBusConnection::sessionBus()));
        QObject::connect(&reporter, &ActiveApplicationSource::activeApplicationChanged,
                         [this](const QString &path) { reported << path; });
        // A connection of its own under the name "caller", apart from the shared session
        // connection that carries the reporter.
        caller = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "caller"));
        ASSERT_TRUE(caller->isConnected());
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, when caller is still null; reset() accepts
        // that.
        QDBusConnection::sessionBus().unregisterObject("/com/brafo/Ostrix");
        // The connection object is released before the connection is closed by name.
        caller.reset();
        QDBusConnection::disconnectFromBus("caller");
    }

    // The reply of one call; the reporter answers on this thread's event loop.
    QDBusMessage call(const QString &method, const QVariant &argument)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(), "/com/brafo/Ostrix",
                                                              "com.brafo.Ostrix.ActiveApplication", method);
        message << argument;
        QDBusPendingCall pending = caller->asyncCall(message, 5000);
        // A blocking call would hold up the very thread that has to answer it. The wait is longer
        // than the call's own 5000 ms, so a missing reply ends as a D-Bus timeout error and not as
        // an unfinished call.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000));
        QCoreApplication::processEvents();
        return pending.reply();
    }

    ActiveApplicationReporterDBus reporter;
    std::unique_ptr<QDBusConnection> caller;
    QStringList reported;
};

TEST_F(ReporterOverBus, OwnProcessIsAcceptedUnderEachNumberType)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // The same number as uint, int and double has to lead to the same path. The list is cleared
    // each round, so every type must report it anew.
    for (const QVariant &pid : {QVariant::fromValue(uint(::getpid())), QVariant::fromValue(int(::getpid())),
                                QVariant::fromValue(double(::getpid()))}) {
        reported.clear();
        const QDBusMessage reply = call("ReportActiveProcess", pid);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << pid.typeName() << ": " << reply.errorMessage().toStdString();
        EXPECT_EQ(reported, QStringList{self}) << pid.typeName();
    }
}

TEST_F(ReporterOverBus, VanishedOrNonsenseProcessesAreInvalidArguments)
{
    // A process that has ended (and been reaped): its number names nothing now.
    QProcess gone;
    // The shell prints its own process number, and waitForFinished returns once it has ended.
    gone.start("sh", {"-c", "echo $$"});
    ASSERT_TRUE(gone.waitForFinished(5000));
    const uint gonePid = gone.readAllStandardOutput().trimmed().toUInt();
    // A 0 would mean that the output could not be read as a number, and would only repeat the zero
    // case below.
    ASSERT_GT(gonePid, 0U);
    // Besides the ended process: zero, a negative number and a fraction, which is no whole process
    // number.
    for (const QVariant &pid : {QVariant::fromValue(gonePid), QVariant::fromValue(uint(0)),
                                QVariant::fromValue(int(-1)), QVariant::fromValue(double(1.5))}) {
        const QDBusMessage reply = call("ReportActiveProcess", pid);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << pid.toString().toStdString();
        EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << pid.toString().toStdString();
    }
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ReporterOverBus, AnotherUsersProcessIsAccessDenied)
{
    // Only root may start a process under another user id, so the test is skipped elsewhere.
    if (::getuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run a process as another user";
    QProcess other;
    other.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "sleep", "20"});
    ASSERT_TRUE(other.waitForStarted(5000));
    // waitForStarted covers only the start of setpriv, which then has to change its user id and
    // turn into sleep.
    QTest::qWait(200);
    const QDBusMessage reply = call("ReportActiveProcess", QVariant::fromValue(uint(other.processId())));
    // The process is ended before the checks. Should the test stop early, sleep ends by itself
    // after 20 seconds.
    other.kill();
    other.waitForFinished(3000);
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.AccessDenied") << reply.errorMessage().toStdString();
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ReporterOverBus, PathMethodStillRefusesRelativePaths)
{
    const QDBusMessage reply = call("ReportActiveApplication", QStringLiteral("bin/sh"));
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(call("ReportActiveApplication", QStringLiteral("/bin/sh")).type(), QDBusMessage::ReplyMessage);
    // Holds only the second path, in canonical form because /bin/sh is often a symbolic link. The
    // refused one left nothing behind.
    EXPECT_EQ(reported, QStringList{QFileInfo("/bin/sh").canonicalFilePath()});
}

} // namespace
