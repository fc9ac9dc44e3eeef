/*
 * Turns the user's clicks, menu choices and key presses into calls on the controller, and shows
 * what the controller answers through the surface methods showCategoryTitle, showPage, refreshPage
 * and closeWindow. Each page view is created on a page model taken from the controller, so the
 * view itself keeps little beyond its widgets and two flags. m_showingPage separates a page shown
 * by the controller from one picked through the selector, and m_closing records that the dialog
 * has ended. Separately from any dialog, preloadPictures loads the pictures of the layouts one per
 * event loop turn.
 */
#include "KeyAssignView.h"

#include "AssignViewControls.h"
#include "KeyAssignLayout.h"
#include "MenuInfo.h"
#include "OstrixActionMenus.h"
#include "OstrixActionViews.h"
#include "OstrixCatalogMenus.h"
#include "SubLaunchProgramView.h"
#include "SubSensitivityView.h"
#include "SubSingleKeyView.h"
#include "SubTKeyView.h"
#include "ZqButton.h"
#include "ZqMenulist.h"
#include "ZqNoTitleWindow.h"
#include "ZqSetpPanelObj.h"
#include "ZqTreeNode.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <memory>

using namespace OstrixLayout;

KeyAssignView::KeyAssignView() : m_controller(new KeyAssignController(this)) { m_controller->setSurface(this); }

// The controller was created with this view as its parent, so it can outlive this body; clearing
// its surface first keeps it from calling into a half-destroyed view. The menu list is deleted by
// hand here.
KeyAssignView::~KeyAssignView()
{
    m_controller->setSurface(nullptr);
    delete m_keyAssMenuList;
}

namespace {

// Loads one picture per event loop turn, so a long list does not hold up the interface in one
// block. The shared list is consumed from the front. The call inside the timer only queues the
// next turn, so the stack does not grow with the number of names.
void preloadStep(const std::shared_ptr<QStringList> &names, const QPointer<QObject> &guard)
{
    if (!guard)
        return;
    if (names->isEmpty()) {
        // The decoders' scratch memory and the file bytes they read.
        OstrixAction::releaseFreedMemory();
        return;
    }
    QTimer::singleShot(0, guard.data(), [names, guard] {
        // The guard is tested again because the object may have gone between queuing and running.
        if (!guard || names->isEmpty())
            return;
        (void)OstrixAction::imageNamed(names->takeFirst());
        preloadStep(names, guard);
    });
}

} // namespace

// Context bounds the work: once it is destroyed, the remaining names are dropped.
void KeyAssignView::preloadPictures(QObject *context)
{
    auto names = std::make_shared<QStringList>();
    for (const AssignViewLayout *view : assignLayouts()) {
        // Only what the dialog's first frame draws; a control's other looks are cut when shown.
        names->append(QStringLiteral("%1_Normal.png").arg(QLatin1StringView(view->picture)));
        // A button with its own image adds four names: an image called A gives A_Normal.png,
        // A_Over.png, A_Down.png and A_Disable.png.
        for (const AssignControl &control : view->controls) {
            if (control.kind == AssignKind::OwnImageButton) {
                for (const char *state : {"Normal", "Over", "Down", "Disable"})
                    names->append(QStringLiteral("%1_%2.png").arg(QLatin1StringView(control.image), QLatin1StringView(state)));
            }
        }
    }
    preloadStep(names, QPointer<QObject>(context));
}

// The caller gets the window and must show and dispose of it; view may be null when the content is
// not wanted separately.
ZqNoTitleWindow *KeyAssignView::makeWindow(KeyAssignView **view)
{
    const AssignViewLayout &layout = keyAssignLayout();
    auto *window = new ZqNoTitleWindow(layout.size);
    window->setObjectName(QStringLiteral("KeyAssignWindow"));
    window->setWindowTitle(QStringLiteral("Button assignment"));
    window->setIsCanDrag(true);
    window->setDragHeight(layout.dragHeight);
    KeyAssignView *content = BrafoImageView::create<KeyAssignView>(QRect(QPoint(0, 0), layout.size));
    window->setContentView(content);
    if (view)
        *view = content;
    return window;
}

void KeyAssignView::initData()
{
    setImageByName(QString::fromLatin1(keyAssignLayout().picture) + QStringLiteral("_Normal.png"));
}

