// ostrixctl as a script uses it, against a real ostrix-virtual-mouse in strict mode: the blocks
// the mouse holds after a write, the records after a read, the library commands, and every way
// a command can fail (no mouse, refused transfers, an unplug mid-write, hostile files).
#include "QtGtestPrinters.h"
#include "TempHome.h"
#include "WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <unistd.h>

namespace {

using OstrixTest::waitUntil;

// Both paths are compiled in through macros that expand to string literals, so the tests start
// exactly these programs and do not depend on PATH.
const QString kMouseProgram = QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);
const QString kCtlProgram = QStringLiteral(OSTRIXCTL_PROGRAM);

// Result of one finished child process. A code of -1 means the program timed out or crashed; the
// tests expect 0, 1 or 2, so such a run can never pass for an ordinary refusal.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Blocks until the process ends, for at most 30 seconds. On a timeout the child is killed and
// waited for, its output is dropped, and the result keeps code -1 with "timed out" as the error
// text. The process must already have been started.
Outcome finish(QProcess &process)
{
    Outcome run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = "timed out";
        return run;
    }
    // exitCode() means something only after a normal exit, so a crash is mapped to -1 and its
    // number is not used.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file that is missing or cannot be opened gives the same empty array as an empty file. This
// lets the unplug test poll the transfer log without checking first that it exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content of the file. The QFile closes on return, so a program started
// afterwards reads all the bytes. The ASSERT leaves this helper but not the calling test: a failed
// open marks the test as failed while its next lines still run.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// QByteArray holds char, which may be signed; the cast gives 0 to 255, so a 0xFF byte compares
// equal to 255 and not to -1. The index must lie inside the block, which is why callers assert the
// size first.
int byteAt(const QByteArray &block, int i)
{
    return static_cast<unsigned char>(block.at(i));
}

