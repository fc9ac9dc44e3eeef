// Fill, picture, border, in that order.
#include "ZqImageBgView.h"

#include <QMouseEvent>
#include <QPainter>

// Paints a panel from whichever of fill, picture and border are set, and turns a left-button
// release into clicked(). The setters only store and schedule a repaint.
ZqImageBgView::ZqImageBgView(QWidget *parent) : QWidget(parent) {}

ZqImageBgView::~ZqImageBgView() = default;

void ZqImageBgView::setBgColor(const QColor &color) { m_color = color; update(); }
void ZqImageBgView::setBgImage(const QPixmap &image) { m_image = image; update(); }
void ZqImageBgView::setBorderColor(const QColor &color) { m_border = color; update(); }

void ZqImageBgView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_color.isValid())
        painter.fillRect(rect(), m_color);
    if (!m_image.isNull())
        painter.drawPixmap(0, 0, m_image);
    if (m_border.isValid()) {
        painter.setPen(m_border);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ZqImageBgView::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, so dragging off the panel before
    // letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(this);
    // The base handler ignores the event, so the parent widget gets the release too.
    QWidget::mouseReleaseEvent(event);
}