void KeyAssignView::initControls()
{
    const AssignViewLayout &layout = keyAssignLayout();
    m_comSelBtn = AssignViewControls::addButton(this, layout, "comSelBtn");
    m_comSelBtn->setAccessibleName(AssignViewControls::tooltip("Choose the function of the button"));
    const QRect pages = AssignViewControls::frameOf(layout, "keyAssignSetp");
    m_tkeyView = BrafoImageView::create<SubTKeyView>(pages, m_controller->tkeyPage());
    m_singleKeyView = BrafoImageView::create<SubSingleKeyView>(pages, m_controller->singlePage());
    m_sensitivityView = BrafoImageView::create<SubSensitivityView>(pages, m_controller->sensitivityPage());
    m_launchProView = BrafoImageView::create<SubLaunchProgramView>(pages, m_controller->launchPage());
    m_keyAssignSetp = new ZqSetpPanelObj(this);
    // The order of this list decides the index each page has in the selector. showPage hands the
    // controller's page number straight to selectindex, so the order must agree with the page
    // constants that pageView uses. The casts give the four different classes one element type.
    for (BrafoImageView *page : {static_cast<BrafoImageView *>(m_tkeyView), static_cast<BrafoImageView *>(m_singleKeyView),
                                 static_cast<BrafoImageView *>(m_sensitivityView), static_cast<BrafoImageView *>(m_launchProView)}) {
        page->setObjectName(QString::fromLatin1(page->metaObject()->className()));
        page->addToSuperview(this);
        m_keyAssignSetp->addSetp(nullptr, page);
    }
    m_keyAssignSetp->setDelegate(this);
    m_applyBtn = AssignViewControls::addButton(this, layout, "applyBtn");
    m_cancelBtn = AssignViewControls::addButton(this, layout, "cancelBtn");
    m_okBtn = AssignViewControls::addButton(this, layout, "okBtn");
    setTabOrder(m_comSelBtn, m_applyBtn);
    setTabOrder(m_applyBtn, m_cancelBtn);
    setTabOrder(m_cancelBtn, m_okBtn);
}

// This call is where m_keyAssMenuList gets its list, with this view as delegate; until it has run,
// the category button has no list to open.
void KeyAssignView::refreshData()
{
    OstrixAction::refreshMenuListData(m_keyAssMenuList, this, keyAssignMenuNode.get(), 177);
}

void KeyAssignView::fillSettingData() { m_controller->fillSettingData(); }

// Yields null for a number that is none of the four pages, which refreshPage relies on to do
// nothing.
BrafoImageView *KeyAssignView::pageView(int page) const
{
    switch (page) {
    case KeyAssignController::kMacroPage: return m_tkeyView;
    case KeyAssignController::kSinglePage: return m_singleKeyView;
    case KeyAssignController::kSensitivityPage: return m_sensitivityView;
    case KeyAssignController::kLaunchPage: return m_launchProView;
    default: return nullptr;
    }
}

void KeyAssignView::buttonAction(ZqButton *sender)
{
    if (sender == m_comSelBtn)
        OstrixAction::showMenulistWithBtn(m_comSelBtn, m_keyAssMenuList);
    else if (sender == m_applyBtn)
        m_controller->apply();
    else if (sender == m_okBtn)
        m_controller->ok();
    else if (sender == m_cancelBtn)
        m_controller->cancel();
}

// Entries that carry no MenuInfo are ignored, so choosing one changes nothing.
void KeyAssignView::onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode)
{
    const std::shared_ptr<MenuInfo> entry = SelNode ? SelNode->nodeDataAs<MenuInfo>() : nullptr;
    if (list == m_keyAssMenuList && entry)
        m_controller->setCurrMenuData(*entry);
}

void KeyAssignView::onSelectIndex(int index, int, ZqSetpPanelObj *)
{
    // A page chosen through the selector shows its model; the controller has filled it.
    if (!m_showingPage && index != m_controller->currentPage())
        m_controller->setCurrType(index);
}

void KeyAssignView::showCategoryTitle(const QString &title) { m_comSelBtn->setText(title); }

// selectindex reports back through onSelectIndex; the flag marks that report as the controller's
// own, so it is not sent back as a new choice. It must be cleared again on every path.
void KeyAssignView::showPage(int page)
{
    m_showingPage = true;
    if (page == KeyAssignController::kNoPage)
        m_keyAssignSetp->resetSetp();
    else
        m_keyAssignSetp->selectindex(page);
    m_showingPage = false;
}

void KeyAssignView::refreshPage(int page)
{
    if (BrafoImageView *view = pageView(page))
        view->fillSettingData();
}

// The window is not closed here, only the signal is sent. The flag is set first so that
// isFinished() is already true in the connected slots.
void KeyAssignView::closeWindow()
{
    m_closing = true;
    emit finished();
}

// Escape takes the same path as the Cancel button and is not passed on to the base class.
void KeyAssignView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_controller->cancel();
        return;
    }
    BrafoImageView::keyPressEvent(event);
}
