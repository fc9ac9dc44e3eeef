// Process, disk and library helpers of the fault tests.
#include "FaultHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace FaultTest {

namespace {

// Both paths are fixed at build time by compile definitions, which must expand to string literals
// for QStringLiteral to accept them.
const QString kMouseProgram = QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);
const QString kCtlProgram = QStringLiteral(OSTRIXCTL_PROGRAM);

} // namespace

// Blocks until the process ends or timeoutMs passes. On a timeout it kills the process and waits
// again, so the output written so far is still collected; such a run has timedOut set.
Outcome finish(QProcess &process, int timeoutMs)
{
    Outcome run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.timedOut = true;
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit) {
        // The limited runs go through sh, which reports a signal as 128 + its number.
        run.code = process.exitCode();
        // Example: a write past the limit ends the program with signal 25, sh exits with 153, and
        // this gives signal 25 and code -1. Codes up to 128 stay plain exit codes.
        if (run.code > 128 && run.code < 160) {
            run.signal = run.code - 128;
            run.code = -1;
        }
    } else {
        // QProcess reports that the process crashed but not by which signal, so -1 marks an
        // unknown one; a check for signal 0 still fails.
        run.code = -1;
        run.signal = -1;
    }
    return run;
}

// A file that cannot be opened reads as empty bytes, just like an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

FaultFixture::FaultFixture() = default;

FaultFixture::~FaultFixture()
{
    // The mouse gets three seconds to end by itself before it is killed. This body runs before the
    // members are destroyed, so the disk is detached while home still exists; -l detaches it even
    // if something still has it open.
    if (m_mouse.state() != QProcess::NotRunning) {
        m_mouse.terminate();
        if (!m_mouse.waitForFinished(3000))
            m_mouse.kill();
        m_mouse.waitForFinished();
    }
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), supportFolder()});
}

Outcome FaultFixture::ctl(const QStringList &args) const
{
    QProcess p;
    p.start(kCtlProgram, args);
    return finish(p);
}

// The steps stop at the first failure. in.json is overwritten by each call, while the packed
// name.pro stays in the home root for later commands.
bool FaultFixture::importProfile(const QString &name, int macroId) const
{
    return writeFile(file("in.json"), profileJson(name, macroId))
           && ctl({"pack", file("in.json"), file(name + ".pro")}).code == 0
           && ctl({"library", "import", file(name + ".pro")}).code == 0;
}

Outcome FaultFixture::ctlLimited(qint64 limitBytes, PastLimit past, const QStringList &args) const
{
    // ulimit -f counts 512-byte blocks in sh; an ignored SIGXFSZ stays ignored across exec, and
    // then the write past the limit fails with EFBIG instead.
    const QString trap = past == PastLimit::WriteFails ? QStringLiteral("trap '' XFSZ; ") : QString();
    // Not exec'd: sh waits and reports a signal that ended the program as 128 + its number.
    const QString script = trap + QStringLiteral("ulimit -f %1 && \"$0\" \"$@\"").arg((limitBytes + 511) / 512);
    // The word after the script becomes $0 and the rest $@, so arguments with spaces need no
    // quoting. The limit is rounded up to whole blocks: 2048 bytes give (2048 + 511) / 512 = 4. If
    // ulimit fails, && keeps the program from running without a limit.
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), QStringList{"-c", script, kCtlProgram} + args);
    return finish(p);
}

// The caller must keep the QProcess alive until the run is over, since destroying it kills a
// running program.
void FaultFixture::startCtl(QProcess &process, const QStringList &args) const
{
    process.start(kCtlProgram, args);
}

bool FaultFixture::startMouse(const QStringList &extra)
{
    m_mouse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_mouse.start(kMouseProgram, QStringList{"run", "--log", file("transfers.log")} + extra);
    if (!m_mouse.waitForStarted())
        return false;
    // A started process is not yet a usable mouse, so wait for its .usb entry. QDir::System also
    // lists sockets and other special files, which QDir::Files alone leaves out.
    return waitUntil([&] { return !QDir(mouseFolder()).entryList({"*.usb"}, QDir::System | QDir::Files).isEmpty(); });
}

Outcome FaultFixture::mouse(const QStringList &args) const
{
    QProcess p;
    p.start(kMouseProgram, args);
    return finish(p);
}

