// Blocking socket calls are fine here: the client lives for one command and has no loop to keep.
#include "VirtualMouseControlClient.h"

#include "VirtualMouseFrameReader.h"
#include "VirtualMouseWire.h"

#include <QDir>
#include <QLocalSocket>
#include <cstdio>

namespace VirtualMouseControlClient {
namespace {

// Sends one command to a running virtual mouse and turns the answer into output and an exit code.
// run() first settles on an instance id, either the given one or the single one that answers in
// the folder, then connects, writes one framed command and reads until a whole reply frame has
// arrived. The text of a Done reply goes to stdout; each failure goes to stderr.
constexpr int timeoutMs = 5000;

void printError(const QString &text)
{
    std::fprintf(stderr, "ostrix-virtual-mouse: %s\n", qPrintable(text));
}

// The ids of the instances in `folder` whose control socket answers.
QStringList runningIds(const QString &folder)
{
    QStringList ids;
    const QString suffix = QLatin1String(VirtualMouseWire::controlSocketSuffix);
    // On Unix, QDir lists sockets under QDir::System; QDir::Files alone would leave them out.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*") + suffix}, QDir::System | QDir::Files)) {
        const QString id = name.chopped(suffix.size());
        QLocalSocket probe;
        probe.connectToServer(VirtualMouseWire::controlSocketPath(folder, id));
        // A socket file can outlast its process. Only one that accepts a connection counts, so a
        // stale file does not make the choice look ambiguous.
        if (probe.waitForConnected(1000))
            ids.append(id);
        probe.abort();
    }
    return ids;
}

} // namespace

int run(const QString &folder, const QString &id, const QStringList &words)
{
    QString target = id;
    // Only a null id starts the search; an empty but non-null id is used as given.
    if (target.isNull()) {
        const QStringList ids = runningIds(folder);
        if (ids.isEmpty()) {
            printError(QStringLiteral("no virtual mouse runs in %1; start one with \"ostrix-virtual-mouse run\"").arg(folder));
            return 1;
        }
        if (ids.size() > 1) {
            printError(QStringLiteral("several virtual mice run in %1 (%2); choose one with --id").arg(folder, ids.join(", ")));
            return 2;
        }
        target = ids.first();
    }
    QLocalSocket socket;
    socket.connectToServer(VirtualMouseWire::controlSocketPath(folder, target));
    if (!socket.waitForConnected(timeoutMs)) {
        printError(QStringLiteral("no virtual mouse with id \"%1\" answers in %2").arg(target, folder));
        return 1;
    }
    socket.write(VirtualMouseWire::frame(VirtualMouseWire::encodeCommand(words)));
    socket.flush();
    VirtualMouseFrameReader reader;
    for (;;) {
        // The reader is asked before each wait, because a reply may come in pieces and the last
        // append may have completed it.
        if (const std::optional<QByteArray> payload = reader.takePayload()) {
            const auto reply = VirtualMouseWire::decodeCommandReply(*payload);
            if (!reply) {
                printError(QStringLiteral("the virtual mouse sent an answer this program does not understand"));
                return 1;
            }
            if (reply->status == VirtualMouseWire::CommandStatus::Done) {
                const QByteArray out = reply->text.toUtf8();
                std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
                return 0;
            }
            printError(reply->text);
            return reply->status == VirtualMouseWire::CommandStatus::BadUsage ? 2 : 1;
        }
        // The timeout applies to each wait, not to the whole reply, so a slow answer may take
        // longer than five seconds as long as bytes keep coming.
        if (reader.broken() || !socket.waitForReadyRead(timeoutMs)) {
            printError(QStringLiteral("the virtual mouse \"%1\" did not answer").arg(target));
            return 1;
        }
        reader.append(socket.readAll());
    }
}

} // namespace VirtualMouseControlClient
