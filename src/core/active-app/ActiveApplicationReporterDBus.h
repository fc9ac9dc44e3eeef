// The session-bus methods through which a compositor script or shell extension names the active
// application on /com/brafo/Ostrix, interface com.brafo.Ostrix.ActiveApplication:
// ReportActiveApplication(s path) and ReportActiveProcess(u pid). Only callers of this user are
// heard, only processes of this user, and only paths of existing files.
#pragma once

#include "ActiveApplicationSource.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QString>

#include <optional>

class ActiveApplicationReporterDBus : public ActiveApplicationSource, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brafo.Ostrix.ActiveApplication")
public:
    explicit ActiveApplicationReporterDBus(QObject *parent = nullptr);

    // Exports the method on the connection's /com/brafo/Ostrix; false when the path is taken
    // by another object of this process or there is no bus.
    bool exportOn(QDBusConnection connection);

public slots:
    Q_SCRIPTABLE void ReportActiveApplication(const QString &path);
    Q_SCRIPTABLE void ReportActiveProcess(uint pid);
    // Script engines pass numbers as int32 or double; the same method under those signatures.
    Q_SCRIPTABLE void ReportActiveProcess(int pid);
    Q_SCRIPTABLE void ReportActiveProcess(double pid);

private:
    bool callerIsThisUser();
    void report(const std::optional<QString> &accepted, const QString &why);

    // The user of each caller already asked of the bus, by its unique name, which the bus
    // never gives to another connection; kept for the bus it was asked of.
    QHash<QString, uint> m_callerUids;
    QString m_callerUidsBus;
};
