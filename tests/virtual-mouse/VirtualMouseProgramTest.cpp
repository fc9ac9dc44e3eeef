// The real ostrix-virtual-mouse program in a temporary runtime folder, driven through its device
// socket with the wire codec and through its own commands: transfers, strict timing, the log,
// press reports on a subscription, unplug/replug, fail, dump, and a clean end on SIGTERM.
#include "VirtualMouseFrameReader.h"
#include "WaitUntil.h"
#include "VirtualMouseWire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>

namespace {

using OstrixTest::waitUntil;

using namespace VirtualMouseWire;

// OSTRIX_VIRTUAL_MOUSE_PROGRAM has to expand to a string literal, since QStringLiteral builds the
// path at compile time.
const QString program = QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);

// One blocking connection to a socket of the program.
class Link {
public:
    bool open(const QString &path)
    {
        m_socket.connectToServer(path);
        return m_socket.waitForConnected(2000);
    }
    // Returns the next frame that arrives, without checking that it answers this request. On a
    // subscribed link that could be an input report, so the tests keep the report stream on a Link
    // of its own.
    std::optional<QByteArray> exchange(const QByteArray &payload)
    {
        m_socket.write(frame(payload));
        m_socket.flush();
        return next();
    }
    // Hands out buffered payloads before it touches the socket, because one read can bring several
    // frames. The timeout covers each wait for more bytes, not the whole call. Gives nullopt when
    // no bytes come in time or the connection ends first.
    std::optional<QByteArray> next(int timeoutMs = 3000)
    {
        for (;;) {
            if (auto p = m_reader.takePayload())
                return p;
            if (!m_socket.waitForReadyRead(timeoutMs))
                return std::nullopt;
            m_reader.append(m_socket.readAll());
        }
    }
    // The early check is needed because waitForDisconnected returns false on a socket that is
    // already unconnected. The result comes from the state after the wait, so a close seen at
    // either point counts.
    bool closedByPeer(int timeoutMs = 3000)
    {
        if (m_socket.state() == QLocalSocket::UnconnectedState)
            return true;
        m_socket.waitForDisconnected(timeoutMs);
        return m_socket.state() == QLocalSocket::UnconnectedState;
    }

private:
    QLocalSocket m_socket;
    VirtualMouseFrameReader m_reader;
};

// Gives nullopt both when no frame came and when the frame does not decode as a control reply.
std::optional<ControlReply> control(Link &link, ControlRequest request)
{
    const auto payload = link.exchange(encodeControlRequest(request));
    if (!payload)
        return std::nullopt;
    return decodeControlReply(*payload);
}

// Builds a SET whose data is filled with zeros to the 8 bytes that wLength announces: df1900 goes
// out as df19000000000000, the form the log shows later. Longer input would be cut to 8.
ControlRequest command(QByteArray bytes)
{
    bytes.resize(8, '\0');
    return {0x21, 0x09, 0x0300, 0, 8, bytes};
}

// The data stays empty because a GET carries none; the 8 is the length asked for in the reply.
const ControlRequest get8{0xA1, 0x01, 0x0300, 0, 8, {}};

// The -1 is a value the program tests never expect, so a Result that was not filled in cannot pass
// for a real exit code.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, so it suits only commands and starts that finish by themselves; a
// lasting "run" needs its own QProcess. A crash is turned into -1, which matches none of the
// expected codes 0, 1 and 2.
Result runTool(const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Each test gets a new fixture object, and with it a fresh folder, a fresh log and its own process
// with id "m", so slots, log lines and injected failures do not carry over from test to test.
class VirtualMouseProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_dir = m_tmp.filePath("rt");
        m_log = m_tmp.filePath("transfers.jsonl");
        // Sends the program's error output straight to the test's own, so its messages show up
        // next to a failed check.
        m_mouse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With --strict the mouse refuses transfers that come too soon, which is why the tests
        // below sleep between them.
        m_mouse.start(program, {"run", "--dir", m_dir, "--id", "m", "--log", m_log, "--strict"});
        ASSERT_TRUE(m_mouse.waitForStarted(5000));
        // A started process does not yet have its sockets, so the test waits for the file. The
        // control socket is then checked without a wait: it has to exist by the time the device
        // socket does.
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(usb()); })) << "device socket never appeared";
        ASSERT_TRUE(QFile::exists(m_dir + "/m.ctl"));
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so the process may be in any
    // state. After the SIGTERM test it has already ended and nothing is left to kill.
    void TearDown() override
    {
        if (m_mouse.state() != QProcess::NotRunning) {
            m_mouse.kill();
            m_mouse.waitForFinished(5000);
        }
    }
    QString usb() const { return m_dir + "/m.usb"; }
    // Passes the folder but no id; the command has to find the one mouse running there.
    Result tool(QStringList args)
    {
        args << "--dir" << m_dir;
        return runTool(args);
    }
    // Reads the log while the program is still running, so a line counts only once it has been
    // written out. The newline after the last entry leaves an empty piece in the split, which is
    // skipped.
    QList<QJsonObject> logLines() const
    {
        QFile f(m_log);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QJsonObject> lines;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        return lines;
    }

    // Declared before m_mouse and therefore destroyed after it: the process is gone before its
    // folder is deleted.
    QTemporaryDir m_tmp;
    QString m_dir;
    QString m_log;
    QProcess m_mouse;
};

