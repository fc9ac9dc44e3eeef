/*
 * Keeps a DPI slider block and a check box in step with the sensitivity model. User changes go
 * from the control to the model, and fillSettingData carries the model's state back to the
 * controls. The check box decides whether the block works with one value or with separate X and Y
 * values.
 */
#include "SubSensitivityViewSub.h"

#include "AssignViewControls.h"
#include "KeyAssignLayout.h"
#include "LevelViewsLayout.h"
#include "OstrixActionViews.h"
#include "SensitivityPageModel.h"
#include "ZqButton.h"
#include "ZqImageView.h"

using namespace OstrixLayout;

SubSensitivityViewSub::SubSensitivityViewSub(SensitivityPageModel &model) : m_model(model) {}

void SubSensitivityViewSub::initData()
{
    setImageByName(QString::fromLatin1(sensitivitySubLayout().picture) + QStringLiteral("_Normal.png"));
}

void SubSensitivityViewSub::initControls()
{
    const AssignViewLayout &layout = sensitivitySubLayout();
    // The layout gives just the position; the size is the slider block's own constant.
    m_dpiSliderView = BrafoImageView::create<DpiSliderView>(
        QRect(AssignViewControls::frameOf(layout, "dpiSliderView").topLeft(), kDpiSliderSize));
    m_dpiSliderView->setObjectName(QStringLiteral("dpiSliderView"));
    m_dpiSliderView->addToSuperview(this);
    m_dpiSliderView->setImgDelegate(this);
    m_enableXYChk = AssignViewControls::addButton(this, layout, "enableXYChk");
    // The layout must contain enableXYLab with an image, since position, picture and object name
    // are read straight from that entry.
    const AssignControl *caption = layout.control(u"enableXYLab");
    auto *image = new ZqImageView(this);
    image->setGeometry(caption->frame.topLeft());
    image->setImage(OstrixAction::imageNamed(QString::fromLatin1(caption->image) + QStringLiteral(".png")));
    image->setObjectName(QString::fromLatin1(caption->name));
    m_enableXYLab = image;
    // Comes last because it uses both the slider block and the check box.
    fillSettingData();
}

void SubSensitivityViewSub::fillSettingData()
{
    m_enableXYChk->setChecked(m_model.enableXY());
    // Show type 2 has separate values, type 1 a single one. With X 800 and Y 1600 and the box
    // checked, the block gets type 2 and both numbers; unchecked, it gets type 1 and the model's
    // commonValue.
    if (m_model.enableXY()) {
        m_dpiSliderView->setShowType(2);
        m_dpiSliderView->setDpiYValue(m_model.yValue());
        m_dpiSliderView->setDpiXValue(m_model.xValue());
    } else {
        m_dpiSliderView->setShowType(1);
        m_dpiSliderView->setDpiValue(m_model.commonValue());
    }
}

void SubSensitivityViewSub::buttonAction(ZqButton *sender)
{
    if (sender != m_enableXYChk)
        return;
    // The model takes the new state first, because the refill reads enableXY from it to choose the
    // show type.
    m_model.setEnableXY(m_enableXYChk->Checked());
    fillSettingData();
}

// The show type tells which of the sender's values count. No refill follows, as the slider that
// reported the change already shows it.
void SubSensitivityViewSub::OnChangeSliderValue(DpiSliderView *sender)
{
    if (sender->showType() == 2) {
        m_model.setXValue(sender->dpiXValue());
        m_model.setYValue(sender->dpiYValue());
    } else {
        m_model.setXValue(sender->dpiValue());
    }
}

int SubSensitivityViewSub::xValue() const { return m_model.xValue(); }
int SubSensitivityViewSub::yValue() const { return m_model.yValue(); }

void SubSensitivityViewSub::setXValue(int value)
{
    // Setting a value from code does not pass through the slider, so the refill is what makes the
    // display follow.
    m_model.setXValue(value);
    fillSettingData();
}

void SubSensitivityViewSub::setYValue(int value)
{
    m_model.setYValue(value);
    fillSettingData();
}
