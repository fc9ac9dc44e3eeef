// The desktop's applications as the XDG folders list them: every "applications" folder under
// XDG_DATA_HOME and XDG_DATA_DIRS, the entries of type Application that are meant to be shown,
// each with its localized name, its icon name and the path of its .desktop file (which is what
// a launch button stores; the agent starts it through its Exec line). A desktop file ID found
// in an earlier folder hides the same ID in later ones, also when the earlier one is hidden.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct DesktopApplication {
    QString name;
    QString icon; // an icon theme name or an absolute file
    QString path; // the .desktop file
};

namespace DesktopEntries {

// $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS/applications, with the standard
// defaults for unset variables.
QStringList applicationFolders();

// The entry of one .desktop file with Name[locale] preferred (e.g. "de_DE", then "de"); nothing
// when it is not an application or is hidden from menus (NoDisplay, Hidden).
struct Entry {
    DesktopApplication application;
    bool shown = false;
};
std::optional<Entry> readEntry(const QString &path, const QString &locale);

// Every shown application of the folders, sorted by name (case-insensitive).
std::vector<DesktopApplication> applications(const QStringList &folders, const QString &locale);

} // namespace DesktopEntries
