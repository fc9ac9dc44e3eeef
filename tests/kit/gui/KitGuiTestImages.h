// Small pictures for the widget tests: solid colours that tell the drawn state apart.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace KitGuiTest {

inline QPixmap solid(const QColor &color, QSize size = QSize(40, 20))
{
    QPixmap image(size);
    image.fill(color);
    return image;
}

// The colour the widget draws at a point (its own painting only, over a transparent ground).
inline QColor drawnAt(QWidget *widget, QPoint at = QPoint(2, 2))
{
    return widget->grab().toImage().pixelColor(at);
}

} // namespace KitGuiTest
