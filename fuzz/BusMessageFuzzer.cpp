// The messages the agent accepts on the session bus, sent from a second connection through the
// real bus to the agent's handler: "OstrixSettingChange" signals, and calls of
// ReportActiveApplication, each with any number of arguments of any type (strings, numbers of
// every width, variants, lists, a{sv} and a{si} dictionaries, nested). The object is mostly
// one of the codes the agent acts on, and numbers are mostly the values its checks bound, so
// every handled message and every number type is reached. Needs a session bus of its own
// (scripts/fuzz.sh starts one per process).
// Checks: every signal sent reaches the handler; a string first argument arrives as the object
// text, and a 32-bit number sent under "value<n>" in the dictionary reads as that number; every
// call is answered (a reply or an error, never silence), a call with one string is never
// refused as unknown, and a linked application reported switches to its slot.
#include "ActiveApplicationReporterDBus.h"
#include "DaemonEnvironment.h"
#include "DealwithMessage.h"
#include "FuzzSupport.h"
#include "MessageValues.h"
#include "OsdDisplay.h"
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixNotification.h"
#include "OstrixPreferences.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

class QuietDisplay : public OsdDisplay {
public:
    void showWithImageTag(const QString &) override {}
    void showDpi(int, int, int) override {}
};

// Records instead of acting: nothing is started, opened or shown.
class RecordingEnvironment : public DaemonEnvironment {
public:
    void startListenDev() override {}
    void resetDevPro() override {}
    void setProfileIndexToDevice(int slot) override { switchedTo = slot; }
    void createProfileStore() override {}
    void refreshProfiles() override {}
    bool isOptionRunning() override { return false; }
    bool isProgramRunning(const QString &) override { return false; }
    bool startProgram(const QString &) override { return true; }
    bool openPath(const QString &) override { return true; }
    OsdDisplay *presentDisplay() override { return &display; }
    QuietDisplay display;
    int switchedTo = -1;
};

QVariant makeValue(OstrixFuzz::FuzzReader &in, int depth);

// D-Bus strings cannot hold a zero character, so a sender never has one to send.
QString busText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).remove(QChar(u'\0'));
}

QVariant makeMap(OstrixFuzz::FuzzReader &in, int depth, std::map<QString, int> *ints)
{
    QVariantMap map;
    const int count = in.pick(6);
    for (int i = 0; i < count; ++i) {
        // Keys are mostly the ones the handler reads, so its paths are reached.
        const QString key = in.flag() ? QStringLiteral("value%1").arg(in.pick(6)) : busText(in.piece());
        switch (in.pick(3)) {
        case 0: map.insert(key, static_cast<std::int32_t>(OstrixFuzz::meaningfulNumber(in))); break;
        case 1: map.insert(key, OstrixFuzz::numberValue(in, false)); break;
        default: map.insert(key, makeValue(in, depth + 1)); break;
        }
    }
    if (ints)
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.value().typeId() == QMetaType::Int)
                (*ints)[it.key()] = it.value().toInt();
    return map;
}

