// What the fault tests share: running the real programs (optionally with a file-size limit that
// fails or kills their writes part-way), a small tmpfs to fill, the virtual mouse, and snapshots
// of the profile library and the macro library to compare before and after a fault.
#pragma once

#include "WaitUntil.h"

#include "TempHome.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace FaultTest {

struct Outcome {
    int code = -1;          // exit code; -1 when it did not end normally
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool timedOut = false;
    QString out;
    QString err;
};

using OstrixTest::waitUntil;
Outcome finish(QProcess &process, int timeoutMs = 30000);
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// How a file-size limit treats a write past it: fail the write (as a full disk does) or end
// the process with SIGXFSZ in the middle of the write (as a kill does).
enum class PastLimit { WriteFails, ProcessDies };

class FaultFixture {
public:
    FaultFixture();
    ~FaultFixture();
    FaultFixture(const FaultFixture &) = delete;
    FaultFixture &operator=(const FaultFixture &) = delete;

    QString file(const QString &name) const { return home.root() + '/' + name; }
    QString supportFolder() const { return home.dataHome() + "/com.brafo.OstrixOption"; }
    QString profileFolder() const { return supportFolder() + "/Profiles"; }
    QString catalogPath() const { return supportFolder() + "/MenuInfo.xml"; }
    QString mouseFolder() const { return home.runtimeDir() + "/ostrix-virtual"; }

    Outcome ctl(const QStringList &args) const;
    // Packs a profile (profileJson) into FILE name.pro and imports it; false when ostrixctl refuses.
    bool importProfile(const QString &name, int macroId = 0) const;
    // ostrixctl with RLIMIT_FSIZE at `limitBytes` for every file it writes.
    Outcome ctlLimited(qint64 limitBytes, PastLimit past, const QStringList &args) const;
    // Starts ostrixctl and returns at once (the caller finishes it).
    void startCtl(QProcess &process, const QStringList &args) const;

    bool startMouse(const QStringList &extra = {});
    Outcome mouse(const QStringList &args) const;
    QByteArray transferLog() const { return readFile(file("transfers.log")); }

    // A tmpfs of `kiloBytes` mounted on the (new) support folder; false when mounting is not
    // possible here (not root, no mount namespace rights).
    bool mountSmallDisk(int kiloBytes);
    bool diskMounted() const { return m_mounted; }
    // Fills the mounted disk up to `leaveBytes` free with a file outside the library.
    bool fillDisk(qint64 leaveBytes);
    void emptyFiller();

    // Every file of the profile folder with its bytes.
    QMap<QString, QByteArray> profileFiles() const;
    // Names and numbers, as 'ostrixctl library list' prints them.
    QString libraryList() const;

    // The shipped catalog with these macros in its "MacroList" (title and number; two steps each).
    QByteArray catalogWithMacros(const QList<QPair<QString, int>> &macros) const;

    OstrixTest::TempHome home;

private:
    QProcess m_mouse;
    bool m_mounted = false;
};

// A profile as 'ostrixctl pack' takes it; buttons 5-13 play macro `macroId` when it is not 0.
QByteArray profileJson(const QString &name, int macroId = 0);

} // namespace FaultTest
