/*
 * Lets the user pick a program in a modal window. choose() hosts the chooser in a ZqNoTitleWindow
 * and blocks in runModal() until end() stops the run with code 1 or 0. An accepted list item and
 * an accepted file both go through finishWith(), which stores the path in m_chosen before ending
 * the run, while cancelling goes straight to end() and clears it. The list's current item is the
 * shared state: the filter, the OK button and the Return key all depend on it.
 */
#include "ApplicationChooser.h"

#include "AssignViewControls.h"
#include "ZqNoTitleWindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Each list item carries its application's path under this role, because its visible text is only
// the name; acceptCurrent() reads the path back from here.
constexpr int kPathRole = Qt::UserRole + 1;

// Takes the three forms an entry's icon can have: empty gives the generic program icon, a leading
// slash means an image file, and anything else is looked up as a name in the icon theme.
QIcon iconOf(const QString &icon)
{
    if (icon.isEmpty())
        return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (icon.startsWith(QLatin1Char('/')))
        return QIcon(icon);
    // The second argument is what the theme lookup returns when the theme has no icon of that
    // name, so an unknown name still shows the generic icon.
    return QIcon::fromTheme(icon, QIcon::fromTheme(QStringLiteral("application-x-executable")));
}

} // namespace

// Applied to the chooser and again to the file dialog opened by chooseOther(). The rules with #
// match object names, so renaming "ApplicationChooser" or "heading" in the constructor would
// silently drop the border or the heading's look.
QString ApplicationChooser::darkStyleSheet()
{
    return QStringLiteral(
        "QWidget { background: #16161a; color: #e2e2e6; font-size: 12px; }"
        "QWidget#ApplicationChooser { border: 1px solid #96141a; }"
        "QLabel#heading { font-size: 14px; font-weight: bold; color: #f0f0f4; padding: 4px 0; }"
        "QLineEdit, QListView, QTreeView, QComboBox { background: #0e0e10; border: 1px solid #30303a;"
        "  selection-background-color: #7d0508; selection-color: white; padding: 3px; }"
        "QListView::item { padding: 4px; } QListView::item:hover { background: #2a1416; }"
        "QPushButton { background: #1e1e23; border: 1px solid #96141a; padding: 5px 12px; min-width: 64px; }"
        "QPushButton:hover, QPushButton:focus { background: #5c1c20; border-color: #ff4a50; }"
        "QPushButton:pressed { background: #7d0508; } QPushButton:disabled { color: #4e4e54; border-color: #38383c; }"
        "QScrollBar:vertical { background: #101012; width: 10px; } QScrollBar::handle:vertical { background: #3a3a44; min-height: 24px; }"
        "QHeaderView::section { background: #1e1e23; color: #e2e2e6; border: 0; padding: 3px; }"
        "QToolButton { background: #1e1e23; border: 1px solid #30303a; }");
}

