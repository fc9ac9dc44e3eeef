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

#include <functional>

namespace {

using OstrixTest::waitUntil;

const QString kMouseProgram = QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);
const QString kCtlProgram = QStringLiteral(OSTRIXCTL_PROGRAM);

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

Outcome finish(QProcess &process)
{
    Outcome run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = "timed out";
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int byteAt(const QByteArray &block, int i)
{
    return static_cast<unsigned char>(block.at(i));
}

class CtlE2E : public ::testing::Test {
protected:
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

    void startMouse(const QStringList &extra = {})
    {
        m_mouse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mouse.start(kMouseProgram, QStringList{"run", "--strict", "--log", file("transfers.log")} + extra);
        ASSERT_TRUE(m_mouse.waitForStarted());
        ASSERT_TRUE(waitUntil([&] {
            return !QDir(mouseFolder()).entryList({"*.usb"}, QDir::System | QDir::Files).isEmpty();
        })) << "the virtual mouse did not plug in";
    }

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

    QJsonObject dump() const
    {
        const Outcome r = mouse({"dump"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    QByteArray slotBlock(const QJsonObject &state, int slot, const char *which) const
    {
        return QByteArray::fromHex(state["slots"].toArray()[slot].toObject()[which].toString().toLatin1());
    }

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
        writeFile(file("in.json"), QJsonDocument(json).toJson());
        const Outcome r = ctl({"pack", file("in.json"), pro});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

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
        return {{"profileName", name},
                {"profile", QJsonObject{{"btnInfo", buttons}, {"lightColorArr", colors}, {"dpiLevel", 3},
                                        {"currSelectDPI", 1}, {"xSensArr", QJsonArray{8, 16, 32}},
                                        {"ySensArr", QJsonArray{8, 20, 32}}, {"liftHeight", 10}, {"poRate", 2}}}};
    }

    // Everything below the temporary root except the profile folder and the program state.
    QStringList filesOutsideTheLibrary() const
    {
        QStringList found;
        QDirIterator it(home.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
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

TEST_F(CtlE2E, WithoutAMouseEveryMouseCommandFailsClearly)
{
    const Outcome statusRun = ctl({"status"});
    EXPECT_EQ(statusRun.code, 1);
    EXPECT_EQ(statusRun.out, "mouse: absent\n");
    EXPECT_TRUE(statusRun.err.contains("no Ostrix mouse found")) << statusRun.err.toStdString();

    for (const QStringList &args : {QStringList{"activate", "1"}, QStringList{"read", "1", file("r.pro")},
                                    QStringList{"reset"}}) {
        const Outcome r = ctl(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("no Ostrix mouse found")) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(file("r.pro")));
}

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

TEST_F(CtlE2E, WrittenSlotHoldsTheEncodedBlocksAndReadsBack)
{
    startMouse();
    pack(sampleProfileJson("Vectors"), file("vectors.pro"));
    const Outcome written = ctl({"write", "5", file("vectors.pro")});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();

    const QJsonObject state = dump();
    const QByteArray name = slotBlock(state, 5, "name");
    ASSERT_EQ(name.size(), 70);
    EXPECT_EQ(byteAt(name, 0), 6);
    EXPECT_EQ(byteAt(name, 2), 5);
    EXPECT_EQ(byteAt(name, 4), 7);
    EXPECT_EQ(name.mid(5, 8), QByteArray("Vectors\0", 8));
    int nameSum = 0;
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
    for (const Expect &e : expected)
        EXPECT_EQ(byteAt(block, e.offset), e.value) << e.what << " (byte " << e.offset << ")";
    int sum = 0;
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
    EXPECT_EQ(p["xSensArr"].toArray(), (QJsonArray{8, 16, 32, 0, 0}));
    EXPECT_EQ(p["ySensArr"].toArray(), (QJsonArray{8, 20, 32, 0, 0}));
    EXPECT_EQ(p["lightColorArr"].toArray()[0].toObject(), (QJsonObject{{"cR", 255}, {"cG", 0}, {"cB", 16}}));
    const QJsonArray buttons = p["btnInfo"].toArray();
    EXPECT_EQ(buttons[2].toObject()["btnType"].toInt(), 6);
    EXPECT_EQ(buttons[3].toObject()["btnType"].toInt(), 3);
    EXPECT_EQ(buttons[3].toObject()["KeyBit"].toArray()[0].toInt(), 0);
    EXPECT_EQ(buttons[4].toObject()["KeyBit"].toArray()[0].toInt(), 56);
    EXPECT_EQ(buttons[4].toObject()["MacroID"].toInt(), 2);

    // Apply's binding: the library now holds the profile, bound to slot 5.
    const Outcome listed = ctl({"library", "list"});
    EXPECT_TRUE(listed.out.contains("\tVectors\t5\n")) << listed.out.toStdString();
}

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

TEST_F(CtlE2E, BadInputIsRefusedWithItsPlaceAndWritesNothing)
{
    struct Case {
        const char *what;
        QByteArray json;
        const char *mentions;
    };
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

    for (const char *reserved : {"Profile#3", "PROFILE#10", "profile#1"})
        EXPECT_EQ(ctl({"library", "rename", "Game_1", reserved}).code, 1) << reserved;
    EXPECT_EQ(ctl({"library", "rename", "Game_1", "Game"}).code, 1) << "taken";
    EXPECT_EQ(ctl({"library", "rename", "Nobody", "X"}).code, 1);
    EXPECT_EQ(ctl({"library", "rename", "Game_1", "Profile#11"}).code, 0);

    r = ctl({"library", "list", "--porcelain"});
    EXPECT_EQ(r.out, "0\tGame\t\n1\tProfile#11\t\n") << "the first import keeps the file's number, the second gets a new one";
    EXPECT_EQ(ctl({"library", "list"}).out, "NUMBER\tNAME\tSLOTS\n" + r.out) << "people get a header";

    ASSERT_EQ(ctl({"library", "export", "Profile#11", file("exported.pro")}).code, 0);
    EXPECT_TRUE(ctl({"show", file("exported.pro")}).out.contains("Profile:     Profile#11"));
    EXPECT_EQ(ctl({"library", "export", "Nobody", file("x.pro")}).code, 1);

    ASSERT_EQ(ctl({"library", "delete", "Game"}).code, 0);
    EXPECT_EQ(ctl({"library", "list", "--porcelain"}).out, "1\tProfile#11\t\n");
    EXPECT_EQ(ctl({"library", "delete", "Game"}).code, 1);
}

TEST_F(CtlE2E, HostileNamesStayInsideTheProfileFolder)
{
    const QString names[] = {"../../escape", "a/b", "..", ".hidden", QString(300, 'n'), "%2F"};
    for (const QString &name : names) {
        pack(QJsonObject{{"profileName", name.left(255)}}, file("hostile.pro"));
        const Outcome r = ctl({"library", "import", file("hostile.pro")});
        EXPECT_EQ(r.code, 0) << name.toStdString() << r.err.toStdString();
    }
    const QStringList lines = ctl({"library", "list", "--porcelain"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i].section('\t', 1, 1), names[i].left(255));
    EXPECT_EQ(filesOutsideTheLibrary(), QStringList());
}

TEST_F(CtlE2E, RefusedTransfersFailTheCommandAndLeaveTheLibraryAlone)
{
    startMouse();
    pack(sampleProfileJson("Kept"), file("kept.pro"));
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

TEST_F(CtlE2E, UnplugInTheMiddleOfAWriteFailsTheCommand)
{
    // Macro buttons make the write long (60 ms each), so the unplug lands inside it even on a
    // loaded machine: the library gets one macro, and buttons 5-13 play it.
    QFile shipped(":/ostrix/MenuInfo.xml");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray catalog = shipped.readAll();
    ASSERT_TRUE(catalog.contains("<MacroList/>"));
    catalog.replace("<MacroList/>", "<MacroList><Item title=\"Spin\" MacroID=\"1\"><LoopTime>1</LoopTime>"
                                    "<KeyItem keyCode=\"0\" keyFlag=\"0\" delay=\"10\"/>"
                                    "<KeyItem keyCode=\"0\" keyFlag=\"1\" delay=\"10\"/></Item></MacroList>");
    const QString support = home.dataHome() + "/com.brafo.OstrixOption";
    QDir().mkpath(support);
    writeFile(support + "/MenuInfo.xml", catalog);
    QJsonObject json = sampleProfileJson("Midway");
    QJsonObject profile = json["profile"].toObject();
    QJsonArray buttons = profile["btnInfo"].toArray();
    while (buttons.size() < 14)
        buttons.append(QJsonObject{});
    for (int i = 5; i <= 13; ++i)
        buttons[i] = QJsonObject{{"FuncID", 6}, {"FuncTableId", 6}, {"btnType", 2}, {"KeyBit", QJsonArray{1, 1, 0, 0}}, {"MacroID", 1}};
    profile["btnInfo"] = buttons;
    json["profile"] = profile;

    startMouse();
    pack(json, file("midway.pro"));
    QProcess writer;
    writer.start(kCtlProgram, {"write", "7", file("midway.pro")});
    ASSERT_TRUE(writer.waitForStarted());
    // Unplug once the name block has gone over, while the macros are being written.
    ASSERT_TRUE(waitUntil([&] { return readFile(file("transfers.log")).count("\"wValue\":774") >= 1; }))
        << "the write never reached the mouse";
    ASSERT_EQ(mouse({"unplug"}).code, 0);
    const Outcome r = finish(writer);
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("unplugged")) << r.err.toStdString();
    EXPECT_FALSE(ctl({"library", "list"}).out.contains("Midway"));

    ASSERT_EQ(mouse({"replug"}).code, 0);
    ASSERT_TRUE(waitUntil([&] { return ctl({"status"}).code == 0; }));
    // The strict mouse wants 30 ms after the status command's last transfer; a loaded machine
    // may start the next program sooner.
    QThread::msleep(40);
    EXPECT_EQ(ctl({"write", "7", file("midway.pro")}).code, 0);
    EXPECT_EQ(dump()["slots"].toArray()[7].toObject()["macros"].toObject().size(), 9) << "the macro buttons' blocks";
}

} // namespace
