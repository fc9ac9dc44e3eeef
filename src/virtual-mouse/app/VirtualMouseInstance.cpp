// The running virtual mouse: device and control sockets over the model. The device socket is
// bound under a temporary name and renamed into place, so it appears only once it accepts.
#include "VirtualMouseInstance.h"

#include "OstrixBuildConfig.h"
#include "VirtualMouseStateJson.h"
#include "VirtualMouseTransferLog.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <vector>

using VirtualMouseWire::CommandReply;
using VirtualMouseWire::CommandStatus;

namespace {

// Serves one device model to two kinds of clients. Device requests are cut into frames by a reader
// kept for each connection, run against m_device and answered in order; control commands take a
// similar path into runCommand(), which can plug, unplug or press. start() opens the log, then the
// control socket, then the device socket, and stop() undoes this. Re-enumeration keeps the device
// socket listening but holds back answers until the rebinding delay is over. All handlers share
// the connection maps, so code that may close a socket must not keep an iterator across that call.
bool removeSocketFile(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// Someone answers on this socket path: another instance owns it.
bool socketAnswers(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answers = probe.waitForConnected(500);
    probe.abort();
    return answers;
}

} // namespace

VirtualMouseInstance::VirtualMouseInstance(Settings settings, VirtualMouseFirmware firmware, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_device(std::move(firmware))
{
    m_device.setStrict(m_settings.strict);
}

// stop() may already have run. Repeating it is harmless, since it tests the device server, the
// control server and the log before it touches them.
VirtualMouseInstance::~VirtualMouseInstance() { stop(); }

bool VirtualMouseInstance::start(QString *error)
{
    QDir folder(m_settings.folder);
    if (!folder.exists()) {
        if (!QDir().mkpath(m_settings.folder)) {
            *error = QStringLiteral("cannot create the runtime folder %1").arg(m_settings.folder);
            return false;
        }
        // Only a folder created here is narrowed to its owner; one that already existed keeps its
        // permissions.
        QFile::setPermissions(m_settings.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString controlPath = VirtualMouseWire::controlSocketPath(m_settings.folder, m_settings.id);
    if (QFileInfo::exists(controlPath)) {
        // The file alone does not prove that an instance runs, so the socket is tried before the
        // id is refused.
        if (socketAnswers(controlPath)) {
            *error = QStringLiteral("a virtual mouse with id \"%1\" already runs in %2; choose another --id")
                         .arg(m_settings.id, m_settings.folder);
            return false;
        }
        removeSocketFile(controlPath); // left behind by one that did not end cleanly
    }
    // The log is opened before any socket listens, so a bad log path leaves no socket file to
    // remove. Truncate drops the lines of an earlier run.
    if (!m_settings.logFile.isNull()) {
        m_log.setFileName(m_settings.logFile);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("cannot write the log file %1: %2").arg(m_settings.logFile, m_log.errorString());
            return false;
        }
    }
    m_controlServer = new QLocalServer(this);
    m_controlServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_controlServer->listen(controlPath)) {
        *error = QStringLiteral("cannot open the control socket %1: %2").arg(controlPath, m_controlServer->errorString());
        delete m_controlServer;
        m_controlServer = nullptr;
        return false;
    }
    connect(m_controlServer, &QLocalServer::newConnection, this, &VirtualMouseInstance::onControlConnection);
    // Plugging in comes last, when commands can already be received. If it fails, stop() takes
    // down the control socket and the log again, while the sentence plug() put in `error` stays
    // for the caller.
    if (!plug(error)) {
        stop();
        return false;
    }
    return true;
}

void VirtualMouseInstance::stop()
{
    unplug();
    if (m_controlServer) {
        // Detached first: an aborted socket signals its disconnection at once, which would
        // change the map under the loop.
        for (auto &entry : m_controlConnections) {
            disconnect(entry.first, nullptr, this, nullptr);
            entry.first->abort();
            entry.first->deleteLater();
        }
        m_controlConnections.clear();
        // The path is worked out from the settings, and the file is removed after the server is
        // gone, in case closing left it behind.
        const QString path = VirtualMouseWire::controlSocketPath(m_settings.folder, m_settings.id);
        m_controlServer->close();
        delete m_controlServer;
        m_controlServer = nullptr;
        removeSocketFile(path);
    }
    if (m_log.isOpen())
        m_log.close();
}

bool VirtualMouseInstance::plug(QString *error)
{
    // A rebind still waiting on its timer is called off; the timer finds the flag cleared and
    // returns.
    m_reenumeratePending = false;
    if (m_deviceServer)
        return true;
    const QString path = VirtualMouseWire::deviceSocketPath(m_settings.folder, m_settings.id);
    // For the id "a" the socket is first bound as "a.usb.binding" and then renamed to "a.usb".
    // Leftovers under both names are removed first, as listen() fails on a name that exists.
    const QString binding = path + QStringLiteral(".binding");
    removeSocketFile(binding);
    removeSocketFile(path);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(binding)) {
        *error = QStringLiteral("cannot open the device socket %1: %2").arg(path, server->errorString());
        delete server;
        return false;
    }
    // Renaming a Unix socket file does not disturb its listener. The server still knows only the
    // temporary name, though, which is why unplug() removes the final path itself.
    if (::rename(QFile::encodeName(binding).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("cannot put the device socket in place at %1").arg(path);
        delete server;
        removeSocketFile(binding);
        return false;
    }
    m_deviceServer = server;
    connect(server, &QLocalServer::newConnection, this, &VirtualMouseInstance::onDeviceConnection);
    std::uint32_t number = 0;
    // bounded() leaves out its upper limit, so the number lies between 0x80000001 and 0xffffffff.
    // The loop draws again if it equals the previous one, so a replug always shows a different
    // service number. Before the first plug the old value is 0, which cannot match.
    do
        number = 0x80000000u | QRandomGenerator::global()->bounded(1u, 0x80000000u);
    while (number == m_serviceNumber);
    m_serviceNumber = number;
    m_device.busReset(); // a fresh plug-in starts the firmware afresh
    return true;
}

void VirtualMouseInstance::closeDeviceConnections()
{
    // Detached first: an aborted socket signals its disconnection at once.
    for (auto &entry : m_deviceConnections) {
        // With the signals cut, the handler that erases the map entry and schedules the deletion
        // no longer runs, so both are done here.
        disconnect(entry.first, nullptr, this, nullptr);
        entry.first->abort();
        entry.first->deleteLater();
    }
    m_deviceConnections.clear();
}

void VirtualMouseInstance::reenumerate()
{
    // As the kernel does it: the same USB device, its drivers unbound and bound again. Every
    // open node fails (connections close, report streams end); the new nodes are there a moment
    // later, so whoever connects meanwhile waits for them.
    closeDeviceConnections();
    // While this is set, onDeviceBytes() only stores what arrives. The server goes on listening,
    // so a client that connects in the gap is accepted and gets its answer when the timer fires.
    m_rebinding = true;
    m_reenumeratePending = true;
    // The service number stays the same through a rebind. The generation sent in the Describe
    // reply is what tells a client that its nodes are new.
    ++m_nodeGeneration;
    m_device.busReset();
    QTimer::singleShot(VirtualMouseWire::reenumerateDelayMs, this, [this] {
        // unplug() and plug() clear the flag, so a timer that outlives the plugged-in state does
        // nothing.
        if (!m_reenumeratePending)
            return;
        m_reenumeratePending = false;
        m_rebinding = false;
        // The sockets are copied out first because answerPending() may abort one, and its
        // disconnection erases the map entry the loop would stand on. A pointer whose entry has
        // gone meanwhile is only looked up, not followed.
        std::vector<QLocalSocket *> waiting;
        for (const auto &entry : m_deviceConnections)
            waiting.push_back(entry.first);
        for (QLocalSocket *socket : waiting)
            answerPending(socket);
    });
}

void VirtualMouseInstance::unplug()
{
    // Cleared even when nothing is plugged in, so that a later plug() does not start out holding
    // back its answers.
    m_reenumeratePending = false;
    m_rebinding = false;
    if (!m_deviceServer)
        return;
    closeDeviceConnections();
    m_deviceServer->close();
    delete m_deviceServer;
    m_deviceServer = nullptr;
    removeSocketFile(VirtualMouseWire::deviceSocketPath(m_settings.folder, m_settings.id));
}

void VirtualMouseInstance::onDeviceConnection()
{
    // One newConnection signal may stand for several waiting clients, so the queue is drained.
    while (m_deviceServer && m_deviceServer->hasPendingConnections()) {
        QLocalSocket *socket = m_deviceServer->nextPendingConnection();
        // A pending socket is a child of its server and would be deleted with it. The new parent
        // lets it live until its own deleteLater().
        socket->setParent(this);
        m_deviceConnections.emplace(socket, Connection{});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onDeviceBytes(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_deviceConnections.erase(socket);
            socket->deleteLater();
        });
    }
}

void VirtualMouseInstance::onDeviceBytes(QLocalSocket *socket)
{
    // Read before the lookup, so that bytes from a subscribed connection are drained and dropped
    // instead of piling up in the socket.
    const QByteArray bytes = socket->readAll();
    auto it = m_deviceConnections.find(socket);
    if (it == m_deviceConnections.end() || it->second.subscribed)
        return; // a subscribed connection only listens
    it->second.reader.append(bytes);
    if (!m_rebinding)
        answerPending(socket);
}

void VirtualMouseInstance::answerPending(QLocalSocket *socket)
{
    for (;;) {
        // Looked up again each time: an answer may have closed the connection.
        const auto it = m_deviceConnections.find(socket);
        if (it == m_deviceConnections.end() || it->second.subscribed)
            return;
        // One read may hold several frames or only part of one. Without a whole frame the loop
        // ends and the rest stays in the reader for the next bytes; a broken stream cannot be
        // picked up again and is closed.
        const std::optional<QByteArray> payload = it->second.reader.takePayload();
        if (!payload) {
            if (it->second.reader.broken())
                socket->abort();
            return;
        }
        answerDevice(socket, *payload);
    }
}

void VirtualMouseInstance::answerDevice(QLocalSocket *socket, const QByteArray &payload)
{
    using namespace VirtualMouseWire;
    const std::optional<Request> request = decodeRequest(payload);
    if (!request) {
        // A payload that does not decode costs the client only an error answer; the framing is
        // still intact, so the connection stays open.
        send(socket, encodeStatusReply(EINVAL));
        return;
    }
    switch (request->op) {
    case Op::Describe:
        send(socket, encodeDescribeReply({OstrixBuild::usbVendorId, OstrixBuild::usbProductId, m_serviceNumber,
                                          QString::fromLatin1(productName), m_nodeGeneration}));
        return;
    case Op::Control: {
        const ControlRequest &c = request->control;
        const VirtualMouseTransferRecord record =
            m_device.transfer({c.bmRequestType, c.bRequest, c.wValue, c.wIndex, c.wLength, c.data});
        ControlReply reply;
        reply.status = std::uint8_t(record.status);
        // Data goes back only for a successful read. A write or a failed transfer is answered with
        // the status alone.
        if (record.status == 0 && !c.isSet())
            reply.data = record.data;
        // Logged before the answer goes out: a client that has its answer finds the line. The
        // strict window starts before the send too, so a pause of this process after the send
        // (a loaded machine) never makes a host that waited look early.
        m_device.transferAnswered();
        writeLog(record);
        send(socket, encodeControlReply(reply));
        return;
    }
    case Op::Subscribe:
        send(socket, encodeStatusReply(0));
        // From now on the connection receives the reports of pressButton(). Requests it sends
        // later, or has already queued behind this one, are not answered. The status reply goes
        // out first, so it precedes any report.
        m_deviceConnections[socket].subscribed = true;
        return;
    case Op::Reset:
        // A bus reset touches only the model: connections, subscriptions and the node generation
        // stay. The other kind of reset closes every device connection.
        if (request->resetKind == ResetKind::BusReset) {
            m_device.busReset();
            send(socket, encodeStatusReply(0));
            return;
        }
        send(socket, encodeStatusReply(0));
        // Rebind after the answer is out.
        QTimer::singleShot(0, this, &VirtualMouseInstance::reenumerate);
        return;
    }
}

void VirtualMouseInstance::send(QLocalSocket *socket, const QByteArray &payload)
{
    // Callers pass the bare payload; the length framing that the reader at the other end needs is
    // added only here.
    socket->write(VirtualMouseWire::frame(payload));
    socket->flush();
}

void VirtualMouseInstance::writeLog(const VirtualMouseTransferRecord &record)
{
    if (!m_log.isOpen())
        return;
    m_log.write(VirtualMouseTransferLog::jsonLine(record));
    // Flushed line by line, so the log can be followed while the mouse runs.
    m_log.flush();
}

void VirtualMouseInstance::onControlConnection()
{
    while (m_controlServer && m_controlServer->hasPendingConnections()) {
        QLocalSocket *socket = m_controlServer->nextPendingConnection();
        socket->setParent(this);
        m_controlConnections.emplace(socket, VirtualMouseFrameReader{});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onControlBytes(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_controlConnections.erase(socket);
            socket->deleteLater();
        });
    }
}

