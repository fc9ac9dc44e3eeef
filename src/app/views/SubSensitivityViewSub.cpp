#include "SubSensitivityViewSub.h"

#include "AssignViewControls.h"
#include "KeyAssignLayout.h"
#include "OstrixActionViews.h"
#include "SensitivityPageModel.h"
#include "ZqButton.h"
#include "ZqImageView.h"
#include "ZqProgressBar.h"
#include "ZqTextField.h"

using namespace OstrixLayout;

namespace {
constexpr int kSliderMin = 2;
constexpr int kSliderMax = 164;
constexpr int kLabelWidth = 70;
} // namespace

SubSensitivityViewSub::SubSensitivityViewSub(SensitivityPageModel &model) : m_model(model) {}

void SubSensitivityViewSub::initData()
{
    setImageByName(QString::fromLatin1(sensitivitySubLayout().picture) + QStringLiteral("_Normal.png"));
}

void SubSensitivityViewSub::initControls()
{
    const AssignViewLayout &layout = sensitivitySubLayout();
    // The common or X value above, Y below.
    const QPixmap knob = OstrixAction::imageNamed(QStringLiteral("AssignSliderKnob.png"));
    const QRect upper = AssignViewControls::frameOf(layout, "mainPro");
    const QRect lower = AssignViewControls::frameOf(layout, "downPro");
    m_mainPro = OstrixAction::AddProBar(upper, {}, this, knob, kSliderMax, kSliderMin);
    m_mainPro->setObjectName(QStringLiteral("mainPro"));
    m_mainPro->setAccessibleName(QStringLiteral("DPI"));
    m_mainPro->setFocusPolicy(Qt::StrongFocus);
    m_downPro = OstrixAction::AddProBar(lower, {}, this, knob, kSliderMax, kSliderMin);
    m_downPro->setObjectName(QStringLiteral("downPro"));
    m_downPro->setAccessibleName(QStringLiteral("Y DPI"));
    m_downPro->setFocusPolicy(Qt::StrongFocus);
    for (ZqTextField **label : {&m_upLab, &m_downLab}) {
        *label = OstrixAction::AddLabTextField(QRect(0, 0, kLabelWidth, 14), this);
        (*label)->setTextColor(QColor(255, 74, 80));
        (*label)->setAlignment(Qt::AlignCenter);
        QFont font;
        font.setPixelSize(11);
        (*label)->setFont(font);
    }
    m_enableXYChk = AssignViewControls::addButton(this, layout, "enableXYChk");
    const AssignControl *caption = layout.control(u"enableXYLab");
    auto *image = new ZqImageView(this);
    image->setGeometry(caption->frame.topLeft());
    image->setImage(OstrixAction::imageNamed(QString::fromLatin1(caption->image) + QStringLiteral(".png")));
    image->setObjectName(QString::fromLatin1(caption->name));
    m_enableXYLab = image;
    fillSettingData();
}

void SubSensitivityViewSub::fillSettingData()
{
    m_enableXYChk->setChecked(m_model.enableXY());
    m_mainPro->setIntValue(m_model.xValue());
    m_downPro->setIntValue(m_model.yValue());
    showSliders();
}

void SubSensitivityViewSub::showSliders()
{
    const bool separate = m_model.enableXY();
    m_downPro->setVisible(separate);
    m_downLab->setVisible(separate);
    const auto place = [](ZqTextField *label, ZqProgressBar *bar, const QString &text) {
        label->setText(text);
        const QRect knob = bar->indicatorRect().translated(bar->pos());
        label->move(knob.center().x() - label->width() / 2, bar->y() - label->height());
    };
    place(m_upLab, m_mainPro, separate ? QStringLiteral("X %1").arg(m_model.xValue() * 50) : QString::number(m_model.xValue() * 50));
    place(m_downLab, m_downPro, QStringLiteral("Y %1").arg(m_model.yValue() * 50));
}

void SubSensitivityViewSub::buttonAction(ZqButton *sender)
{
    if (sender != m_enableXYChk)
        return;
    m_model.setEnableXY(m_enableXYChk->Checked());
    fillSettingData();
}

void SubSensitivityViewSub::onProgressChange(ZqProgressBar *sender)
{
    if (sender == m_mainPro)
        m_model.setXValue(sender->intValue());
    else if (sender == m_downPro)
        m_model.setYValue(sender->intValue());
    showSliders();
}

int SubSensitivityViewSub::xValue() const { return m_model.xValue(); }
int SubSensitivityViewSub::yValue() const { return m_model.yValue(); }

void SubSensitivityViewSub::setXValue(int value)
{
    m_model.setXValue(value);
    fillSettingData();
}

void SubSensitivityViewSub::setYValue(int value)
{
    m_model.setYValue(value);
    fillSettingData();
}