// Gives each test its own temporary home and at most one long-running mouse process. A test starts
// the mouse with startMouse() when it needs one, drives it with short extra runs through mouse(),
// runs the tool through ctl(), and then compares exit codes, printed text, the mouse's dumped
// state and its transfer log.
class CtlE2E : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so no mouse process outlives its test. The mouse gets 3
    // seconds to end on its own before it is killed, and the last wait collects the killed
    // process. Tests that never started a mouse skip all of this.
    void TearDown() override
    {
        if (m_mouse.state() != QProcess::NotRunning) {
            m_mouse.terminate();
            if (!m_mouse.waitForFinished(3000))
                m_mouse.kill();
            m_mouse.waitForFinished();
        }
    }

    QString file(const QString &name) const { return home.root() + '/' + name; }
    QString mouseFolder() const { return home.runtimeDir() + "/ostrix-virtual"; }

    // Returns once the mouse is plugged in, not merely started: the process exists some time
    // before its *.usb entry appears in the runtime folder, and a command run in between would
    // find no mouse. Options in extra go after the fixed ones. As with other void helpers, a
    // failed ASSERT ends the helper and not the test.
    void startMouse(const QStringList &extra = {})
    {
        // Lets the mouse's error messages appear in the test's own output, where they help to
        // explain a failure. The mode has to be set before start().
        m_mouse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mouse.start(kMouseProgram, QStringList{"run", "--strict", "--log", file("transfers.log")} + extra);
        ASSERT_TRUE(m_mouse.waitForStarted());
        // The System filter is there because QDir lists sockets, pipes and device files on Unix
        // only when asked for them; Files alone covers regular files.
        ASSERT_TRUE(waitUntil([&] {
            return !QDir(mouseFolder()).entryList({"*.usb"}, QDir::System | QDir::Files).isEmpty();
        })) << "the virtual mouse did not plug in";
    }

    // Runs the mouse program a second time, as a short control command such as dump, fail, unplug
    // or replug, next to the instance held in m_mouse. It waits for that command to end, so its
    // exit code can be checked before the test goes on.
    Outcome mouse(const QStringList &args) const
    {
        QProcess p;
        p.start(kMouseProgram, args);
        return finish(p);
    }

    Outcome ctl(const QStringList &args) const
    {
        QProcess p;
        p.start(kCtlProgram, args);
        return finish(p);
    }

    // With `input` on standard input; the output is kept as bytes for binary results.
    Outcome ctlWithInput(const QStringList &args, const QByteArray &input, QByteArray *rawOut = nullptr) const
    {
        QProcess p;
        p.start(kCtlProgram, args);
        p.write(input);
        // Closing the channel takes effect after the queued input has been written and gives the
        // child its end of file; a program that reads standard input to the end would otherwise
        // wait until the 30 second limit.
        p.closeWriteChannel();
        Outcome run;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            run.err = "timed out";
            return run;
        }
        run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // The bytes are copied out before decoding because a packed profile is binary: fromUtf8
        // replaces invalid sequences, so the size and content could not be compared afterwards.
        const QByteArray out = p.readAllStandardOutput();
        if (rawOut)
            *rawOut = out;
        run.out = QString::fromUtf8(out);
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    QString supportFolder() const { return home.dataHome() + "/com.brafo.OstrixOption"; }
    QByteArray transferLog() const { return readFile(file("transfers.log")); }

    // Asks the running mouse for its whole state as JSON. A function that returns a value cannot
    // use ASSERT, so a failed dump is recorded with EXPECT and the caller may go on with an empty
    // object.
    QJsonObject dump() const
    {
        const Outcome r = mouse({"dump"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    // The dump stores blocks as hex text. A slot without the named block gives an empty array, so
    // check the size before indexing into it.
    QByteArray slotBlock(const QJsonObject &state, int slot, const char *which) const
    {
        return QByteArray::fromHex(state["slots"].toArray()[slot].toObject()[which].toString().toLatin1());
    }

    // The log has one JSON object per line. A line counts as refused when its "accepted" is false
    // or absent, or when the line cannot be parsed, because toBool() then falls back to false.
    QStringList refusedTransfers() const
    {
        QStringList refused;
        for (const QByteArray &line : readFile(file("transfers.log")).split('\n'))
            if (!line.isEmpty() && !QJsonDocument::fromJson(line).object()["accepted"].toBool())
                refused << QString::fromUtf8(line);
        return refused;
    }

    // Packs JSON into a profile file, failing the test when ostrixctl refuses it.
    void pack(const QJsonObject &json, const QString &pro)
    {
        // Each call overwrites the same in.json, so the JSON does not survive a second pack. The
        // name also begins with "in", a prefix that filesOutsideTheLibrary leaves out of its
        // result.
        writeFile(file("in.json"), QJsonDocument(json).toJson());
        const Outcome r = ctl({"pack", file("in.json"), pro});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    // Common starting point for the tests: five buttons, four light zones and three sensitivity
    // levels. The byte table in WrittenSlotHoldsTheEncodedBlocksAndReadsBack is derived from these
    // numbers, and other tests index buttons 0 to 4 and spoil single fields, so a change here has
    // to be carried over there.
    static QJsonObject sampleProfileJson(const QString &name)
    {
        QJsonArray buttons;
        buttons.append(QJsonObject{{"FuncID", 1}, {"FuncTableId", 1}, {"btnType", 3}, {"KeyBit", QJsonArray{1, 0, 0, 0}}, {"MacroID", 1}});
        buttons.append(QJsonObject{{"FuncID", 2}, {"FuncTableId", 1}, {"btnType", 3}, {"KeyBit", QJsonArray{2, 0, 0, 0}}, {"MacroID", 1}});
        buttons.append(QJsonObject{{"FuncID", 255}, {"FuncTableId", 255}, {"btnType", 6}});
        buttons.append(QJsonObject{{"FuncID", 2}, {"FuncTableId", 2}, {"btnType", 3}, {"KeyBit", QJsonArray{0, 0, 0, 0}}, {"MacroID", 2}});
        buttons.append(QJsonObject{{"FuncID", 2}, {"FuncTableId", 2}, {"btnType", 3}, {"KeyBit", QJsonArray{56, 0, 0, 0}}, {"MacroID", 2}});
        QJsonArray colors{QJsonObject{{"cR", 255}, {"cG", 0}, {"cB", 16}}, QJsonObject{{"cR", 1}, {"cG", 2}, {"cB", 3}},
                          QJsonObject{{"cR", 4}, {"cG", 5}, {"cB", 6}}, QJsonObject{{"cR", 7}, {"cG", 8}, {"cB", 9}}};
        // The second level is 16 on X and 20 on Y, so an encoder or decoder that swaps the axes is
        // caught. currSelectDPI counts from zero: 1 means the second of the three levels, and 3
        // would already be out of range.
        return {{"profileName", name},
                {"profile", QJsonObject{{"btnInfo", buttons}, {"lightColorArr", colors}, {"dpiLevel", 3},
                                        {"currSelectDPI", 1}, {"xSensArr", QJsonArray{8, 16, 32}},
                                        {"ySensArr", QJsonArray{8, 20, 32}}, {"liftHeight", 10}, {"poRate", 2}}}};
    }

    // Everything below the temporary root except the profile folder and the program state.
    QStringList filesOutsideTheLibrary() const
    {
        // Hidden and System make the walk return dot files and special files as well, so an entry
        // such as ".hidden" cannot go unnoticed.
        QStringList found;
        QDirIterator it(home.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // file("in") is used as a path prefix, which takes in in.json and every other input
            // file whose name starts that way in the temporary root.
            if (!path.contains("/com.brafo.OstrixOption/Profiles/") && !path.endsWith("MenuInfo.xml")
                && !path.endsWith(".conf") && !path.contains("/ostrix-virtual/") && !path.startsWith(file("in"))
                && !path.endsWith("transfers.log") && !path.endsWith(".pro") && !path.endsWith("ostrix.log"))
                found << path;
        }
        return found;
    }

    OstrixTest::TempHome home;
    QProcess m_mouse;
};

// No mouse runs here. "activate 10" still has to exit with 2, while the next test expects 1 for
// "activate 1", so the arguments must be judged before a mouse is looked for. Asking for help is a
// success and prints to standard output; a usage error leaves standard output empty.
TEST_F(CtlE2E, UsageIsCheckedBeforeAnythingHappens)
{
    struct Case {
        QStringList args;
        int code;
    };
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"--help"}, 0},
        {{"read", "--help"}, 0},
        {{"library", "--help"}, 0},
        {{"activate", "10"}, 2},
        {{"activate", "-1"}, 2},
        {{"activate"}, 2},
        {{"read", "x", "out.pro"}, 2},
        {{"write", "3"}, 2},
        {{"status", "extra"}, 2},
        {{"library"}, 2},
        {{"library", "rename", "only-one"}, 2},
        {{"pack", "a.json"}, 2},
    };
    for (const Case &c : cases) {
        const Outcome r = ctl(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        if (c.code == 0)
            EXPECT_TRUE(r.out.contains("Usage")) << c.args.join(' ').toStdString();
        else
            EXPECT_TRUE(r.out.isEmpty()) << "errors belong on standard error";
    }
}

// Status is the special case: it still prints its answer, "mouse: absent", on standard output, and
// puts the reason on standard error with exit code 1.
TEST_F(CtlE2E, WithoutAMouseEveryMouseCommandFailsClearly)
{
    const Outcome statusRun = ctl({"status"});
    EXPECT_EQ(statusRun.code, 1);
    EXPECT_EQ(statusRun.out, "mouse: absent\n");
    EXPECT_TRUE(statusRun.err.contains("no Ostrix mouse found")) << statusRun.err.toStdString();

    // The arguments are all valid, so an exit code of 1 can only come from the missing mouse; a
    // usage error would give 2.
    for (const QStringList &args : {QStringList{"activate", "1"}, QStringList{"read", "1", file("r.pro")},
                                    QStringList{"reset"}}) {
        const Outcome r = ctl(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("no Ostrix mouse found")) << r.err.toStdString();
    }
    // A failed read must not leave an output file behind, not even an empty one, or a script could
    // take it for a result.
    EXPECT_FALSE(QFile::exists(file("r.pro")));
}

// The activation is checked from two sides: in the state the mouse dumps, and in what a later
// status command reads back. The refused-transfer list then shows that strict mode had no
// objection to any of it.
TEST_F(CtlE2E, StatusAndActivate)
{
    startMouse();
    const Outcome statusRun = ctl({"status"});
    ASSERT_EQ(statusRun.code, 0) << statusRun.err.toStdString();
    EXPECT_TRUE(statusRun.out.startsWith("mouse: present (")) << statusRun.out.toStdString();
    EXPECT_TRUE(statusRun.out.contains("active slot: 0\n"));
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_TRUE(statusRun.out.contains(QStringLiteral("slot %1: ").arg(slot))) << slot;

    ASSERT_EQ(ctl({"activate", "4"}).code, 0);
    EXPECT_EQ(dump()["activeSlot"].toInt(), 4);
    EXPECT_TRUE(ctl({"status"}).out.contains("active slot: 4\n"));
    EXPECT_EQ(refusedTransfers(), QStringList());
}

// Follows one profile all the way: pack, write to slot 5, compare the mouse's raw blocks byte by
// byte, read the slot back into a file and compare that file's JSON with the sample. Checking the
// raw bytes matters because an encoder and decoder that share the same mistake would still agree
// with each other.
TEST_F(CtlE2E, WrittenSlotHoldsTheEncodedBlocksAndReadsBack)
{
    startMouse();
    pack(sampleProfileJson("Vectors"), file("vectors.pro"));
    const Outcome written = ctl({"write", "5", file("vectors.pro")});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();

    const QJsonObject state = dump();
    // In the name block byte 2 is the slot, byte 4 the length of the name, and the text starts at
    // byte 5.
    const QByteArray name = slotBlock(state, 5, "name");
    ASSERT_EQ(name.size(), 70);
    EXPECT_EQ(byteAt(name, 0), 6);
    EXPECT_EQ(byteAt(name, 2), 5);
    EXPECT_EQ(byteAt(name, 4), 7);
    // The explicit length 8 keeps the terminating zero in the comparison; without it QByteArray
    // would stop at the zero and compare seven letters.
    EXPECT_EQ(name.mid(5, 8), QByteArray("Vectors\0", 8));
    int nameSum = 0;
    // Bytes 3 to 68 must add up to a multiple of 256. The length 7 and the letters of "Vectors",
    // which sum to 742, give 749, or 237 modulo 256, so the other bytes in the range have to
    // contribute 19.
    for (int i = 3; i <= 68; ++i)
        nameSum += byteAt(name, i);
    EXPECT_EQ(nameSum % 256, 0) << "name checksum";

    const QByteArray block = slotBlock(state, 5, "profile");
    ASSERT_EQ(block.size(), 154);
    struct Expect {
        int offset;
        int value;
        const char *what;
    };
    // The offsets follow fixed steps. Sensitivity levels take 5 bytes from byte 7, Y before X:
    // level 2 is at 12 and 13. Light zones take 4 bytes from byte 42, so zone 4 blue is 42 + 3 * 4
    // + 3 = 57. Buttons take 5 bytes from byte 58: button 4 starts at 58 + 4 * 5 = 78. Byte 6
    // packs three levels and active index 1 as 0x31, and byte 5 is 10 | 0x20 = 0x2A.
    const Expect expected[] = {
        {0, 5, "report id"}, {2, 5, "slot"}, {4, 2, "interval for 500 Hz"}, {5, 0x2A, "lift height | 0x20"},
        {6, 0x31, "levels and active level"}, {7, 8, "level 1 Y"}, {8, 8, "level 1 X"}, {12, 20, "level 2 Y"},
        {13, 16, "level 2 X"}, {17, 32, "level 3 Y"}, {22, 0, "no level 4"}, {41, 0, "no level 7"},
        {42, 1, "zone 1 effect (normal)"}, {43, 255, "zone 1 red"}, {45, 16, "zone 1 blue"}, {57, 9, "zone 4 blue"},
        {58, 0x01, "button 0 code"}, {59, 1, "button 0 p1"}, {63, 0x01, "button 1 code"}, {64, 2, "button 1 p1"},
        {68, 0xFF, "button 2 disabled"}, {73, 0x02, "button 3 key"}, {74, 0, "key A: no modifier"},
        {75, 0x04, "key A usage"}, {78, 0x02, "button 4 key"}, {79, 0x02, "left shift as modifier bit"},
        {80, 0, "left shift has no usage"}, {128, 0xFF, "fixed entry 14"}, {133, 0x0D, "fixed entry 15"},
        {138, 0x12, "fixed entry 16"}, {153, 0, "last byte"},
    };
    // EXPECT and not ASSERT, so one run reports all the wrong bytes together.
    for (const Expect &e : expected)
        EXPECT_EQ(byteAt(block, e.offset), e.value) << e.what << " (byte " << e.offset << ")";
    int sum = 0;
    // The same rule as for the name block, over bytes 3 to 152; the first three bytes and the last
    // one stay outside the sum.
    for (int i = 3; i <= 152; ++i)
        sum += byteAt(block, i);
    EXPECT_EQ(sum % 256, 0) << "profile checksum";
    EXPECT_EQ(refusedTransfers(), QStringList()) << "strict mode refused a transfer";

    const Outcome readBack = ctl({"read", "5", file("back.pro")});
    ASSERT_EQ(readBack.code, 0) << readBack.err.toStdString();
    const Outcome shown = ctl({"show", "--json", file("back.pro")});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QJsonObject back = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    const QJsonObject p = back["profile"].toObject();
    EXPECT_EQ(back["profileName"].toString(), "Vectors");
    EXPECT_EQ(p["poRate"].toInt(), 2);
    EXPECT_EQ(p["liftHeight"].toInt(), 10);
    EXPECT_EQ(p["dpiLevel"].toInt(), 3);
    EXPECT_EQ(p["currSelectDPI"].toInt(), 1);
    // The file always has room for five levels, so the two that the sample does not use come back
    // as zeros.
    EXPECT_EQ(p["xSensArr"].toArray(), (QJsonArray{8, 16, 32, 0, 0}));
    EXPECT_EQ(p["ySensArr"].toArray(), (QJsonArray{8, 20, 32, 0, 0}));
    EXPECT_EQ(p["lightColorArr"].toArray()[0].toObject(), (QJsonObject{{"cR", 255}, {"cG", 0}, {"cB", 16}}));
    // Button 4 is the harder case on the way back: the mouse holds left shift as modifier bit 0x02
    // with no key usage, and the read has to turn that into key code 56 again.
    const QJsonArray buttons = p["btnInfo"].toArray();
    EXPECT_EQ(buttons[2].toObject()["btnType"].toInt(), 6);
    EXPECT_EQ(buttons[3].toObject()["btnType"].toInt(), 3);
    EXPECT_EQ(buttons[3].toObject()["KeyBit"].toArray()[0].toInt(), 0);
    EXPECT_EQ(buttons[4].toObject()["KeyBit"].toArray()[0].toInt(), 56);
    EXPECT_EQ(buttons[4].toObject()["MacroID"].toInt(), 2);

    // Apply's binding: the library now holds the profile, bound to slot 5.
    const Outcome listed = ctl({"library", "list"});
    // The tabs and the line break around the text fix both columns: a suffixed name such as
    // Vectors_1 or a second bound slot would not match.
    EXPECT_TRUE(listed.out.contains("\tVectors\t5\n")) << listed.out.toStdString();
}

// The JSON from show is packed into a second file, and the two files must be equal byte for byte.
// That also covers fields this test does not name: a value that show leaves out or pack fills
// differently makes the files differ.
TEST_F(CtlE2E, ShowAndPackAreInverse)
{
    pack(sampleProfileJson("Round"), file("a.pro"));
    const Outcome first = ctl({"show", "--json", file("a.pro")});
    ASSERT_EQ(first.code, 0);
    writeFile(file("in2.json"), first.out.toUtf8());
    ASSERT_EQ(ctl({"pack", file("in2.json"), file("b.pro")}).code, 0);
    EXPECT_EQ(readFile(file("a.pro")), readFile(file("b.pro")));
    const Outcome text = ctl({"show", file("a.pro")});
    EXPECT_EQ(text.code, 0);
    EXPECT_TRUE(text.out.contains("Profile:     Round")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("500 Hz"));
}

// Each case has to fail with exit code 1, name the offending place in its message and leave no
// output file. The place is a path into the JSON with indexes counted from zero, so the second key
// of the second button is profile.btnInfo[1].KeyBit[1].
TEST_F(CtlE2E, BadInputIsRefusedWithItsPlaceAndWritesNothing)
{
    struct Case {
        const char *what;
        QByteArray json;
        const char *mentions;
    };
    // Several cases sit right at a limit: 4294967296 is one more than a 32-bit unsigned number can
    // hold, and 16 repeats of "{}," plus a last "{}" make 17 buttons where the record has 16. The
    // misspelt profileNmae has to be refused and not ignored, or a typing error would silently
    // lose the value.
    const Case cases[] = {
        {"not JSON", "{\"profileName\": ", "offset"},
        {"top level array", "[1,2]", "top level"},
        {"wrong type", R"({"profile": {"poRate": "fast"}})", "profile.poRate"},
        {"negative", R"({"profile": {"liftHeight": -1}})", "profile.liftHeight"},
        {"too large", R"({"profile": {"dpiLevel": 4294967296}})", "profile.dpiLevel"},
        {"fraction", R"({"profileId": 1.5})", "profileId"},
        {"too many buttons", "{\"profile\": {\"btnInfo\": [" + QByteArray("{},").repeated(16) + "{}]}}", "profile.btnInfo"},
        {"deep field", R"({"profile": {"btnInfo": [{}, {"KeyBit": [1, "x"]}]}})", "profile.btnInfo[1].KeyBit[1]"},
        {"unknown field", R"({"profileNmae": "typo"})", "profileNmae"},
        {"name too long", "{\"profileName\": \"" + QByteArray(300, 'n') + "\"}", "profileName"},
        {"flag out of range", R"({"isDefault": 2})", "isDefault"},
    };
    for (const Case &c : cases) {
        writeFile(file("bad.json"), c.json);
        const Outcome r = ctl({"pack", file("bad.json"), file("never.pro")});
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_TRUE(r.err.contains(c.mentions)) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(file("never.pro"))) << c.what;
    }

    // Paths that cannot be read or written are failures of the run, with exit code 1, and not
    // usage errors: the command line itself is well formed.
    QDir().mkpath(file("folder.pro"));
    EXPECT_EQ(ctl({"show", file("folder.pro")}).code, 1);
    EXPECT_EQ(ctl({"show", file("missing.pro")}).code, 1);
    EXPECT_EQ(ctl({"pack", file("missing.json"), file("x.pro")}).code, 1);
    writeFile(file("ok.json"), "{}");
    EXPECT_EQ(ctl({"pack", file("ok.json"), file("no/such/folder/x.pro")}).code, 1);
    // A file of another size is no profile file.
    writeFile(file("garbage.pro"), QByteArray(3000, '\xff'));
    EXPECT_EQ(ctl({"show", "--json", file("garbage.pro")}).code, 1);
}

