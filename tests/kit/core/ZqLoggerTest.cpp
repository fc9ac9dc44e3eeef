// The logger's file output: timestamped lines of every level and category, source tags on
// debug lines, the switch-off, the default folder and the size rotation.
#include "TempHome.h"
#include "ZqActionLogger.h"
#include "ZqLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

// A second category beside ostrix.core. Its name begins with ostrix. so that the wildcard rules in
// these tests cover it as well.
Q_LOGGING_CATEGORY(lcKitTestOther, "ostrix.kittest")

namespace {

// Each line ends with a newline, so splitting leaves an empty last piece; skipping empty parts
// keeps the size equal to the number of lines written.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The logger and the filter rules are shared by the whole process, so each test switches debug
// lines on at the start and puts both back at the end. TearDown runs before the fixture's members
// are destroyed, which means the log file is turned off while the temporary home still exists.
class ZqLoggerFile : public testing::Test {
protected:
    void SetUp() override { QLoggingCategory::setFilterRules(QStringLiteral("ostrix.*.debug=true")); }
    void TearDown() override
    {
        ZqAction::setLoggerHasFile(false);
        QLoggingCategory::setFilterRules(QString());
    }
    OstrixTest::TempHome home;
};

TEST_F(ZqLoggerFile, EveryLineReachesTheFileWithTimestampLevelAndCategory)
{
    const QString folder = home.root() + QStringLiteral("/logs");
    ZqAction::setLoggerHasFile(true, folder);
    const QString path = folder + QStringLiteral("/ostrix.log");
    EXPECT_EQ(ZqLogger::getLogger().logFilePath(), path);

    ZQ_DEBUG(QStringLiteral("opened the catalog"));
    // This has to stay directly below the ZQ_DEBUG line, since the tag expected further down
    // carries that line's number.
    const int debugLine = __LINE__ - 1;
    ZqLogger::getLogger().info(QStringLiteral("Mouse found."));
    ZqLogger::getLogger().warning(QStringLiteral("Tooltip.xml is damaged; English texts are used."));
    ZqLogger::getLogger().error(QStringLiteral("Cannot write the profile."), lcKitTestOther());
    // This message does not go through ZqLogger's own methods, yet it is expected in the file with
    // the same layout.
    qCWarning(lcKitTestOther) << "from plain Qt logging";

    ZqAction::setLoggerHasFile(false);
    EXPECT_TRUE(ZqLogger::getLogger().logFilePath().isNull());
    // Written after the switch-off, so it must be absent: the count of 5 below covers only the
    // calls made before it.
    ZQ_DEBUG(QStringLiteral("after the file was turned off"));

    const QStringList lines = linesOf(path);
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('\n')).toStdString();
    const QString stamp = QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} ZqKitCoreTest )");
    // Of the five lines only the debug one ends with a source tag, and its path starts at tests/
    // instead of the root of the disk.
    const QString expected[] = {
        QStringLiteral("debug ostrix.core: opened the catalog [tests/kit/core/ZqLoggerTest.cpp:%1]").arg(debugLine),
        QStringLiteral("info ostrix.core: Mouse found."),
        QStringLiteral("warning ostrix.core: Tooltip.xml is damaged; English texts are used."),
        QStringLiteral("error ostrix.kittest: Cannot write the profile."),
        QStringLiteral("warning ostrix.kittest: from plain Qt logging"),
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Escaping is needed because the expected texts contain dots and square brackets, which
        // would otherwise act as pattern syntax. The closing $ rejects anything after the text,
        // such as a tag on an info line.
        const QRegularExpression pattern(stamp + QRegularExpression::escape(expected[i]) + QStringLiteral("$"));
        EXPECT_TRUE(pattern.match(lines[i]).hasMatch()) << lines[i].toStdString();
    }
}

TEST_F(ZqLoggerFile, DebugLinesFollowTheCategoryRules)
{
    ZqAction::setLoggerHasFile(true, home.root());
    // The rule names only the debug level, so both categories lose their debug lines while the
    // info line still arrives.
    QLoggingCategory::setFilterRules(QStringLiteral("ostrix.*.debug=false"));
    ZQ_DEBUG(QStringLiteral("hidden"));
    ZQ_DEBUG_IN(lcKitTestOther(), QStringLiteral("hidden too"));
    ZqLogger::getLogger().info(QStringLiteral("shown"));
    const QStringList lines = linesOf(home.root() + QStringLiteral("/ostrix.log"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("info ostrix.core: shown")));
}

