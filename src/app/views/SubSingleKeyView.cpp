/*
 * Assigns either a mouse function from a menu or a captured keyboard key, with the model holding
 * the choice and both values. The selector panel reports a new choice to onSelectIndex, which
 * stores it and lets showChoice enable the matching controls. Menu picks arrive in
 * onMenulistSelected. Key presses and releases are taken in event, but only while the keyboard
 * choice is active.
 */
#include "SubSingleKeyView.h"

#include "AssignViewControls.h"
#include "KeyAssignLayout.h"
#include "MenuInfo.h"
#include "OstrixActionMenus.h"
#include "OstrixCatalogMenus.h"
#include "SingleKeyPageModel.h"
#include "ZqButton.h"
#include "ZqMenulist.h"
#include "ZqSetpPanelObj.h"
#include "ZqTextField.h"
#include "ZqTreeNode.h"

#include <QKeyEvent>

using namespace OstrixLayout;

SubSingleKeyView::SubSingleKeyView(SingleKeyPageModel &model) : m_model(model) {}

// The menu list is deleted by hand; the pointer is still null if refreshData never ran.
SubSingleKeyView::~SubSingleKeyView() { delete m_singleList; }

void SubSingleKeyView::initData()
{
    setImageByName(QString::fromLatin1(singleKeyPageLayout().picture) + QStringLiteral("_Normal.png"));
}

void SubSingleKeyView::initControls()
{
    const AssignViewLayout &layout = singleKeyPageLayout();
    m_mouseFunChk = AssignViewControls::addButton(this, layout, "mouseFunChk");
    m_selBtn = AssignViewControls::addButton(this, layout, "selBtn");
    m_keybordChk = AssignViewControls::addButton(this, layout, "keybordChk");
    m_oldKeyEdt = AssignViewControls::addLabel(this, layout, "oldKeyEdt");
    m_newKeyEdt = AssignViewControls::addLabel(this, layout, "newKeyEdt");
    // The two choices act as one-of-n: the selector keeps the state, not the check boxes.
    for (ZqButton *box : {m_mouseFunChk, m_keybordChk})
        box->setIsCheckBox(false);
    m_singleSetp = new ZqSetpPanelObj(this);
    // The order sets the indexes: onSelectIndex takes 2 for the keyboard choice, so m_keybordChk
    // must be added second.
    m_singleSetp->addSetp(m_mouseFunChk);
    m_singleSetp->addSetp(m_keybordChk);
    m_singleSetp->setDelegate(this);
    // Keys reach the page while it has the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void SubSingleKeyView::refreshData()
{
    OstrixAction::refreshMenuListData(m_singleList, this, singleMenuNode.get(), 214);
}

void SubSingleKeyView::fillSettingData()
{
    // Selecting by code can call back into onSelectIndex; the flag keeps that from pulling the
    // keyboard focus to this page while it is merely being filled. The model's choice serves
    // directly as the panel index, so the two numberings must agree.
    m_filling = true;
    m_singleSetp->selectindex(m_model.choice());
    m_filling = false;
    m_selBtn->setText(m_model.selTitle());
    m_oldKeyEdt->setText(m_model.oldKeyText());
    m_newKeyEdt->setText(m_model.newKeyText());
    showChoice();
}

// Enables one side and dims the other. With KeyboardKey the menu button is off and both key labels
// are on in light grey; with MouseFunction it is the reverse, and the prompt to press a key is
// removed.
void SubSingleKeyView::showChoice()
{
    const bool keyboard = m_model.choice() == SingleKeyPageModel::KeyboardKey;
    m_selBtn->setEnabled(!keyboard);
    for (ZqTextField *label : {m_oldKeyEdt, m_newKeyEdt}) {
        label->setEnabled(keyboard);
        label->setTextColor(keyboard ? QColor(226, 226, 230) : QColor(110, 110, 118));
    }
    m_newKeyEdt->setPlaceholderText(keyboard ? AssignViewControls::tooltip("Press a key") : QString());
}

void SubSingleKeyView::onSelectIndex(int index, int, ZqSetpPanelObj *)
{
    // An index other than 2 counts as the mouse function.
    m_model.setChoice(index == 2 ? SingleKeyPageModel::KeyboardKey : SingleKeyPageModel::MouseFunction);
    showChoice();
    // A user who picks the keyboard choice can type at once, because event receives keys only
    // while the page has the focus.
    if (!m_filling && index == 2)
        setFocus(Qt::OtherFocusReason);
}

void SubSingleKeyView::buttonAction(ZqButton *sender)
{
    if (sender == m_selBtn)
        OstrixAction::showMenulistWithBtn(m_selBtn, m_singleList);
}

void SubSingleKeyView::onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode)
{
    // A null node or one without MenuInfo data yields a null entry, and the assignment stays as it
    // was.
    const std::shared_ptr<MenuInfo> entry = SelNode ? SelNode->nodeDataAs<MenuInfo>() : nullptr;
    if (list != m_singleList || !entry)
        return;
    m_model.chooseEntry(*entry);
    m_selBtn->setText(m_model.selTitle());
}

bool SubSingleKeyView::event(QEvent *event)
{
    // Before Qt's own handling, so Tab, Escape and Return can be assigned too.
    const bool press = event->type() == QEvent::KeyPress;
    if ((press || event->type() == QEvent::KeyRelease) && m_model.choice() == SingleKeyPageModel::KeyboardKey) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Repeats are swallowed before the model sees them, so holding a key down for a second
        // still counts as one Press and, when it is let go, one Release.
        if (key->isAutoRepeat()) {
            event->accept();
            return true;
        }
        // The native scan code stands for the physical key, not the character it types. If the
        // model does not take the key, the event falls through to the base class and gets its
        // normal handling.
        if (m_model.keyEvent(key->nativeScanCode(), press ? KeyCapture::Change::Press : KeyCapture::Change::Release)) {
            m_newKeyEdt->setText(m_model.newKeyText());
            event->accept();
            return true;
        }
    }
    return BrafoImageView::event(event);
}
