// Controls placed from the lighting layout table; the zone colours are painted by the view in
// the zone buttons' frames, so the buttons themselves carry no pictures.
#include "LightView.h"

#include "LightViewLayout.h"
#include "MainSubWindows.h"
#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "ZqButton.h"
#include "ZqColorView.h"
#include "ZqImageBgView.h"
#include "ZqImageView.h"
#include "ZqSetpPanelObj.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

using Kind = OstrixLayout::LightControlKind;

// Looks the key up through sysTooltip and falls back to the key itself when there is no tooltip
// manager or it has no text for it. A null key gives an empty string.
QString tooltipFor(const char *key)
{
    if (key == nullptr)
        return QString();
    const QString english = QString::fromLatin1(key);
    const QString text = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return text.isEmpty() ? english : text;
}

// Colour index of a zone control's field name, or -1.
int zoneOf(const char *name)
{
    const auto zones = OstrixLayout::lightZones();
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // A match on any of the three names gives the same index, so a zone's swatch button, hot
        // spot and line image land in the same slot of their arrays.
        if (qstrcmp(zones[i].zoneButton, name) == 0 || qstrcmp(zones[i].hotSpot, name) == 0 ||
            qstrcmp(zones[i].lineImageView, name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// The controller gets its surface before any control exists, so surface calls that touch widgets,
// such as setSwatchColors, must wait until initControls has run.
LightView::LightView(LightViewEnvironment environment) : m_controller(std::move(environment))
{
    m_controller.setSurface(this);
    setAccessibleName(QStringLiteral("LED configuration"));
}

// The controller is a member and is destroyed only after this body, so it has to let go of the
// view first.
LightView::~LightView() { m_controller.setSurface(nullptr); }

void LightView::initData()
{
    setImageByName(QString::fromLatin1(OstrixLayout::kLightViewPicture) + QStringLiteral("_Normal.png"));
    setBgColor(Qt::black);
}

// Makes one widget per table row, then ties the rows together: stacking, selectors, tab order and
// tooltips. Those later steps read what the loop stored and must come after it.
void LightView::initControls()
{
    for (const OstrixLayout::LightViewControl &control : OstrixLayout::lightViewControls()) {
        const QRect frame = control.frame.topLeft();
        const QString name = QString::fromLatin1(control.name);
        // Line image, zone button and hot spot rows need a name known to lightZones, because their
        // branches use this index without a test for -1. The other kinds ignore it.
        const int zone = zoneOf(control.name);
        switch (control.kind) {
        case Kind::LineImage: {
            auto *view = new ZqImageView(this);
            view->setGeometry(frame);
            view->setObjectName(name);
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            view->setImage(OstrixAction::imageNamed(QString::fromLatin1(OstrixLayout::lightZones()[static_cast<std::size_t>(zone)].lineImage)));
            // Stays hidden until setLineImage shows it.
            view->hide();
            m_lineImgViews.at(static_cast<std::size_t>(zone)) = view;
            break;
        }
        case Kind::ZoneButton:
        case Kind::HotSpot: {
            ZqButton *button = OstrixAction::AddButton(frame, {}, {}, this);
            button->clearBtnImage();
            // The hover path in onMouseEvent reads btnTag(), while buttonAction and buttonWithTag
            // read tag().
            button->setBtnTag(control.btnTag);
            button->setObjectName(name);
            button->setZqBtnDelege(this);
            // Hot spots choose the same zones as the swatch buttons, so giving them the focus as
            // well would make keyboard users pass each zone twice.
            button->setFocusPolicy(control.kind == Kind::ZoneButton ? Qt::StrongFocus : Qt::NoFocus);
            button->setAccessibleName(QString::fromLatin1(OstrixLayout::lightZones()[static_cast<std::size_t>(zone)].label));
            if (control.kind == Kind::ZoneButton) {
                m_zoneBtns.at(static_cast<std::size_t>(zone)) = button;
                // The painted patch lies 2 pixels inside the button on each side: a 40 by 20 frame
                // gives a 36 by 16 patch. paintEvent draws both the colour and the rim from this
                // rectangle.
                m_btnColorRect.at(static_cast<std::size_t>(zone)) = frame.adjusted(2, 2, -2, -2);
            } else {
                m_hotSpots.at(static_cast<std::size_t>(zone)) = button;
            }
            break;
        }
        case Kind::ColorView:
            m_colorView = new ZqColorView(this);
            m_colorView->setGeometry(frame);
            m_colorView->setObjectName(name);
            m_colorView->setBackgroundColor(Qt::black);
            m_colorView->setBorderColor(QColor::fromRgbF(0.556863f, 0.560784f, 0.560784f, 1.0f));
            m_colorView->setDelegate(this);
            m_colorView->setAccessibleName(QStringLiteral("Colour wheel"));
            // By keyboard: the arrows turn the hue and change the saturation of the colour shown.
            m_colorView->setFocusPolicy(Qt::StrongFocus);
            // While the wheel has the focus its key presses go to it first, so eventFilter picks
            // the arrows out there.
            m_colorView->installEventFilter(this);
            break;
        case Kind::Swatch: {
            auto *swatch = new ZqImageBgView(this);
            swatch->setGeometry(frame);
            swatch->setObjectName(name);
            swatch->setBorderColor(QColor(70, 70, 78));
            // A swatch row with any other name becomes the after swatch, so a third row would
            // replace the pointer to it.
            if (name == QLatin1String("beforeColorView"))
                m_beforeColorView = swatch;
            else
                m_afterColorView = swatch;
            break;
        }
        case Kind::Button: {
            ZqButton *button = OstrixAction::AddButton(frame, {}, {}, this);
            button->setTag(control.tag);
            button->setObjectName(name);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setAccessibleName(QString::fromLatin1(control.tooltipKey));
            break;
        }
        }
    }
    // Line images lie under every control so they never catch the pointer or hide a button.
    for (ZqImageView *line : m_lineImgViews)
        line->lower();

    m_lightSetp = new ZqSetpPanelObj(this);
    m_lightTagSetp = new ZqSetpPanelObj(this);
    // The order of adding must follow the zone order of the arrays, since onSelectIndex hands the
    // selector's position straight to the controller.
    for (std::size_t i = 0; i < 4; ++i) {
        m_lightSetp->addSetp(m_zoneBtns.at(i));
        m_lightTagSetp->addSetp(m_hotSpots.at(i));
    }
    m_lightSetp->setDelegate(this);
    m_lightTagSetp->setDelegate(this);

    // Tab goes round the zones, the wheel and the button row in reading order.
    QWidget *previous = nullptr;
    // Slot 3 comes first, so the order on screen is not the order of the colour indexes.
    for (QWidget *next : std::initializer_list<QWidget *>{m_zoneBtns[3], m_zoneBtns[0], m_zoneBtns[1], m_zoneBtns[2],
                                                          m_colorView, buttonWithTag(LightViewController::kApplyBtn),
                                                          buttonWithTag(LightViewController::kCancelBtn),
                                                          buttonWithTag(LightViewController::kOkBtn)}) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    initTooltip();
}

void LightView::initTooltip()
{
    // Finds the widgets again by the object names set in initControls, so it has to run after
    // them. Rows without a key get no tooltip.
    for (const OstrixLayout::LightViewControl &control : OstrixLayout::lightViewControls()) {
        if (control.tooltipKey == nullptr)
            continue;
        if (auto *widget = findChild<QWidget *>(QString::fromLatin1(control.name), Qt::FindDirectChildrenOnly))
            widget->setToolTip(tooltipFor(control.tooltipKey));
    }
}

void LightView::fillSettingData() { m_controller.fillSettingData(); }

void LightView::buttonAction(ZqButton *sender)
{
    if (sender)
        m_controller.buttonAction(sender->tag());
}

// Gives the first direct child button with this tag, or nullptr if there is none.
ZqButton *LightView::buttonWithTag(int tag) const
{
    for (QObject *child : children()) {
        auto *button = qobject_cast<ZqButton *>(child);
        if (button && button->tag() == tag)
            return button;
    }
    return nullptr;
}

void LightView::setLineImage(int item, bool show)
{
    // Items count from 1 and the array from 0, so item 3 is slot 2. A number outside 1 to 4
    // changes nothing.
    if (item < 1 || item > 4)
        return;
    m_lineImgViews.at(static_cast<std::size_t>(item - 1))->setVisible(show);
}

void LightView::setSwatchColors(const QColor &before, const QColor &after)
{
    m_beforeColorView->setBgColor(before);
    m_afterColorView->setBgColor(after);
    // An invalid after colour still reaches its swatch, but the wheel keeps the colour it had.
    if (after.isValid())
        m_colorView->setColor(after);
}

// The view keeps no copy of the zone colours. paintEvent reads them from currSetProfile, so a
// repaint is enough to show a change.
void LightView::displayBtnColor() { update(); }

void LightView::resetZoneSelection() { m_lightSetp->resetSetp(); }

void LightView::closeWindow(bool pageChanged) { MainSubWindows::closeSubWindow(this, pageChanged); }

// Swatch buttons and hot spots both report here, so hovering over either one switches the line
// image of its zone.
void LightView::onMouseEvent(ZqButton *sender, QEvent *, int type)
{
    if (type == kMouseEntered)
        m_controller.setLightSelImage(sender->btnTag(), true);
    else if (type == kMouseExited)
        m_controller.setLightSelImage(sender->btnTag(), false);
}

bool LightView::shouldSelectIndex(int, int, ZqSetpPanelObj *) { return true; }

// The selector that reports is ignored: a swatch button and a hot spot at the same position make
// the same choice.
void LightView::onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *) { m_controller.onSelectIndex(index, OldIndex); }

void LightView::OnColorChange(ZqColorView *, const QColor &Color) { m_controller.OnColorChange(Color); }

void LightView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the colour patches end up on top of its picture. Qt draws
    // the child widgets afterwards, which is why the zone buttons must stay without pictures.
    BrafoImageView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        QPainterPath path;
        path.addRoundedRect(QRectF(m_btnColorRect.at(static_cast<std::size_t>(i))), 5, 5);
        painter.fillPath(path, LightViewController::getColorPro(currSetProfile.lightColorArr[static_cast<std::size_t>(i)]));
    }
    // The chosen zone's swatch carries a white rim, also for keyboard users.
    const int selected = m_controller.currSelectedIndex();
    // The selection counts from 1, so 2 rims slot 1, and a value outside 1 to 4 draws no rim. The
    // rim's path lies 1.5 pixels outside the patch; with a pen 1.5 wide it covers 0.75 to 2.25
    // pixels beyond the edge.
    if (selected >= 1 && selected <= 4) {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(m_btnColorRect.at(static_cast<std::size_t>(selected - 1))).adjusted(-1.5, -1.5, 1.5, 1.5), 6, 6);
    }
}