void VirtualMouseInstance::onControlBytes(QLocalSocket *socket)
{
    auto it = m_controlConnections.find(socket);
    if (it == m_controlConnections.end())
        return;
    it->second.append(socket->readAll());
    // Several commands may arrive in one read. They run in order and each gets its own reply,
    // including a payload that does not decode.
    while (const std::optional<QByteArray> payload = it->second.takePayload()) {
        const std::optional<QStringList> words = VirtualMouseWire::decodeCommand(*payload);
        const CommandReply reply = words ? runCommand(*words)
                                         : CommandReply{CommandStatus::BadUsage, QStringLiteral("not a command")};
        send(socket, VirtualMouseWire::encodeCommandReply(reply));
    }
    if (it->second.broken())
        socket->abort();
}

CommandReply VirtualMouseInstance::runCommand(const QStringList &words)
{
    const QString command = words.value(0);
    // The word count is part of each match, so a known command with a wrong number of arguments,
    // such as "press" alone, falls through to the BadUsage at the end. An empty list ends there
    // too.
    const auto count = [&](qsizetype n) { return words.size() == n; };
    if (command == QLatin1String("press") && count(2)) {
        bool ok = false;
        const int button = words.at(1).toInt(&ok);
        // toInt() reports text that is no number through `ok`; without that test it would pass as
        // button 0.
        if (!ok || button < 0 || button > 17)
            return {CommandStatus::BadUsage, QStringLiteral("BUTTON must be a button index 0-15 or a profile button 16-17")};
        CommandReply reply;
        pressButton(button, &reply);
        return reply;
    }
    if (command == QLatin1String("unplug") && count(1)) {
        // Noted before unplug(), which succeeds silently when there is nothing to unplug.
        const bool was = pluggedIn();
        unplug();
        return {CommandStatus::Done, was ? QStringLiteral("unplugged\n") : QStringLiteral("already unplugged\n")};
    }
    if (command == QLatin1String("replug") && count(1)) {
        // plug() returns at once while a device server exists, so the old one has to go first. If
        // plugging in then fails, the mouse stays unplugged but the control socket remains, and
        // "replug" can be tried again.
        unplug();
        QString error;
        if (!plug(&error))
            return {CommandStatus::Refused, error};
        return {CommandStatus::Done, QStringLiteral("plugged in as service number 0x%1\n").arg(m_serviceNumber, 8, 16, QLatin1Char('0'))};
    }
    if (command == QLatin1String("fail") && count(2)) {
        bool ok = false;
        const int n = words.at(1).toInt(&ok);
        if (!ok || n < 0)
            return {CommandStatus::BadUsage, QStringLiteral("N must be a count 0 or more")};
        m_device.failNext(n);
        return {CommandStatus::Done, QStringLiteral("the next %1 transfer(s) fail\n").arg(n)};
    }
    if (command == QLatin1String("dump") && count(1))
        return {CommandStatus::Done, QString::fromUtf8(VirtualMouseStateJson::toBytes(m_device.firmware().image()))};
    if (command == QLatin1String("quit") && count(1)) {
        // Queued, so that the reply is sent before the program starts to end, and so that stop()
        // does not clear the control connections while onControlBytes() is still using one.
        QTimer::singleShot(0, this, &VirtualMouseInstance::quitRequested);
        return {CommandStatus::Done, QStringLiteral("ending\n")};
    }
    return {CommandStatus::BadUsage, QStringLiteral("unknown command or wrong arguments: %1").arg(words.join(' '))};
}

// Presses the button in the model and builds the reply from the note, followed by one line of hex
// for each report; a report of the bytes 01 and 0a gives "010a". Each report also goes to every
// subscribed connection, in the order the model made them. The press takes place even if nobody is
// subscribed.
void VirtualMouseInstance::pressButton(int buttonIndex, CommandReply *reply)
{
    if (!pluggedIn()) {
        *reply = {CommandStatus::Refused, QStringLiteral("the virtual mouse is unplugged; run \"replug\" first")};
        return;
    }
    const VirtualMousePress press = m_device.press(buttonIndex);
    QString text = press.note + QLatin1Char('\n');
    for (const QByteArray &report : press.reports) {
        text += QString::fromLatin1(report.toHex()) + QLatin1Char('\n');
        const QByteArray frame = VirtualMouseWire::encodeInputReport(report);
        for (auto &[socket, connection] : m_deviceConnections)
            if (connection.subscribed)
                send(socket, frame);
    }
    *reply = {CommandStatus::Done, text};
}
