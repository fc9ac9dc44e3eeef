// The preference keys as the agent reads them from the file: names, sections, values, and
// changes visible to a second reader at once.
#include "OstrixPreferences.h"
#include "StoreTestSupport.h"

#include <QFile>
#include <QSettings>

using namespace StoreTest;

using OstrixPreferencesTest = StoreFixture;

namespace {
// Reads the raw text without QSettings, so the layout test sees section headers and lines exactly
// as written. A file that cannot be opened gives a null string, in which no expected line is
// found.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

TEST_F(OstrixPreferencesTest, TheFileHoldsTheDocumentedLayout)
{
    auto store = makeStore();
    store->setIsOSD(false);
    // The two calls count differently: slot 2 is zero-based here, while the save below takes the
    // one-based number 3. Together they must produce the line Profile_3=12.
    store->setFwProfileId(12, 2);
    store->saveFWProfileIdByIndex(3);
    store->setLaunchPath(QStringLiteral("/usr/bin/gimp"), 4, 15);
    // Link and launch keys use the zero-based slot unchanged, so slot 9 becomes Profile_9 under
    // [LinkApp], and slot 4 with button 15 becomes Profile_4_15.
    store->setLinkAppPath(QStringLiteral("/usr/games/quake"), 9, true);

    const QString path = home->configHome() + QStringLiteral("/com.brafo.OstrixOption.conf");
    EXPECT_EQ(OstrixPreferences::defaultFilePath(), path);
    const QString text = fileText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("[General]\n"))) << text.toStdString();
    // The newline in each expected line pins the end of the value, so Profile_3=12 would not match
    // a stored 120.
    for (const char *line : {"OSDTag=false\n", "Profile_3=12\n", "Profile_4_15=/usr/bin/gimp\n",
                             "[LinkApp]\n", "IsActive_Profile_9=true\n", "Profile_9=/usr/games/quake\n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}

TEST_F(OstrixPreferencesTest, DefaultsForAbsentKeys)
{
    auto store = makeStore();
    // Starts as true so that the false below proves getLinkAppPath writes the flag even when the
    // slot has no key.
    bool active = true;
    EXPECT_TRUE(store->getLinkAppPath(3, &active).isNull());
    EXPECT_FALSE(active);
    EXPECT_TRUE(store->getLaunchPath(0, 0).isNull());
    EXPECT_EQ(store->getFWProfileIdByIndex(1), -1);

    // Reading the absent switch stores YES.
    EXPECT_TRUE(store->isOSD());
    // A new object reads the file itself, which shows the default was written there and not just
    // returned by the store.
    EXPECT_EQ(OstrixPreferences().osdTag(), std::optional<bool>(true));
}

TEST_F(OstrixPreferencesTest, LinksAndLaunchPathsRoundTrip)
{
    auto store = makeStore();
    // A null path can still carry an active flag: the slot reads back as empty text and the flag
    // stays true.
    store->setLinkAppPath(QString(), 0, true);
    bool active = false;
    EXPECT_EQ(store->getLinkAppPath(0, &active), QStringLiteral(""));
    EXPECT_TRUE(active);

    // The separators =, ; and ,, the quotes, the space and the non-ASCII letters all need quoting
    // or escaping in an INI file, so a plain unescaped write would not read back equal.
    const QString odd = QString::fromUtf8("/opt/Spiel – Äpfel/run=1;x,y \"q\"");
    store->setLinkAppPath(odd, 5, false);
    EXPECT_EQ(store->getLinkAppPath(5, &active), odd);
    EXPECT_FALSE(active);
    EXPECT_EQ(store->getLinkAppPath(0, &active), QStringLiteral("")); // other slots untouched

    store->setLaunchPath(odd, 9, 0);
    EXPECT_EQ(store->getLaunchPath(9, 0), odd);
    // Setting a null launch path clears the slot: it reads as null again, just like a button that
    // was never set.
    store->setLaunchPath(QString(), 9, 0);
    EXPECT_TRUE(store->getLaunchPath(9, 0).isNull());
}

TEST_F(OstrixPreferencesTest, EachReadSeesTheFileAsItIsNow)
{
    auto store = makeStore();
    // Created before any of the writes and never renewed, so the checks hold only if each getter
    // goes back to the file instead of keeping an earlier value.
    OstrixPreferences agent;
    store->setIsOSD(false);
    EXPECT_EQ(agent.osdTag(), std::optional<bool>(false));
    store->setIsOSD(true);
    EXPECT_EQ(agent.osdTag(), std::optional<bool>(true));

    // Another process rewrites the file.
    QFile file(OstrixPreferences::defaultFilePath());
    // Truncation drops what the store wrote. OSDTag was true until now, so the false read below
    // can only come from the new text.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nOSDTag=false\nProfile_1=3\n[LinkApp]\nProfile_2=/bin/x\nIsActive_Profile_2=true\n");
    file.close();
    EXPECT_FALSE(store->isOSD());
    EXPECT_EQ(store->getFWProfileIdByIndex(1), 3);
    bool active = false;
    EXPECT_EQ(store->getLinkAppPath(2, &active), QStringLiteral("/bin/x"));
    EXPECT_TRUE(active);

    // A value of the wrong kind counts as absent.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // "three" is no number and gives -1, the same as a missing key; "maybe" is neither true nor
    // false and gives nullopt.
    file.write("[General]\nProfile_1=three\nOSDTag=maybe\n");
    file.close();
    EXPECT_EQ(store->getFWProfileIdByIndex(1), -1);
    EXPECT_EQ(agent.osdTag(), std::nullopt);
}

TEST_F(OstrixPreferencesTest, OneReaderReadsAsTheSingleReaders)
{
    const QString path = OstrixPreferences::defaultFilePath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Mixes good, malformed and empty values: a number and a non-number, a path and an empty path,
    // the flag written as 1 and as "maybe". The reader has to treat each one as the single getters
    // do.
    file.write("[General]\nOSDTag=true\nProfile_1=3\nProfile_2=x\nProfile_4_15=/usr/bin/gimp\nProfile_4_14=\n"
               "[LinkApp]\nProfile_2=/bin/x\nIsActive_Profile_2=1\nProfile_3=\nIsActive_Profile_3=maybe\n");
    file.close();

    const OstrixPreferences preferences(path);
    const OstrixPreferences::Reader reader = preferences.reader();
    // Two fixed values come first, because the loops only compare both ways of reading with each
    // other and would also pass if both found nothing.
    EXPECT_EQ(reader.osdTag(), std::optional<bool>(true));
    EXPECT_EQ(reader.linkAppPath(2), QStringLiteral("/bin/x"));
    for (int slot = 0; slot < 10; ++slot) {
        // Slot numbers are one-based in this call and run from 1 to 10, while the link and launch
        // calls take 0 to 9.
        EXPECT_EQ(reader.slotProfileId(slot + 1), preferences.slotProfileId(slot + 1)) << slot;
        EXPECT_EQ(reader.linkAppPath(slot), preferences.linkAppPath(slot)) << slot;
        // QString treats null and empty as equal, so this separate check is what tells the empty
        // Profile_3= from a slot without a key.
        EXPECT_EQ(reader.linkAppPath(slot).isNull(), preferences.linkAppPath(slot).isNull()) << slot;
        EXPECT_EQ(reader.linkAppIsActive(slot), preferences.linkAppIsActive(slot)) << slot;
        for (int button = 0; button < 16; ++button) {
            EXPECT_EQ(reader.launchPath(slot, button), preferences.launchPath(slot, button)) << slot << " " << button;
            EXPECT_EQ(reader.launchPath(slot, button).isNull(), preferences.launchPath(slot, button).isNull());
        }
    }
}

// Beside a "[LinkApp/]" section (whose keys are "LinkApp//...", other keys than the agent's),
// the keys of "[LinkApp]" read as they are, before and after a write of another setting (which
// rewrites the file with the sections merged).
TEST_F(OstrixPreferencesTest, AGroupSplitOverTwoSectionsReadsTheSameBeforeAndAfterAWrite)
{
    const QString path = home->configHome() + QStringLiteral("/com.brafo.OstrixOption.conf");
    // Both orders are tried, since the outcome must not depend on which of the two sections the
    // parser meets first.
    const QByteArray layouts[] = {
        "[LinkApp]\nProfile_0=/usr/bin/gimp\n[LinkApp/]\nIsActive_Profile_0=true\n",
        "[LinkApp/]\nIsActive_Profile_0=true\n[LinkApp]\nProfile_0=/usr/bin/gimp\n",
    };
    for (const QByteArray &layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(layout);
        file.close();
        // The untouched file has to be read first: the write in the second pass changes it for
        // good. The next layout starts again from a truncated file.
        for (const bool afterWrite : {false, true}) {
            SCOPED_TRACE(afterWrite ? "after a write" : "before a write");
            if (afterWrite) {
                // The written key lies outside LinkApp, so any change in the link values
                // afterwards comes from rewriting the file, not from the new value.
                ASSERT_TRUE(OstrixPreferences(path).setSlotProfileId(4, 5));
            }
            const OstrixPreferences preferences(path);
            EXPECT_EQ(preferences.linkAppPath(0), QStringLiteral("/usr/bin/gimp"));
            // Slot 0 has a path but no flag of its own, and the flag from the other section must
            // not be taken for it, in either pass.
            EXPECT_EQ(preferences.linkAppIsActive(0), std::nullopt);
            const OstrixPreferences::Reader reader = preferences.reader();
            EXPECT_EQ(reader.linkAppPath(0), QStringLiteral("/usr/bin/gimp"));
            EXPECT_EQ(reader.linkAppIsActive(0), std::nullopt);
        }
    }
}