// Goes through a profile's life in the library without a mouse. The steps build on each other: two
// imports of the same file give Game and Game_1, the second is renamed to Profile#11 and exported,
// and the first is deleted, so a changed step shifts the expected listings after it.
TEST_F(CtlE2E, LibraryCommands)
{
    pack(sampleProfileJson("Game"), file("game.pro"));
    Outcome r = ctl({"library", "import", file("game.pro")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Game\n");
    r = ctl({"library", "import", file("game.pro")});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Game_1\n");
    EXPECT_EQ(ctl({"library", "import", file("missing.pro")}).code, 1);

    // The names Profile#1 to Profile#10 are refused whatever their case, while Profile#11 is
    // accepted below, so the check has to look at the number and not just at the prefix.
    for (const char *reserved : {"Profile#3", "PROFILE#10", "profile#1"})
        EXPECT_EQ(ctl({"library", "rename", "Game_1", reserved}).code, 1) << reserved;
    EXPECT_EQ(ctl({"library", "rename", "Game_1", "Game"}).code, 1) << "taken";
    EXPECT_EQ(ctl({"library", "rename", "Nobody", "X"}).code, 1);
    EXPECT_EQ(ctl({"library", "rename", "Game_1", "Profile#11"}).code, 0);

    r = ctl({"library", "list", "--porcelain"});
    // Neither profile is bound to a slot, so the last column is empty but its tab is still
    // printed; a script can count on three fields per line.
    EXPECT_EQ(r.out, "0\tGame\t\n1\tProfile#11\t\n") << "the first import keeps the file's number, the second gets a new one";
    EXPECT_EQ(ctl({"library", "list"}).out, "NUMBER\tNAME\tSLOTS\n" + r.out) << "people get a header";

    ASSERT_EQ(ctl({"library", "export", "Profile#11", file("exported.pro")}).code, 0);
    // The file was imported as "Game"; the export has to carry the profile's present library name
    // and not the name it came with.
    EXPECT_TRUE(ctl({"show", file("exported.pro")}).out.contains("Profile:     Profile#11"));
    EXPECT_EQ(ctl({"library", "export", "Nobody", file("x.pro")}).code, 1);

    ASSERT_EQ(ctl({"library", "delete", "Game"}).code, 0);
    // The remaining profile keeps number 1 after number 0 is gone: deleting does not renumber the
    // others.
    EXPECT_EQ(ctl({"library", "list", "--porcelain"}).out, "1\tProfile#11\t\n");
    EXPECT_EQ(ctl({"library", "delete", "Game"}).code, 1);
}

// The import has to accept each of these names and list it unchanged while its file still lands
// inside the profile folder, so a name cannot be used directly as a path. "%2F" is itself the
// percent form of a slash and must come back as the three characters it is.
TEST_F(CtlE2E, HostileNamesStayInsideTheProfileFolder)
{
    const QString names[] = {"../../escape", "a/b", "..", ".hidden", QString(300, 'n'), "%2F"};
    for (const QString &name : names) {
        // pack refuses names above 255 characters, so the 300 letter name is cut to the longest
        // one allowed; the others are short and pass through unchanged.
        pack(QJsonObject{{"profileName", name.left(255)}}, file("hostile.pro"));
        const Outcome r = ctl({"library", "import", file("hostile.pro")});
        EXPECT_EQ(r.code, 0) << name.toStdString() << r.err.toStdString();
    }
    const QStringList lines = ctl({"library", "list", "--porcelain"}).out.split('\n', Qt::SkipEmptyParts);
    // Has to stop the test on a mismatch, since the loop below indexes six lines. It also expects
    // the listing to follow the order of import.
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i].section('\t', 1, 1), names[i].left(255));
    EXPECT_EQ(filesOutsideTheLibrary(), QStringList());
}

