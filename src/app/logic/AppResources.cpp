// The help page's place.
#include "AppResources.h"

#include "OstrixBuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AppResources {

QStringList helpPageCandidates()
{
    const QString relative = QStringLiteral("Help/") + QLatin1String(kHelpPageName);
    QStringList out;
    if (QCoreApplication::instance()) {
        // bin/ostrix-option next to share/ostrix, both in a build tree and under a prefix.
        out << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/ostrix/") + relative);
    }
    out << QDir(QString::fromUtf8(OstrixBuild::installDataDir)).filePath(relative);
    for (QString &path : out)
        path = QDir::cleanPath(path);
    return out;
}

QString helpPagePath()
{
    const QStringList candidates = helpPageCandidates();
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return candidates.last();
}

} // namespace AppResources
