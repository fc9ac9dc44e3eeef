// What the performance window and the level window have in common: the five level backgrounds
// as a one-of-n selector, a single and an X-Y level view on each, the slider block, the separate
// X and Y check box and the Apply, Cancel and OK buttons, all placed from one layout table and
// wired to LevelEditController. The performance window adds its level count, rate and lift.
#pragma once

#include "BrafoImageView.h"
#include "DpiSliderView.h"
#include "LevelEditController.h"
#include "LevelEditSurface.h"
#include "LevelView.h"
#include "LevelViewsLayout.h"
#include "ZqMenulistDelegate.h"
#include "ZqSetpPanelDelegate.h"

#include <array>
#include <memory>

class ZqButton;
class ZqImageView;
class ZqMenulist;
class ZqProgressBar;
class ZqSetpPanelObj;
class ZqTextField;

class LevelWindowView : public BrafoImageView,
                        public LevelEditSurface,
                        public LevelViewDelegate,
                        public DpiSliderViewDelegate,
                        public ZqSetpPanelDelegate,
                        public ZqMenulistDelegate {
    Q_OBJECT
public:
    ~LevelWindowView() override;

    LevelEditController *controller() const { return m_controller.get(); }

    void initData() override;
    void initControls() override;
    void refreshData() override;
    void fillSettingData() override;
    void saveData() override;
    void buttonAction(ZqButton *sender) override;
    void onProgressChange(ZqProgressBar *sender) override;
    void progessBarAction(ZqProgressBar *sender) { onProgressChange(sender); }

    // LevelViewDelegate, DpiSliderViewDelegate, the selectors and the level list.
    void onLevelChange(LevelView *sender) override;
    void onDpiChange(LevelView *sender, int type) override;
    void OnChangeSliderValue(DpiSliderView *sender) override;
    bool shouldSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;
    void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;
    void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) override;

    // LevelEditSurface.
    void showLevelViews(bool xy, int count) override;
    void showLevelValues(int level, int single, int x, int y) override;
    void setActiveLevel(int level) override;
    void showSelectedBackground(int level) override;
    void showSlider(int showType, int value, int x, int y) override;
    void setXYChecked(bool checked) override;
    void setLevelCountTitle(const QString &title) override;
    void showRate(int rate) override;
    void showLift(int height) override;
    void closeWindow(int code) override;

    // Controls, for the tests and the end-to-end runs.
    ZqButton *buttonWithTag(int tag) const;
    ZqButton *levelBackground(int level) const { return m_levelBgViews.at(static_cast<std::size_t>(level)); }
    LevelView *levelView(int level) const { return m_levelViewArrs.at(static_cast<std::size_t>(level)); }
    LevelView *levelXYView(int level) const { return m_levelXYViewArrs.at(static_cast<std::size_t>(level)); }
    DpiSliderView *dpiSliderView() const { return m_dpiSliderView; }
    ZqProgressBar *liftPro() const { return m_liftPro; }
    ZqMenulist *levelMenuList() const { return m_levelMenuList; }
    int currLevel() const { return m_controller->currLevel(); }

protected:
    LevelWindowView(const OstrixLayout::LevelWindowLayout &layout, LevelEditController::Window window,
                    LevelEditEnvironment environment);
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZqButton *addOwnImageButton(const QRect &frame, int tag, const QString &picture, const QString &tooltipKey);
    ZqButton *addCutOutButton(const QRect &frame, int tag, const QString &tooltipKey);
    int tagOf(int performanceTag) const;
    bool isPerformance() const { return m_window == LevelEditController::Window::Performance; }

    const OstrixLayout::LevelWindowLayout &m_layout;
    LevelEditController::Window m_window;
    std::unique_ptr<LevelEditController> m_controller;
    std::array<ZqButton *, 5> m_levelBgViews{};
    std::array<LevelView *, 5> m_levelViewArrs{};
    std::array<LevelView *, 5> m_levelXYViewArrs{};
    DpiSliderView *m_dpiSliderView = nullptr;
    ZqButton *m_enableXYChk = nullptr;
    ZqImageView *m_enableXYLab = nullptr;
    ZqSetpPanelObj *m_bgViewSetp = nullptr;
    ZqSetpPanelObj *m_rateSetp = nullptr;
    ZqButton *m_levelSelBtn = nullptr;
    ZqMenulist *m_levelMenuList = nullptr;
    ZqProgressBar *m_liftPro = nullptr;
    ZqTextField *m_liftValue = nullptr;
    bool m_showing = false; // the logic is showing a choice: the selectors do not answer it
    bool m_xyShown = false;
    bool m_closing = false;
};