// A write may record its profile and binding in the library only after the transfers have
// succeeded, and a read may create its output file only then. The mouse is told to fail just
// before each of the two commands.
TEST_F(CtlE2E, RefusedTransfersFailTheCommandAndLeaveTheLibraryAlone)
{
    startMouse();
    pack(sampleProfileJson("Kept"), file("kept.pro"));
    // One profile is imported first so that the listing has a row of its own; comparing against it
    // shows both that nothing was added and that nothing was lost.
    ASSERT_EQ(ctl({"library", "import", file("kept.pro")}).code, 0);
    const QString before = ctl({"library", "list"}).out;

    ASSERT_EQ(mouse({"fail", "3"}).code, 0);
    pack(sampleProfileJson("Other"), file("other.pro"));
    const Outcome written = ctl({"write", "2", file("other.pro")});
    EXPECT_EQ(written.code, 1);
    EXPECT_TRUE(written.err.contains("writing slot 2 failed")) << written.err.toStdString();
    EXPECT_EQ(ctl({"library", "list"}).out, before);

    ASSERT_EQ(mouse({"fail", "1"}).code, 0);
    const Outcome readBack = ctl({"read", "2", file("partial.pro")});
    EXPECT_EQ(readBack.code, 1);
    EXPECT_FALSE(QFile::exists(file("partial.pro")));
}

// The test has to act while the write is still running, so it starts the writer itself, waits for
// a sign in the transfer log, pulls the plug and only then collects the result. Afterwards the
// same write must succeed on the replugged mouse, which shows that the broken one left nothing in
// the way.
TEST_F(CtlE2E, UnplugInTheMiddleOfAWriteFailsTheCommand)
{
    // Macro buttons make the write long (60 ms each), so the unplug lands inside it even on a
    // loaded machine: the library gets one macro, and buttons 5-13 play it.
    QFile shipped(":/ostrix/MenuInfo.xml");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray catalog = shipped.readAll();
    // replace() does nothing when its pattern is absent, and the write would then have no macro to
    // send; the check turns that into a clear failure.
    ASSERT_TRUE(catalog.contains("<MacroList/>"));
    catalog.replace("<MacroList/>", "<MacroList><Item title=\"Spin\" MacroID=\"1\"><LoopTime>1</LoopTime>"
                                    "<KeyItem keyCode=\"0\" keyFlag=\"0\" delay=\"10\"/>"
                                    "<KeyItem keyCode=\"0\" keyFlag=\"1\" delay=\"10\"/></Item></MacroList>");
    const QString support = home.dataHome() + "/com.brafo.OstrixOption";
    QDir().mkpath(support);
    // The catalog must be in place before the first ostrixctl run, which happens in pack() below.
    writeFile(support + "/MenuInfo.xml", catalog);
    QJsonObject json = sampleProfileJson("Midway");
    QJsonObject profile = json["profile"].toObject();
    QJsonArray buttons = profile["btnInfo"].toArray();
    // The sample has five buttons. Assigning to buttons[i] needs an existing element, so the array
    // is first padded to 14, which makes indexes 5 to 13 usable.
    while (buttons.size() < 14)
        buttons.append(QJsonObject{});
    // Nine macro buttons at 60 ms each stretch the write by about 540 ms, the window in which the
    // unplug has to land. The same nine are counted at the end of the test.
    for (int i = 5; i <= 13; ++i)
        buttons[i] = QJsonObject{{"FuncID", 6}, {"FuncTableId", 6}, {"btnType", 2}, {"KeyBit", QJsonArray{1, 1, 0, 0}}, {"MacroID", 1}};
    // toObject() and toArray() return copies, so the changed buttons have to be put back from the
    // inside out: into the profile, then the profile into the document.
    profile["btnInfo"] = buttons;
    json["profile"] = profile;

    startMouse();
    pack(json, file("midway.pro"));
    QProcess writer;
    writer.start(kCtlProgram, {"write", "7", file("midway.pro")});
    // The wait below looks for wValue 774, which is 0x0306: in a HID report request the high byte
    // 3 stands for a feature report and the low byte is the report id, here 6, the first byte of
    // the name block.
    ASSERT_TRUE(writer.waitForStarted());
    // Unplug once the name block has gone over, while the macros are being written.
    ASSERT_TRUE(waitUntil([&] { return readFile(file("transfers.log")).count("\"wValue\":774") >= 1; }))
        << "the write never reached the mouse";
    ASSERT_EQ(mouse({"unplug"}).code, 0);
    const Outcome r = finish(writer);
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    // The message has to say that the mouse was unplugged; a general transfer error would not tell
    // the user what happened.
    EXPECT_TRUE(r.err.contains("unplugged")) << r.err.toStdString();
    EXPECT_FALSE(ctl({"library", "list"}).out.contains("Midway"));

    ASSERT_EQ(mouse({"replug"}).code, 0);
    // Replugging is not instant, so status is repeated until it finds the mouse. Each attempt
    // starts a new program.
    ASSERT_TRUE(waitUntil([&] { return ctl({"status"}).code == 0; }));
    // The strict mouse wants 30 ms after the status command's last transfer; a loaded machine
    // may start the next program sooner.
    QThread::msleep(40);
    EXPECT_EQ(ctl({"write", "7", file("midway.pro")}).code, 0);
    EXPECT_EQ(dump()["slots"].toArray()[7].toObject()["macros"].toObject().size(), 9) << "the macro buttons' blocks";
}

