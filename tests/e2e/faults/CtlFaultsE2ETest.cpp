// ostrixctl when things go wrong under it: the mouse unplugged in the middle of a whole-slot
// read, the disk full and the process killed while it saves the profile library or the macro
// library, and hostile profile files imported. Every profile and macro that existed before a
// fault is still there, byte for byte, afterwards.
#include "FaultHarness.h"
#include "QtGtestPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace FaultTest;

namespace {

class CtlFaults : public ::testing::Test, protected FaultFixture {
protected:
    void importProfile(const QString &name, int macroId = 0)
    {
        ASSERT_TRUE(FaultFixture::importProfile(name, macroId)) << name.toStdString();
    }

    void installCatalog(const QList<QPair<QString, int>> &macros)
    {
        QDir().mkpath(supportFolder());
        const QByteArray catalog = catalogWithMacros(macros);
        ASSERT_TRUE(catalog.contains("<MacroList>"));
        ASSERT_TRUE(writeFile(catalogPath(), catalog));
    }

    // A library of three profiles, and its state to compare with after a fault.
    void makeLibrary()
    {
        for (const QString name : {"Alpha", "Bravo", "Charlie"})
            importProfile(name);
        m_listBefore = libraryList();
        m_filesBefore = profileFiles();
        ASSERT_EQ(m_listBefore.count('\n'), m_filesBefore.size());
        ASSERT_TRUE(m_listBefore.contains("Charlie"));
    }

    void expectLibraryUnchanged(const char *after)
    {
        EXPECT_EQ(libraryList(), m_listBefore) << after;
        const QMap<QString, QByteArray> now = profileFiles();
        for (auto it = m_filesBefore.cbegin(); it != m_filesBefore.cend(); ++it)
            EXPECT_EQ(now.value(it.key()), it.value()) << after << ": " << it.key().toStdString() << " changed or went";
    }

    QString m_listBefore;
    QMap<QString, QByteArray> m_filesBefore;
};

TEST_F(CtlFaults, UnplugInTheMiddleOfAReadFailsAndLeavesBothLibrariesAlone)
{
    // A slot with nine macro buttons, so the read goes on long after the profile block.
    installCatalog({{"Spin", 1}});
    importProfile("Midway", 1);
    // Not strict: the retry after the replug must not depend on the load of the machine.
    ASSERT_TRUE(startMouse());
    ASSERT_EQ(ctl({"write", "7", file("Midway.pro")}).code, 0);
    // The macro now exists only in the mouse: the read would add it to the library.
    installCatalog({{"Other", 3}});
    const QByteArray catalogBefore = readFile(catalogPath());
    m_listBefore = libraryList();
    m_filesBefore = profileFiles();

    QProcess reader;
    startCtl(reader, {"read", "7", file("back.pro")});
    ASSERT_TRUE(reader.waitForStarted());
    // The macro blocks are read with GET on report 4 (wValue 0x0304).
    ASSERT_TRUE(waitUntil([&] {
        const QByteArray log = transferLog();
        return log.contains("\"dir\":\"get\"") && log.count("\"wValue\":772") >= 2;
    })) << "the read never reached the macro blocks";
    ASSERT_EQ(mouse({"unplug"}).code, 0);
    const Outcome r = finish(reader);
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_EQ(r.signal, 0);
    EXPECT_TRUE(r.err.contains("reading slot 7 failed") && r.err.contains("unplugged")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("back.pro")));
    EXPECT_EQ(readFile(catalogPath()), catalogBefore) << "the macro library took a half-read macro";
    expectLibraryUnchanged("unplug during a read");

    // Plugged in again, the same read works and brings the macro into the library.
    ASSERT_EQ(mouse({"replug"}).code, 0);
    ASSERT_TRUE(waitUntil([&] { return ctl({"status"}).code == 0; }));
    const Outcome again = ctl({"read", "7", file("back.pro")});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(readFile(catalogPath()).contains("title=\"Spin\""));
    EXPECT_TRUE(readFile(catalogPath()).contains("title=\"Other\""));
}

