// A process named by a compositor script becomes a path only when it is the user's own and its
// executable is readable; a fake process folder shows the owner and deleted-executable rules.
#include "ActiveApplicationPath.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Checks how a process number, and a path reported directly, are turned into the path of an
// executable or refused with a reason. The process tests use the running test itself, numbers that
// name no process, and a made-up process folder with links of its own. Refusals are compared by a
// part of the reason text, and another user's process is told apart by a separate flag.
TEST(ActiveApplicationProcess, OwnProcessGivesItsExecutable)
{
    QString why;
    const auto path = ActiveApplicationPath::executableOfProcess(::getpid(), ::getuid(), &why);
    ASSERT_TRUE(path.has_value()) << why.toStdString();
    // Compared in canonical form, since the test program may have been started through a symbolic
    // link.
    EXPECT_EQ(*path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST(ActiveApplicationProcess, RefusesProcessesThatAreNotTheUsersOwnOrNotThere)
{
    struct Case {
        qint64 pid;
        uint uid;
        bool otherUser;
        const char *reason;
    };
    // A wrong uid with the test's own pid plays another user's process without starting one.
    // 4194304 still counts as a process number and fails only because no process has it, while
    // 4194305 is refused before any lookup. Only the first case may raise the flag.
    const Case cases[] = {
        {::getpid(), ::getuid() + 1, true, "belongs to another user"},
        {0, ::getuid(), false, "not a process number"},
        {-5, ::getuid(), false, "not a process number"},
        {4194305, ::getuid(), false, "not a process number"},
        {4194304, ::getuid(), false, "No process"},
    };
    for (const Case &c : cases) {
        QString why;
        bool otherUser = false;
        EXPECT_FALSE(ActiveApplicationPath::executableOfProcess(c.pid, c.uid, &why, &otherUser).has_value()) << c.pid;
        EXPECT_EQ(otherUser, c.otherUser) << c.pid;
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << c.pid << ": " << why.toStdString();
    }
}

TEST(ActiveApplicationProcess, ReplacedExecutableStillNamesItsPathAndAMissingLinkIsRefused)
{
    OstrixTest::TempHome home;
    const QString proc = home.root() + "/proc";
    const QString program = home.root() + "/game";
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(proc + "/42"));
    // Folder 43 gets no exe link, so the process seems to exist but its executable cannot be read.
    ASSERT_TRUE(QDir().mkpath(proc + "/43"));
    // What the kernel shows after the program was updated while it ran.
    ASSERT_EQ(::symlink(QFile::encodeName(program + " (deleted)").constData(), QFile::encodeName(proc + "/42/exe").constData()), 0);

    QString why;
    // The last argument takes the place of the system's process folder. The folders were made by
    // this test, so their owner matches getuid().
    const auto path = ActiveApplicationPath::executableOfProcess(42, ::getuid(), &why, nullptr, proc);
    ASSERT_TRUE(path.has_value()) << why.toStdString();
    // The " (deleted)" ending is dropped, and the file now at that path is the answer.
    EXPECT_EQ(*path, QFileInfo(program).canonicalFilePath());

    EXPECT_FALSE(ActiveApplicationPath::executableOfProcess(43, ::getuid(), &why, nullptr, proc).has_value());
    EXPECT_TRUE(why.contains("cannot be read")) << why.toStdString();
}

TEST(ActiveApplicationPathCheck, RefusesWhatIsNoExistingAbsoluteFile)
{
    // "/tmp" is absolute and exists but is a folder, so existence alone is not enough.
    const char *const refused[] = {"", "relative/path", "/no/such/file/anywhere", "/tmp"};
    for (const char *path : refused) {
        QString why;
        EXPECT_FALSE(ActiveApplicationPath::validatedReportedPath(QString::fromUtf8(path), &why).has_value()) << path;
        EXPECT_FALSE(why.isEmpty()) << path;
    }
    // "/bin/sh" alone is accepted below, so the line break is what gets this one refused.
    EXPECT_FALSE(ActiveApplicationPath::validatedReportedPath(QStringLiteral("/bin/sh\n")).has_value());
    // 5001 characters, more than the 4096 that Linux allows for a path.
    EXPECT_FALSE(ActiveApplicationPath::validatedReportedPath("/" + QString(5000, 'a')).has_value());
    EXPECT_TRUE(ActiveApplicationPath::validatedReportedPath(QStringLiteral("/bin/sh")).has_value());
}

} // namespace
