// The X/Y part of the sensitivity page: the DPI slider block with one common value or separate
// X and Y values, and the check box that switches between them. Keeps the slider block and the
// page's SensitivityPageModel in step.
#pragma once

#include "BrafoImageView.h"

class ZqProgressBar;
class ZqTextField;
class SensitivityPageModel;
class ZqImageView;

class SubSensitivityViewSub : public BrafoImageView {
    Q_OBJECT
public:
    explicit SubSensitivityViewSub(SensitivityPageModel &model);

    void initData() override;
    void initControls() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;

    int xValue() const;
    int yValue() const;
    void setXValue(int value);
    void setYValue(int value);

    ZqButton *enableXYChk() const { return m_enableXYChk; }
    // The sliders: the common value (or X), and Y; shown as the check box says.
    ZqProgressBar *mainPro() const { return m_mainPro; }
    ZqProgressBar *downPro() const { return m_downPro; }
    void onProgressChange(ZqProgressBar *sender) override;

private:
    SensitivityPageModel &m_model;
    void showSliders();
    ZqProgressBar *m_mainPro = nullptr;
    ZqProgressBar *m_downPro = nullptr;
    ZqTextField *m_upLab = nullptr;
    ZqTextField *m_downLab = nullptr;
    ZqButton *m_enableXYChk = nullptr;
    QWidget *m_enableXYLab = nullptr;
};
