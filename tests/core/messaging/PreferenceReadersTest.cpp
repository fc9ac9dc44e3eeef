// The agent's readers against a preferences file written by QSettings directly and by the
// store's own writers.
#include "OstrixActionMessaging.h"
#include "OstrixPreferences.h"
#include "TempHome.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Writes preference keys to a file and checks what the agent's reader functions return for them.
// Each test gets its own TempHome, and `write` and the readers meet only through the file at
// defaultFilePath. Most tests write raw keys, which pins down the key names; one goes through
// OstrixPreferences to show that both sides agree on them.
class PreferenceReaders : public ::testing::Test {
protected:
    OstrixTest::TempHome home;

    static void write(const QVariantMap &entries)
    {
        // Opens the file anew on each call and sets only the given keys, so entries from an
        // earlier write in the same test stay in place.
        QSettings settings(OstrixPreferences::defaultFilePath(), QSettings::IniFormat);
        for (auto it = entries.begin(); it != entries.end(); ++it)
            settings.setValue(it.key(), it.value());
        // Forces the data to disk before the status is read and before a reader opens the file; a
        // failed write would otherwise go unnoticed here.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
};

TEST_F(PreferenceReaders, FileLivesInTheConfigHome)
{
    EXPECT_EQ(OstrixPreferences::defaultFilePath(), home.configHome() + "/com.brafo.OstrixOption.conf");
}

TEST_F(PreferenceReaders, MissingFileMeansDisplayOnAndNoPaths)
{
    EXPECT_TRUE(OstrixAction::daemonGetOsd());
    // No entry is reported as a null string, which is different from a stored empty path.
    EXPECT_TRUE(OstrixAction::daemonGetLaunchPath(0, 0).isNull());
    EXPECT_TRUE(OstrixAction::daemonGetLinkAppPath(0).isNull());
}

TEST_F(PreferenceReaders, UnreadableFileCountsAsMissing)
{
    // A folder in the file's place cannot be read, even by root.
    ASSERT_TRUE(QDir().mkpath(OstrixPreferences::defaultFilePath()));
    // The results match those for a missing file: the display defaults to on and both paths are
    // null.
    EXPECT_TRUE(OstrixAction::daemonGetOsd());
    EXPECT_TRUE(OstrixAction::daemonGetLaunchPath(0, 0).isNull());
    EXPECT_TRUE(OstrixAction::daemonGetLinkAppPath(0).isNull());
}

TEST_F(PreferenceReaders, DisplaySwitchFollowsEveryWrite)
{
    write({{"OSDTag", false}});
    EXPECT_FALSE(OstrixAction::daemonGetOsd());
    write({{"OSDTag", true}});
    EXPECT_TRUE(OstrixAction::daemonGetOsd());
    // OSDTag is still true from the write before, because this one adds a key without clearing the
    // file.
    write({{"Other", 1}});
    EXPECT_TRUE(OstrixAction::daemonGetOsd()) << "an unrelated key leaves the switch on";
}

TEST_F(PreferenceReaders, LaunchPathBySlotAndButtonIndex)
{
    // The key is Profile_, the slot, an underscore and the index. Profile_9_3 is present, so
    // asking for slot 3, index 9 would find it if the two numbers were exchanged.
    write({{"Profile_0_15", "/usr/bin/xterm"}, {"Profile_9_3", "/home/u/doc.txt"}, {"Profile_2_4", ""}});
    EXPECT_EQ(OstrixAction::daemonGetLaunchPath(0, 15), "/usr/bin/xterm");
    EXPECT_EQ(OstrixAction::daemonGetLaunchPath(9, 3), "/home/u/doc.txt");
    EXPECT_TRUE(OstrixAction::daemonGetLaunchPath(0, 14).isNull());
    EXPECT_TRUE(OstrixAction::daemonGetLaunchPath(3, 9).isNull()) << "slot and index are not swapped";
    // An entry that exists but is empty comes back as empty and not null, so callers can tell it
    // from an absent one.
    const QString empty = OstrixAction::daemonGetLaunchPath(2, 4);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(PreferenceReaders, LinkNeedsItsSwitchOn)
{
    // Slots 2, 3 and 4 cover the switch being on, off and absent. A path is returned only for the
    // first, even though all three have one stored.
    write({{"LinkApp/Profile_2", "/usr/bin/game"}, {"LinkApp/IsActive_Profile_2", true},
           {"LinkApp/Profile_3", "/usr/bin/other"}, {"LinkApp/IsActive_Profile_3", false},
           {"LinkApp/Profile_4", "/usr/bin/third"}});
    EXPECT_EQ(OstrixAction::daemonGetLinkAppPath(2), "/usr/bin/game");
    EXPECT_TRUE(OstrixAction::daemonGetLinkAppPath(3).isNull());
    EXPECT_TRUE(OstrixAction::daemonGetLinkAppPath(4).isNull()) << "no switch means off";
    EXPECT_TRUE(OstrixAction::daemonGetLinkAppPath(5).isNull());
}

TEST_F(PreferenceReaders, ReadsWhatTheStoreWrites)
{
    OstrixPreferences store;
    ASSERT_TRUE(store.setOsdTag(false));
    ASSERT_TRUE(store.setLaunchPath(0, 15, "/usr/bin/xterm"));
    ASSERT_TRUE(store.setLinkApp(6, "/usr/bin/game", true));
    // The last argument is the switch: slot 7 has a path stored but reads as null because it is
    // off.
    ASSERT_TRUE(store.setLinkApp(7, "/usr/bin/game2", false));
    EXPECT_FALSE(OstrixAction::daemonGetOsd());
    EXPECT_EQ(OstrixAction::daemonGetLaunchPath(0, 15), "/usr/bin/xterm");
    EXPECT_EQ(OstrixAction::daemonGetLinkAppPath(6), "/usr/bin/game");
    EXPECT_TRUE(OstrixAction::daemonGetLinkAppPath(7).isNull());
}

TEST_F(PreferenceReaders, TopLevelProfileKeyIsNotALink)
{
    // The same key names outside the LinkApp group, with the switch on, must not count as a link.
    write({{"Profile_2", "/usr/bin/game"}, {"IsActive_Profile_2", true}});
    EXPECT_TRUE(OstrixAction::daemonGetLinkAppPath(2).isNull());
}

} // namespace
