// The lighting editor's window content: the mouse picture with its four zones, a colour swatch
// button per zone, the colour wheel, the before / after swatches and Apply, Cancel, OK. It shows
// what LightViewController decides and forwards every pick and click to it.
#pragma once

#include "BrafoImageView.h"
#include "LightViewController.h"
#include "LightViewSurface.h"
#include "ZqButtonDelegate.h"
#include "ZqColorViewDelegate.h"
#include "ZqSetpPanelDelegate.h"

#include <array>

class ZqButton;
class ZqColorView;
class ZqImageBgView;
class ZqImageView;
class ZqSetpPanelObj;

class LightView : public BrafoImageView,
                  public LightViewSurface,
                  public ZqButtonDelegate,
                  public ZqSetpPanelDelegate,
                  public ZqColorViewDelegate {
    Q_OBJECT
public:
    // Create with BrafoImageView::create<LightView>(frame, environment), then fillSettingData.
    explicit LightView(LightViewEnvironment environment = {});
    ~LightView() override;

    LightViewController *controller() { return &m_controller; }

    void initData() override;
    void initControls() override;
    void initTooltip();
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;

    // LightViewSurface.
    void setLineImage(int item, bool show) override;
    void setSwatchColors(const QColor &before, const QColor &after) override;
    void displayBtnColor() override;
    void resetZoneSelection() override;
    void closeWindow(bool pageChanged) override;

    void onMouseEvent(ZqButton *sender, QEvent *event, int type) override;
    bool shouldSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;
    void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;
    void OnColorChange(ZqColorView *sender, const QColor &Color) override;

    // Controls by their field names, for the window's keyboard order and for tests.
    ZqButton *zoneButton(int colourIndex) const { return m_zoneBtns.at(static_cast<std::size_t>(colourIndex)); }
    ZqButton *hotSpot(int colourIndex) const { return m_hotSpots.at(static_cast<std::size_t>(colourIndex)); }
    ZqImageView *lineImageView(int colourIndex) const { return m_lineImgViews.at(static_cast<std::size_t>(colourIndex)); }
    ZqButton *buttonWithTag(int tag) const;
    ZqColorView *colorView() const { return m_colorView; }
    ZqImageBgView *beforeColorView() const { return m_beforeColorView; }
    ZqImageBgView *afterColorView() const { return m_afterColorView; }
    ZqSetpPanelObj *lightSetp() const { return m_lightSetp; }
    ZqSetpPanelObj *lightTagSetp() const { return m_lightTagSetp; }
    QRect btnColorRect(int colourIndex) const { return m_btnColorRect.at(static_cast<std::size_t>(colourIndex)); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LightViewController m_controller;
    std::array<ZqButton *, 4> m_zoneBtns{};
    std::array<ZqButton *, 4> m_hotSpots{};
    std::array<ZqImageView *, 4> m_lineImgViews{};
    std::array<QRect, 4> m_btnColorRect{};
    ZqColorView *m_colorView = nullptr;
    ZqImageBgView *m_beforeColorView = nullptr;
    ZqImageBgView *m_afterColorView = nullptr;
    ZqSetpPanelObj *m_lightSetp = nullptr;
    ZqSetpPanelObj *m_lightTagSetp = nullptr;
};