TEST_F(VirtualMouseProgram, AnswersTheProtocolThroughTheDeviceSocket)
{
    Link link;
    ASSERT_TRUE(link.open(usb()));
    const auto described = decodeDescribeReply(*link.exchange(encodeDescribeRequest()));
    ASSERT_TRUE(described);
    EXPECT_EQ(described->vendorId, 0x1209);
    EXPECT_EQ(described->productId, 0x0001);
    EXPECT_EQ(described->productName, "Ostrix Virtual Mouse");
    EXPECT_NE(described->serviceNumber & 0x80000000u, 0u);

    // A paced memory read: DF 19 00, 30 ms, GET -> 0xA0 in byte 4.
    ASSERT_EQ(control(link, command(QByteArray::fromHex("df1900")))->status, 0);
    // Strict mode needs this gap between the SET and the GET that fetches its answer.
    QThread::msleep(30);
    const auto answer = control(link, get8);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    // The reply repeats the command, with the address 0x0019 low byte first, and puts the value
    // read into byte 4. A0 there goes with active slot 0.
    EXPECT_EQ(answer->data, QByteArray::fromHex("df190000a0000000"));

    // Strict: a second SET right behind the first is refused and logged so. A loaded machine
    // may hold the test back past the 30 ms between the two, so the pair is tried again then.
    int pairs = 0;
    // Starts at 0 and is set in each round, so the check after the loop sees the outcome of the
    // last pair only.
    int secondStatus = 0;
    do {
        // Paces the first SET of the pair against the transfer before it; without the gap that one
        // would be refused as well and the assertion would end the test.
        QThread::msleep(30);
        ASSERT_EQ(control(link, command(QByteArray::fromHex("c40703")))->status, 0);
        // Sent with no pause on purpose. If it gets through after all, slot 4 is active for a
        // moment, but the next round sets slot 3 again, so the dump below still shows 3.
        secondStatus = control(link, command(QByteArray::fromHex("c40704")))->status;
        ++pairs;
    } while (secondStatus != EPIPE && pairs < 5);
    EXPECT_EQ(secondStatus, EPIPE);
    // Keeps the next GET clear of the strict gap, so that its failure can come only from the
    // injected one.
    QThread::msleep(30);

    // fail 1: exactly the next transfer fails.
    ASSERT_EQ(tool({"fail", "1"}).exitCode, 0);
    // The second GET follows at once and still has to succeed: the injected failure is used up by
    // one transfer.
    EXPECT_EQ(control(link, get8)->status, EPIPE);
    EXPECT_EQ(control(link, get8)->status, 0);

    const QList<QJsonObject> lines = logLines();
    const qsizetype last = 2 + 2 * pairs; // the fail-1 GET; the pair before it is the refused one
    ASSERT_EQ(lines.size(), last + 2);
    EXPECT_EQ(lines[0].value("dir").toString(), "set");
    EXPECT_EQ(lines[0].value("data").toString(), "df19000000000000");
    EXPECT_EQ(lines[1].value("dir").toString(), "get");
    // For a GET the log holds the data that was returned, for a SET the data that was sent.
    EXPECT_EQ(lines[1].value("data").toString(), "df190000a0000000");
    EXPECT_TRUE(lines[last - 2].value("accepted").toBool());
    EXPECT_FALSE(lines[last - 1].value("accepted").toBool()) << "too early";
    EXPECT_FALSE(lines[last].value("accepted").toBool()) << "injected failure";
    EXPECT_TRUE(lines[last + 1].value("accepted").toBool());
    // Times may be equal but must not go back, so the lines stand in the order of the transfers.
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i].value("t").toDouble(), lines[i - 1].value("t").toDouble());
    // The setup fields have to be JSON numbers, not hex strings.
    for (const char *key : {"bmRequestType", "bRequest", "wValue", "wIndex", "wLength"})
        EXPECT_TRUE(lines[0].value(key).isDouble()) << key;

    // The activation that got through shows in the dump.
    const Result dump = tool({"dump"});
    ASSERT_EQ(dump.exitCode, 0);
    const QJsonObject state = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(state.value("activeSlot").toInt(), 3);
    // Memory keys are decimal addresses, so "25" is 0x19. Its value follows the active slot: 0xA0
    // for slot 0, 0xA3 for slot 3.
    EXPECT_EQ(state.value("memory").toObject().value("25").toInt(), 0xA3);
    const QJsonArray slotArray = state.value("slots").toArray();
    ASSERT_EQ(slotArray.size(), 10);
    // Two hex digits for each byte: 308 characters are a profile of 154 bytes.
    EXPECT_EQ(slotArray.at(0).toObject().value("profile").toString().size(), 308);
    EXPECT_TRUE(slotArray.at(0).toObject().value("macros").isObject());
}

