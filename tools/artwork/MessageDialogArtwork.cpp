// A message dialog: a dark panel with a red warning mark, its heading and message, and the
// buttons at the dialog's fixed rectangles. Only the buttons change between states.
#include "MessageDialogArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {

using namespace OstrixLayout;

void paintMessageDialog(QPainter &painter, const MessageDialog &dialog, State state)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, kMessageDialogSize.width(), kMessageDialogSize.height());
    QLinearGradient base(all.topLeft(), all.bottomLeft());
    base.setColorAt(0, QColor(26, 26, 30));
    base.setColorAt(1, QColor(14, 14, 16));
    painter.fillRect(all, base);
    // The drag band with a red edge, like the main window's.
    painter.fillRect(QRectF(0, 0, all.width(), kMessageDialogDragHeight - 8), QColor(12, 12, 14));
    painter.fillRect(QRectF(0, kMessageDialogDragHeight - 8, all.width(), 1.5), Colour::red);
    // A red rim sets the dialog off from the window under it.
    painter.setPen(QPen(QColor(150, 20, 26), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.drawRect(all.adjusted(1.5, 1.5, -1.5, -1.5));

    // Warning mark: a red triangle with an exclamation mark.
    QPainterPath mark;
    mark.moveTo(34, 9);
    mark.lineTo(51, 37);
    mark.lineTo(17, 37);
    mark.closeSubpath();
    painter.fillPath(mark, Colour::red);
    painter.setPen(QPen(Colour::redBright, 1));
    painter.drawPath(mark);
    drawText(painter, QRectF(17, 15, 34, 22), Qt::AlignCenter, QStringLiteral("!"), font(16, true), Qt::white);

    drawText(painter, QRectF(66, 6, 460, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8(dialog.title).toUpper(), font(14, true), QColor(240, 240, 244));
    drawText(painter, QRectF(66, 52, 450, 52), Qt::AlignLeft | Qt::AlignTop,
             QString::fromUtf8(dialog.message), font(12.5), Colour::text, true);

    const int height = kMessageDialogSize.height();
    drawButtonFace(painter, QRectF(flippedRect(kMessageDialogOkRect, height)), state, QStringLiteral("OK"), 11.5);
    if (dialog.hasCancel)
        drawButtonFace(painter, QRectF(flippedRect(kMessageDialogCancelRect, height)), state, QStringLiteral("CANCEL"), 11.5);
    painter.restore();
}

} // namespace Artwork
