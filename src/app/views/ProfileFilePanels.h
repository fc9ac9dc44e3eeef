// The file panels of the profile library and the fallback program chooser, as the desktop
// offers them (its own dialog where the platform theme has one), transient for the main window
// and titled in the user's language.
#pragma once

#include <QString>

class QWidget;

namespace ProfileFilePanels {

// One existing profile file, starting in folder; empty when cancelled.
QString chooseImportFile(QWidget *parent, const QString &folder);
// Where to export, proposing path; empty when cancelled.
QString chooseExportFile(QWidget *parent, const QString &proposedPath);
// A desktop entry of the applications folder or an executable; empty when cancelled.
QString chooseProgramFile(QWidget *parent);

} // namespace ProfileFilePanels
