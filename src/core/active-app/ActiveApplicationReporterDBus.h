// The session-bus method through which a compositor script or shell extension names the active
// application: com.brafo.Ostrix.ActiveApplication.ReportActiveApplication(s path) on
// /com/brafo/Ostrix. Only callers of this user are heard, and only paths of existing files.
#pragma once

#include "ActiveApplicationSource.h"

#include <QDBusConnection>
#include <QDBusContext>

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
};
