// A picture button drawn from its four state images. Hover is tracked by enter/leave events;
// the pressed look comes from QAbstractButton's down state, the check box's and the selector's.
#include "ZqButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Role, name, state and the press action of a kit button for screen readers (AT-SPI on Linux).
class ZqButtonAccessible : public QAccessibleWidget {
public:
    explicit ZqButtonAccessible(ZqButton *button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button)
    {
    }
    ZqButton *button() const { return static_cast<ZqButton *>(widget()); }

    QAccessible::Role role() const override
    {
        // Asked afresh on every call, because setIsCheckBox can change the kind of button after
        // this object was created.
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return button()->accessibleText();
        // An explicit description wins over the tooltip. The tooltip is left out when it already
        // serves as the name, so it is not read twice.
        if (t == QAccessible::Description) {
            const QString description = button()->accessibleDescription();
            if (!description.isEmpty())
                return description;
            // The tooltip says more than a short title.
            return button()->toolTip() != button()->accessibleText() ? button()->toolTip() : QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        if (button()->isSelected())
            state.selected = true;
        // A decoration is still painted; reporting it as invisible lets screen readers pass over
        // it.
        if (button()->isDecoration())
            state.invisible = true;
        return state;
    }
    QStringList actionNames() const override
    {
        if (!button()->isEnabled())
            return {};
        return {button()->isCheckable() ? toggleAction() : pressAction()};
    }
    void doAction(const QString &actionName) override
    {
        // Either action name works for both kinds of button. animateClick() shows the press and
        // releases it a moment later, so the clicked signal comes after this call has returned.
        if (button()->isEnabled() && (actionName == pressAction() || actionName == toggleAction()))
            button()->animateClick();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// Qt asks with the object's class name and then with those of its base classes, so subclasses of
// ZqButton arrive here as well. Returning nullptr lets Qt go on looking elsewhere.
QAccessibleInterface *zqButtonAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ZqButton") && object && object->isWidgetType())
        return new ZqButtonAccessible(static_cast<ZqButton *>(object));
    return nullptr;
}

} // namespace

ZqButton::ZqButton(QWidget *parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    // The static initialiser runs for the first button only, so the factory is installed once per
    // process; the comma expression merely supplies a value to store.
    static const bool accessibleFactory = (QAccessible::installFactory(zqButtonAccessibleFactory), true);
    Q_UNUSED(accessibleFactory);
    connect(this, &QAbstractButton::clicked, this, &ZqButton::onClicked);
}

ZqButton::~ZqButton() = default;

void ZqButton::setNormalImage(const QPixmap &image) { m_normal = image; update(); }
// Setting a picture directly also drops a pending source, which would otherwise replace the new
// picture when resolved() runs it.
void ZqButton::setOverImage(const QPixmap &image) { m_over = image; m_overSource = nullptr; update(); }
void ZqButton::setDownImage(const QPixmap &image) { m_down = image; m_downSource = nullptr; update(); }
void ZqButton::setDisableImage(const QPixmap &image) { m_disable = image; m_disableSource = nullptr; update(); }

void ZqButton::setStateImageSources(ImageSource over, ImageSource down, ImageSource disable)
{
    // The earlier pictures are emptied at once, so none of them outlives the change even where a
    // new source is null.
    m_over = m_down = m_disable = QPixmap();
    m_overSource = std::move(over);
    m_downSource = std::move(down);
    m_disableSource = std::move(disable);
    update();
}

// Runs a pending source on first use and keeps its picture in image; later calls return that
// picture directly.
const QPixmap &ZqButton::resolved(QPixmap &image, ImageSource &source)
{
    if (source) {
        const ImageSource make = std::move(source);
        // Cleared before make() runs, so the source runs once even if make() leads back here. The
        // explicit null is needed because moving from a source does not promise to leave it empty.
        source = nullptr;
        image = make();
    }
    return image;
}

void ZqButton::clearBtnImage()
{
    m_normal = m_over = m_down = m_disable = QPixmap();
    m_overSource = m_downSource = m_disableSource = nullptr;
    update();
}

// The order of the tests is the priority. A checked box under the pointer looks Down, not Over,
// and once disabled it looks Disable whatever else is set.
ZqButton::Look ZqButton::currentLook() const
{
    if (!isEnabled())
        return Look::Disable;
    if (isDown() || m_rightPressed || m_selected || (isCheckable() && isChecked()))
        return Look::Down;
    // A button the keyboard reached looks pointed at, so Tab shows where Space will act.
    if (m_hovered || m_forcedOver || showsFocus())
        return Look::Over;
    return Look::Normal;
}

QPixmap ZqButton::currentImage() const
{
    switch (currentLook()) {
    case Look::Disable: return disableImage();
    case Look::Down: return downImage();
    case Look::Over: return overImage();
    case Look::Normal: break;
    }
    return m_normal;
}

void ZqButton::setOverImagePro()
{
    // Stays in force without the pointer until setExitImagePro or the next leave event clears it.
    m_forcedOver = true;
    update();
}

void ZqButton::setExitImagePro()
{
    m_forcedOver = false;
    // The real hover is dropped too, so the button stops looking pointed at even with the pointer
    // still on it, until the next enter event.
    m_hovered = false;
    update();
}

void ZqButton::setIsCheckBox(bool isCheckBox)
{
    setCheckable(isCheckBox);
    update();
}

void ZqButton::setIsSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void ZqButton::setTitleColor(const QColor &color) { m_titleColor = color; update(); }
void ZqButton::setTitleAlignment(Qt::Alignment alignment) { m_titleAlignment = alignment; update(); }
void ZqButton::setLeftPad(int pad) { m_leftPad = pad; update(); }
void ZqButton::setRightPad(int pad) { m_rightPad = pad; update(); }
void ZqButton::setElideMode(Qt::TextElideMode mode) { m_elide = mode; update(); }
void ZqButton::setPlaceholderText(const QString &text) { m_placeholder = text; update(); }

void ZqButton::setIsDecoration(bool decoration)
{
    m_decoration = decoration;
    // This takes the button out of the Tab order only; its mouse handling stays as it was. Passing
    // false restores the policy the constructor set.
    setFocusPolicy(decoration ? Qt::NoFocus : Qt::TabFocus);
}

QString ZqButton::accessibleText() const
{
    // The fallbacks let a button that has only a picture and a tooltip still announce a name.
    if (!accessibleName().isEmpty())
        return accessibleName();
    if (!text().isEmpty())
        return text();
    return toolTip();
}

QSize ZqButton::sizeHint() const
{
    // Uses layout units, not raw pixels: a picture of 200 by 100 pixels with a device pixel ratio
    // of 2 asks for 100 by 50.
    if (!m_normal.isNull())
        return m_normal.deviceIndependentSize().toSize();
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + m_leftPad + m_rightPad + 8, metrics.height() + 6);
}

void ZqButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap image = currentImage();
    if (!image.isNull())
        painter.drawPixmap(0, 0, image);
    if (showsFocus()) {
        // Two rings, light and dark, so the focus shows on any picture.
        painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so the right and bottom edges are pulled in to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(QPen(QColor(200, 16, 20, 230), 1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    const QRect area = rect().adjusted(m_leftPad, 0, -m_rightPad, 0);
    if (text().isEmpty()) {
        // The placeholder is drawn at half the title's opacity. It is not fitted like a title: it
        // keeps the full font size and is cut at the right, whatever m_elide says.
        if (!m_placeholder.isEmpty()) {
            QColor dim = m_titleColor;
            dim.setAlphaF(dim.alphaF() * 0.5f);
            painter.setPen(dim);
            painter.setFont(font());
            painter.drawText(area, static_cast<int>(m_titleAlignment),
                             painter.fontMetrics().elidedText(m_placeholder, Qt::ElideRight, area.width()));
        }
        return;
    }
    QColor color = m_titleColor;
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.45f);
    painter.setPen(color);
    // A long title is fitted: a slightly smaller font, then two lines, and only then cut.
    QFont face = font();
    const int flags = static_cast<int>(m_titleAlignment);
    // pixelSize() is -1 for a font sized in points, so the point size is used then. setSize writes
    // back in the same unit.
    const qreal base = face.pixelSize() > 0 ? face.pixelSize() : face.pointSizeF();
    const auto setSize = [&face](qreal size) {
        if (face.pixelSize() > 0)
            face.setPixelSize(qMax(1, qRound(size)));
        else
            face.setPointSizeF(size);
    };
    // Tries one line down to 80 percent of the size: a base of 20 gives 20, 19, 18, 17 and 16, a
    // base of 12 gives 12, 11 and 10.
    for (qreal size = base; size >= base * 0.8; size -= 1) {
        setSize(size);
        if (QFontMetrics(face).horizontalAdvance(text()) <= area.width()) {
            painter.setFont(face);
            painter.drawText(area, flags, text());
            return;
        }
    }
    // Tries wrapped text between 85 and 70 percent, but not below 8: a base of 20 gives 17, 16, 15
    // and 14. A base of 9 would start at 7.65, under the floor, so the loop is skipped.
    for (qreal size = base * 0.85; size >= qMax<qreal>(8, base * 0.7); size -= 1) {
        setSize(size);
        const QRect wrapped = QFontMetrics(face).boundingRect(area, flags | Qt::TextWordWrap, text());
        // The height of the area limits the wrapping; lines are not counted. The width is tested
        // as well, because a single long word cannot be broken and would stick out.
        if (wrapped.height() <= area.height() && wrapped.width() <= area.width()) {
            painter.setFont(face);
            painter.drawText(area, flags | Qt::TextWordWrap, text());
            return;
        }
    }
    // Nothing fitted, so the title returns to its full size and is cut instead of staying small.
    painter.setFont(font());
    const QString shown = painter.fontMetrics().elidedText(text(), m_elide, area.width());
    painter.drawText(area, flags, shown);
}

void ZqButton::tellDelegate(QEvent *event, int type)
{
    if (m_delegate)
        m_delegate->onMouseEvent(this, event, type);
}

void ZqButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
    // The delegate hears of it last, when the hover state and the base class are already up to
    // date.
    tellDelegate(event, ZqButtonDelegate::kMouseEntered);
}

void ZqButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_forcedOver = false;
    update();
    QAbstractButton::leaveEvent(event);
    tellDelegate(event, ZqButtonDelegate::kMouseExited);
}

static int pressType(Qt::MouseButton button, bool down)
{
    if (button == Qt::LeftButton)
        return down ? ZqButtonDelegate::kLeftDown : ZqButtonDelegate::kLeftUp;
    if (button == Qt::RightButton)
        return down ? ZqButtonDelegate::kRightDown : ZqButtonDelegate::kRightUp;
    return down ? ZqButtonDelegate::kOtherDown : ZqButtonDelegate::kOtherUp;
}

void ZqButton::mousePressEvent(QMouseEvent *event)
{
    // While capturing, the delegate alone gets mouse buttons. The base class never sees the press,
    // so there is no down state and no clicked signal, and the right action does not run either.
    if (m_capture) {
        tellDelegate(event, pressType(event->button(), true));
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        m_rightPressed = true;
        update();
        // Accepting keeps the right press from travelling on to the parent widget.
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void ZqButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_capture) {
        tellDelegate(event, pressType(event->button(), false));
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // Remembered before it is cleared, because a right click counts only when it began on this
        // button and ends inside it. Sliding off before the release cancels it, as with the left
        // button.
        const bool wasPressed = m_rightPressed;
        m_rightPressed = false;
        update();
        event->accept();
        if (wasPressed && rect().contains(event->position().toPoint()) && isEnabled()) {
            if (m_rightAction)
                m_rightAction(this);
            emit rightClicked(this);
        }
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void ZqButton::changeEvent(QEvent *event)
{
    // A disabled widget gets no mouse events, so the release or leave that would clear these flags
    // may not arrive. Without the reset the button could look pressed or hovered once it is
    // enabled again.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_rightPressed = false;
        m_hovered = false;
    }
    QAbstractButton::changeEvent(event);
}

// Only a fresh press without modifiers counts, so holding Enter down acts once; repeats and
// combinations such as Ctrl+Enter go to the base class.
void ZqButton::keyPressEvent(QKeyEvent *event)
{
    // Space is QAbstractButton's; Enter presses too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier
        && !event->isAutoRepeat()) {
        if (isEnabled())
            animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// m_focusVisible keeps its value after the focus has left, so hasFocus() must be tested as well.
bool ZqButton::showsFocus() const { return m_focusVisible && focusPolicy() != Qt::NoFocus && hasFocus(); }

// Records how the focus arrived: Tab turns the rings on and a mouse click turns them off, while
// window activation or a closing popup leaves the earlier value alone.
void ZqButton::focusInEvent(QFocusEvent *event)
{
    // The focus shows when the keyboard or the program moved it, not when the window that
    // opened merely handed it to its first control; a window coming back keeps what it showed.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_focusVisible = event->reason() != Qt::MouseFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
    emit focusChanged(this, true);
}

void ZqButton::focusOutEvent(QFocusEvent *event)
{
    // m_focusVisible is deliberately not reset here, since focusInEvent relies on the old value
    // when the window becomes active again.
    QAbstractButton::focusOutEvent(event);
    update();
    emit focusChanged(this, false);
}

// Connected to clicked, so the mouse, Space, Enter and a screen reader's action all end here. The
// call to m_action must remain the last statement, as no member may be touched after it.
void ZqButton::onClicked()
{
    // The action may delete this button (a window closing itself); the signal goes first.
    emit leftClicked(this);
    if (m_action)
        m_action(this);
}
