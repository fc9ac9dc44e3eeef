// Starts its own session bus, an ostrix-virtual-mouse and an ostrix-daemon (offscreen display),
// then prints: the time from a DPI button press on the virtual mouse to the agent's
// "OstrixDevStatus" type 2 (median and worst of 100), and the agent's wake-ups per second over
// 10 s of idling (context switches of all its threads), and its resident memory once its display
// has been shown and after 1,000 reports.
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "VirtualMouseWire.h"
#include "ZqVirtualDeviceLink.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#ifndef OSTRIX_VIRTUAL_MOUSE_PROGRAM
#define OSTRIX_VIRTUAL_MOUSE_PROGRAM ""
#endif

namespace {

// Voluntary plus involuntary context switches of every thread of `pid`.
long long contextSwitches(qint64 pid)
{
    long long total = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

// VmRSS of a process in MB (of 2^20 bytes), -1 when it cannot be read.
double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString mousePath = qEnvironmentVariable("OSTRIX_VIRTUAL_MOUSE", QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM));
    const QString daemonPath = qEnvironmentVariable("OSTRIX_DAEMON", QStringLiteral(OSTRIX_DAEMON_PROGRAM));
    if (mousePath.isEmpty()) {
        std::fprintf(stderr, "bench_agent: ostrix-virtual-mouse is not part of this build\n");
        return 1;
    }
    QTemporaryDir home;
    for (const char *sub : {"home", "config", "data", "runtime"})
        QDir().mkpath(home.path() + "/" + sub);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path() + "/home");
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    environment.insert("XDG_DATA_HOME", home.path() + "/data");
    environment.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DISPLAY");

    QProcess bus;
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!bus.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_agent: dbus-daemon did not start\n");
        return 1;
    }
    const QString address = QString::fromLatin1(bus.readLine()).trimmed();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    QDBusConnection connection = QDBusConnection::connectToBus(address, "bench");
    OstrixDistributedCenter center(connection);
    int dpiStatuses = 0;
    int presence = 0;
    center.addObserver(OstrixBus::devStatusName, [&](const OstrixNotification &n) {
        const int type = n.userInfo.value("type").toInt();
        dpiStatuses += type == 2 ? 1 : 0;
        presence += type == 101 ? 1 : 0;
    });

    const QString folder = home.path() + "/runtime/ostrix-virtual";
    QProcess mouse, agent;
    for (QProcess *process : {&mouse, &agent}) {
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
    }
    mouse.start(mousePath, {"run", "--dir", folder, "--id", "bench"});
    agent.start(daemonPath, {});
    if (!mouse.waitForStarted() || !agent.waitForStarted() || !waitUntil([&] { return presence >= 1; }, 10000)) {
        std::fprintf(stderr, "bench_agent: the agent never found the virtual mouse\n");
        return 1;
    }
    QThread::msleep(1500); // the start-up reset and re-arrival
    waitUntil([] { return false; }, 500);

    ZqVirtualDeviceLink control(VirtualMouseWire::controlSocketPath(folder, "bench"));
    std::vector<double> latencies;
    double displayShown = -1;
    constexpr int kReports = 1000;
    for (int i = 0; i < kReports; ++i) {
        const int before = dpiStatuses;
        QElapsedTimer clock;
        clock.start();
        QByteArray reply;
        // DPI up and down in turn, so the level keeps changing.
        control.exchange(VirtualMouseWire::encodeCommand({"press", i % 2 == 0 ? "5" : "6"}), &reply, 2000);
        if (!waitUntil([&] { return dpiStatuses > before; }, 3000)) {
            std::fprintf(stderr, "bench_agent: report %d produced no status\n", i);
            return 1;
        }
        if (i < 100)
            latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (i == 0) {
            // The first report shows the display: its memory once it is drawn.
            waitUntil([] { return false; }, 500);
            displayShown = residentMb(agent.processId());
        }
    }
    waitUntil([] { return false; }, 500);
    const double afterReports = residentMb(agent.processId());
    std::sort(latencies.begin(), latencies.end());
    std::printf("press -> OstrixDevStatus type 2 over %zu reports: median %.2f ms, worst %.2f ms\n", latencies.size(),
                (latencies[49] + latencies[50]) / 2, latencies.back());
    std::printf("agent resident once its display has been shown: %.1f MB\n", displayShown);
    std::printf("agent resident after %d reports:                %.1f MB (%+.1f MB)\n", kReports, afterReports,
                afterReports - displayShown);
    std::printf("target: <= 35 MB and flat -> %s\n",
                displayShown <= 35 && afterReports <= 35 && afterReports - displayShown < 1.0 ? "met" : "NOT met");

    // Idle: after the display's countdown has run out.
    waitUntil([] { return false; }, 4000);
    const qint64 pid = agent.processId();
    const long long start = contextSwitches(pid);
    QThread::sleep(10);
    const long long end = contextSwitches(pid);
    std::printf("agent idle: %lld context switches in 10 s (%.2f wake-ups per second)\n", end - start,
                double(end - start) / 10.0);

    agent.terminate();
    agent.waitForFinished(3000);
    mouse.terminate();
    mouse.waitForFinished(3000);
    bus.terminate();
    bus.waitForFinished(3000);
    return 0;
}
