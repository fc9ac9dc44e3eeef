// The X/Y part of the sensitivity page: the DPI slider block with one common value or separate
// X and Y values, and the check box that switches between them. Keeps the slider block and the
// page's SensitivityPageModel in step.
#pragma once

#include "BrafoImageView.h"
#include "DpiSliderView.h"

class SensitivityPageModel;

class SubSensitivityViewSub : public BrafoImageView, public DpiSliderViewDelegate {
    Q_OBJECT
public:
    explicit SubSensitivityViewSub(SensitivityPageModel &model);

    void initData() override;
    void initControls() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;
    void OnChangeSliderValue(DpiSliderView *sender) override;

    // The values as the check box says: X and Y of the two sliders, or the common one for both.
    int xValue() const;
    int yValue() const;
    void setXValue(int value);
    void setYValue(int value);

    ZqButton *enableXYChk() const { return m_enableXYChk; }
    DpiSliderView *dpiSliderView() const { return m_dpiSliderView; }

private:
    SensitivityPageModel &m_model;
    DpiSliderView *m_dpiSliderView = nullptr;
    ZqButton *m_enableXYChk = nullptr;
    QWidget *m_enableXYLab = nullptr;
};
