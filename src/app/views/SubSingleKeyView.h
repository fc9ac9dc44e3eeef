// The single function page: mouse function (from the single list) or one keyboard key, taken
// from the keys pressed while the page has the focus. Shows and changes its SingleKeyPageModel.
#pragma once

#include "BrafoImageView.h"
#include "ZqMenulistDelegate.h"
#include "ZqSetpPanelDelegate.h"

class SingleKeyPageModel;
class ZqMenulist;
class ZqSetpPanelObj;
class ZqTextField;

// Both delegate interfaces are implemented by the page itself, so list picks and panel changes
// arrive as calls on this object, beside buttonAction for the buttons.
class SubSingleKeyView : public BrafoImageView, public ZqMenulistDelegate, public ZqSetpPanelDelegate {
    Q_OBJECT
public:
    explicit SubSingleKeyView(SingleKeyPageModel &model);
    ~SubSingleKeyView() override;

    void initData() override;
    void initControls() override;
    void refreshData() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;
    void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) override;
    // Agrees to every index, so no change is held back here; onSelectIndex then gets both the new
    // index and the old one.
    bool shouldSelectIndex(int, int, ZqSetpPanelObj *) override { return true; }
    void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;

    ZqButton *mouseFunChk() const { return m_mouseFunChk; }
    ZqButton *keybordChk() const { return m_keybordChk; }
    ZqButton *selBtn() const { return m_selBtn; }
    ZqTextField *oldKeyEdt() const { return m_oldKeyEdt; }
    ZqTextField *newKeyEdt() const { return m_newKeyEdt; }
    ZqMenulist *singleList() const { return m_singleList; }

protected:
    // QWidget::event uses Tab and Backtab for focus moves before keyPressEvent sees them, so a
    // page that takes keys has to catch those two at this level.
    bool event(QEvent *event) override;

private:
    void showChoice();

    // Held by reference and not owned, so the model has to outlive the page.
    SingleKeyPageModel &m_model;
    ZqSetpPanelObj *m_singleSetp = nullptr;
    ZqButton *m_mouseFunChk = nullptr;
    ZqButton *m_keybordChk = nullptr;
    ZqButton *m_selBtn = nullptr;
    ZqTextField *m_oldKeyEdt = nullptr;
    ZqTextField *m_newKeyEdt = nullptr;
    ZqMenulist *m_singleList = nullptr;
    bool m_filling = false;
};
