// Colours are bytes in the record and calibrated components on screen; the factor just below
// 255 makes a component of 0.5 the byte 127 while 1.0 still gives 255.
#include "LightViewController.h"

#include "LightViewSurface.h"
#include "OstrixActionLive.h"
#include "OstrixGlobals.h"

#include <QLoggingCategory>

#include <cmath>

// Edits LED colours in currSetProfile, a working copy taken from selProfile. fillSettingData must
// run first: it makes the copy, seeds the history and sets m_isOverFill, without which
// OnColorChange drops colours. A selected zone then takes each picked colour into its history, the
// swatches and the record. Apply sends the copy and leaves the window open, Cancel restores the
// copy from selProfile before sending, and OK stores it in selProfile without a device write.
Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

namespace {

// History keys count zones from 0, while the selection counts from 1 with 0 for none, so callers
// subtract 1: item 3 uses bColor2 and aColor2.
QString bKey(int k) { return QStringLiteral("bColor%1").arg(k); }
QString aKey(int k) { return QStringLiteral("aColor%1").arg(k); }

QColor orBlack(const QColor &color) { return color.isValid() ? color : QColor(Qt::black); }

} // namespace

LightViewController::LightViewController(LightViewEnvironment environment) : m_environment(std::move(environment)) {}

void LightViewController::fillSettingData()
{
    currSetProfile = selProfile;
    if (m_surface)
        m_surface->displayBtnColor();
    m_isOverFill = true;
    for (int i = 0; i < kLedZoneCount; ++i) {
        // The record holds one colour per zone, so a freshly loaded zone has no earlier colour and
        // starts with black as its before colour.
        m_historyColorDir.insert(bKey(i), QColor(Qt::black));
        m_historyColorDir.insert(aKey(i), getColorPro(currSetProfile.lightColorArr[static_cast<std::size_t>(i)]));
    }
    displayBAColor();
}

QColor LightViewController::getColorPro(const LightColorInfo &info)
{
    return QColor::fromRgbF(static_cast<float>(info.cR / 255.0), static_cast<float>(info.cG / 255.0),
                            static_cast<float>(info.cB / 255.0), 1.0f);
}

std::uint32_t LightViewController::componentByte(double component)
{
    // llround has no defined result for NaN or infinity, so these become 0 first. A stored byte
    // survives the trip through getColorPro and back: 200 / 255 is about 0.7843, which scales to
    // just under 200 and rounds to 200.
    if (!std::isfinite(component))
        return 0;
    return static_cast<std::uint32_t>(std::llround(component * 254.99998474121094)) & 0xFFu;
}

void LightViewController::setColorPro(int index, const QColor &color)
{
    // OnColorChange passes -1 when no zone is selected, and this check is what keeps that from
    // indexing the array.
    if (index < 0 || index >= kLedZoneCount || !color.isValid())
        return;
    const QColor rgb = color.toRgb();
    LightColorInfo &info = currSetProfile.lightColorArr[static_cast<std::size_t>(index)];
    info.cR = componentByte(rgb.redF());
    info.cG = componentByte(rgb.greenF());
    info.cB = componentByte(rgb.blueF());
}

void LightViewController::onSelectIndex(int index, int /*OldIndex*/)
{
    if (index == m_currSelectedIndex)
        return;
    setLineImage(m_currSelectedIndex, false);
    setLineImage(index, true);
    m_currSelectedIndex = index;
    // Must follow the assignment above, because displayBAColor reads m_currSelectedIndex.
    displayBAColor();
}

void LightViewController::displayBAColor()
{
    if (m_currSelectedIndex < 1 || m_currSelectedIndex > kLedZoneCount)
        return;
    m_before = m_historyColorDir.value(bKey(m_currSelectedIndex - 1));
    m_after = m_historyColorDir.value(aKey(m_currSelectedIndex - 1));
    if (m_surface)
        m_surface->setSwatchColors(m_before, m_after);
}

void LightViewController::setLineImage(int item, bool show)
{
    if (item >= 1 && item <= kLedZoneCount && m_surface)
        m_surface->setLineImage(item, show);
}

void LightViewController::setLightSelImage(int btnTag, bool show)
{
    // Both tag ranges map to items 1-4: 231 - 229 and 241 - 239 both give 2.
    if (btnTag >= kFirstZoneBtn && btnTag <= kLastZoneBtn)
        m_currShowIndex = btnTag - 229;
    else if (btnTag >= kFirstHotSpot && btnTag <= kLastHotSpot)
        m_currShowIndex = btnTag - 239;
    else
        m_currShowIndex = 0;
    // The selected zone's line image is left alone; otherwise moving the pointer off it would hide
    // the mark of the selection.
    if (m_currShowIndex != m_currSelectedIndex)
        setLineImage(m_currShowIndex, show);
}

void LightViewController::OnColorChange(const QColor &color)
{
    if (!m_isOverFill)
        return;
    if (m_currSelectedIndex >= 1 && m_currSelectedIndex <= kLedZoneCount) {
        const int k = m_currSelectedIndex - 1;
        // The last after colour becomes the before colour, so picking red and then green leaves
        // red / green. This has to read m_after before it is overwritten below.
        m_historyColorDir.insert(bKey(k), orBlack(m_after));
        m_historyColorDir.insert(aKey(k), orBlack(color));
    }
    m_before = m_after;
    m_after = color;
    if (m_surface)
        m_surface->setSwatchColors(m_before, m_after);
    setColorPro(m_currSelectedIndex - 1, color);
    if (m_surface)
        m_surface->displayBtnColor();
}

void LightViewController::writeColours()
{
    if (!DeviceWrite::run(m_environment.runDeviceWrite, [] { OstrixAction::setColorToDevice2(); })) {
        qCWarning(lcOstrixApp) << "The mouse did not take the LED colours.";
        if (m_environment.showInfoMessage)
            m_environment.showInfoMessage(DeviceWrite::failureText(QStringLiteral("the LED colours")));
    }
}

void LightViewController::buttonAction(int tag)
{
    switch (tag) {
    case kApplyBtn:
        writeColours();
        if (m_surface)
            m_surface->resetZoneSelection();
        setLineImage(m_currSelectedIndex, false);
        // With the selection back at 0, choosing the same zone again passes the equality check in
        // onSelectIndex.
        m_currSelectedIndex = 0;
        break;
    case kCancelBtn:
        m_isOverFill = false;
        // The restore comes before the write, which takes no colours as arguments. The window
        // closes even if the mouse did not take them.
        currSetProfile = selProfile;
        writeColours();
        if (m_surface)
            m_surface->closeWindow(false);
        break;
    case kOkBtn:
        isNeedSave = true;
        selProfile = currSetProfile;
        m_isOverFill = false;
        if (m_surface)
            m_surface->closeWindow(true);
        break;
    default:
        break;
    }
}