ApplicationChooser::ApplicationChooser(std::vector<DesktopApplication> applications, QWidget *parent)
    : QWidget(parent), m_applications(std::move(applications))
{
    setObjectName(QStringLiteral("ApplicationChooser"));
    setStyleSheet(darkStyleSheet());
    // A QWidget subclass does not paint the background and border of a style sheet by itself;
    // without this attribute the red frame would be missing.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 14);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    layout->addWidget(m_heading);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(AssignViewControls::tooltip("Search"));
    m_filter->setAccessibleName(AssignViewControls::tooltip("Search"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("applications"));
    m_list->setAccessibleName(AssignViewControls::tooltip("Choose a program"));
    m_list->setIconSize(QSize(24, 24));
    // Every row has one line of text and the same icon size, so the list can measure one item
    // instead of all of them.
    m_list->setUniformItemSizes(true);
    for (const DesktopApplication &application : m_applications) {
        // Passing m_list as the parent also appends the item, so rows keep the order of
        // m_applications.
        auto *item = new QListWidgetItem(iconOf(application.icon), application.name, m_list);
        item->setData(kPathRole, application.path);
        item->setToolTip(application.path);
    }
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    m_other = new QPushButton(AssignViewControls::tooltip("Other program…"), this);
    m_other->setObjectName(QStringLiteral("otherProgram"));
    m_cancel = new QPushButton(AssignViewControls::tooltip("NO"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_ok = new QPushButton(AssignViewControls::tooltip("YES"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    buttons->addWidget(m_other);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    connect(m_filter, &QLineEdit::textChanged, this, &ApplicationChooser::applyFilter);
    connect(m_list, &QListWidget::itemActivated, this, [this] { acceptCurrent(); });
    // OK follows the current item: it is enabled while there is one and disabled when
    // applyFilter() finds no match and sets the current item to null.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { m_ok->setEnabled(item != nullptr); });
    connect(m_other, &QPushButton::clicked, this, &ApplicationChooser::chooseOther);
    connect(m_ok, &QPushButton::clicked, this, &ApplicationChooser::acceptCurrent);
    connect(m_cancel, &QPushButton::clicked, this, [this] { end(false); });
    // No current item has been set yet and so no signal has come, which is why the starting state
    // is set by hand.
    m_ok->setEnabled(false);
    setTabOrder(m_filter, m_list);
    setTabOrder(m_list, m_other);
    setTabOrder(m_other, m_cancel);
    setTabOrder(m_cancel, m_ok);
}

void ApplicationChooser::setHeading(const QString &heading) { m_heading->setText(heading); }

// Hides the rows whose name lacks the text, ignoring case, and keeps the current row if it is
// still shown. Otherwise the first shown row becomes current: with Editor, Files and Media, and
// Files current, typing "ed" hides Files and moves to Editor. Return can then accept a match
// without the list being touched.
void ApplicationChooser::applyFilter(const QString &text)
{
    QListWidgetItem *firstShown = nullptr;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        const bool shown = text.isEmpty() || item->text().contains(text, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = item;
    }
    // When nothing matches, firstShown is null and this clears the current item; typing on until
    // something matches again selects the first match.
    if (m_list->currentItem() == nullptr || m_list->currentItem()->isHidden())
        m_list->setCurrentItem(firstShown);
}

void ApplicationChooser::acceptCurrent()
{
    QListWidgetItem *item = m_list->currentItem();
    // A hidden row must not be accepted, since the user could not see what was chosen.
    if (!item || item->isHidden())
        return;
    finishWith(item->data(kPathRole).toString());
}

// Runs a second modal dialog on top of the chooser. Cancelling it only returns here, so the
// chooser stays open with its filter and selection as they were.
void ApplicationChooser::chooseOther()
{
    QFileDialog dialog(window(), AssignViewControls::tooltip("Other program…"));
    dialog.setObjectName(QStringLiteral("otherProgramDialog"));
    // The platform's own dialog would ignore the Qt style sheet set below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setStyleSheet(darkStyleSheet());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    finishWith(dialog.selectedFiles().constFirst());
}

void ApplicationChooser::finishWith(const QString &path)
{
    // Must be set before end(), which emits finished(); a slot that reads chosenPath() then
    // already sees the answer.
    m_chosen = path;
    end(true);
}

// The single way out for accepting and cancelling. It settles m_chosen first, then emits
// finished(), then stops the modal run.
void ApplicationChooser::end(bool chosen)
{
    if (!chosen)
        m_chosen.reset();
    emit finished();
    // The cast gives null when the chooser sits in some other window or in none; finished() is
    // then the only notice of the end.
    if (auto *window = qobject_cast<ZqNoTitleWindow *>(this->window()))
        window->stopModal(chosen ? 1 : 0);
}

// Receives the keys that the focused child leaves unused. Return in the filter field therefore
// accepts the current row, and Down moves from the field into the list.
void ApplicationChooser::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        end(false);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_list->currentItem()) {
        acceptCurrent();
        return;
    }
    if (event->key() == Qt::Key_Down && m_filter->hasFocus()) {
        m_list->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Blocks until the user decides.
std::optional<QString> ApplicationChooser::choose(QWidget *over, const QString &heading)
{
    ZqNoTitleWindow window(kSize);
    window.setObjectName(QStringLiteral("ApplicationChooserWindow"));
    window.setWindowTitle(heading);
    window.setIsCanDrag(true);
    window.setDragHeight(36);
    auto *chooser = new ApplicationChooser(DesktopEntries::applications(DesktopEntries::applicationFolders(), QLocale().name()));
    chooser->setHeading(heading);
    window.setContentView(chooser);
    // Centres the chooser on the window that holds `over`: for a centre at (960, 540) and a size
    // of 420 by 460, the top left corner becomes (750, 310).
    if (over)
        window.move(over->window()->geometry().center() - QPoint(kSize.width() / 2, kSize.height() / 2));
    else
        window.center();
    // Typing filters at once, without a click into the field first.
    chooser->filter()->setFocus();
    const int code = window.runModal();
    // Any code other than 1 counts as cancelled. The path is read while the window is still in
    // scope.
    return code == 1 ? chooser->chosenPath() : std::nullopt;
}