// What a script must be able to trust: every value out of its range and every file that is no
// profile file is refused with exit 1, and neither the mouse nor the library sees any of it.
TEST_F(CtlE2E, OutOfRangeValuesAndForeignFilesAreRefusedAndNothingIsWritten)
{
    startMouse();
    pack(sampleProfileJson("Kept"), file("kept.pro"));
    ASSERT_EQ(ctl({"library", "import", file("kept.pro")}).code, 0);
    // QJsonObject keeps its keys sorted, so two dumps of the same state give the same text and can
    // be compared as bytes. All three snapshots are taken after the one permitted import and
    // before the first refused command.
    const QByteArray memoryBefore = QJsonDocument(dump()).toJson();
    const QString libraryBefore = ctl({"library", "list", "--porcelain"}).out;
    const QByteArray logBefore = transferLog();

    // JSON: pack names the place and the range; each value also reaches write and import as a
    // file made elsewhere (the same bytes, patched into a good file).
    struct Case {
        const char *place;
        // Changes the one field in the profile's JSON object; the case's offset and value make the
        // same change in the bytes of a packed file.
        std::function<void(QJsonObject &)> spoil;
        int fileOffset; // where the value lives in the profile file
        quint32 value;
    };
    // Returns a function that sets one plain field. Key and value are captured by copy because the
    // function is stored in the table and runs after this call has returned.
    const auto set = [](const char *key, QJsonValue v) {
        return [key, v](QJsonObject &p) { p[key] = v; };
    };
    // Sets one element of an array and pads with zeros up to it. The sample has three levels, so
    // setting index 4 first appends zeros at 3 and 4 and then replaces the last one.
    const auto setIn = [](const char *array, int i, QJsonValue v) {
        return [array, i, v](QJsonObject &p) {
            QJsonArray a = p[array].toArray();
            while (a.size() <= i)
                a.append(0);
            a[i] = v;
            p[array] = a;
        };
    };
    // Changes one field of a button that must already exist, since nothing is padded here. KeyBit
    // is an array of four, so the value becomes its first element and the others are zero.
    const auto button = [](int i, const char *key, QJsonValue v) {
        return [i, key, v](QJsonObject &p) {
            QJsonArray buttons = p["btnInfo"].toArray();
            QJsonObject b = buttons[i].toObject();
            if (QLatin1String(key) == QLatin1String("KeyBit"))
                b["KeyBit"] = QJsonArray{v, 0, 0, 0};
            else
                b[key] = v;
            buttons[i] = b;
            p["btnInfo"] = buttons;
        };
    };
    constexpr int P = 268; // the profile record inside the file
    // The offsets follow from the record: 16 buttons of 288 bytes end at 4608, where modeType
    // lies. Inside a button FuncTableId is at 4, btnType at 8 and KeyBit at 12, so KeyBit[0] of
    // button 2 is at P + 2 * 288 + 12. The level arrays hold five 4-byte values, X from 4684 and Y
    // from 4704. A currSelectDPI of 3 is wrong because the sample has three levels, counted 0 to
    // 2, and xSensArr[4] is checked although that level is not in use.
    const Case cases[] = {
        {"profile.poRate", set("poRate", 4), P + 4728, 4},
        {"profile.poRate", set("poRate", 9), P + 4728, 9},
        {"profile.dpiLevel", set("dpiLevel", 6), P + 4676, 6},
        {"profile.dpiLevel", set("dpiLevel", 99), P + 4676, 99},
        {"profile.currSelectDPI", set("currSelectDPI", 3), P + 4680, 3},
        {"profile.xSensArr[0]", setIn("xSensArr", 0, 99999), P + 4684, 99999},
        {"profile.xSensArr[1]", setIn("xSensArr", 1, 165), P + 4688, 165},
        {"profile.ySensArr[2]", setIn("ySensArr", 2, 1), P + 4712, 1},
        {"profile.ySensArr[0]", setIn("ySensArr", 0, 0), P + 4704, 0},
        {"profile.xSensArr[4]", setIn("xSensArr", 4, 200), P + 4700, 200},
        {"profile.liftHeight", set("liftHeight", 31), P + 4724, 31},
        {"profile.modeType", set("modeType", 2), P + 4608, 2},
        {"profile.lightColorArr[0].cR", [](QJsonObject &p) {
             QJsonArray c = p["lightColorArr"].toArray();
             QJsonObject z = c[0].toObject();
             z["cR"] = 256;
             c[0] = z;
             p["lightColorArr"] = c;
         }, P + 4628, 256},
        {"profile.btnInfo[2].KeyBit[0]", button(2, "KeyBit", 256), P + 2 * 288 + 12, 256},
        {"profile.btnInfo[1].btnType", button(1, "btnType", 7), P + 288 + 8, 7},
        {"profile.btnInfo[0].btnType", button(0, "btnType", 0), P + 8, 0},
        {"profile.btnInfo[3].FuncTableId", button(3, "FuncTableId", 300), P + 3 * 288 + 4, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        QJsonObject json = sampleProfileJson("Spoilt");
        QJsonObject profile = json["profile"].toObject();
        c.spoil(profile);
        json["profile"] = profile;
        writeFile(file("in-bad.json"), QJsonDocument(json).toJson());
        const Outcome packed = ctl({"pack", file("in-bad.json"), file("never.pro")});
        EXPECT_EQ(packed.code, 1);
        // The message has to give the place, then the value found, then what it must be, so a
        // script's log is enough to correct the input.
        EXPECT_TRUE(packed.err.contains(QString(c.place) + ": is ")) << packed.err.toStdString();
        EXPECT_TRUE(packed.err.contains("must be")) << packed.err.toStdString();
        EXPECT_FALSE(QFile::exists(file("never.pro")));

        QByteArray bytes = readFile(file("kept.pro"));
        // Guarantees that the patched offsets below lie inside the file.
        ASSERT_EQ(bytes.size(), 5264);
        // Numbers are stored in four bytes, lowest first: 99999 is 0x1869F and becomes 9F 86 01
        // 00.
        for (int i = 0; i < 4; ++i)
            bytes[c.fileOffset + i] = char((c.value >> (8 * i)) & 0xFF);
        writeFile(file("spoilt.pro"), bytes);
        // This file never went through pack, so write has to check the values itself, before the
        // first transfer; the slot number is valid and cannot be the cause of the refusal.
        const Outcome written = ctl({"write", "3", file("spoilt.pro")});
        EXPECT_EQ(written.code, 1);
        EXPECT_TRUE(written.err.contains(QString(c.place) + ": is ")) << written.err.toStdString();
        EXPECT_TRUE(written.err.contains("nothing was written to the mouse")) << written.err.toStdString();
        const Outcome imported = ctl({"library", "import", file("spoilt.pro")});
        EXPECT_EQ(imported.code, 1);
        EXPECT_TRUE(imported.err.contains(c.place)) << imported.err.toStdString();
    }

    // Files that are no profile files at all, and fields that do not end inside themselves.
    QByteArray good = readFile(file("kept.pro"));
    QByteArray unterminatedName = good;
    // The name field is 256 bytes from offset 9, right behind the flag at 8. Filling all of them
    // leaves no terminating zero, and a reader that relied on one would run on into the bytes that
    // follow.
    unterminatedName.replace(9, 256, QByteArray(256, 'n'));
    QByteArray unterminatedPath = good;
    unterminatedPath.replace(P + 28, 256, QByteArray(256, 'p'));
    QByteArray badFlag = good;
    badFlag[8] = 7;
    // After the fixed 5264 bytes comes a tag and a 4-byte length, lowest byte first. The length
    // says 32 while only the five bytes of "short" follow. The explicit size 4 keeps the zero
    // bytes of the length.
    QByteArray badTrailer = good + "OSTRIXNM" + QByteArray("\x20\0\0\0", 4) + "short";
    struct Foreign {
        const char *what;
        QByteArray bytes;
        const char *says;
    };
    // The sizes 5263 and 5265 lie one byte to either side of the right one, so a check for a
    // minimum or a maximum alone would let one of them through.
    const Foreign foreign[] = {
        {"a six-byte text", "hello\n", "is 6 bytes long"},
        {"empty", "", "is 0 bytes long"},
        {"one byte short", good.left(5263), "is 5263 bytes long"},
        {"one byte over", good + "x", "is 5265 bytes long"},
        {"a flag of 7", badFlag, "isDefault"},
        {"a trailer of the wrong length", badTrailer, "trailer"},
        {"a name without its end", unterminatedName, "profileName"},
        {"a path without its end", unterminatedPath, "profile.btnInfo[0].app_path"},
    };
    for (const Foreign &f : foreign) {
        SCOPED_TRACE(f.what);
        writeFile(file("foreign.pro"), f.bytes);
        // show prints any profile file as it is; the two fields are refused where they would be used.
        const bool isProfileFile = f.bytes.size() == 5264 && f.bytes[8] <= 1;
        // True for the two files with an unterminated field: their size is right and their flag is
        // 0 or 1. The size is tested first, which keeps byte 8 from being read in the empty and
        // the six-byte file.
        if (isProfileFile) {
            EXPECT_EQ(ctl({"show", file("foreign.pro")}).code, 0);
        }
        for (const QStringList &args : {QStringList{"show", file("foreign.pro")}, QStringList{"write", "3", file("foreign.pro")},
                                        QStringList{"library", "import", file("foreign.pro")}}) {
            // Already checked above, where show has to succeed for these two files; write and
            // import must still refuse them.
            if (isProfileFile && args[0] == "show")
                continue;
            const Outcome r = ctl(args);
            EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains(f.says)) << args.join(' ').toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
    // A missing file and a folder in place of a file have to be refused by all three commands in
    // the same way.
    for (const QString &path : {file("missing.pro"), home.root()}) {
        EXPECT_EQ(ctl({"show", path}).code, 1);
        EXPECT_EQ(ctl({"write", "3", path}).code, 1);
        EXPECT_EQ(ctl({"library", "import", path}).code, 1);
    }
    // The file is good here, so the code 2 comes from the slot number alone and stays distinct
    // from the 1 for bad content.
    EXPECT_EQ(ctl({"write", "12", file("kept.pro")}).code, 2) << "no such slot";

    // The log is compared as well as the memory because a transfer that happened to store the same
    // bytes would leave the memory unchanged.
    EXPECT_EQ(transferLog(), logBefore) << "a refused command sent something to the mouse";
    EXPECT_EQ(QJsonDocument(dump()).toJson(), memoryBefore);
    EXPECT_EQ(ctl({"library", "list", "--porcelain"}).out, libraryBefore);
}

// Every step kind through a real write and read: what the mouse can hold comes back with its
// own pause; what it cannot is named in ostrixctl's message and leaves its neighbours alone.
TEST_F(CtlE2E, MacroStepsRoundTripThroughTheMouseOrAreNamed)
{
    QFile shipped(":/ostrix/MenuInfo.xml");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray catalog = shipped.readAll();
    // A command of two keys (Command + C) and one without keys beside the shipped insert types.
    const QByteArray insert = "<MacroInsertMenu>";
    ASSERT_TRUE(catalog.contains(insert));
    // The new items go directly behind the opening tag, so the shipped ones stay. The function IDs
    // are the codes used in the steps below: 0x10 is 16, the two-key command, and 0x12 is 18, the
    // one without keys; 0xFF fills the key positions that are not used.
    catalog.replace(insert, insert + "<Item title=\"Copy\" type=\"1\" functionID=\"0x10\" KeyBit1=\"0x37\" KeyBit2=\"0x08\" "
                                     "KeyBit3=\"0xFF\" KeyBit4=\"0xFF\"/>"
                                     "<Item title=\"Wait\" type=\"1\" functionID=\"0x12\" KeyBit1=\"0xFF\" KeyBit2=\"0xFF\" "
                                     "KeyBit3=\"0xFF\" KeyBit4=\"0xFF\"/>");
    // The columns are key code, flag and pause in milliseconds. The flag tells the kind of step: 0
    // and 1 are a key going down and up, 2 a command from the catalog, 3 and 4 a mouse button
    // going down and up. Three of the ten steps have no form in the mouse, and each stands between
    // steps that must survive.
    const char *steps[][3] = {
        {"0", "0", "50"},    // A pressed, 50 ms
        {"18", "2", "30"},   // command 0x12 without keys, 30 ms: left out
        {"0", "1", "0"},     // A released
        {"120", "3", "300"}, // left button pressed
        {"120", "4", "0"},   // released
        {"16", "2", "15"},   // Command + C, 15 ms
        {"54", "0", "20"},   // right Command: no mouse code, left out
        {"99", "2", "5"},    // a command the catalog does not know: left out
        {"122", "3", "70000"}, // the pause is held at 65535
        {"122", "4", "7"},
    };
    QByteArray item = "<MacroList><Item title=\"Every\" MacroID=\"1\"><LoopTime>0</LoopTime>";
    for (const auto &step : steps)
        item += QStringLiteral("<KeyItem keyCode=\"%1\" keyFlag=\"%2\" delay=\"%3\"/>").arg(step[0], step[1], step[2]).toUtf8();
    item += "</Item></MacroList>";
    ASSERT_TRUE(catalog.contains("<MacroList/>"));
    catalog.replace("<MacroList/>", item);
    QDir().mkpath(supportFolder());
    writeFile(supportFolder() + "/MenuInfo.xml", catalog);

    QJsonObject json = sampleProfileJson("Macros");
    QJsonObject profile = json["profile"].toObject();
    QJsonArray buttons = profile["btnInfo"].toArray();
    while (buttons.size() < 6)
        buttons.append(QJsonObject{});
    // The button refers to the macro through MacroID 1, the same number as in the catalog above.
    // The values 2 and 3 in KeyBit are checked again after the read.
    buttons[5] = QJsonObject{{"FuncID", 6}, {"FuncTableId", 6}, {"btnType", 2}, {"KeyBit", QJsonArray{2, 3, 0, 0}}, {"MacroID", 1}};
    profile["btnInfo"] = buttons;
    json["profile"] = profile;

    startMouse();
    pack(json, file("macros.pro"));
    // Steps that are left out do not fail the write: it exits with 0 and names each one on
    // standard error.
    const Outcome written = ctl({"write", "3", file("macros.pro")});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    // Steps are counted from 1 in the message, buttons from 0. The command appears as decimal 18
    // although the catalog writes 0x12.
    EXPECT_TRUE(written.err.contains("button 5, macro \"Every\": step 2 (command 18 \"Wait\", pause 30 ms) was left out"))
        << written.err.toStdString();
    EXPECT_TRUE(written.err.contains("step 7 (key code 54 pressed, pause 20 ms) was left out")) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains("step 8 (command 99, pause 5 ms) was left out")) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains("step 9 (mouse button 122 pressed, pause 70000 ms) keeps a pause of at most 65535 ms"))
        << written.err.toStdString();
    // Equal counts of prefixes and line breaks mean that no other output, such as a library's own
    // warning, is mixed into the messages.
    EXPECT_EQ(written.err.count("ostrixctl: "), written.err.count('\n')) << "every line is ostrixctl's own:\n"
                                                                         << written.err.toStdString();

    // The block as the mouse holds it: A 50, A up, left 300, left up, Command + C 15, middle 65535, middle up 7.
    const QByteArray block = QByteArray::fromHex(
        dump()["slots"].toArray()[3].toObject()["macros"].toObject()["5"].toString().toLatin1());
    ASSERT_EQ(block.size(), 2053);
    // The adjacent literals join into one hex string, split here by step. Pauses are two bytes,
    // lowest first: 3200 is 50, 2c01 is 300 and ffff is 65535. A release sets the top bit, so 04
    // becomes 84 and 78 becomes f8. The parts add up to 4 + 1 + 4 + 1 + 7 + 4 + 4 = 25 bytes.
    const QByteArray stepsHeld = QByteArray::fromHex("04013200" "84" "78012c01" "f8" "7306f386010f00" "7a01ffff" "fa010700");
    // Bytes 7 and 8 hold the length of the step data, low byte first, which is 25 here.
    EXPECT_EQ(byteAt(block, 7) | byteAt(block, 8) << 8, stepsHeld.size());
    // The steps start at byte 52. One byte more is compared to show that a zero follows the last
    // step, so no remains of a left-out step are there.
    EXPECT_EQ(block.mid(52, stepsHeld.size() + 1), stepsHeld + QByteArray(1, '\0'));

    // Read back into the library: the macro of that name gets exactly the steps the mouse holds.
    QThread::msleep(40); // the strict mouse wants 30 ms after the write's last transfer
    ASSERT_EQ(ctl({"read", "3", file("back.pro")}).code, 0);
    QFile menu(supportFolder() + "/MenuInfo.xml");
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    const QByteArray saved = menu.readAll();
    const qsizetype at = saved.indexOf("title=\"Every\"");
    ASSERT_GE(at, 0);
    // KeyItem elements close themselves, so the first "</Item>" after the title ends this macro
    // and the cut cannot reach into the next one.
    const QByteArray every = saved.mid(at, saved.indexOf("</Item>", at) - at);
    QStringList back;
    for (qsizetype from = every.indexOf("<KeyItem"); from >= 0; from = every.indexOf("<KeyItem", from + 1)) {
        const QByteArray one = every.mid(from, every.indexOf("/>", from) - from);
        // Finds an attribute by its name, so the order in which the catalog was saved does not
        // matter.
        const auto attribute = [&](const char *name) {
            const QByteArray key = QByteArray(name) + "=\"";
            const qsizetype v = one.indexOf(key) + key.size();
            return QString::fromLatin1(one.mid(v, one.indexOf('"', v) - v));
        };
        back << attribute("keyCode") + "/" + attribute("keyFlag") + "/" + attribute("delay");
    }
    // Seven of the ten steps remain. The pause of 70000 comes back as 65535, and the two-key
    // combination is recognised as command 16 again and not returned as single key steps. The
    // pauses of the steps left out are not added to their neighbours: A still has its own 50 ms.
    EXPECT_EQ(back, (QStringList{"0/0/50", "0/1/0", "120/3/300", "120/4/0", "16/2/15", "122/3/65535", "122/4/7"}));
    const QJsonObject again = QJsonDocument::fromJson(ctl({"show", "--json", file("back.pro")}).out.toUtf8()).object();
    const QJsonObject button5 = again["profile"].toObject()["btnInfo"].toArray()[5].toObject();
    EXPECT_EQ(button5["MacroID"].toInt(), 1);
    EXPECT_EQ(button5["KeyBit"].toArray()[0].toInt(), 2);
    EXPECT_EQ(button5["KeyBit"].toArray()[1].toInt(), 3);
}