QVariant makeValue(OstrixFuzz::FuzzReader &in, int depth)
{
    const int kind = depth > 3 ? in.pick(8) : in.pick(14);
    switch (kind) {
    case 0: return static_cast<std::int32_t>(in.u32());
    case 1: return in.u32();
    case 2: return static_cast<qlonglong>((static_cast<std::uint64_t>(in.u32()) << 32) | in.u32());
    case 3: {
        const std::uint64_t bits = (static_cast<std::uint64_t>(in.u32()) << 32) | in.u32();
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    case 4: return in.flag();
    case 5: return busText(in.piece());
    case 6: return in.piece();
    case 7: return QVariant::fromValue(static_cast<uchar>(in.byte()));
    case 8: return QVariant::fromValue(QDBusVariant(makeValue(in, depth + 1)));
    case 9: return makeMap(in, depth, nullptr);
    case 10: {
        QVariantList list;
        const int count = in.pick(5);
        for (int i = 0; i < count; ++i)
            list << QVariant::fromValue(QDBusVariant(makeValue(in, depth + 1)));
        return list;
    }
    case 11: {
        // a{si}, as dbus-send writes a dictionary.
        QDBusArgument argument;
        argument.beginMap(QMetaType(QMetaType::QString), QMetaType(QMetaType::Int));
        const int count = in.pick(5);
        for (int i = 0; i < count; ++i) {
            argument.beginMapEntry();
            argument << QStringLiteral("value%1").arg(in.pick(6)) << static_cast<int>(OstrixFuzz::meaningfulNumber(in));
            argument.endMapEntry();
        }
        argument.endMap();
        return QVariant::fromValue(argument);
    }
    case 12: return QStringList{busText(in.piece()), busText(in.piece())};
    default: return OstrixFuzz::numberValue(in, false);
    }
}

struct Agent {
    Agent()
    {
        if (!QDBusConnection::sessionBus().isConnected()) {
            std::fprintf(stderr, "bus_message needs a session bus (run under dbus-run-session)\n");
            std::exit(2);
        }
        center.addObserver(QString::fromLatin1(OstrixBus::settingChangeName), [this](const OstrixNotification &n) {
            if (n.sender == sender.baseService()) {
                ++received;
                last = n;
            }
        });
        handler.setIsOnDev(true);
        OstrixPreferences().setLinkApp(kLinkedSlot, linkedPath(), true);
        if (!reporter.exportOn(QDBusConnection::sessionBus())) {
            std::fprintf(stderr, "bus_message could not export the active-application method\n");
            std::exit(2);
        }
        handler.observeActiveApplications(&reporter);
    }
    static constexpr int kLinkedSlot = 3;
    // Resolved once: the same file for the whole run.
    static const QString &linkedPath()
    {
        static const QString path = QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath();
        return path;
    }
    ActiveApplicationReporterDBus reporter;
    OstrixDistributedCenter center{QDBusConnection::sessionBus()};
    RecordingEnvironment environment;
    DealwithMessage handler{&environment, &center};
    QDBusConnection sender = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("ostrix-fuzz-sender"));
    int received = 0;
    OstrixNotification last;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    static Agent *agent = new Agent;
    OstrixFuzz::FuzzReader in(data, size);

    // One input in four is a call of the active-application method.
    if (in.pick(4) == 0) {
        QDBusMessage call = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                           QString::fromLatin1(OstrixBus::objectPath),
                                                           QString::fromLatin1(OstrixBus::activeAppInterfaceName),
                                                           QStringLiteral("ReportActiveApplication"));
        static const QStringList paths{Agent::linkedPath(), QStringLiteral("/bin/true"), QStringLiteral("/"),
                                       QStringLiteral("/nonexistent/program"), QString()};
        QVariantList arguments;
        bool oneString = false;
        QString path;
        if (in.pick(3) != 0) {
            path = in.flag() ? paths[in.pick(static_cast<int>(paths.size()))] : busText(in.piece());
            arguments << path;
            oneString = true;
        }
        const int extra = in.pick(3);
        for (int i = 0; i < extra; ++i)
            arguments << makeValue(in, 0);
        oneString = oneString && extra == 0;
        call.setArguments(arguments);
        agent->environment.switchedTo = -1;
        const QDBusMessage answer = agent->sender.call(call, QDBus::BlockWithGui, 5000);
        OstrixFuzz::check(answer.type() == QDBusMessage::ReplyMessage || answer.type() == QDBusMessage::ErrorMessage,
                          "every call is answered");
        const QString error = answer.errorName();
        OstrixFuzz::check(error != QStringLiteral("org.freedesktop.DBus.Error.NoReply")
                              && error != QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
                          "no call goes unanswered", error);
        if (oneString) {
            OstrixFuzz::check(error != QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                              "a call with one string reaches the method", answer.errorMessage());
            if (path == Agent::linkedPath()) {
                OstrixFuzz::check(answer.type() == QDBusMessage::ReplyMessage, "the linked application is accepted",
                                  answer.errorMessage());
                OstrixFuzz::check(agent->environment.switchedTo == Agent::kLinkedSlot, "the linked application selects its slot");
            }
        }
        return 0;
    }

    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(OstrixBus::objectPath),
                                                     QString::fromLatin1(OstrixBus::interfaceName),
                                                     QString::fromLatin1(OstrixBus::settingChangeName));
    QVariantList arguments;
    std::map<QString, int> ints;
    QString objectText;
    bool objectIsText = false;
    // The usual shape (s, a{sv}) most of the time, any shape otherwise.
    if (in.pick(4) != 0) {
        objectText = OstrixFuzz::messageObject(in);
        objectIsText = true;
        arguments << objectText << makeMap(in, 0, &ints);
    }
    const int extra = in.pick(4);
    for (int i = 0; i < extra; ++i)
        arguments << makeValue(in, 0);
    signal.setArguments(arguments);

    const int before = agent->received;
    if (!agent->sender.send(signal))
        return 0; // not a message the bus carries (Qt refused to marshal it)
    const QDeadlineTimer deadline(5000);
    while (agent->received == before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    OstrixFuzz::check(agent->received == before + 1, "every signal sent reaches the agent");
    if (!objectIsText)
        return 0;
    const OstrixNotification &got = agent->last;
    OstrixFuzz::check(got.object == objectText, "the object text arrives as sent", objectText + QStringLiteral(" / ") + got.object);
    for (const auto &[key, number] : ints)
        OstrixFuzz::check(OstrixNotificationValues::intValue(got.userInfo, key) == number,
                          "a number in the dictionary arrives as sent", key);
    return 0;
}
