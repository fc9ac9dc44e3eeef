// The slider maps values linearly onto the track the knob's centre can travel, so the knob
// never leaves the bar at either end.
#include "ZqProgressBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// User input from mouse, wheel and keys ends in userSet, which clamps through setIntValue and
// reports only a real change; program calls go to setIntValue directly and stay silent.
// indicatorRect turns the value into a knob position and valueAt turns a pointer position back
// into a value. Both take their size from knobSize, so a change to one mapping must be mirrored in
// the other. Painting reads the same rectangle, together with the hover and drag flags.
ZqProgressBar::ZqProgressBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

ZqProgressBar::~ZqProgressBar() = default;

// Anything but 2 becomes 1, so the other methods can test for 1 and treat the rest as vertical.
void ZqProgressBar::setBarStyle(int style) { m_style = style == 2 ? 2 : 1; update(); }
void ZqProgressBar::setBgImage(const QPixmap &image) { m_bg = image; update(); }
void ZqProgressBar::setOverImage(const QPixmap &image) { m_over = image; update(); }
void ZqProgressBar::setIndicatorImage(const QPixmap &image) { m_knob = image; update(); }

// The other limit gives way to keep m_min <= m_max, which std::clamp needs. With 0..100 and value
// 80, a maximum of 50 leaves the value at 50, unreported.
void ZqProgressBar::setMaxValue(int maxValue)
{
    m_max = maxValue;
    m_min = std::min(m_min, m_max);
    setIntValue(m_value);
}

void ZqProgressBar::setMinValue(int minValue)
{
    m_min = minValue;
    m_max = std::max(m_min, m_max);
    setIntValue(m_value);
}

void ZqProgressBar::setIntValue(int value)
{
    m_value = std::clamp(value, m_min, m_max);
    update();
}

QSize ZqProgressBar::knobSize() const
{
    // Widget coordinates need the logical size: a picture 40 pixels wide with device pixel ratio 2
    // counts as 20.
    if (!m_knob.isNull())
        return m_knob.deviceIndependentSize().toSize();
    return m_style == 1 ? QSize(std::min(10, width()), height()) : QSize(width(), std::min(10, height()));
}

QRect ZqProgressBar::indicatorRect() const
{
    const QSize knob = knobSize();
    // Equal limits give 0 here instead of a division by zero. For width 210, knob 10, range 0..100
    // and value 25, the span is 0.25, the travel 200 and x 50.
    const double span = m_max > m_min ? double(m_value - m_min) / double(m_max - m_min) : 0.0;
    if (m_style == 1) {
        const int travel = std::max(0, width() - knob.width());
        const int x = static_cast<int>(std::lround(span * travel));
        return QRect(QPoint(x, (height() - knob.height()) / 2), knob);
    }
    const int travel = std::max(0, height() - knob.height());
    // Widget y grows downwards, so the minimum sits at y = travel, the bottom.
    const int y = travel - static_cast<int>(std::lround(span * travel));
    return QRect(QPoint((width() - knob.width()) / 2, y), knob);
}

// Inverse of indicatorRect, taking pos as the knob's centre: on a bar of width 210 with a knob of
// 10, x = 55 gives (55 - 5) / 200 = 0.25, which is 25 in 0..100.
int ZqProgressBar::valueAt(const QPoint &pos) const
{
    const QSize knob = knobSize();
    double span = 0.0;
    if (m_style == 1) {
        // At least 1, so a knob as wide as the bar does not cause a division by zero.
        const int travel = std::max(1, width() - knob.width());
        span = double(pos.x() - knob.width() / 2) / travel;
    } else {
        const int travel = std::max(1, height() - knob.height());
        span = 1.0 - double(pos.y() - knob.height() / 2) / travel;
    }
    // A drag may run past either end of the bar; the value then stays at that limit.
    span = std::clamp(span, 0.0, 1.0);
    return m_min + static_cast<int>(std::lround(span * (m_max - m_min)));
}

void ZqProgressBar::userSet(int value)
{
    const int old = m_value;
    setIntValue(value);
    // Compared after clamping, so pushing against a limit reports nothing.
    if (m_value == old)
        return;
    if (m_action)
        m_action(this);
    emit valueChanged(this);
}

void ZqProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A drag counts as hovering; without a hover picture the normal one stays.
    const QPixmap &bg = (m_hovered || m_dragging) && !m_over.isNull() ? m_over : m_bg;
    if (!bg.isNull()) {
        painter.drawPixmap(0, 0, bg);
    } else {
        // Without artwork: a thin dark track with the filled part in red.
        const QRect knob = indicatorRect();
        if (m_style == 1) {
            const QRect track(0, height() / 2 - 2, width(), 4);
            painter.fillRect(track, QColor(70, 70, 70));
            painter.fillRect(QRect(0, track.y(), knob.center().x(), 4), QColor(190, 20, 24));
        } else {
            const QRect track(width() / 2 - 2, 0, 4, height());
            painter.fillRect(track, QColor(70, 70, 70));
            painter.fillRect(QRect(track.x(), knob.center().y(), 4, height() - knob.center().y()), QColor(190, 20, 24));
        }
    }
    const QRect knob = indicatorRect();
    if (!m_knob.isNull()) {
        painter.drawPixmap(knob.topLeft(), m_knob);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(30, 30, 30), 1));
        painter.setBrush(isEnabled() ? QColor(220, 220, 220) : QColor(110, 110, 110));
        painter.drawRoundedRect(knob.adjusted(0, 0, -1, -1), 2, 2);
    }
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it is
        // shrunk to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ZqProgressBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    userSet(valueAt(event->position().toPoint()));
}

void ZqProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        userSet(valueAt(event->position().toPoint()));
}

void ZqProgressBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        userSet(valueAt(event->position().toPoint()));
        m_dragging = false;
        update();
    }
}

void ZqProgressBar::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        userSet(m_value + steps);
    // Accepted even without a whole step, so a parent scroll area does not move under the pointer.
    event->accept();
}

void ZqProgressBar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: userSet(m_value - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: userSet(m_value + 1); break;
    case Qt::Key_Home: userSet(m_min); break;
    case Qt::Key_End: userSet(m_max); break;
    default: QWidget::keyPressEvent(event);
    }
}

void ZqProgressBar::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ZqProgressBar::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
