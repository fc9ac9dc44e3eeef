// Desktop files are parsed by hand: only the [Desktop Entry] group's Exec matters, and its
// field codes (%f, %u, ...) stand for files we never pass, so they are dropped.
#include "DesktopProgramLauncher.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTextStream>
#include <QUrl>

Q_LOGGING_CATEGORY(lcOstrixLaunch, "ostrix.daemon")

namespace DesktopProgramLauncher {

// Scans line by line and returns the first match inside the group, so a duplicate further down has
// no effect. A file that cannot be opened gives the same nullopt as a missing key.
std::optional<QString> desktopEntryValue(const QString &desktopFilePath, const QString &key)
{
    QFile file(desktopFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    bool inEntry = false;
    // The equals sign is part of the match, so asking for Name does not pick up a translated
    // Name[de]= line.
    const QString prefix = key + QLatin1Char('=');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Decided anew at each group header, so an Exec inside a later group such as [Desktop
            // Action new] is not taken for the main one.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return std::nullopt;
}

std::optional<QStringList> desktopFileCommand(const QString &desktopFilePath)
{
    const QString exec = desktopEntryValue(desktopFilePath, QStringLiteral("Exec")).value_or(QString());
    if (exec.isEmpty())
        return std::nullopt;
    QStringList words = QProcess::splitCommand(exec);
    QStringList command;
    for (QString word : words) {
        // %% is spared here because it stands for a literal percent sign: prog 100%% %U becomes
        // prog and 100%.
        if (word.size() == 2 && word.startsWith(QLatin1Char('%')) && word != QLatin1String("%%"))
            continue; // a field code standing alone
        word.replace(QLatin1String("%%"), QLatin1String("%"));
        command << word;
    }
    // An Exec of nothing but %U ends up empty. Refusing it here is what lets openPath take
    // constFirst() without a check.
    if (command.isEmpty())
        return std::nullopt;
    return command;
}

bool startExecutable(const QString &path)
{
    const bool started = QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
    if (!started)
        qCWarning(lcOstrixLaunch).noquote() << QStringLiteral("Could not start \"%1\"; check that it is a program you may run.").arg(path);
    return started;
}

bool openPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Tested before the executable bit, since a desktop file may carry that bit and would then be
    // started as a program itself.
    if (info.isFile() && path.endsWith(QLatin1String(".desktop"))) {
        const auto command = desktopFileCommand(path);
        if (!command) {
            qCWarning(lcOstrixLaunch).noquote() << QStringLiteral("The desktop file \"%1\" has no Exec line to start.").arg(path);
            return false;
        }
        return QProcess::startDetached(command->constFirst(), command->mid(1));
    }
    if (info.isFile() && info.isExecutable())
        return startExecutable(path);
    // Folders come here too, because isFile() is false for them.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace DesktopProgramLauncher