TEST_F(VirtualMouseProgram, PressSendsAReportToSubscribers)
{
    Link stream;
    ASSERT_TRUE(stream.open(usb()));
    // The subscription has to be confirmed before the press, or the report could be sent before
    // anyone listens.
    ASSERT_EQ(decodeStatusReply(*stream.exchange(encodeSubscribeRequest())), std::optional<std::uint8_t>(0));
    const Result press = tool({"press", "5"}); // factory: DPI up from level 1
    ASSERT_EQ(press.exitCode, 0) << press.err.toStdString();
    const auto frameBytes = stream.next();
    ASSERT_TRUE(frameBytes);
    EXPECT_EQ(decodeInputReport(*frameBytes), std::optional<QByteArray>(QByteArray::fromHex("03a302202000000000")));
    // The press command prints the report it caused, in the same hex form.
    EXPECT_TRUE(press.out.contains("03a302202000000000"));

    // 16 is the mouse's own next-profile button.
    EXPECT_EQ(tool({"press", "16"}).exitCode, 0);
    // The first report was taken above, so the next frame on the stream belongs to this press.
    const auto profileFrame = stream.next();
    ASSERT_TRUE(profileFrame);
    EXPECT_EQ(decodeInputReport(*profileFrame), std::optional<QByteArray>(QByteArray::fromHex("03a201000000000000")));
    // Exit code 2 stands for bad usage, as with an unknown option. A valid press that the mouse
    // cannot carry out gives 1, as the unplug test shows.
    EXPECT_EQ(tool({"press", "18"}).exitCode, 2);
}

