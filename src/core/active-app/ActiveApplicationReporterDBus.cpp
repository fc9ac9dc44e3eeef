// Refusals go back to the caller as D-Bus errors with a sentence, so a script can tell why.
#include "ActiveApplicationReporterDBus.h"

#include "ActiveApplicationPath.h"
#include "OstrixBusNames.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixActiveApp)

ActiveApplicationReporterDBus::ActiveApplicationReporterDBus(QObject *parent) : ActiveApplicationSource(parent) {}

bool ActiveApplicationReporterDBus::exportOn(QDBusConnection connection)
{
    if (!connection.isConnected())
        return false;
    return connection.registerObject(QString::fromLatin1(OstrixBus::objectPath),
                                     QString::fromLatin1(OstrixBus::activeAppInterfaceName), this,
                                     QDBusConnection::ExportScriptableSlots);
}

void ActiveApplicationReporterDBus::ReportActiveApplication(const QString &path)
{
    if (calledFromDBus()) {
        // The session bus is the user's own; a caller of another user (a shared bus) is refused.
        const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
        if (!uid.isValid() || uid.value() != ::getuid()) {
            sendErrorReply(QDBusError::AccessDenied,
                           QStringLiteral("Only programs of the user running the agent may report the active application."));
            return;
        }
    }
    QString why;
    const auto accepted = ActiveApplicationPath::validatedReportedPath(path, &why);
    if (!accepted) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, why);
        return;
    }
    emit activeApplicationChanged(*accepted);
}
