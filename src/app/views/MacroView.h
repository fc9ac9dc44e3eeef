// The macro editor's window content: the macro list and its operations, the recording column,
// the step table with its tools, the insert panel and Apply, Cancel, OK. It shows what
// MacroViewController decides, forwards every click to it and, while a recording runs, turns
// the window's key and mouse events into steps.
#pragma once

#include "BrafoImageView.h"
#include "MacroViewController.h"
#include "MacroViewSurface.h"
#include "ZqButtonDelegate.h"
#include "ZqMenulistDelegate.h"
#include "ZqSetpPanelDelegate.h"

#include <QPointer>

#include <array>

class QKeyEvent;
class RigthMouseTBView;
class ZqButton;
class ZqImageView;
class ZqNumberTextField;
class ZqSetpPanelObj;
class ZqTextField;

class MacroView : public BrafoImageView,
                  public MacroViewSurface,
                  public ZqMenulistDelegate,
                  public ZqSetpPanelDelegate,
                  public ZqButtonDelegate {
    Q_OBJECT
public:
    using Control = OstrixLayout::MacroControl;
    // Create with BrafoImageView::create<MacroView>(frame, environment).
    explicit MacroView(MacroViewController::Environment environment);
    ~MacroView() override;

    MacroViewController *controller() { return &m_controller; }

    void initData() override;
    void initControls() override;
    void initTooltip();
    void refreshData() override;
    void buttonAction(ZqButton *sender) override;
    void onNumTextChange(ZqNumberTextField *sender) override;

    // MacroViewSurface.
    void setMacroName(const QString &name) override;
    void reloadSteps(int row) override;
    void setControlsEnabled(const Enabled &enabled) override;
    void setCaptureMode(bool capture) override;
    void showDelayModes(int delayPosition, int insertDelayPosition) override;
    void showDelayFields(int delayTime, int defDelayTime) override;
    void arrangeInsertPanel(int insertType, const QString &title) override;
    void closeWindow() override;

    void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) override;
    bool shouldSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;
    void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;
    void onMouseEvent(ZqButton *sender, QEvent *event, int type) override;

    // A recording's input, as the window delivers it: true when the event became (or was
    // dropped as) part of the recording and must go no further.
    bool recordKeyEvent(QKeyEvent *event);

    QWidget *control(Control id) const { return m_controls.at(static_cast<std::size_t>(id)); }
    ZqButton *button(Control id) const;
    RigthMouseTBView *keytbView() const { return m_keytbView; }
    ZqMenulist *insertMenuList() const { return m_insertMenuList; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void watchWindow();

    MacroViewController m_controller;
    std::array<QWidget *, OstrixLayout::kMacroControlCount> m_controls{};
    RigthMouseTBView *m_keytbView = nullptr;
    ZqTextField *m_macroNameTxt = nullptr;
    ZqNumberTextField *m_defDelayTxt = nullptr;
    ZqNumberTextField *m_insertDefDelayTxt = nullptr;
    ZqImageView *m_insertMarkImgView = nullptr;
    ZqSetpPanelObj *m_delaySetp = nullptr;
    ZqSetpPanelObj *m_insertDelaySetp = nullptr;
    ZqMenulist *m_insertMenuList = nullptr;
    QPointer<QWindow> m_watchedWindow;
    bool m_filling = false;
};
