/*
 * Builds a sorted application list from .desktop files. applications() walks the folders in the
 * order given, derives an ID from each file's relative path and lets the first file with an ID
 * win. readEntry() then parses that file's main group into a key table and picks the name for the
 * locale. Entries come back with a shown flag, and applications() drops those without it. Nothing
 * is cached, so each call reads the disk again.
 */
#include "DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace DesktopEntries {

// The order matters: the user's own folder comes first, so its entries override the system's. A
// variable set to an empty string counts as unset.
QStringList applicationFolders()
{
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    folders << home + QStringLiteral("/applications");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Empty parts are skipped because an empty path would yield a relative "applications" under
    // the current directory.
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << QDir(dir).filePath(QStringLiteral("applications"));
    return folders;
}

namespace {

bool isTrue(const QString &value) { return value.trimmed() == QLatin1String("true"); }

// Backslash escapes of string values.
QString unescaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the end of the value has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Moving past the escaped character keeps it from being read again: two backslashes
        // followed by n give a backslash and an n, not a line break.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

// Gives nothing for a file that cannot be opened, is larger than 1 MiB or has another Type. A
// hidden or nameless application still gives an entry, with shown false.
std::optional<Entry> readEntry(const QString &path, const QString &locale)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return std::nullopt;
    QHash<QString, QString> keys;
    bool inMain = false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as desktop actions, can carry their own Name and Icon, which must
            // not mix with the main ones.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first occurrence of a repeated key counts.
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    // "de_DE" gives "de"; a locale without an underscore gives itself, which merely repeats the
    // first lookup.
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    QString name;
    for (const QString &key : {QStringLiteral("Name[%1]").arg(locale), QStringLiteral("Name[%1]").arg(language), QStringLiteral("Name")}) {
        name = keys.value(key);
        if (!name.isEmpty())
            break;
    }
    Entry entry;
    entry.application = {unescaped(name), unescaped(keys.value(QStringLiteral("Icon"))), path};
    entry.shown = !name.isEmpty() && !isTrue(keys.value(QStringLiteral("NoDisplay"))) && !isTrue(keys.value(QStringLiteral("Hidden")));
    return entry;
}

std::vector<DesktopApplication> applications(const QStringList &folders, const QString &locale)
{
    std::vector<DesktopApplication> list;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QDir root(folder);
        if (!root.exists())
            continue;
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order. Sorting makes the choice repeatable when two files share
        // an ID: "a-b.desktop" sorts before "a/b.desktop" and wins.
        files.sort();
        for (const QString &file : files) {
            // The desktop file ID: the path below the folder with "/" as "-".
            const QString id = root.relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // Marked before reading, so a file that readEntry rejects also hides later ones with
            // its ID.
            seen.insert(id);
            const std::optional<Entry> entry = readEntry(file, locale);
            if (entry && entry->shown)
                list.push_back(entry->application);
        }
    }
    // The stable sort keeps equal names in folder order.
    std::stable_sort(list.begin(), list.end(), [](const DesktopApplication &a, const DesktopApplication &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

} // namespace DesktopEntries
