// Refusals go back to the caller as D-Bus errors with a sentence, so a script can tell why.
#include "ActiveApplicationReporterDBus.h"

#include "ActiveApplicationPath.h"
#include "OstrixBusNames.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixActiveApp)

namespace {
constexpr qsizetype kCallersKept = 32;
}

ActiveApplicationReporterDBus::ActiveApplicationReporterDBus(QObject *parent) : ActiveApplicationSource(parent) {}

bool ActiveApplicationReporterDBus::exportOn(QDBusConnection connection)
{
    if (!connection.isConnected())
        return false;
    return connection.registerObject(QString::fromLatin1(OstrixBus::objectPath),
                                     QString::fromLatin1(OstrixBus::activeAppInterfaceName), this,
                                     QDBusConnection::ExportScriptableSlots);
}

bool ActiveApplicationReporterDBus::callerIsThisUser()
{
    if (!calledFromDBus())
        return true;
    // The session bus is the user's own; a caller of another user (a shared bus) is refused.
    // A script reports every focus change, so the bus is asked once per caller, not per report.
    const QString caller = message().service();
    const QString bus = connection().baseService();
    if (bus != m_callerUidsBus || m_callerUids.size() >= kCallersKept) {
        m_callerUids.clear();
        m_callerUidsBus = bus;
    }
    auto known = m_callerUids.constFind(caller);
    if (known == m_callerUids.constEnd()) {
        const QDBusReply<uint> uid = connection().interface()->serviceUid(caller);
        if (uid.isValid())
            known = m_callerUids.insert(caller, uid.value());
    }
    if (known != m_callerUids.constEnd() && *known == ::getuid())
        return true;
    sendErrorReply(QDBusError::AccessDenied,
                   QStringLiteral("Only programs of the user running the agent may report the active application."));
    return false;
}

void ActiveApplicationReporterDBus::report(const std::optional<QString> &accepted, const QString &why)
{
    if (!accepted) {
        qCDebug(lcOstrixActiveApp).noquote() << "Refused an active-application report:" << why;
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, why);
        return;
    }
    emit activeApplicationChanged(*accepted);
}

void ActiveApplicationReporterDBus::ReportActiveApplication(const QString &path)
{
    if (!callerIsThisUser())
        return;
    QString why;
    const auto accepted = ActiveApplicationPath::validatedReportedPath(path, &why);
    report(accepted, why);
}

void ActiveApplicationReporterDBus::ReportActiveProcess(uint pid)
{
    if (!callerIsThisUser())
        return;
    QString why;
    bool otherUser = false;
    const auto accepted = ActiveApplicationPath::executableOfProcess(qint64(pid), ::getuid(), &why, &otherUser);
    if (otherUser && calledFromDBus()) {
        sendErrorReply(QDBusError::AccessDenied, why);
        return;
    }
    report(accepted, why);
}

void ActiveApplicationReporterDBus::ReportActiveProcess(int pid)
{
    ReportActiveProcess(pid > 0 ? uint(pid) : 0U);
}

void ActiveApplicationReporterDBus::ReportActiveProcess(double pid)
{
    // Only whole numbers in range name a process; the rest is refused as PID 0.
    const bool whole = pid >= 1 && pid <= 4194304 && pid == double(qint64(pid));
    ReportActiveProcess(whole ? uint(pid) : 0U);
}
