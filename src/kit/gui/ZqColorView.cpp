// The wheel is rendered once per size into an image; picking is the inverse of the same
// mapping (hue = angle counter-clockwise from the right, saturation = distance / radius).
#include "ZqColorView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Turns positions in a square widget into hues and saturations and back. colorAt() defines the
// mapping; renderWheel() samples it pixel by pixel into m_wheel, and pick() uses it for the mouse,
// so a click yields the colour painted there. pointOf() runs the mapping backwards to place the
// marker on m_color. Picks are reported to the delegate and by signal, while setColor() only
// repaints. The margin gives the marker, 5 pixels in radius, room when it sits on the rim.
constexpr int kMargin = 6;
}

ZqColorView::ZqColorView(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
}

ZqColorView::~ZqColorView() = default;

void ZqColorView::setColor(const QColor &color)
{
    m_color = color.toRgb();
    update();
}

void ZqColorView::setBackgroundColor(const QColor &color) { m_background = color; update(); }
void ZqColorView::setBorderColor(const QColor &color) { m_border = color; update(); }

QRectF ZqColorView::wheelRect() const
{
    // A 200 by 100 view gives a side of 88 at (56, 6); a view of 12 pixels or less gives 0, which
    // colorAt() answers with an invalid colour.
    const double side = std::max(0, std::min(width(), height()) - 2 * kMargin);
    return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

QColor ZqColorView::colorAt(const QPoint &pos) const
{
    const QRectF wheel = wheelRect();
    const double radius = wheel.width() / 2.0;
    if (radius <= 0)
        return QColor();
    const double dx = pos.x() + 0.5 - wheel.center().x();
    // Screen y grows downwards, so it is flipped to make angles run counter-clockwise. In a 200 by
    // 200 view (centre 100, radius 94) pixel (100, 6) gives dy 93.5, hue 90 and saturation 254.
    const double dy = wheel.center().y() - (pos.y() + 0.5);
    const double distance = std::hypot(dx, dy);
    if (distance > radius)
        return QColor();
    double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (angle < 0)
        angle += 360.0;
    // Rounding can reach 360: pixel (193, 100) of that view lies at 359.69 degrees, and the
    // remainder brings it back to hue 0.
    const int hue = static_cast<int>(std::lround(angle)) % 360;
    const int saturation = std::clamp(static_cast<int>(std::lround(distance / radius * 255.0)), 0, 255);
    return QColor::fromHsv(hue, saturation, 255);
}

QPoint ZqColorView::pointOf(const QColor &color) const
{
    const QRectF wheel = wheelRect();
    const double radius = wheel.width() / 2.0;
    const QColor hsv = color.toHsv();
    // Qt reports hue -1 for greys; their saturation is 0, so they land on the centre whatever the
    // angle. Brightness is ignored.
    const double hue = std::max(0, hsv.hsvHue()) * std::numbers::pi / 180.0;
    const double distance = hsv.hsvSaturation() / 255.0 * radius;
    return QPoint(static_cast<int>(std::floor(wheel.center().x() + distance * std::cos(hue))),
                  static_cast<int>(std::floor(wheel.center().y() - distance * std::sin(hue))));
}

void ZqColorView::renderWheel()
{
    const QRectF wheel = wheelRect();
    m_wheel = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // Pixels outside the circle stay transparent, letting the background fill show in the corners.
    m_wheel.fill(Qt::transparent);
    for (int y = static_cast<int>(wheel.top()); y < static_cast<int>(std::ceil(wheel.bottom())); ++y)
        for (int x = static_cast<int>(wheel.left()); x < static_cast<int>(std::ceil(wheel.right())); ++x) {
            const QColor c = colorAt(QPoint(x, y));
            if (c.isValid())
                m_wheel.setPixelColor(x, y, c);
        }
}

void ZqColorView::resizeEvent(QResizeEvent *event)
{
    renderWheel();
    QWidget::resizeEvent(event);
}

void ZqColorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    if (m_wheel.size() != size())
        renderWheel();
    painter.drawImage(0, 0, m_wheel);
    if (m_border.isValid()) {
        painter.setPen(m_border);
        // drawRect() paints one pixel beyond the given width and height, hence the reduction that
        // keeps the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QPoint marker = pointOf(m_color);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A thin white ring over a thicker black one stays visible on light and dark colours alike.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(marker, 5, 5);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(marker, 5, 5);
}

void ZqColorView::pick(const QPoint &pos, bool clampToWheel)
{
    QPoint at = pos;
    if (clampToWheel) {
        // A drag past the rim keeps the hue at full saturation.
        const QRectF wheel = wheelRect();
        const double radius = wheel.width() / 2.0 - 0.5;
        const double dx = pos.x() + 0.5 - wheel.center().x();
        // Unlike in colorAt(), dy points down here, because it is added back to a widget position.
        const double dy = pos.y() + 0.5 - wheel.center().y();
        const double distance = std::hypot(dx, dy);
        if (distance > radius && distance > 0)
            at = QPoint(static_cast<int>(std::floor(wheel.center().x() + dx * radius / distance - 0.5)),
                        static_cast<int>(std::floor(wheel.center().y() + dy * radius / distance - 0.5)));
    }
    const QColor color = colorAt(at);
    if (!color.isValid())
        return;
    // Stored before reporting, so a receiver that calls color() reads the new value. The delegate
    // hears first, then the signal's receivers.
    m_color = color;
    update();
    if (m_delegate)
        m_delegate->OnColorChange(this, color);
    emit colorPicked(this, color);
}

void ZqColorView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position().toPoint(), false);
}

void ZqColorView::mouseMoveEvent(QMouseEvent *event)
{
    // Move events carry no single button, so the held buttons are tested. Where the drag began is
    // not checked: one started in a corner also picks.
    if (event->buttons() & Qt::LeftButton)
        pick(event->position().toPoint(), true);
}
