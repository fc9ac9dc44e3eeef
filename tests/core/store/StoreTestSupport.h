// A fresh home with an empty support folder for each store test, and small helpers to make
// and inspect profile files.
#pragma once

#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "StoredProfileFile.h"
#include "TempHome.h"
#include "ZqAtomicWrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QStringList>

#include <memory>
#include <set>

namespace StoreTest {

// The mark goes into three fields, with y one higher than x, so swapped axes are noticed: mark 4
// gives x 4, y 5 and FuncID 4.
inline Ostrix_PROFILE recordWithMark(std::uint32_t mark)
{
    Ostrix_PROFILE record{};
    record.dpiLevel = 1;
    record.xSensArr[0] = mark;
    record.ySensArr[0] = mark + 1;
    record.btnInfo[3].FuncID = mark;
    return record;
}

// Writes a profile file as any program would (no trailer).
inline void writeProfileFile(const QString &path, qint64 id, const QString &name, std::uint32_t mark = 0)
{
    // Saves through ProfileValue directly, so the caller picks path and number freely, even ones
    // the store would refuse.
    ProfileValue profile;
    profile.profileId = id;
    profile.name = name;
    profile.profileData = recordWithMark(mark);
    ASSERT_TRUE(profile.saveToPath(path)) << path.toStdString();
}

// Folders are left out, hidden files are not; a missing folder gives an empty set.
inline std::set<QString> filesIn(const QString &folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return {entries.begin(), entries.end()};
}

// Equal names collapse into one entry, so duplicates show only in getProfileCount().
inline std::set<QString> namesOf(const ProfieController &store)
{
    std::set<QString> names;
    for (const ProfileValuePtr &p : store.profileArr())
        names.insert(p->name);
    return names;
}

// Every file under the temporary home, relative to it.
inline QStringList allFilesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // The iterator's order is not defined; sorting makes it stable.
    files.sort();
    return files;
}

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals outlive a test, so they are reset on both sides of it.
        resetOstrixGlobals();
        home = std::make_unique<OstrixTest::TempHome>();
        defaultsFolder = home->root() + QStringLiteral("/defaults");
        // Stays empty, so no default profiles mix with those a test creates.
        QDir().mkpath(defaultsFolder);
    }
    void TearDown() override
    {
        resetOstrixGlobals();
        home.reset();
    }

    // Each call builds a separate store from what is on disk, which is how the tests imitate a
    // program restart.
    std::unique_ptr<ProfieController> makeStore()
    {
        return std::make_unique<ProfieController>(defaultsFolder);
    }

    QString profileFolder() const
    {
        // Must match the folder the store itself uses.
        return home->dataHome() + QStringLiteral("/com.brafo.OstrixOption/Profiles");
    }

    std::unique_ptr<OstrixTest::TempHome> home;
    QString defaultsFolder;
};

} // namespace StoreTest