TEST_F(ZqLoggerFile, DefaultFolderIsTheSupportFolder)
{
    ZqAction::setLoggerHasFile(true);
    const QString path = home.dataHome() + QStringLiteral("/com.brafo.OstrixOption/ostrix.log");
    EXPECT_EQ(ZqLogger::getLogger().logFilePath(), path);
    ZqLogger::getLogger().info(QStringLiteral("in the support folder"));
    EXPECT_EQ(linesOf(path).size(), 1);
}

TEST_F(ZqLoggerFile, LinesAppendAcrossRunsAndALargeFileIsMovedAside)
{
    const QString path = home.root() + QStringLiteral("/ostrix.log");
    {
        // The inner block closes the file, and so flushes it, before the logger opens the same
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier run\n");
    }
    ZqAction::setLoggerHasFile(true, home.root());
    ZqLogger::getLogger().info(QStringLiteral("this run"));
    ZqAction::setLoggerHasFile(false);
    // One line from before and one from this run: opening the log appends and does not truncate.
    EXPECT_EQ(linesOf(path).size(), 2);

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The two earlier lines are already in the file, so adding kRotateSize bytes takes it past
        // the threshold. This also explains why the moved file is compared with "greater than".
        file.write(QByteArray(ZqLogger::kRotateSize, 'x'));
    }
    ZqAction::setLoggerHasFile(true, home.root());
    ZqLogger::getLogger().info(QStringLiteral("fresh file"));
    EXPECT_EQ(linesOf(path).size(), 1);
    EXPECT_GT(QFileInfo(path + QStringLiteral(".old")).size(), ZqLogger::kRotateSize);
}

TEST_F(ZqLoggerFile, AFileThatCannotBeOpenedTurnsTheFileOutputOff)
{
    // A folder with the log's name makes opening fail whatever the permissions are.
    ASSERT_TRUE(QDir().mkpath(home.root() + QStringLiteral("/ostrix.log")));
    EXPECT_FALSE(ZqLogger::getLogger().setLogFile(home.root() + QStringLiteral("/ostrix.log")));
    EXPECT_TRUE(ZqLogger::getLogger().logFilePath().isNull());
    ZqLogger::getLogger().warning(QStringLiteral("still logs to standard error"));
}

TEST(ZqLogger, StartUpLevelFollowsOstrixDebugOnly)
{
    // The variable is read when setLoggerTempLevel() is called, so it has to be cleared or set
    // before each call.
    qunsetenv("OSTRIX_DEBUG");
    ZqAction::setLoggerTempLevel();
    EXPECT_FALSE(lcKitTestOther().isDebugEnabled()) << "diagnostics are off by default, in every build";
    EXPECT_TRUE(lcKitTestOther().isInfoEnabled());

    qputenv("OSTRIX_DEBUG", "1");
    ZqAction::setLoggerTempLevel();
    EXPECT_TRUE(lcKitTestOther().isDebugEnabled());
    EXPECT_TRUE(lcOstrixCore().isDebugEnabled());

    // The variable, the rules and the message pattern all belong to the process and would carry
    // over into later tests.
    qunsetenv("OSTRIX_DEBUG");
    QLoggingCategory::setFilterRules(QString());
    qSetMessagePattern(QString());
}

TEST(ZqLogger, DebugLinesAtStartAndSourceTags)
{
    // Either argument is enough: with true the text may be empty. Otherwise only 1 counts, with
    // surrounding white space ignored, so "yes" does not turn debug lines on.
    EXPECT_TRUE(ZqLogger::debugWanted(true, QByteArray()));
    EXPECT_TRUE(ZqLogger::debugWanted(false, "1"));
    EXPECT_TRUE(ZqLogger::debugWanted(false, " 1\n"));
    EXPECT_FALSE(ZqLogger::debugWanted(false, QByteArray()));
    EXPECT_FALSE(ZqLogger::debugWanted(false, "0"));
    EXPECT_FALSE(ZqLogger::debugWanted(false, "yes"));

    // The path is cut to start at src/. Without such a folder only the file name remains, and a
    // null pointer gives a question mark instead of a crash.
    EXPECT_EQ(ZqLogger::shortSourcePath("/work/main/src/core/profile/ProfieController.cpp"),
              QStringLiteral("src/core/profile/ProfieController.cpp"));
    EXPECT_EQ(ZqLogger::shortSourcePath("Action.cpp"), QStringLiteral("Action.cpp"));
    EXPECT_EQ(ZqLogger::shortSourcePath("/elsewhere/Action.cpp"), QStringLiteral("Action.cpp"));
    EXPECT_EQ(ZqLogger::shortSourcePath(nullptr), QStringLiteral("?"));
}

} // namespace
