// On-screen display pictures: a dark chamfered panel with a red edge, a heading, a large value
// and a meter of pills; the padlock for the lock pictures. The places of the DPI numbers are
// the agent's (given with the origin at the bottom left) and stay empty here.
#include "DisplayPictureArtwork.h"

#include "ArtworkStyle.h"
#include "LayoutFrame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {
namespace {

using K = DisplayPicture::Kind;

// Each row gives file, kind, caption, value, detail label, detail, pills and lit pills. The names
// "Lock" and "Battle" are also compared in paintDisplayPicture, so renaming either row changes how
// it is drawn. The DPI rows have no value and no detail; their lit count doubles as the large
// number on the right. The lock rows have no label and zero pills, and the drawing skips both.
constexpr DisplayPicture kPictures[] = {
    {"Level1", K::Dpi, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 1},
    {"Level2", K::Dpi, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 2},
    {"Level3", K::Dpi, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 3},
    {"Level4", K::Dpi, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 4},
    {"Level5", K::Dpi, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 5},
    {"LevelXY1", K::DpiXY, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 1},
    {"LevelXY2", K::DpiXY, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 2},
    {"LevelXY3", K::DpiXY, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 3},
    {"LevelXY4", K::DpiXY, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 4},
    {"LevelXY5", K::DpiXY, "SENSITIVITY", nullptr, "LEVEL", nullptr, 5, 5},
    {"Rate_125", K::Value, "REPORT RATE", "125 Hz", "INTERVAL", "8 ms", 4, 1},
    {"Rate_250", K::Value, "REPORT RATE", "250 Hz", "INTERVAL", "4 ms", 4, 2},
    {"Rate_500", K::Value, "REPORT RATE", "500 Hz", "INTERVAL", "2 ms", 4, 3},
    {"Rate_1000", K::Value, "REPORT RATE", "1000 Hz", "INTERVAL", "1 ms", 4, 4},
    {"P1", K::Value, "PROFILE", "1", "SLOT", "1 / 10", 10, 1},
    {"P2", K::Value, "PROFILE", "2", "SLOT", "2 / 10", 10, 2},
    {"P3", K::Value, "PROFILE", "3", "SLOT", "3 / 10", 10, 3},
    {"P4", K::Value, "PROFILE", "4", "SLOT", "4 / 10", 10, 4},
    {"P5", K::Value, "PROFILE", "5", "SLOT", "5 / 10", 10, 5},
    {"P6", K::Value, "PROFILE", "6", "SLOT", "6 / 10", 10, 6},
    {"P7", K::Value, "PROFILE", "7", "SLOT", "7 / 10", 10, 7},
    {"P8", K::Value, "PROFILE", "8", "SLOT", "8 / 10", 10, 8},
    {"P9", K::Value, "PROFILE", "9", "SLOT", "9 / 10", 10, 9},
    {"P10", K::Value, "PROFILE", "10", "SLOT", "10 / 10", 10, 10},
    {"Normal", K::Value, "LED MODE", "NORMAL", "LIGHTING", "STANDARD", 2, 1},
    {"Battle", K::Value, "LED MODE", "BATTLE", "LIGHTING", "BATTLE", 2, 2},
    {"Lock", K::Lock, "DPI LOCK", "LOCKED", nullptr, nullptr, 0, 0},
    {"UnLock", K::Lock, "DPI LOCK", "UNLOCKED", nullptr, nullptr, 0, 0},
};

// Splits the picture into the value side and the detail side. kRight follows from it: x from 402
// to 585 (183 wide) and y from 24 to 162. The 613 and 186 repeat kDisplaySize and must change with
// it.
constexpr int kDivider = 380;
const QRectF kRight(kDivider + 22, 24, 613 - kDivider - 50, 186 - 48);

QRect fromBottomLeft(int x, int y, int w, int h)
{
    // The top edge becomes height - y - h: y 12 with height 71 gives 186 - 12 - 71 = 103.
    return OstrixLayout::flippedRect(QRect(x, y, w, h), kDisplaySize.height());
}

void paintPanel(QPainter &painter)
{
    // The inset leaves room for the outline, which is drawn half outside the shape.
    const QRectF panel(3.5, 3.5, kDisplaySize.width() - 7, kDisplaySize.height() - 7);
    const QPainterPath shape = chamferedRect(panel, 22);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, QColor(34, 34, 40, 240));
    fill.setColorAt(1, QColor(12, 12, 14, 240));
    painter.fillPath(shape, fill);
    // The clip cuts the red strip and the glow along the chamfered corners. It is dropped before
    // the outline, which would otherwise lose its outer half.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(panel.left(), panel.top(), 8, panel.height()), Colour::red);
    // Fades from clear to half-strong red over the last 16 pixels above the bottom edge.
    QLinearGradient glow(QPointF(0, panel.bottom() - 16), QPointF(0, panel.bottom()));
    glow.setColorAt(0, QColor(216, 30, 38, 0));
    glow.setColorAt(1, QColor(216, 30, 38, 130));
    painter.fillRect(QRectF(panel.left(), panel.bottom() - 16, panel.width(), 16), glow);
    painter.restore();
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1.2));
    // drawPath also fills with the painter's current brush, so the panel has to come before
    // anything that sets one; otherwise the gradient would be painted over.
    painter.drawPath(shape);
    painter.setPen(QPen(QColor(255, 255, 255, 34), 1));
    painter.drawLine(QPointF(kDivider, 30), QPointF(kDivider, kDisplaySize.height() - 30));
}

