// Starts its own session bus, an ostrix-virtual-mouse and an ostrix-daemon, then prints: the time
// from a DPI button press on the virtual mouse to the agent's "OstrixDevStatus" type 2 (median and
// worst of 100), the agent's wake-ups per second over 10 s of idling (context switches of all its
// threads), and its resident memory (with its anonymous and file-backed parts) once its display
// has been shown, after 10 and after 1,000 reports. All of it twice: on the offscreen platform,
// and on a real X display (its own Xvfb, the xcb platform users run) when Xvfb is installed.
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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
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

// A line of /proc/PID/status ("VmRSS", "RssAnon", "RssFile") in MB (of 2^20 bytes), -1 when it
// cannot be read.
double statusMb(qint64 pid, const QByteArray &field = "VmRSS")
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

struct Resident {
    double total = -1;
    double anon = -1;
    double file = -1;
};

Resident resident(qint64 pid)
{
    return {statusMb(pid), statusMb(pid, "RssAnon"), statusMb(pid, "RssFile")};
}

void printResident(const char *when, const Resident &r)
{
    std::printf("agent resident %-36s %5.1f MB (anonymous %.1f, file-backed %.1f)\n", when, r.total, r.anon, r.file);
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

// One agent on one platform: "offscreen", or "xcb" on the X display `display`. False when it
// could not be measured.
bool measure(const QString &platform, const QString &display)
{
    const QString mousePath = qEnvironmentVariable("OSTRIX_VIRTUAL_MOUSE", QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM));
    const QString daemonPath = qEnvironmentVariable("OSTRIX_DAEMON", QStringLiteral(OSTRIX_DAEMON_PROGRAM));
    QTemporaryDir home;
    for (const char *sub : {"home", "config", "data", "runtime"})
        QDir().mkpath(home.path() + "/" + sub);
    QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path() + "/home");
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    environment.insert("XDG_DATA_HOME", home.path() + "/data");
    environment.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    environment.remove("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        environment.insert("QT_QPA_PLATFORM", platform);
        environment.remove("DISPLAY");
    } else {
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("DISPLAY", display);
    }
    std::printf("-- %s%s\n", qPrintable(platform), display.isEmpty() ? "" : qPrintable(" (Xvfb " + display + ")"));

    QProcess bus;
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!bus.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_agent: dbus-daemon did not start\n");
        return false;
    }
    const QString address = QString::fromLatin1(bus.readLine()).trimmed();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    QDBusConnection connection = QDBusConnection::connectToBus(address, "bench-" + platform);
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
    auto end = [&] {
        for (QProcess *process : {&agent, &mouse, &bus}) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
        }
        QDBusConnection::disconnectFromBus("bench-" + platform);
    };
    mouse.start(mousePath, {"run", "--dir", folder, "--id", "bench"});
    agent.start(daemonPath, {});
    if (!mouse.waitForStarted() || !agent.waitForStarted() || !waitUntil([&] { return presence >= 1; }, 10000)) {
        std::fprintf(stderr, "bench_agent: the agent never found the virtual mouse\n");
        end();
        return false;
    }
    QThread::msleep(1500); // the start-up reset and re-arrival
    waitUntil([] { return false; }, 500);

    ZqVirtualDeviceLink control(VirtualMouseWire::controlSocketPath(folder, "bench"));
    std::vector<double> latencies;
    Resident displayShown, afterTen;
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
            end();
            return false;
        }
        if (i < 100)
            latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (i == 0) {
            // The first report shows the display: its memory once it is drawn.
            waitUntil([] { return false; }, 500);
            displayShown = resident(agent.processId());
        } else if (i == 9) {
            waitUntil([] { return false; }, 500);
            afterTen = resident(agent.processId());
        }
    }
    waitUntil([] { return false; }, 500);
    const Resident afterReports = resident(agent.processId());
    std::sort(latencies.begin(), latencies.end());
    std::printf("press -> OstrixDevStatus type 2 over %zu reports: median %.2f ms, worst %.2f ms\n", latencies.size(),
                (latencies[49] + latencies[50]) / 2, latencies.back());
    printResident("once its display has been shown:", displayShown);
    printResident("after 10 reports:", afterTen);
    printResident("after 1000 reports:", afterReports);
    std::printf("growth from 10 to 1000 reports: %+.1f MB; from the first display: %+.1f MB\n",
                afterReports.total - afterTen.total, afterReports.total - displayShown.total);
    std::printf("target: <= 35 MB and flat -> %s\n",
                displayShown.total <= 35 && afterReports.total <= 35 && afterReports.total - displayShown.total < 1.0
                    ? "met"
                    : "NOT met");

    // Idle: after the display's countdown has run out.
    waitUntil([] { return false; }, 4000);
    const qint64 pid = agent.processId();
    printResident("idle, its display hidden again:", resident(pid));
    const long long start = contextSwitches(pid);
    QThread::sleep(10);
    const long long stop = contextSwitches(pid);
    std::printf("agent idle: %lld context switches in 10 s (%.2f wake-ups per second)\n", stop - start,
                double(stop - start) / 10.0);
    end();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("OSTRIX_VIRTUAL_MOUSE", QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM)).isEmpty()) {
        std::fprintf(stderr, "bench_agent: ostrix-virtual-mouse is not part of this build\n");
        return 1;
    }
    bool ok = measure(QStringLiteral("offscreen"), QString());

    // The X display users have: its own Xvfb, whose number comes back on a pipe.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::printf("-- xcb: not measured, Xvfb is not installed\n");
        return ok ? 0 : 1;
    }
    QProcess xvfb;
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    if (!xvfb.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_agent: Xvfb did not start\n");
        return 1;
    }
    const QString display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();
    ok = measure(QStringLiteral("xcb"), display) && ok;
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    return ok ? 0 : 1;
}
