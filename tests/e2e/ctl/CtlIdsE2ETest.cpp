// Profile numbers at the edges through ostrixctl: what show --json prints, pack takes back
// unchanged; pack refuses numbers JSON cannot carry exactly; the library keeps every number in
// range, never lists a profile as bound to slots it is not bound to, never overflows on a
// collision. No mouse is needed.
#include "TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The macro must expand to a string literal, because QStringLiteral accepts nothing else.
const QString kCtlProgram = QStringLiteral(OSTRIXCTL_PROGRAM);

// The starting code of -1 stands for a run with no usable exit code, so it can't be mistaken for
// the 0 and 1 that the tests expect from a finished run.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Each test gets a fresh fixture with its own home. A test writes raw profile or JSON files under
// the home's root, passes their paths to the program through ctl(), then checks the exit code, the
// text and the bytes of the files produced.
class CtlIds : public ::testing::Test {
protected:
    QString file(const QString &name) const { return home.root() + '/' + name; }

    Outcome ctl(const QStringList &args) const
    {
        QProcess p;
        p.start(kCtlProgram, args);
        Outcome run;
        // False covers a program that never started as well as one still running after 30 seconds.
        // The second wait reaps the killed process before p is destroyed, and the caller gets -1
        // with empty texts.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return run;
        }
        // exitCode() means something only after a normal exit, so a crash is reported as -1.
        run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // ASSERT_TRUE needs a void function and returns only from this one: the calling test is
        // marked failed but carries on. The QFile destructor closes the file, so the bytes are
        // flushed before a later ctl() reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A profile file as any program could write it: the number at offset 0, the name at 9.
    void writeProfile(const QString &path, std::uint64_t id, const QByteArray &name)
    {
        // The zero fill leaves the other fields zero and puts a zero byte after the name.
        // Replacing as many bytes as are inserted keeps the size at 5264.
        QByteArray bytes(5264, '\0');
        qToLittleEndian<quint64>(id, bytes.data());
        bytes.replace(9, name.size(), name);
        write(path, bytes);
    }

    static std::uint64_t idIn(const QByteArray &file)
    {
        return file.size() >= 8 ? qFromLittleEndian<quint64>(file.constData()) : 0;
    }

    OstrixTest::TempHome home;
};

// This is 9007199254740991. Up to here a double holds each integer exactly; 2^53 + 1 would already
// round to 2^53.
constexpr std::uint64_t kTop = (std::uint64_t(1) << 53) - 1;

TEST_F(CtlIds, ShowJsonPacksBackUnchangedForEveryNumber)
{
    struct Case {
        std::uint64_t inFile;
        bool printed; // shown as the number, else as null
    };
    const Case cases[] = {{0, true},
                          {5, true},
                          {kTop, true},
                          {kTop + 1, false},
                          {kTop + 2, false},
                          {std::uint64_t(std::numeric_limits<qint64>::max()), false},
                          {std::numeric_limits<std::uint64_t>::max(), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inFile);
        writeProfile(file("a.pro"), c.inFile, "Edge");
        const Outcome shown = ctl({"show", "--json", file("a.pro")});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        const QJsonValue id = QJsonDocument::fromJson(shown.out.toUtf8()).object().value("profileId");
        if (c.printed) {
            // The default of -1 makes a missing, null or fractional value fail even for case 0,
            // where a default of 0 would pass.
            EXPECT_EQ(id.toInteger(-1), qint64(c.inFile));
        } else {
            EXPECT_TRUE(id.isNull()) << shown.out.toStdString();
        }
        write(file("a.json"), shown.out.toUtf8());
        const Outcome packed = ctl({"pack", file("a.json"), file("b.pro")});
        ASSERT_EQ(packed.code, 0) << packed.err.toStdString();
        EXPECT_EQ(idIn(readAll(file("b.pro"))), c.printed ? c.inFile : 0);
        // Everything else comes back unchanged; a number that was "none" is now 0.
        QJsonObject again = QJsonDocument::fromJson(ctl({"show", "--json", file("b.pro")}).out.toUtf8()).object();
        QJsonObject first = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        // take() also removes the key, so neither object holds profileId when they are compared.
        // Left in, null against 0 would make the unprintable cases differ.
        EXPECT_EQ(again.take("profileId").toInteger(-1), c.printed ? qint64(c.inFile) : 0);
        first.remove("profileId");
        EXPECT_EQ(again, first);

        const Outcome text = ctl({"show", file("a.pro")});
        // The text form still shows the stored number when JSON gives null: for kTop + 1 it reads
        // "none (the file holds 9007199254740992".
        EXPECT_TRUE(text.out.contains(c.printed ? QStringLiteral("Number:      %1").arg(c.inFile)
                                                : QStringLiteral("Number:      none (the file holds %1").arg(c.inFile)))
            << text.out.toStdString();
    }
}

