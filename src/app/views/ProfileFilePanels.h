// The file panels of the profile library, as the desktop offers them (its own dialog where the platform theme has one), transient for the main window
// and titled in the user's language.
#pragma once

#include <QString>

class QWidget;

namespace ProfileFilePanels {

// One existing profile file, starting in folder; empty when cancelled.
QString chooseImportFile(QWidget *parent, const QString &folder);
// Where to export, proposing path; empty when cancelled.
QString chooseExportFile(QWidget *parent, const QString &proposedPath);

} // namespace ProfileFilePanels
