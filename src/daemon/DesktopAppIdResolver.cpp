// Flatpak and snap entries start their runner (flatpak, snap), so such ids resolve to the runner
// and all of them match one link; that is what their processes' executables show too.
#include "DesktopAppIdResolver.h"

#include "DesktopProgramLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DesktopAppIdResolver {

namespace {

// Resolves a desktop application id, or a desktop file, to the canonical path of its program.
// programForAppId turns away ids that could not be a plain file name, searches the folders for a
// matching entry and lets programOfDesktopFile read its command. If that yields no program, the id
// itself is tried as one. No state is kept, and a failed step gives an empty string.
bool isPlainId(const QString &appId)
{
    if (appId.isEmpty() || appId.size() > 255 || appId.contains(QLatin1Char('/')) || appId.startsWith(QLatin1Char('.')))
        return false;
    return std::none_of(appId.begin(), appId.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString executable(const QString &program)
{
    // A bare name such as "gimp" is searched for in PATH; an absolute path is taken as it is.
    const QString found = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(found);
    if (found.isEmpty() || !info.isFile() || !info.isExecutable())
        return {};
    return info.canonicalFilePath();
}

QString entryFor(const QString &appId, const QStringList &folders)
{
    for (const QString &folder : folders) {
        // Both spellings are tried in one folder before the next, so the folder order counts for
        // more than the case.
        for (const QString &name : {appId, appId.toLower()}) {
            const QString path = QDir(folder).filePath(name + QStringLiteral(".desktop"));
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    // Reached only when no file name matched anywhere, because this pass has to read the entries.
    // Sorting by name makes the choice repeatable if several share a window class.
    for (const QString &folder : folders) {
        const QStringList entries = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString &entry : entries) {
            const QString path = QDir(folder).filePath(entry);
            const auto windowClass = DesktopProgramLauncher::desktopEntryValue(path, QStringLiteral("StartupWMClass"));
            if (windowClass && windowClass->compare(appId, Qt::CaseInsensitive) == 0)
                return path;
        }
    }
    return {};
}

} // namespace

QStringList applicationFolders()
{
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("applications"));
    return folders;
}

QString programOfDesktopFile(const QString &desktopFilePath)
{
    const auto command = DesktopProgramLauncher::desktopFileCommand(desktopFilePath);
    if (!command)
        return {};
    qsizetype first = 0;
    // "env LANG=C /usr/bin/app" must resolve to app and not to env: first skips env and the
    // assignment and stops at 2. If nothing follows them, the result is empty.
    if (QFileInfo(command->at(0)).fileName() == QLatin1String("env")) {
        first = 1;
        while (first < command->size() && command->at(first).contains(QLatin1Char('=')))
            ++first;
    }
    return first < command->size() ? executable(command->at(first)) : QString();
}

QString programForAppId(const QString &appId, const QStringList &folders)
{
    if (!isPlainId(appId))
        return {};
    const QString entry = entryFor(appId, folders);
    if (!entry.isEmpty()) {
        const QString program = programOfDesktopFile(entry);
        if (!program.isEmpty())
            return program;
    }
    return executable(appId);
}

} // namespace DesktopAppIdResolver
