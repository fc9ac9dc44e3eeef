// The button assignment dialog's content: the category button with its list, the four pages in
// a one-of-n selector, Apply, OK and Cancel. Shows what KeyAssignController decides; the window
// around it (KeyAssignView::openWindow) ends when the controller closes it.
#pragma once

#include "BrafoImageView.h"
#include "KeyAssignController.h"
#include "KeyAssignSurface.h"
#include "ZqMenulistDelegate.h"
#include "ZqSetpPanelDelegate.h"

class SubLaunchProgramView;
class SubSensitivityView;
class SubSingleKeyView;
class SubTKeyView;
class ZqMenulist;
class ZqNoTitleWindow;
class ZqSetpPanelObj;

class KeyAssignView : public BrafoImageView,
                      public KeyAssignSurface,
                      public ZqMenulistDelegate,
                      public ZqSetpPanelDelegate {
    Q_OBJECT
public:
    KeyAssignView();
    ~KeyAssignView() override;

    // A borderless, draggable window of the dialog's size holding a new dialog, not shown.
    static ZqNoTitleWindow *makeWindow(KeyAssignView **view);

    KeyAssignController *controller() const { return m_controller; }
    void setBtnIndex(int index) { m_controller->setBtnIndex(index); }
    void setTmpBtnInfo(const BTN_INFO &info) { m_controller->setTmpBtnInfo(info); }
    BTN_INFO tmpBtnInfo() const { return m_controller->tmpBtnInfo(); }

    void initData() override;
    void initControls() override;
    void refreshData() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;
    void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) override;
    bool shouldSelectIndex(int, int, ZqSetpPanelObj *) override { return true; }
    void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;

    // KeyAssignSurface.
    void showCategoryTitle(const QString &title) override;
    void showPage(int page) override;
    void refreshPage(int page) override;
    void closeWindow() override;

    ZqButton *comSelBtn() const { return m_comSelBtn; }
    ZqButton *applyBtn() const { return m_applyBtn; }
    ZqButton *okBtn() const { return m_okBtn; }
    ZqButton *cancelBtn() const { return m_cancelBtn; }
    ZqMenulist *keyAssMenuList() const { return m_keyAssMenuList; }
    ZqSetpPanelObj *keyAssignSetp() const { return m_keyAssignSetp; }
    SubTKeyView *tkeyView() const { return m_tkeyView; }
    SubSingleKeyView *singleKeyView() const { return m_singleKeyView; }
    SubSensitivityView *sensitivityView() const { return m_sensitivityView; }
    SubLaunchProgramView *launchProView() const { return m_launchProView; }
    BrafoImageView *pageView(int page) const;
    // OK or Cancel has ended the dialog.
    bool isFinished() const { return m_closing; }

signals:
    // OK or Cancel ended the dialog; its window may close.
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyAssignController *m_controller;
    ZqButton *m_comSelBtn = nullptr;
    ZqButton *m_applyBtn = nullptr;
    ZqButton *m_okBtn = nullptr;
    ZqButton *m_cancelBtn = nullptr;
    ZqMenulist *m_keyAssMenuList = nullptr;
    ZqSetpPanelObj *m_keyAssignSetp = nullptr;
    SubTKeyView *m_tkeyView = nullptr;
    SubSingleKeyView *m_singleKeyView = nullptr;
    SubSensitivityView *m_sensitivityView = nullptr;
    SubLaunchProgramView *m_launchProView = nullptr;
    bool m_showingPage = false;
    bool m_closing = false;
};
