// QFileDialog in its widget form when the desktop has no dialog of its own, so it follows the
// application's dark palette.
#include "ProfileFilePanels.h"

#include "OstrixGlobals.h"
#include "TooltipManager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString text(const char *key)
{
    const QString english = QString::fromLatin1(key);
    const QString shown = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return shown.isEmpty() ? english : shown;
}

QString profileFilter() { return text("Profile files") + QStringLiteral(" (*.pro)"); }

QString run(QFileDialog &dialog)
{
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

namespace ProfileFilePanels {

QString chooseImportFile(QWidget *parent, const QString &folder)
{
    QFileDialog dialog(parent ? parent->window() : nullptr, text("Import profile"), folder, profileFilter());
    dialog.setObjectName(QStringLiteral("importPanel"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString chooseExportFile(QWidget *parent, const QString &proposedPath)
{
    QFileDialog dialog(parent ? parent->window() : nullptr, text("export profile"), proposedPath, profileFilter());
    dialog.setObjectName(QStringLiteral("exportPanel"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    // The ".pro" is added by the caller only when the typed name lacks it.
    return run(dialog);
}

} // namespace ProfileFilePanels
