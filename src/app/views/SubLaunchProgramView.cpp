/*
 * Lets the user pick the program a button launches and shows its name and path. A click on the
 * button leads to chooseProgram, which asks m_chooser for a path and offers it to the model. If
 * the model takes it, fillSettingData reads it back for display; if not, m_refusal runs. The view
 * keeps no path of its own, and initControls must run before fillSettingData, which uses the
 * controls it creates.
 */
#include "SubLaunchProgramView.h"

#include "ApplicationChooser.h"
#include "AssignViewControls.h"
#include "DesktopEntries.h"
#include "KeyAssignLayout.h"
#include "LaunchPageModel.h"
#include "OstrixActionViews.h"
#include "ZqButton.h"
#include "ZqTextField.h"

#include <QFileInfo>
#include <QLocale>

using namespace OstrixLayout;

namespace {

// What the button shows for a chosen path: the application's name, else the file's.
QString shownName(const QString &path)
{
    // A desktop entry with a readable name shows that name in the user's locale. Otherwise the
    // last path part is shown: /usr/bin/foo gives foo, and an unreadable foo.desktop gives
    // foo.desktop.
    if (path.endsWith(QLatin1String(".desktop"))) {
        if (const auto entry = DesktopEntries::readEntry(path, QLocale().name()); entry && !entry->application.name.isEmpty())
            return entry->application.name;
    }
    return QFileInfo(path).fileName();
}

} // namespace

// Both defaults are callables, so nothing is shown and no caption is looked up until they run;
// setChooser and setRefusal can replace them before that.
SubLaunchProgramView::SubLaunchProgramView(LaunchPageModel &model)
    : m_model(model),
      m_chooser([](QWidget *over) { return ApplicationChooser::choose(over, AssignViewControls::tooltip("Choose a program")); }),
      m_refusal([] { OstrixAction::showPopView(QStringLiteral("WarningLongPath"), false); })
{
}

void SubLaunchProgramView::initData()
{
    setImageByName(QString::fromLatin1(launchPageLayout().picture) + QStringLiteral("_Normal.png"));
}

void SubLaunchProgramView::initControls()
{
    m_launchProBtn = AssignViewControls::addButton(this, launchPageLayout(), "launchProBtn");
    m_launchProBtn->setAccessibleName(AssignViewControls::tooltip("Choose a program"));
    m_launchPathLab = AssignViewControls::addLabel(this, launchPageLayout(), "launchPathLab");
    m_launchPathLab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_launchPathLab->setTextColor(QColor(128, 128, 136));
}

void SubLaunchProgramView::fillSettingData()
{
    const QString path = m_model.currLaunchPath();
    m_launchProBtn->setText(path.isEmpty() ? AssignViewControls::tooltip("Choose a program") : shownName(path));
    m_launchPathLab->setText(path);
    // With the cursor at 0, a path too long for the field shows its beginning; the tooltip holds
    // all of it.
    m_launchPathLab->setCursorPosition(0);
    m_launchPathLab->setToolTip(path);
}

void SubLaunchProgramView::buttonAction(ZqButton *sender)
{
    if (sender == m_launchProBtn)
        chooseProgram();
}

void SubLaunchProgramView::chooseProgram()
{
    const std::optional<QString> path = m_chooser ? m_chooser(this) : std::nullopt;
    window()->raise();
    window()->activateWindow();
    // A cancelled choice and an empty path both leave the model's current program in place.
    if (!path || path->isEmpty())
        return;
    if (!m_model.setLaunchPath(*path)) {
        if (m_refusal)
            m_refusal();
        return;
    }
    fillSettingData();
}