TEST_F(CtlIds, PackRefusesWhatJsonCannotCarryExactly)
{
    struct Case {
        QByteArray json;
        bool accepted;
    };
    const Case cases[] = {
        {R"({"profileId": 9007199254740991})", true},
        {R"({"profileId": 9007199254740992})", false},
        {R"({"profileId": 9007199254740993})", false},
        {R"({"profileId": 9223372036854775807})", false},
        {R"({"profileId": -1})", false},
        {R"({"profileId": null})", true},
        {R"({"profileName": "a\ud800b"})", false},
        {R"({"profileName": "x\udc00"})", false},
        {R"({"activeAppPath": "/bin/\ud83d"})", false},
        {R"({"profileName": "\ud83d\ude00"})", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        // Without this, a file packed by an earlier accepted case would make a refusal look like a
        // success.
        QFile::remove(file("out.pro"));
        write(file("in.json"), c.json);
        const Outcome r = ctl({"pack", file("in.json"), file("out.pro")});
        // A refusal must exit with exactly 1, so a crash or timeout, reported as -1, doesn't count
        // as one.
        EXPECT_EQ(r.code, c.accepted ? 0 : 1) << r.err.toStdString();
        EXPECT_EQ(QFile::exists(file("out.pro")), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(r.err.contains("profileId") || r.err.contains("profileName") || r.err.contains("activeAppPath"))
                << r.err.toStdString();
        }
    }
    write(file("in.json"), R"({"profileId": 9007199254740991, "profileName": "\ud83d\ude00"})");
    ASSERT_EQ(ctl({"pack", file("in.json"), file("out.pro")}).code, 0);
    EXPECT_EQ(idIn(readAll(file("out.pro"))), kTop);
    EXPECT_TRUE(ctl({"show", file("out.pro")}).out.contains(QString::fromUtf8("Profile:     \xF0\x9F\x98\x80")));
}

TEST_F(CtlIds, TheLibraryKeepsNumbersInRangeAndBindsNothingByAccident)
{
    // With all bits set, this number reads as -1 when taken as signed. "Top" and "Again" collide
    // on kTop, and "Max" is the value at which adding one overflows a qint64.
    writeProfile(file("minus.pro"), std::numeric_limits<std::uint64_t>::max(), "Minus");
    writeProfile(file("top.pro"), kTop, "Top");
    writeProfile(file("max.pro"), std::uint64_t(std::numeric_limits<qint64>::max()), "Max");
    writeProfile(file("again.pro"), kTop, "Again");
    for (const char *name : {"minus.pro", "top.pro", "max.pro", "again.pro"}) {
        const Outcome r = ctl({"library", "import", file(name)});
        ASSERT_EQ(r.code, 0) << name << r.err.toStdString();
    }
    const Outcome listed = ctl({"library", "list"});
    ASSERT_EQ(listed.code, 0);
    QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    // A header line, when there is one, is not a profile.
    lines.removeIf([](const QString &line) {
        bool number = false;
        // "-1" parses as a number, so a profile listed out of range stays in and is caught by the
        // range check below.
        line.section('\t', 0, 0).toLongLong(&number);
        return !number;
    });
    ASSERT_EQ(lines.size(), 4) << listed.out.toStdString();
    QSet<qint64> ids;
    for (const QString &line : lines) {
        const qint64 id = line.section('\t', 0, 0).toLongLong();
        EXPECT_TRUE(id >= 0 && id <= qint64(kTop)) << line.toStdString();
        ids.insert(id);
        // Section 2 runs from the third tab-separated field to the end of the line, so text in any
        // later column fails too.
        EXPECT_TRUE(line.section('\t', 2).trimmed().isEmpty()) << "bound to slots: " << line.toStdString();
    }
    // The set merges duplicates, so four entries mean that the colliding profiles ended up with
    // different numbers.
    EXPECT_EQ(ids.size(), 4) << listed.out.toStdString();
    EXPECT_TRUE(ids.contains(qint64(kTop)));
}

} // namespace