bool FaultFixture::mountSmallDisk(int kiloBytes)
{
    // The mount point has to exist first. Mounting hides whatever the folder already held, so call
    // this before putting a catalog or profiles there.
    QDir().mkpath(supportFolder());
    QProcess p;
    p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", QStringLiteral("size=%1k,mode=0700").arg(kiloBytes), "ostrix-fault-disk",
                                      supportFolder()});
    m_mounted = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return m_mounted;
}

// Call only after mountSmallDisk returned true: the loop has no upper bound and would otherwise
// fill the real disk.
bool FaultFixture::fillDisk(qint64 leaveBytes)
{
    // One block at a time until the disk refuses, then give back what should stay free.
    QFile filler(supportFolder() + "/filler.bin");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray block(4096, 'f');
    // Without the flush, QFile could accept blocks into its buffer and report success after the
    // disk is full.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    const qint64 full = QFileInfo(filler.fileName()).size();
    // The size is read back from the disk, and max keeps it from going negative when the filler is
    // smaller than leaveBytes.
    return filler.resize(std::max<qint64>(0, full - leaveBytes));
}

// A missing filler is no error, so tests can call this whether or not the tmpfs was mounted.
void FaultFixture::emptyFiller()
{
    QFile::remove(supportFolder() + "/filler.bin");
}

QMap<QString, QByteArray> FaultFixture::profileFiles() const
{
    QMap<QString, QByteArray> files;
    // Hidden files are included so that dot files left by an interrupted save show up too;
    // subfolders are not entered.
    QDirIterator it(profileFolder(), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QFileInfo(path).fileName(), readFile(path));
    }
    return files;
}

QString FaultFixture::libraryList() const
{
    return ctl({"library", "list", "--porcelain"}).out;
}

// Returns empty bytes when the resource cannot be opened. Titles go into the XML unescaped, so
// they must not contain markup characters.
QByteArray FaultFixture::catalogWithMacros(const QList<QPair<QString, int>> &macros) const
{
    QFile shipped(QStringLiteral(":/ostrix/MenuInfo.xml"));
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    QByteArray catalog = shipped.readAll();
    QByteArray list = "<MacroList>";
    for (const auto &[title, id] : macros)
        list += QStringLiteral("<Item title=\"%1\" MacroID=\"%2\"><LoopTime>1</LoopTime>"
                               "<KeyItem keyCode=\"0\" keyFlag=\"0\" delay=\"10\"/>"
                               "<KeyItem keyCode=\"0\" keyFlag=\"1\" delay=\"10\"/></Item>")
                    .arg(title)
                    .arg(id)
                    .toUtf8();
    list += "</MacroList>";
    // This matches the empty element literally; if the shipped catalog lacks it, the text comes
    // back without the macros, so callers should check for the opening tag.
    catalog.replace("<MacroList/>", list);
    return catalog;
}

QByteArray profileJson(const QString &name, int macroId)
{
    QJsonArray buttons;
    buttons.append(QJsonObject{{"FuncID", 1}, {"FuncTableId", 1}, {"btnType", 3}, {"KeyBit", QJsonArray{1, 0, 0, 0}}, {"MacroID", 1}});
    buttons.append(QJsonObject{{"FuncID", 2}, {"FuncTableId", 1}, {"btnType", 3}, {"KeyBit", QJsonArray{2, 0, 0, 0}}, {"MacroID", 1}});
    // Two buttons plus twelve fillers make 14. The padding must come before the macro step, which
    // replaces entries 5 to 13 by index and needs them to exist.
    while (buttons.size() < 14)
        buttons.append(QJsonObject{{"FuncID", 255}, {"FuncTableId", 255}, {"btnType", 6}});
    if (macroId != 0)
        for (int i = 5; i <= 13; ++i)
            buttons[i] = QJsonObject{{"FuncID", 6}, {"FuncTableId", 6}, {"btnType", 2}, {"KeyBit", QJsonArray{1, 1, 0, 0}}, {"MacroID", macroId}};
    const QJsonObject json{{"profileName", name},
                           {"profile", QJsonObject{{"btnInfo", buttons}, {"dpiLevel", 3}, {"currSelectDPI", 1},
                                                   {"xSensArr", QJsonArray{8, 16, 32}}, {"ySensArr", QJsonArray{8, 20, 32}},
                                                   {"liftHeight", 10}, {"poRate", 2}}}};
    return QJsonDocument(json).toJson();
}

} // namespace FaultTest