bool LightView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_colorView || event->type() != QEvent::KeyPress)
        return BrafoImageView::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Other keys are left to the wheel itself.
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const QColor shown = m_colorView->color().toHsv();
    // Qt reports hue -1 for a colour without one, such as grey; it is treated as 0 here.
    int hue = qMax(0, shown.hsvHue());
    int saturation = shown.hsvSaturation();
    // Hue wraps round: adding 355 modulo 360 is a step of minus 5, so Left turns 2 into 357 and
    // Right turns 357 into 2. Saturation stops at its ends instead: 250 plus 13 gives 255.
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        hue = (hue + (key == Qt::Key_Right ? 5 : 355)) % 360;
    else
        saturation = qBound(0, saturation + (key == Qt::Key_Up ? 13 : -13), 255);
    // The value is set to 255, so a step from a dark colour also brings it to full brightness.
    const QColor picked = QColor::fromHsv(hue, saturation, 255).toRgb();
    m_colorView->setColor(picked);
    // Same call as for a pick reported by the wheel, so keyboard and pointer picks are handled
    // alike.
    m_controller.OnColorChange(picked);
    return true;
}

void LightView::keyPressEvent(QKeyEvent *event)
{
    // Escape is Cancel, as the window has no other way to close.
    if (event->key() == Qt::Key_Escape) {
        // Goes through the tag like a click, so Escape and the Cancel button cannot drift apart.
        m_controller.buttonAction(LightViewController::kCancelBtn);
        return;
    }
    BrafoImageView::keyPressEvent(event);
}
