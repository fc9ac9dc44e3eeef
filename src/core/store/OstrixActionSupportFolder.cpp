/*
 * Works out the support folder's path once, keeps it in the shared sysPath and makes sure on each
 * call that the folder exists.
 */
#include "OstrixActionSupportFolder.h"

#include "OstrixGlobals.h"
#include "ZqActionFiles.h"
#include "ZqLogger.h"

#include <QStandardPaths>

namespace OstrixAction {

QString getSysPath()
{
    // A sysPath that is already set is used as it stands.
    if (sysPath.isNull()) {
        // GenericDataLocation is $XDG_DATA_HOME, or ~/.local/share when it is unset or relative.
        sysPath = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QLatin1Char('/') + QLatin1String(kBundleIdentifier);
        ZQ_DEBUG(QStringLiteral("Support folder: %1").arg(sysPath));
    }
    // A failure is only logged; the path is still returned.
    if (!ZqAction::creatDirectoryPro(sysPath))
        ZqLogger::getLogger().error(
            QStringLiteral("Cannot create the support folder \"%1\"; profiles, macros and texts "
                           "cannot be kept. Check that its parent folder is writable.")
                .arg(sysPath));
    return sysPath;
}

} // namespace OstrixAction
