/*
 * Puts the model's macro and repeat titles on two buttons, opens a menu for the button pressed and
 * writes the picked entry back to the model. The buttons must exist before fillSettingData runs,
 * and refreshData prepares both menus. The macro menu is a global shared with other code, while
 * the repeat menu belongs to the page. A repeat entry that needs a number leads, after a short
 * delay, to a modal count window.
 */
#include "SubTKeyView.h"

#include "AssignViewControls.h"
#include "KeyAssignLayout.h"
#include "MenuInfo.h"
#include "OstrixActionMacros.h"
#include "OstrixActionMenus.h"
#include "OstrixCatalogMenus.h"
#include "TKeyPageModel.h"
#include "TkeyRepeatView.h"
#include "ZqButton.h"
#include "ZqMenulist.h"
#include "ZqTreeNode.h"

#include <QPointer>
#include <QTimer>

using namespace OstrixLayout;

SubTKeyView::SubTKeyView(TKeyPageModel &model) : m_model(model) {}

// Only the repeat list is deleted, since the macro list is shared. Deleting a null list, when
// refreshData never ran, does nothing.
SubTKeyView::~SubTKeyView() { delete m_repeatList; }

void SubTKeyView::initData()
{
    setImageByName(QString::fromLatin1(tkeyPageLayout().picture) + QStringLiteral("_Normal.png"));
}

void SubTKeyView::initControls()
{
    m_tkeySelBtn = AssignViewControls::addButton(this, tkeyPageLayout(), "tkeySelBtn");
    m_repeatSelBtn = AssignViewControls::addButton(this, tkeyPageLayout(), "repeatSelBtn");
}

void SubTKeyView::refreshData()
{
    // The shared list follows the library; this page chooses from it while it lives.
    OstrixAction::attachMacroMenuList();
    OstrixAction::refreshMenuList();
    if (macroMenuList) {
        macroMenuList->setDelegate(this);
        macroMenuList->setMenuWidth(214);
    }
    OstrixAction::refreshMenuListData(m_repeatList, this, repeatMenuNode.get(), 214);
}

void SubTKeyView::fillSettingData()
{
    m_tkeySelBtn->setText(m_model.macroTitle());
    m_repeatSelBtn->setText(m_model.repeatTitle());
}

void SubTKeyView::buttonAction(ZqButton *sender)
{
    if (sender == m_tkeySelBtn) {
        // The shared list has one delegate at a time; claiming it again before it opens sends the
        // pick here even if another user of the list took it since refreshData.
        if (macroMenuList)
            macroMenuList->setDelegate(this);
        OstrixAction::showMenulistWithBtn(m_tkeySelBtn, macroMenuList);
    } else if (sender == m_repeatSelBtn) {
        OstrixAction::showMenulistWithBtn(m_repeatSelBtn, m_repeatList);
    }
}

void SubTKeyView::onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode)
{
    const std::shared_ptr<MenuInfo> entry = SelNode ? SelNode->nodeDataAs<MenuInfo>() : nullptr;
    // A cleared selection, or a node without a MenuInfo, leaves the model as it was.
    if (!entry)
        return;
    if (list == macroMenuList) {
        m_model.chooseMacro(*entry);
        fillSettingData();
    } else if (list == m_repeatList) {
        const bool asksCount = m_model.chooseRepeat(*entry);
        fillSettingData();
        if (asksCount) {
            // The timer lets this callback return before the modal run starts, so the list is not
            // held inside its own selection call. The page may be destroyed during the delay,
            // hence the guarded pointer.
            const QPointer<SubTKeyView> self(this);
            QTimer::singleShot(kCountWindowDelayMs, this, [self] {
                if (self)
                    self->showLoopFrm();
            });
        }
    }
}

void SubTKeyView::showLoopFrm()
{
    // The modal run processes events, so another pending timer could call this again; the flag
    // keeps a second count window from opening.
    if (m_isShowSubMode)
        return;
    m_isShowSubMode = true;
    const std::optional<int> count = TkeyRepeatView::runCountWindow(m_model.macroCount(), this);
    // Tests whether there is an answer, not its value: a confirmed 0 is stored, a cancelled window
    // keeps the old count.
    if (count)
        m_model.setMacroCount(*count);
    window()->raise();
    window()->activateWindow();
    m_isShowSubMode = false;
}
