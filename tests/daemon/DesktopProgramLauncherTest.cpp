// Desktop files: the command their Exec line stands for.
#include "DesktopProgramLauncher.h"
#include "TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes each case over the same file and compares the command read back. Only the group [Desktop
// Entry] counts, even when another group with its own Exec comes first.
TEST(DesktopProgramLauncher, ExecLineBecomesACommandWithoutFieldCodes)
{
    OstrixTest::TempHome home;
    struct Case {
        const char *content;
        std::optional<QStringList> command;
    };
    // %U and %f vanish, %% becomes one percent sign, and quotes keep a path with a blank together.
    // No Exec line gives nullopt, which differs from an empty list.
    const Case cases[] = {
        {"[Desktop Entry]\nName=Game\nExec=/opt/game/run --fast %U\n", QStringList{"/opt/game/run", "--fast"}},
        {"[Desktop Entry]\nExec=\"/opt/my game/run\" --level=100%%\n", QStringList{"/opt/my game/run", "--level=100%"}},
        {"[Desktop Action x]\nExec=/bin/false\n[Desktop Entry]\nExec=/bin/true %f\n", QStringList{"/bin/true"}},
        {"[Desktop Entry]\nName=No command\n", std::nullopt},
        {"[Other]\nExec=/bin/true\n", std::nullopt},
    };
    const QString path = home.root() + "/app.desktop";
    for (const Case &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        EXPECT_EQ(DesktopProgramLauncher::desktopFileCommand(path), c.command) << c.content;
    }
    EXPECT_FALSE(DesktopProgramLauncher::openPath(home.root() + "/missing"));
    // A null path is refused just like a missing file.
    EXPECT_FALSE(DesktopProgramLauncher::openPath(QString()));
}

} // namespace