TEST_F(CtlFaults, FullDiskDuringAStoreSaveKeepsEveryProfile)
{
    const bool tmpfs = mountSmallDisk(128);
    makeLibrary();
    importProfile("Delta");
    m_listBefore = libraryList();
    m_filesBefore = profileFiles();
    ASSERT_TRUE(writeFile(file("in.json"), profileJson("Echo")));
    ASSERT_EQ(ctl({"pack", file("in.json"), file("Echo.pro")}).code, 0);

    // A full disk: the tmpfs filled up, or (where it cannot be mounted) every write past 2 KB
    // failing as a full disk's does.
    Outcome r;
    if (tmpfs) {
        ASSERT_TRUE(fillDisk(1024));
        r = ctl({"library", "import", file("Echo.pro")});
    } else {
        r = ctlLimited(2048, PastLimit::WriteFails, {"library", "import", file("Echo.pro")});
    }
    RecordProperty("disk", tmpfs ? "tmpfs" : "RLIMIT_FSIZE");
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_EQ(r.signal, 0);
    EXPECT_TRUE(r.err.contains("could not be written") && r.err.contains("previous files were kept")) << r.err.toStdString();
    expectLibraryUnchanged("a full disk");

    // Room again: the import goes through and nothing was lost on the way.
    emptyFiller();
    const Outcome retried = ctl({"library", "import", file("Echo.pro")});
    EXPECT_EQ(retried.code, 0) << retried.err.toStdString();
    EXPECT_TRUE(libraryList().contains("Echo"));
    for (const QString name : {"Alpha", "Bravo", "Charlie", "Delta"})
        EXPECT_TRUE(libraryList().contains(name)) << name.toStdString();
}

TEST_F(CtlFaults, KilledDuringAStoreSaveKeepsEveryProfile)
{
    makeLibrary();
    ASSERT_TRUE(writeFile(file("in.json"), profileJson("Foxtrot")));
    ASSERT_EQ(ctl({"pack", file("in.json"), file("Foxtrot.pro")}).code, 0);

    // Killed in the middle of writing a profile file: SIGXFSZ at byte 2048 of a 5264-byte file.
    const Outcome killed = ctlLimited(2048, PastLimit::ProcessDies, {"library", "import", file("Foxtrot.pro")});
    EXPECT_EQ(killed.signal, 25) << "SIGXFSZ expected; exit " << killed.code << " " << killed.err.toStdString();
    expectLibraryUnchanged("a kill in the middle of a profile file");

    // SIGKILL at varied moments of the same save: afterwards every earlier profile is intact,
    // and the new one is either wholly there or not at all.
    for (int delayMs : {0, 2, 5, 10, 20, 40}) {
        QProcess importer;
        startCtl(importer, {"library", "import", file("Foxtrot.pro")});
        ASSERT_TRUE(importer.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delayMs));
        importer.kill();
        importer.waitForFinished();
        const QString list = libraryList();
        for (const QString &line : m_listBefore.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(list.contains(line)) << "after a kill at " << delayMs << " ms: " << line.toStdString();
        const QMap<QString, QByteArray> now = profileFiles();
        for (auto it = m_filesBefore.cbegin(); it != m_filesBefore.cend(); ++it)
            EXPECT_EQ(now.value(it.key()), it.value()) << delayMs << " ms: " << it.key().toStdString();
        // Profiles that are there are whole: each file has the profile file's size.
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (it.key().endsWith(".pro")) {
                EXPECT_EQ(it.value().size(), 5264) << delayMs << " ms: " << it.key().toStdString();
            }
        ctl({"library", "delete", "Foxtrot"});
    }
}

