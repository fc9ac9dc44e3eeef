// App ids and desktop files to programs, against a small applications folder.
#include "DesktopAppIdResolver.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

void writeEntry(const QString &folder, const QString &name, const QString &body)
{
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("[Desktop Entry]\nType=Application\n" + body).toUtf8());
}

TEST(DesktopAppIdResolver, FindsTheEntryByNameOrWindowClassAndItsProgram)
{
    OstrixTest::TempHome home;
    const QString high = home.root() + "/high", low = home.root() + "/low";
    QDir().mkpath(high);
    QDir().mkpath(low);
    const QString sh = QFileInfo("/bin/sh").canonicalFilePath();
    const QString truePath = QFileInfo("/bin/true").canonicalFilePath();
    writeEntry(high, "org.example.Game.desktop", "Exec=env A=1 B=2 /bin/sh -c game %U\n");
    writeEntry(low, "org.example.Game.desktop", "Exec=/bin/true\n");
    writeEntry(low, "lower.desktop", "Exec=true\n");
    writeEntry(low, "classy.desktop", "StartupWMClass=BigWindow\nExec=\"/bin/true\" --x\n");
    writeEntry(low, "noexec.desktop", "Name=Nothing\n");
    const QStringList folders{high, low};

    struct Case {
        const char *appId;
        QString program;
    };
    const Case cases[] = {
        {"org.example.Game", sh},     // the first folder wins; env and its assignments skipped
        {"LOWER", truePath},          // the file name in lower case
        {"bigwindow", truePath},      // StartupWMClass, any case
        {"noexec", QString()},        // an entry without Exec, and no such program
        {"sh", sh},                   // no entry: the program of that name on PATH
        {"../low/lower", QString()},  // never a path
        {".hidden", QString()},
        {"", QString()},
        {"bad\nid", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesktopAppIdResolver::programForAppId(QString::fromUtf8(c.appId), folders), c.program) << c.appId;
    EXPECT_EQ(DesktopAppIdResolver::programOfDesktopFile(high + "/org.example.Game.desktop"), sh);
    EXPECT_TRUE(DesktopAppIdResolver::programOfDesktopFile(low + "/missing.desktop").isNull());
}

} // namespace