// "-" is standard input or output wherever a file is named.
TEST_F(CtlE2E, DashIsStandardInputOrOutput)
{
    startMouse();
    const QByteArray json = QJsonDocument(sampleProfileJson("Piped")).toJson();
    QByteArray packed;
    Outcome r = ctlWithInput({"pack", "-", "-"}, json, &packed);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(packed.size(), 5264);
    pack(sampleProfileJson("Piped"), file("piped.pro"));
    // Piping and naming files have to give the same bytes.
    EXPECT_EQ(packed, readFile(file("piped.pro")));

    r = ctlWithInput({"show", "-"}, packed);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("Profile:     Piped")) << r.out.toStdString();
    r = ctlWithInput({"show", "--json", "-"}, packed);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["profileName"].toString(), "Piped");
    // With no path to name, the message says "standard input" where the file name would stand.
    r = ctlWithInput({"show", "-"}, "not a profile");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("standard input: is not a profile file")) << r.err.toStdString();

    r = ctlWithInput({"write", "6", "-"}, packed);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QByteArray readBack;
    // The strict mouse wants 30 ms after the previous program's last transfer before it takes a
    // new one.
    QThread::msleep(40);
    r = ctlWithInput({"read", "6", "-"}, {}, &readBack);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(readBack.size(), 5264);
    r = ctlWithInput({"show", "--json", "-"}, readBack);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["profile"].toObject()["poRate"].toInt(), 2);

    r = ctlWithInput({"library", "import", "-"}, packed);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QByteArray exported;
    r = ctlWithInput({"library", "export", "Piped", "-"}, {}, &exported);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(exported.size(), 5264);
    // Only the profile record is compared, bytes 268 to 4999 (268 + 4732 = 5000); the header
    // before it and the bytes behind it are left out of the check.
    EXPECT_EQ(exported.mid(268, 4732), packed.mid(268, 4732)) << "the record came through unchanged";
}