TEST_F(CtlFaults, FullDiskOrKillDuringAMacroLibrarySaveKeepsEveryMacro)
{
    // The mouse holds a macro the library lacks, so reading the slot saves the macro library.
    const bool tmpfs = mountSmallDisk(256);
    RecordProperty("disk", tmpfs ? "tmpfs" : "RLIMIT_FSIZE");
    installCatalog({{"Spin", 1}});
    importProfile("Carrier", 1);
    ASSERT_TRUE(startMouse());
    ASSERT_EQ(ctl({"write", "4", file("Carrier.pro")}).code, 0);
    installCatalog({{"Kept one", 5}, {"Kept two", 6}});
    const QByteArray catalogBefore = readFile(catalogPath());
    ASSERT_GT(catalogBefore.size(), 4096);

    // Killed in the middle of writing the catalog (SIGXFSZ at 4 KB of it).
    const Outcome killed = ctlLimited(4096, PastLimit::ProcessDies, {"read", "4", file("read.pro")});
    EXPECT_EQ(killed.signal, 25) << "exit " << killed.code << " " << killed.err.toStdString();
    EXPECT_EQ(readFile(catalogPath()), catalogBefore);

    // A full disk under the catalog (the tmpfs filled, or writes failing past 4 KB where it
    // cannot be mounted): the save fails, the read says so, the old catalog stays.
    Outcome full;
    if (tmpfs) {
        ASSERT_TRUE(fillDisk(1024));
        full = ctl({"read", "4", file("read.pro")});
    } else {
        full = ctlLimited(4096, PastLimit::WriteFails, {"read", "4", file("read.pro")});
    }
    EXPECT_EQ(full.signal, 0);
    EXPECT_EQ(full.code, 1) << "a read whose macros could not be kept must not report success; " << full.err.toStdString();
    EXPECT_TRUE(full.err.contains("macro")) << full.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("read.pro"))) << "a profile file naming a macro the library lacks";
    EXPECT_EQ(readFile(catalogPath()), catalogBefore);

    // With room the read keeps the old macros and adds the mouse's.
    emptyFiller();
    const Outcome read = ctl({"read", "4", file("read.pro")});
    EXPECT_EQ(read.code, 0) << read.err.toStdString();
    const QByteArray catalog = readFile(catalogPath());
    for (const char *title : {"title=\"Kept one\"", "title=\"Kept two\"", "title=\"Spin\""})
        EXPECT_TRUE(catalog.contains(title)) << title;
}

TEST_F(CtlFaults, HostileProfileFilesAreRefusedOrReadAsZerosAndStayInTheLibrary)
{
    makeLibrary();
    QByteArray random(5264, '\0');
    QRandomGenerator generator(8);
    for (char &c : random)
        c = static_cast<char>(generator.bounded(256));
    QByteArray hostileName(5264, '\0');
    const QByteArray escape = "../../../../escaped";
    hostileName.replace(9, escape.size(), escape);
    QByteArray huge(4 * 1024 * 1024, '\xFF');
    ASSERT_TRUE(writeFile(file("empty.pro"), {}));
    ASSERT_TRUE(writeFile(file("short.pro"), "Ostrix"));
    ASSERT_TRUE(writeFile(file("random.pro"), random));
    ASSERT_TRUE(writeFile(file("escape.pro"), hostileName));
    ASSERT_TRUE(writeFile(file("huge.pro"), huge));
    ASSERT_TRUE(QDir().mkpath(file("folder.pro")));
    ASSERT_EQ(::mkfifo(file("fifo.pro").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", file("zero.pro")));

    const QString outside = QDir::cleanPath(supportFolder() + "/../../../../escaped");
    for (const QString name : {"empty", "short", "random", "escape", "huge", "folder", "fifo", "zero"}) {
        const Outcome r = ctl({"library", "import", file(name + ".pro")});
        EXPECT_FALSE(r.timedOut) << name.toStdString() << " blocked the import";
        EXPECT_EQ(r.signal, 0) << name.toStdString();
        EXPECT_TRUE(r.code == 0 || r.code == 1) << name.toStdString() << ": exit " << r.code;
        if (r.code == 1) {
            EXPECT_TRUE(r.err.contains("nothing was imported")) << name.toStdString() << ": " << r.err.toStdString();
        }
        const Outcome shown = ctl({"show", file(name + ".pro")});
        EXPECT_FALSE(shown.timedOut) << name.toStdString();
        EXPECT_EQ(shown.signal, 0) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    // The library gained at most the readable ones, each as a whole profile file inside its folder.
    const QMap<QString, QByteArray> now = profileFiles();
    for (auto it = m_filesBefore.cbegin(); it != m_filesBefore.cend(); ++it)
        EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        EXPECT_EQ(it.value().size(), 5264) << it.key().toStdString();
    QStringList strays;
    QDirIterator all(home.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        if (path.contains("/com.brafo.OstrixOption/") || QFileInfo(path).path() == home.root() || path.contains("/config/")
            || path.contains("/runtime/"))
            continue;
        strays << path;
    }
    EXPECT_EQ(strays, QStringList()) << "files written outside the profile folder";
}

} // namespace
