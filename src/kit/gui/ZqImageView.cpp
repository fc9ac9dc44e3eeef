// Draws its picture unscaled at the top-left corner.
#include "ZqImageView.h"

#include <QPainter>

// Paints a stored pixmap, if there is one, and lets pointer events through to whatever lies
// beneath, so it can cover clickable widgets.
ZqImageView::ZqImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ZqImageView::~ZqImageView() = default;

void ZqImageView::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void ZqImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
}