// Without a mouse the command fails with 1 but still prints a valid JSON object, so a script can
// parse the output in both cases. With a mouse, the JSON and the plain text of two separate runs
// must agree slot by slot.
TEST_F(CtlE2E, StatusAsJsonForScripts)
{
    Outcome r = ctl({"status", "--json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object(), (QJsonObject{{"present", false}}));

    startMouse();
    ASSERT_EQ(ctl({"activate", "2"}).code, 0);
    QThread::msleep(40);
    r = ctl({"status", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonObject status = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_TRUE(status["present"].toBool());
    // The default of -1 keeps a missing field apart from slot 0, which toInt() alone would return
    // for it.
    EXPECT_EQ(status["activeSlot"].toInt(-1), 2);
    const QJsonArray slotList = status["slots"].toArray();
    ASSERT_EQ(slotList.size(), 10);
    QThread::msleep(40);
    const QString text = ctl({"status"}).out;
    for (int s = 0; s < 10; ++s) {
        const QJsonObject slot = slotList[s].toObject();
        EXPECT_EQ(slot["slot"].toInt(-1), s);
        EXPECT_TRUE(text.contains(QStringLiteral("slot %1: %2\n").arg(s).arg(slot["name"].toString()))) << s;
        // holdsProfile must agree with the name: a slot counts as filled exactly when its name is
        // not empty.
        EXPECT_EQ(slot["holdsProfile"].toBool(), !slot["name"].toString().isEmpty());
    }
    const QJsonObject device = status["device"].toObject();
    EXPECT_FALSE(device["name"].toString().isEmpty());
    // The two ids are strings of four characters and not numbers, so leading zeros are kept.
    EXPECT_EQ(device["vendorId"].toString().size(), 4);
    EXPECT_EQ(device["productId"].toString().size(), 4);
}

// A register that names no slot (0xAC: "slot 12") is reported as unknown, and a reset does not
// write it back.
TEST_F(CtlE2E, AnActiveSlotOutsideZeroToNineIsNeverWrittenBack)
{
    // The state file gets ten slot objects, all empty, so the register value is the only unusual
    // thing in it.
    QJsonArray emptySlots;
    for (int s = 0; s < 10; ++s)
        emptySlots.append(QJsonObject{});
    // The low four bits of 0xAC are 0xC, the 12 that the text output reports below. The activeSlot
    // of 0 in the same file must not hide it.
    writeFile(file("state.json"), QJsonDocument(QJsonObject{{"activeSlot", 0}, {"memory", QJsonObject{{"25", 0xAC}}},
                                                            {"slots", emptySlots}}).toJson());
    startMouse({"--state", file("state.json")});
    Outcome r = ctl({"status", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(r.out.toUtf8()).object()["activeSlot"].isNull()) << r.out.toStdString();
    QThread::msleep(40);
    EXPECT_TRUE(ctl({"status"}).out.contains("active slot: unknown (the mouse reports 12)\n"));

    QThread::msleep(40);
    r = ctl({"reset"});
    // The reset itself succeeds, so the exit code is 0; standard error tells the user that no slot
    // was activated.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no slot was activated")) << r.err.toStdString();
    // The two searches look for the start of a transfer's data in the log: one for writing the
    // register itself, one for activating a slot, since either would store a slot number the mouse
    // never validly reported.
    EXPECT_FALSE(transferLog().contains("\"data\":\"de19")) << "the register was written";
    EXPECT_FALSE(transferLog().contains("\"data\":\"c407")) << "a slot was activated";
}

// Every save that did not happen fails the command.
TEST_F(CtlE2E, AWriteWhoseSaveFailedExitsOne)
{
    startMouse();
    pack(sampleProfileJson("Saved"), file("saved.pro"));
    struct Case {
        const char *what;
        // spoil sets up the obstacle and mend takes it away again, so each case begins with usable
        // folders.
        std::function<void()> spoil, mend;
        // Set for the two cases that rely on file permissions, which do not hold root back; a file
        // in a folder's place, or the reverse, stops any user.
        bool needsNonRoot;
    };
    const QString profiles = supportFolder() + "/Profiles";
    const QString preferences = home.configHome() + "/com.brafo.OstrixOption.conf";
    // The functions capture the two paths by reference, which holds because the paths are locals
    // declared before the table and outlive it.
    const Case cases[] = {
        {"the profile folder is a file", [&] { QDir(profiles).removeRecursively(); writeFile(profiles, "x"); },
         [&] { QFile::remove(profiles); }, false},
        {"the preferences file is a folder", [&] { QFile::remove(preferences); QDir().mkpath(preferences + "/x"); },
         [&] { QDir(preferences).removeRecursively(); }, false},
        {"the profile folder is read-only", [&] { QDir().mkpath(profiles); QFile::setPermissions(profiles, QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(profiles, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }, true},
        {"the preferences file is read-only", [&] { writeFile(preferences, "[General]\n"); QFile::setPermissions(preferences, QFile::ReadOwner); },
         [&] { QFile::setPermissions(preferences, QFile::ReadOwner | QFile::WriteOwner); }, true},
    };
    // Counts up with each write, so every case that runs uses a slot of its own.
    int slot = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && ::geteuid() == 0)
            continue; // root writes read-only files anyway
        // The obstacles are files and folders made inside these two folders, which need not exist
        // yet before the first write.
        QDir().mkpath(supportFolder());
        QDir().mkpath(home.configHome());
        c.spoil();
        QThread::msleep(40);
        const Outcome r = ctl({"write", QString::number(slot++), file("saved.pro")});
        // Undone before the result is judged, so permissions and folders are restored whatever the
        // checks below find.
        c.mend();
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("could not be saved")) << r.err.toStdString();
    }
}

// Names with escape sequences or line breaks: escaped in every text output, never written into
// the mouse.
TEST_F(CtlE2E, ControlCharactersInNamesAreEscapedAndNeverReachTheMouse)
{
    // The literal is split after \x07 because a hex escape takes in all hex digits that follow,
    // and the B would become part of it. The name covers an escape sequence, a bell, a line break,
    // a tab, a backslash and a control character above 0x7F.
    const QString hostile = QStringLiteral("A\x1b]0;owned\x07" "B\r\nC\tD\\E\u009b");
    // The escaped form doubles the backslash as well, so an escaped control character cannot be
    // confused with a name that really contains those letters.
    const QString escapedName = QStringLiteral("A\\x1b]0;owned\\x07B\\r\\nC\\tD\\\\E\\u009b");
    pack(sampleProfileJson(hostile), file("hostile.pro"));
    // True when the text has no control characters apart from line breaks and tabs, which the
    // output uses for its own layout. It covers the range below 0x20, 0x7F, and 0x80 to 0x9F.
    const auto clean = [](const QString &text) {
        return std::none_of(text.begin(), text.end(), [](QChar c) {
            return (c.unicode() < 0x20 && c != '\n' && c != '\t') || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() <= 0x9F);
        });
    };

    Outcome r = ctl({"show", file("hostile.pro")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(clean(r.out));
    EXPECT_TRUE(r.out.contains("Profile:     " + escapedName + "\n")) << r.out.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(ctl({"show", "--json", file("hostile.pro")}).out.toUtf8()).object()["profileName"].toString(),
              hostile) << "JSON carries the name exactly";

    r = ctl({"library", "import", file("hostile.pro")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, escapedName + "\n");
    r = ctl({"library", "list", "--porcelain"});
    // An unescaped line break would split the row and a tab would add a column, so scripts reading
    // line by line depend on this.
    EXPECT_EQ(r.out, "0\t" + escapedName + "\t\n") << "one profile, one line";
    EXPECT_TRUE(clean(ctl({"library", "list"}).out));
    // The added x makes the name unknown, so the delete fails and has to quote the given name in
    // its message; text from the command line needs the same escaping as text from a file.
    r = ctl({"library", "delete", hostile + "x"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(clean(r.err)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("\\x1b]0;owned\\x07")) << r.err.toStdString();
    QJsonArray asJson = QJsonDocument::fromJson(ctl({"library", "list", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(asJson.size(), 1);
    EXPECT_EQ(asJson[0].toObject()["name"].toString(), hostile);

    // A slot whose name, as the mouse holds it, carries an escape sequence.
    QByteArray nameBlock(70, '\0');
    // Builds a name block by hand: byte 0 is 6 as in a written block, then slot 1 and length 6,
    // for X, the escape character, "[2J" and Y. The bytes from 3 to 68 add up to 425, which is no
    // multiple of 256, and status is still expected to show the name.
    nameBlock[0] = 6;
    nameBlock[2] = 1;
    nameBlock[4] = 6;
    nameBlock.replace(5, 6, QByteArray("X\x1b[2JY"));
    QJsonArray slotList;
    for (int s = 0; s < 10; ++s)
        slotList.append(s == 1 ? QJsonObject{{"name", QString::fromLatin1(nameBlock.toHex())}} : QJsonObject{});
    writeFile(file("state.json"), QJsonDocument(QJsonObject{{"activeSlot", 1}, {"slots", slotList}}).toJson());
    // Started this late because the state file has to exist first; the commands above need no
    // mouse.
    startMouse({"--state", file("state.json")});
    r = ctl({"status"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(clean(r.out)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("slot 1: X\\x1b[2JY\n")) << r.out.toStdString();
    QThread::msleep(40);
    r = ctl({"status", "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["slots"].toArray()[1].toObject()["name"].toString(),
              QStringLiteral("X\x1b[2JY"));

    QThread::msleep(40);
    // Taken after the last status run and just before the write, so any transfer the write adds
    // will show. The refusal has to come before the first one.
    const QByteArray logBefore = transferLog();
    r = ctl({"write", "4", file("hostile.pro")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("control characters")) << r.err.toStdString();
    EXPECT_TRUE(clean(r.err)) << r.err.toStdString();
    EXPECT_EQ(transferLog(), logBefore) << "the name reached the mouse";
}

} // namespace
