// The knobs are pictures; the tracks are one picture shared by the three sliders, so the block's
// own picture stays the same whichever kind it shows.
#include "DpiSliderView.h"

#include "LevelViewsLayout.h"
#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "ZqProgressBar.h"

#include <QLabel>

#include <algorithm>

namespace {

// The sliders work in codes, and refreshLabels() shows a code times 50: code 2 reads 100 and code
// 164 reads 8200.
constexpr int kMinCode = 2;
constexpr int kMaxCode = 164;

// Keeps values from callers inside the bars' range: 0 becomes 2 and 200 becomes 164.
int clampCode(int code) { return std::clamp(code, kMinCode, kMaxCode); }

// Falls back to the English key itself when there is no tooltip manager or it has no text for the
// key, so a slider is never left without a name.
QString text(const char *key)
{
    const QString english = QString::fromLatin1(key);
    const QString shown = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return shown.isEmpty() ? english : shown;
}

} // namespace

DpiSliderView::DpiSliderView() = default;
DpiSliderView::~DpiSliderView() = default;

void DpiSliderView::initData() { setImageByName(QString::fromLatin1(OstrixLayout::kDpiSliderPicture) + QStringLiteral(".png")); }

// Builds one bar at the lowest code and leaves it hidden; setShowType() decides which bars appear.
ZqProgressBar *DpiSliderView::addSlider(const QRect &frame, int tag, const char *knob, const QString &name)
{
    auto *bar = new ZqProgressBar(this);
    bar->setGeometry(frame);
    bar->setTag(tag);
    bar->setBarStyle(1);
    const QString track = QString::fromLatin1(OstrixLayout::kDpiSliderTrackPicture);
    bar->setBgImage(OstrixAction::imageNamed(track + QStringLiteral("_Normal.png")));
    bar->setOverImage(OstrixAction::imageNamed(track + QStringLiteral("_Over.png")));
    bar->setIndicatorImage(OstrixAction::imageNamed(QString::fromLatin1(knob)));
    bar->setMinValue(kMinCode);
    bar->setMaxValue(kMaxCode);
    bar->setIntValue(kMinCode);
    // All three bars share this handler, which tells them apart by tag, so each tag must be
    // distinct.
    bar->setAction([this](ZqProgressBar *sender) { progessBarAction(sender); });
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setAccessibleName(name);
    bar->setToolTip(name);
    bar->hide();
    return bar;
}

// Has to run before setShowType() or any of the value setters, as they use the bars and labels
// without a null check.
void DpiSliderView::initControls()
{
    m_upPro = addSlider(OstrixLayout::kDpiUpSlider, kUpTag, "Down.png", text("X sensitivity of the level"));
    m_mainPro = addSlider(OstrixLayout::kDpiMainSlider, kMainTag, "Slider.png", text("Sensitivity of the level"));
    m_downPro = addSlider(OstrixLayout::kDpiDownSlider, kDownTag, "Up.png", text("Y sensitivity of the level"));
    for (QLabel **label : {&m_upLab, &m_downLab}) {
        *label = new QLabel(this);
        QFont small;
        small.setPixelSize(11);
        (*label)->setFont(small);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setStyleSheet(QStringLiteral("color: rgb(255, 74, 80); background: transparent;"));
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_upLab->setGeometry(OstrixLayout::kDpiUpLabel);
    m_downLab->setGeometry(OstrixLayout::kDpiDownLabel);
    // The upper label serves both the single slider and the X slider, so only the lower one, for
    // Y, is hidden.
    m_downLab->hide();
}

// Type 1 shows the single slider and type 2 the separate X and Y sliders. Other numbers, and the
// type already shown, change nothing.
void DpiSliderView::setShowType(int showType)
{
    if (showType == m_showType || (showType != 1 && showType != 2))
        return;
    // Stored before the setters below run, because their refreshLabels() reads it to choose the
    // upper bar.
    m_showType = showType;
    const bool separate = showType == 2;
    m_mainPro->setVisible(!separate);
    m_upPro->setVisible(separate);
    m_downPro->setVisible(separate);
    m_downLab->setVisible(separate);
    if (separate) {
        // Both axes start from the single value, replacing whatever X and Y held before.
        setDpiYValue(m_dpiValue);
        setDpiXValue(m_dpiValue);
    } else {
        // Going back to one slider keeps X and ignores Y: with X at 20 and Y at 40, the single
        // slider gets 20 and its label reads 1000.
        setDpiValue(m_dpiXValue);
    }
    refreshLabels();
}

// Stores the clamped code, moves the knob and then the label. Like the X and Y setters, it does
// not call m_imgDelegate itself; progessBarAction() does that.
void DpiSliderView::setDpiValue(int code)
{
    m_dpiValue = clampCode(code);
    m_mainPro->setIntValue(m_dpiValue);
    refreshLabels();
}

void DpiSliderView::setDpiXValue(int code)
{
    m_dpiXValue = clampCode(code);
    m_upPro->setIntValue(m_dpiXValue);
    refreshLabels();
}

void DpiSliderView::setDpiYValue(int code)
{
    m_dpiYValue = clampCode(code);
    m_downPro->setIntValue(m_dpiYValue);
    refreshLabels();
}

// Copies the moved bar's value into the matching field first, so the labels and the delegate both
// see the new value. A bar with an unknown tag is ignored and the delegate is not called.
void DpiSliderView::progessBarAction(ZqProgressBar *sender)
{
    if (sender == nullptr)
        return;
    switch (sender->tag()) {
    case kMainTag:
        m_dpiValue = sender->intValue();
        break;
    case kUpTag:
        m_dpiXValue = sender->intValue();
        break;
    case kDownTag:
        m_dpiYValue = sender->intValue();
        break;
    default:
        return;
    }
    refreshLabels();
    if (m_imgDelegate)
        m_imgDelegate->OnChangeSliderValue(this);
}

// Writes the values and places each label over its knob. The bar must already hold its value,
// which is why the setters call setIntValue() first.
void DpiSliderView::refreshLabels()
{
    const bool separate = m_showType == 2;
    ZqProgressBar *upper = separate ? m_upPro : m_mainPro;
    const auto centreOn = [this](QLabel *label, ZqProgressBar *bar, int code) {
        label->setText(QString::number(code * 50));
        // The knob's rectangle is relative to the bar, so the bar's x is added to get a position
        // in this view.
        const int centre = bar->x() + bar->indicatorRect().center().x();
        // Keeps the label inside the view near the ends. With a label 40 wide in a view 300 wide,
        // a knob centre at 10 gives -10, raised to 0, and one at 295 gives 275, lowered to 260.
        // The label must not be wider than the view, or the clamp's bounds would cross.
        const int x = std::clamp(centre - label->width() / 2, 0, width() - label->width());
        label->move(x, label->y());
    };
    centreOn(m_upLab, upper, separate ? m_dpiXValue : m_dpiValue);
    // Done for type 1 too, while the lower label is hidden.
    centreOn(m_downLab, m_downPro, m_dpiYValue);
}
