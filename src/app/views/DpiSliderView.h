// The slider block that edits one sensitivity level: a single slider, or an X slider above a Y
// slider, each 2-164 (DPI / 50), with red labels showing the value in DPI centred on the knobs.
// Used by the performance window, the level window and the assignment dialog's sensitivity page;
// it tells its image delegate after every move the user makes.
#pragma once

#include "BrafoImageView.h"

class QLabel;
class ZqProgressBar;
class DpiSliderView;

class DpiSliderViewDelegate {
public:
    virtual ~DpiSliderViewDelegate() = default;
    virtual void OnChangeSliderValue(DpiSliderView *sender) = 0;
};

class DpiSliderView : public BrafoImageView {
    Q_OBJECT
public:
    static constexpr int kMainTag = 1000;
    static constexpr int kUpTag = 1001;
    static constexpr int kDownTag = 1002;

    // Create with BrafoImageView::create<DpiSliderView>(QRect(origin, OstrixLayout::kDpiSliderSize)).
    DpiSliderView();
    ~DpiSliderView() override;

    void initData() override;
    void initControls() override;

    // 1 single value, 2 separate X and Y; 0 until first set.
    void setShowType(int showType);
    int showType() const { return m_showType; }
    void setDpiValue(int code);
    void setDpiXValue(int code);
    void setDpiYValue(int code);
    int dpiValue() const { return m_dpiValue; }
    int dpiXValue() const { return m_dpiXValue; }
    int dpiYValue() const { return m_dpiYValue; }

    // A slider moved by the user.
    void progessBarAction(ZqProgressBar *sender);

    void setImgDelegate(DpiSliderViewDelegate *delegate) { m_imgDelegate = delegate; }

    ZqProgressBar *mainPro() const { return m_mainPro; }
    ZqProgressBar *upPro() const { return m_upPro; }
    ZqProgressBar *downPro() const { return m_downPro; }
    QLabel *upLab() const { return m_upLab; }
    QLabel *downLab() const { return m_downLab; }

private:
    ZqProgressBar *addSlider(const QRect &frame, int tag, const char *knob, const QString &name);
    void refreshLabels();

    ZqProgressBar *m_mainPro = nullptr;
    ZqProgressBar *m_upPro = nullptr;
    ZqProgressBar *m_downPro = nullptr;
    QLabel *m_upLab = nullptr;
    QLabel *m_downLab = nullptr;
    int m_dpiValue = 2;
    int m_dpiXValue = 2;
    int m_dpiYValue = 2;
    int m_showType = 0;
    DpiSliderViewDelegate *m_imgDelegate = nullptr;
};
