// "OstrixSettingChange" notifications built in the process and handed straight to the agent's
// handler, without a bus: the object is mostly a code the agent acts on (101, 110, 111, 121,
// 122), and the user info holds "value<n>" entries of every type a number can be held in
// (including ones a bus never delivers: float, long, char, byte texts), other keys and values.
// Checks: a slot (111 item 1) or DPI level (item 3) is reported exactly when every value it
// needs is a number in its range, with those numbers; the display shows the slot, mode, level
// or rate asked for while the display switch (110) is on and nothing while it is off; nothing
// else reports a slot or a level; a number held as an int, short, byte or bool reads as itself.
#include "DaemonEnvironment.h"
#include "DealwithMessage.h"
#include "FuzzSupport.h"
#include "MessageValues.h"
#include "OsdDisplay.h"
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixNotification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace {

class RecordingDisplay : public OsdDisplay {
public:
    void showWithImageTag(const QString &tag) override { shown << tag; }
    void showDpi(int level, int x, int y) override { shown << QStringLiteral("dpi %1 %2 %3").arg(level).arg(x).arg(y); }
    QStringList shown;
};

// Records instead of acting: nothing is started, opened or shown.
class RecordingEnvironment : public DaemonEnvironment {
public:
    void startListenDev() override {}
    void resetDevPro() override {}
    void setProfileIndexToDevice(int) override {}
    void createProfileStore() override {}
    void refreshProfiles() override {}
    bool isOptionRunning() override { return true; } // so a relaunch request starts nothing
    bool isProgramRunning(const QString &) override { return true; }
    bool startProgram(const QString &) override { return true; }
    bool openPath(const QString &) override { return true; }
    OsdDisplay *presentDisplay() override { return &display; }
    RecordingDisplay display;
};

struct Agent {
    Agent()
    {
        QObject::connect(&handler, &DealwithMessage::slotReported, [this](int slot) { reports << QStringLiteral("slot %1").arg(slot); });
        QObject::connect(&handler, &DealwithMessage::dpiReported, [this](int level, int x, int y) {
            reports << QStringLiteral("dpi %1 %2 %3").arg(level).arg(x).arg(y);
        });
        handler.setIsOnDev(true);
        handler.apReportPro(notification(QStringLiteral("110"), {{QStringLiteral("value1"), 1}}));
    }
    static OstrixNotification notification(const QString &object, const QVariantMap &info)
    {
        return {QString::fromLatin1(OstrixBus::settingChangeName), object, info, QStringLiteral(":1.7")};
    }
    RecordingEnvironment environment;
    // A connection to no bus: the handler's observer is never called from outside.
    OstrixDistributedCenter center{QDBusConnection(QStringLiteral("ostrix-fuzz-no-bus"))};
    DealwithMessage handler{&environment, &center};
    bool displayOn = true;
    QStringList reports;
};

QVariant anyValue(OstrixFuzz::FuzzReader &in)
{
    switch (in.pick(6)) {
    case 0: return QVariant();
    case 1: return QString::fromUtf8(in.piece());
    case 2: return QVariantList{OstrixFuzz::numberValue(in, true)};
    case 3: return QVariantMap{{QStringLiteral("value1"), OstrixFuzz::numberValue(in, true)}};
    default: return OstrixFuzz::numberValue(in, true);
    }
}

// Whether a value of this type is a number that must read as itself.
bool plainNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    static Agent *agent = new Agent;
    OstrixFuzz::FuzzReader in(data, size);

    const QString object = OstrixFuzz::messageObject(in);
    QVariantMap info;
    const int count = in.pick(7);
    for (int i = 0; i < count; ++i) {
        const QString key = in.pick(4) != 0 ? QStringLiteral("value%1").arg(1 + in.pick(4)) : QString::fromUtf8(in.piece());
        info.insert(key, in.flag() ? OstrixFuzz::numberValue(in, true) : anyValue(in));
    }

    using OstrixNotificationValues::checkedNumberedValue;
    for (auto it = info.cbegin(); it != info.cend(); ++it)
        if (plainNumber(it.value()))
            OstrixFuzz::check(OstrixNotificationValues::checkedValue(info, it.key()) == it.value().toInt(),
                              "a number reads as itself", it.key());

    // What the message asks for, by the rules of its code.
    const auto in_ = [&](int n, int min, int max) -> std::optional<int> {
        const std::optional<int> v = checkedNumberedValue(info, n);
        return v && *v >= min && *v <= max ? v : std::nullopt;
    };
    const int code = OstrixNotificationValues::messageCode(object);
    QStringList expectedReports, expectedShown;
    bool displayOn = agent->displayOn;
    if (code == 110) {
        if (const auto v1 = checkedNumberedValue(info, 1))
            displayOn = *v1 != 0;
    } else if (code == 111) {
        if (const auto item = checkedNumberedValue(info, 1)) {
            std::optional<QString> shown;
            switch (*item) {
            case 1:
                if (const auto slot = in_(2, 0, 9)) {
                    expectedReports << QStringLiteral("slot %1").arg(*slot);
                    shown = QStringLiteral("P%1").arg(*slot + 1);
                }
                break;
            case 2:
                if (const auto mode = checkedNumberedValue(info, 2))
                    shown = *mode == 0 ? QStringLiteral("normal") : QStringLiteral("battle");
                break;
            case 3: {
                const auto level = in_(2, 0, 4), x = in_(3, 0, 255), y = in_(4, 0, 255);
                if (level && x && y) {
                    expectedReports << QStringLiteral("dpi %1 %2 %3").arg(*level).arg(*x).arg(*y);
                    shown = expectedReports.back();
                }
                break;
            }
            case 4:
                if (const auto rate = in_(2, 0, 3))
                    shown = QStringLiteral("rate%1").arg(*rate);
                break;
            default:
                shown = QString();
                break;
            }
            if (shown && displayOn)
                expectedShown << *shown;
        }
    }

    agent->reports.clear();
    agent->environment.display.shown.clear();
    agent->handler.apReportPro(Agent::notification(object, info));
    agent->displayOn = displayOn;
    // Timers the handler started (a relaunch, the pause after a reload) run when they are due.
    QCoreApplication::processEvents();
    // Outside an event loop Qt deletes nothing by itself, fired one-shot timers included.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto describe = [&] {
        QStringList entries;
        for (auto it = info.cbegin(); it != info.cend(); ++it)
            entries << it.key() + QStringLiteral("=") + QString::fromLatin1(it.value().typeName()) + QStringLiteral(":")
                           + it.value().toString();
        return QStringLiteral("'%1' {%2}: reported [%3], shown [%4]")
            .arg(object, entries.join(QStringLiteral(", ")), agent->reports.join(QStringLiteral("; ")),
                 agent->environment.display.shown.join(QStringLiteral("; ")));
    };
    OstrixFuzz::check(agent->reports == expectedReports, "a slot or level is reported exactly when it is valid", describe);
    OstrixFuzz::check(agent->environment.display.shown == expectedShown, "the display shows what was asked while it is on",
                      describe);
    return 0;
}