void paintMeter(QPainter &painter, int count, int lit)
{
    const qreal gap = 7;
    // The pills share the width left after the gaps, so any count fills the same row: 5 pills are
    // (183 - 28) / 5 = 31 wide, 10 pills (183 - 63) / 10 = 12. The count must be above zero, which
    // the caller checks.
    const qreal pill = (kRight.width() - gap * (count - 1)) / count;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        painter.setBrush(i < lit ? Colour::red : QColor(58, 58, 66));
        painter.drawPath(chamferedRect(QRectF(kRight.left() + i * (pill + gap), kRight.bottom() - 14, pill, 12), 3));
    }
}

void paintPadlock(QPainter &painter, bool closed)
{
    // Centred on the right side: x from 449.5 to 537.5, y from 82 to 148.
    const QRectF body(kRight.center().x() - 44, kRight.top() + 58, 88, 66);
    painter.setPen(QPen(Colour::text, 11, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // The ellipse is 80 high and starts 40 above the body, so the ends of its upper half lie
    // exactly on the body's top edge.
    const QRectF shackle(body.left() + 16, body.top() - 40, body.width() - 32, 80);
    // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock. Closed is the
    // plain upper half; open is moved 22 right and 10 up and starts at 10 degrees, still ending at
    // 180.
    if (closed)
        painter.drawArc(shackle, 0, 180 * 16);
    else
        painter.drawArc(shackle.translated(22, -10), 10 * 16, 170 * 16);
    // The body is painted after the shackle so that it covers the round ends of the thick line.
    painter.setPen(Qt::NoPen);
    painter.setBrush(closed ? Colour::red : QColor(70, 70, 78));
    painter.drawPath(chamferedRect(body, 10));
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawEllipse(QPointF(body.center().x(), body.center().y() - 6), 8, 8);
    painter.drawRect(QRectF(body.center().x() - 3.5, body.center().y() - 4, 7, 20));
}

void paintBigText(QPainter &painter, const QRectF &rect, const QString &text, qreal size, const QColor &colour)
{
    QFont f = font(size, true, true);
    f.setItalic(true);
    // Shrinks by 2 pixels at a time until the text fits the width or the size reaches 14; text
    // still too wide then is drawn at that size. It needs a font sized in pixels, because
    // pixelSize() is -1 for one sized in points and the loop would never run.
    while (QFontMetricsF(f).horizontalAdvance(text) > rect.width() && f.pixelSize() > 14)
        f.setPixelSize(f.pixelSize() - 2);
    drawText(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text, f, colour);
}

} // namespace

std::span<const DisplayPicture> displayPictures()
{
    // The span points at the constant table, so it stays valid for the whole run and callers need
    // not copy it.
    return kPictures;
}

QRect displayEqualAxesRect() { return fromBottomLeft(56, 12, 273, 71); }
QRect displayXAxisRect() { return fromBottomLeft(121, 74, 222, 50); }
QRect displayYAxisRect() { return fromBottomLeft(121, 9, 222, 50); }

void paintDisplayPicture(QPainter &painter, const DisplayPicture &picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter);
    QFont heading = font(20, true);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    const QString caption = QString::fromLatin1(picture.caption);
    switch (picture.kind) {
    case K::Dpi:
        // The heading ends at y 80 and the number's place starts at 103, so the two do not meet.
        drawText(painter, QRectF(56, 40, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, caption + QStringLiteral("  DPI"), heading, Colour::red);
        break;
    case K::DpiXY: {
        // The heading sits higher than in the single-number picture because the X row already
        // starts at y 62.
        drawText(painter, QRectF(56, 8, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, caption + QStringLiteral("  DPI"), heading, Colour::red);
        QFont axis = font(30, true, true);
        // The letters take their top and height from the agent's rectangles, so they stay level
        // with the numbers if those move. Their box ends at x 114, just before the numbers' 121.
        drawText(painter, QRectF(64, displayXAxisRect().top(), 50, displayXAxisRect().height()), Qt::AlignCenter, QStringLiteral("X"), axis, Colour::red);
        drawText(painter, QRectF(64, displayYAxisRect().top(), 50, displayYAxisRect().height()), Qt::AlignCenter, QStringLiteral("Y"), axis, Colour::red);
        break;
    }
    case K::Value:
    case K::Lock:
        drawText(painter, QRectF(56, 22, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, caption, heading, Colour::red);
        // The box ends at x 366, short of the divider at 380. The lock words are longer and start
        // from 64 instead of 88; paintBigText shrinks whatever still does not fit.
        paintBigText(painter, QRectF(56, 60, 310, 100), QString::fromLatin1(picture.value),
                     picture.kind == K::Lock ? 64 : 88,
                     qstrcmp(picture.file, "Battle") == 0 ? Colour::redBright : QColor(Qt::white));
        break;
    }
    // Lock pictures get the padlock in place of the label and detail, whose table entries are null
    // for them.
    if (picture.kind == K::Lock) {
        paintPadlock(painter, qstrcmp(picture.file, "Lock") == 0);
    } else {
        drawText(painter, QRectF(kRight.left(), kRight.top(), kRight.width(), 26), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromLatin1(picture.detailLabel), font(17, true), Colour::textDim);
        // Without a detail the lit count is shown as the number, so "Level3" gets a large 3 above
        // three lit pills.
        const QString detail = picture.detail ? QString::fromLatin1(picture.detail) : QString::number(picture.meterLit);
        paintBigText(painter, QRectF(kRight.left(), kRight.top() + 24, kRight.width(), 76), detail,
                     picture.detail ? 46 : 64, Qt::white);
    }
    // Zero pills, as in the lock rows, must not reach paintMeter, which divides by the count.
    if (picture.meterCount > 0)
        paintMeter(painter, picture.meterCount, picture.meterLit);
    painter.restore();
}

} // namespace Artwork