TEST_F(VirtualMouseProgram, UnplugAndReplugRemoveAndCreateTheDeviceSocket)
{
    Link link;
    ASSERT_TRUE(link.open(usb()));
    const auto before = decodeDescribeReply(*link.exchange(encodeDescribeRequest()));
    ASSERT_EQ(tool({"unplug"}).exitCode, 0);
    // Checked without a wait, so the command may return only after the socket is gone. The same
    // holds for replug, which has to leave the new socket in place.
    EXPECT_FALSE(QFile::exists(usb()));
    EXPECT_TRUE(link.closedByPeer()) << "connections end with the unplug";
    // The control socket outlives the unplug: it still answers here with a refusal, and replug
    // needs it too.
    EXPECT_EQ(tool({"press", "5"}).exitCode, 1) << "an unplugged mouse has no buttons to press";
    ASSERT_EQ(tool({"replug"}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(usb()));
    // The old link ended with the unplug and cannot see the new device, so a new connection is
    // made.
    Link again;
    ASSERT_TRUE(again.open(usb()));
    const auto after = decodeDescribeReply(*again.exchange(encodeDescribeRequest()));
    ASSERT_TRUE(before && after);
    // A replug counts as a new device and changes the service number; the re-enumeration further
    // down has to keep it.
    EXPECT_NE(before->serviceNumber, after->serviceNumber);

    // Re-enumeration as the kernel does it: the answer, then every connection (the report
    // stream too) ends; the socket and the service number stay, the nodes are new.
    Link stream;
    ASSERT_TRUE(stream.open(usb()));
    ASSERT_EQ(decodeStatusReply(*stream.exchange(encodeSubscribeRequest())), std::optional<std::uint8_t>(0));
    // The status has to arrive before the connection closes, or the exchange would return nothing.
    EXPECT_EQ(decodeStatusReply(*again.exchange(encodeResetRequest(ResetKind::Reenumerate))), std::optional<std::uint8_t>(0));
    EXPECT_TRUE(waitUntil([&] { return again.closedByPeer() && stream.closedByPeer(); }, 2000)) << "the old nodes live on";
    EXPECT_TRUE(QFile::exists(usb()));
    Link rebound;
    ASSERT_TRUE(rebound.open(usb()));
    const auto described = decodeDescribeReply(*rebound.exchange(encodeDescribeRequest()));
    ASSERT_TRUE(described);
    // Compared with the description taken after the replug, the last one before the reset, so only
    // the reset can explain a difference.
    EXPECT_EQ(described->serviceNumber, after->serviceNumber) << "the same USB device";
    EXPECT_NE(described->nodeGeneration, after->nodeGeneration) << "with new nodes";
}

TEST_F(VirtualMouseProgram, EndsCleanlyOnSigterm)
{
    ::kill(pid_t(m_mouse.processId()), SIGTERM);
    // Collects the finished process, so the exit status below is final and TearDown finds nothing
    // to kill.
    ASSERT_TRUE(m_mouse.waitForFinished(5000));
    EXPECT_EQ(m_mouse.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_mouse.exitCode(), 0);
    // Both socket files have to be removed by the program itself, as the temporary folder still
    // exists at this point.
    EXPECT_FALSE(QFile::exists(usb()));
    EXPECT_FALSE(QFile::exists(m_dir + "/m.ctl"));
    EXPECT_EQ(tool({"dump"}).exitCode, 1) << "nobody left to answer";
}

TEST(VirtualMouseProgramStart, RefusesBadStateFilesAndBadUsage)
{
    QTemporaryDir tmp;
    QFile bad(tmp.filePath("state.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Slot numbers run from 0 to 9, so 12 is out of range, and the message has to name that key.
    bad.write("{\"activeSlot\": 12, \"memory\": {}, \"slotArray\": []}");
    bad.close();
    const Result r = runTool({"run", "--dir", tmp.filePath("rt"), "--state", bad.fileName()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("activeSlot")) << r.err.toStdString();
    // No --id is given, so the socket would be called mouse.usb. A refused state must not leave a
    // device behind.
    EXPECT_FALSE(QFile::exists(tmp.filePath("rt/mouse.usb")));
    EXPECT_EQ(runTool({"run", "--dir", tmp.filePath("rt"), "--state", tmp.filePath("missing.json")}).exitCode, 1);
    // Exit code 2 marks a wrong command line, while 1 above marks a well-formed command that could
    // not be carried out.
    EXPECT_EQ(runTool({"run", "--frobnicate"}).exitCode, 2);
    EXPECT_EQ(runTool({}).exitCode, 2);
}

TEST(VirtualMouseProgramStart, LoadsAStateFile)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("rt");
    // Take a dump of a fresh mouse, change the running slot, start a second one from it.
    QProcess first;
    first.start(program, {"run", "--dir", dir, "--id", "a"});
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(dir + "/a.usb"); }));
    const Result dump = runTool({"dump", "--dir", dir});
    first.terminate();
    // The first mouse has to be gone before the second starts, since dump names only the folder
    // and should find a single mouse there.
    first.waitForFinished(5000);
    QJsonObject state = QJsonDocument::fromJson(dump.out).object();
    // Only this key changes. The dumped memory still holds the register value of the old slot, and
    // the checks below compare just the active slot and the slots.
    state.insert("activeSlot", 6);
    QFile file(tmp.filePath("state.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(state).toJson());
    file.close();

    QProcess second;
    second.start(program, {"run", "--dir", dir, "--id", "b", "--state", file.fileName()});
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(dir + "/b.usb"); }));
    const QJsonObject loaded = QJsonDocument::fromJson(runTool({"dump", "--dir", dir}).out).object();
    EXPECT_EQ(loaded.value("activeSlot").toInt(), 6);
    // Compares the whole array by value, so every profile, name and macro has to survive the way
    // through the file and a running program.
    EXPECT_EQ(loaded.value("slots"), state.value("slots"));
    second.terminate();
    second.waitForFinished(5000);
}

} // namespace
