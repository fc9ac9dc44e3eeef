// Start-up settings of the logger: the category rule for debug lines, the message pattern for
// standard error, and the log file in the support folder.
#include "ZqActionLogger.h"

#include "ZqActionFiles.h"
#include "ZqLogger.h"

#include <QStandardPaths>

namespace ZqAction {

QString defaultSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/com.brafo.OstrixOption");
}

void setLoggerHasFile(bool hasFile, const QString &folder)
{
    ZqLogger &logger = ZqLogger::getLogger();
    if (!hasFile) {
        logger.setLogFile(QString());
        return;
    }
    const QString where = folder.isEmpty() ? defaultSupportFolder() : folder;
    if (!creatDirectoryPro(where)) {
        logger.setLogFile(QString());
        logger.warning(QStringLiteral("Cannot create the folder \"%1\" for the log file; logging "
                                      "continues on standard error only.")
                           .arg(where));
        return;
    }
    logger.setLogFile(where + QStringLiteral("/ostrix.log"));
}

void setLoggerTempLevel()
{
    // Diagnostics are off by default in every build: a user's log holds what they can act on.
    const bool debugOn = ZqLogger::debugWanted(false, qgetenv("OSTRIX_DEBUG"));
    QLoggingCategory::setFilterRules(debugOn ? QStringLiteral("ostrix.*.debug=true")
                                             : QStringLiteral("ostrix.*.debug=false"));
    // QT_MESSAGE_PATTERN, when set, still takes precedence.
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} %{type} %{category}: %{message}"));
}

} // namespace ZqAction
