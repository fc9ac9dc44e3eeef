/*
 * Shows the chosen sensitivity function and the extra controls that go with it. A click on
 * m_selBtn opens the menu list; the pick arrives in onMenulistSelected, goes into the model, and
 * the title and visibility are then read back from there. The X/Y part works on the same model
 * object, so the two views share their state through it.
 */
#include "SubSensitivityView.h"

#include "AssignViewControls.h"
#include "KeyAssignLayout.h"
#include "LevelSettingView.h"
#include "MenuInfo.h"
#include "OstrixActionMenus.h"
#include "OstrixCatalogMenus.h"
#include "SensitivityPageModel.h"
#include "SubSensitivityViewSub.h"
#include "ZqButton.h"
#include "ZqMenulist.h"
#include "ZqTreeNode.h"

using namespace OstrixLayout;

SubSensitivityView::SubSensitivityView(SensitivityPageModel &model) : m_model(model) {}

// The list is deleted by hand; if refreshData never ran, the pointer is still null and the delete
// does nothing.
SubSensitivityView::~SubSensitivityView() { delete m_senMenuList; }

void SubSensitivityView::initData()
{
    setImageByName(QString::fromLatin1(sensitivityPageLayout().picture) + QStringLiteral("_Normal.png"));
}

void SubSensitivityView::initControls()
{
    const AssignViewLayout &layout = sensitivityPageLayout();
    m_selBtn = AssignViewControls::addButton(this, layout, "selBtn");
    m_levelSettingBtn = AssignViewControls::addButton(this, layout, "levelSettingBtn");
    m_subView = BrafoImageView::create<SubSensitivityViewSub>(AssignViewControls::frameOf(layout, "subView"), m_model);
    m_subView->setObjectName(QStringLiteral("subView"));
    m_subView->addToSuperview(this);
    // Needs both the sub-view and the level button, so it comes last; it gives them the right
    // visibility before the first fillSettingData.
    arrange();
}

void SubSensitivityView::refreshData()
{
    // m_senMenuList starts null and nothing else in this class fills it, so this has to run before
    // the menu can be opened or a selection matched.
    OstrixAction::refreshMenuListData(m_senMenuList, this, sensitivityMenuNode.get(), 214);
}

void SubSensitivityView::arrange()
{
    m_subView->setVisible(m_model.showsXYPart());
    m_levelSettingBtn->setVisible(m_model.showsLevelSettingBtn());
}

void SubSensitivityView::fillSettingData()
{
    m_selBtn->setText(m_model.selTitle());
    m_subView->fillSettingData();
    arrange();
}

void SubSensitivityView::buttonAction(ZqButton *sender)
{
    if (sender == m_selBtn)
        OstrixAction::showMenulistWithBtn(m_selBtn, m_senMenuList);
    else if (sender == m_levelSettingBtn)
        showLevelSetting();
}

void SubSensitivityView::onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode)
{
    // A null node, or one without MenuInfo data, gives a null entry and leaves the model
    // unchanged.
    const std::shared_ptr<MenuInfo> entry = SelNode ? SelNode->nodeDataAs<MenuInfo>() : nullptr;
    if (list != m_senMenuList || !entry)
        return;
    m_model.chooseEntry(*entry);
    m_selBtn->setText(m_model.selTitle());
    // The new function may need a different set of extra controls than the previous one.
    arrange();
}

void SubSensitivityView::showLevelSetting()
{
    LevelSettingView::runModalWindow(this);
    window()->raise();
    window()->activateWindow();
}
