// Faces and icons of the Ostrix artwork: dark panels, red accents, clean labels.
#include "ArtworkStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace Artwork {

// Turns a State into colours and draws the shared faces, icons and text with them. The face
// painters fill a chamfered outline, and drawButtonFace adds its label through font, inkFor and
// drawText. The functions that take a painter save it first and restore it at the end, so pens,
// brushes and clips do not leak to the caller. Nothing is kept between calls, so they can be used
// in any order. stateName gives the text that picture names are built from, so a changed spelling
// breaks lookups by name; a value outside the enum gives an empty string.
QString stateName(State state)
{
    switch (state) {
    case State::Normal: return QStringLiteral("Normal");
    case State::Over: return QStringLiteral("Over");
    case State::Down: return QStringLiteral("Down");
    case State::Disable: return QStringLiteral("Disable");
    case State::Active: return QStringLiteral("Active");
    }
    return {};
}

// Pixel sizes are whole numbers, so a fractional request is rounded: 8.94 becomes 9. A size below
// 0.5 would round to 0, which QFont does not accept.
QFont font(qreal pixelSize, bool bold, bool condensed)
{
    QFont f(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    // Hinting would fit the glyphs to the pixel grid and could change their shapes between 1x and
    // 2x.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setLetterSpacing(QFont::AbsoluteSpacing, bold ? 0.6 : 0.2);
    return f;
}

// Runs clockwise from just right of the cut top-left corner, and closing the path draws that cut.
// A 100 by 30 rectangle at the origin with cut 5 gives (5,0), (100,0), (100,25), (95,30), (0,30),
// (0,5). `cut` should stay below both sides, or the edges cross.
QPainterPath chamferedRect(const QRectF &r, qreal cut)
{
    QPainterPath path;
    path.moveTo(r.left() + cut, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom() - cut);
    path.lineTo(r.right() - cut, r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + cut);
    path.closeSubpath();
    return path;
}

QColor inkFor(State state)
{
    switch (state) {
    case State::Normal: return Colour::text;
    case State::Over: return Qt::white;
    case State::Down: return Qt::white;
    case State::Disable: return Colour::textOff;
    case State::Active: return Qt::white;
    }
    return Colour::text;
}

namespace {

struct Face {
    QColor top, bottom, border, accent;
};

// The colours for a face in each state. A new State needs a case here, in stateName, in inkFor and
// in drawCaptionSlot.
Face faceFor(State state)
{
    switch (state) {
    case State::Normal: return {{46, 46, 53}, {30, 30, 35}, {72, 72, 82}, {120, 24, 28}};
    case State::Over: return {{86, 30, 36}, {54, 18, 22}, Colour::red, Colour::redBright};
    case State::Down: return {{92, 5, 7}, Colour::listRed, {150, 16, 22}, Colour::red};
    case State::Disable: return {{28, 28, 31}, {24, 24, 27}, {44, 44, 49}, {44, 44, 49}};
    case State::Active: return {{196, 26, 34}, {122, 8, 12}, Colour::redBright, {255, 140, 140}};
    }
    return {};
}

} // namespace

void drawButtonFace(QPainter &painter, const QRectF &rect, State state, const QString &label, qreal fontSize)
{
    painter.save();
    // Replaces whatever clip the caller had until restore() brings it back. It also holds in a
    // label wider than the button.
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    const Face face = faceFor(state);
    // The shorter side decides: an 80 by 24 button gets a cut of 3, an 80 by 25 one a cut of 5.
    const qreal cut = qMin(rect.height(), rect.width()) > 24 ? 5 : 3;
    // Half a point in on each side, so the 1-point border, centred on the outline, ends exactly at
    // the rectangle's edge instead of being half clipped away.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = chamferedRect(inner, cut);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, face.top);
    fill.setColorAt(1, face.bottom);
    painter.fillPath(shape, fill);
    // A thin light edge along the top gives the raised look; a pressed face has none.
    if (state != State::Down && state != State::Disable) {
        painter.setPen(QPen(QColor(255, 255, 255, state == State::Active ? 70 : 28), 1));
        // Starts past the cut corner, where the top edge of the outline begins.
        painter.drawLine(QPointF(inner.left() + cut + 1, inner.top() + 1), QPointF(inner.right() - 1, inner.top() + 1));
    } else if (state == State::Down) {
        // A pressed face gets a dark line here, like a shadow falling into it; a disabled one gets
        // neither line.
        painter.setPen(QPen(QColor(0, 0, 0, 110), 2));
        painter.drawLine(QPointF(inner.left() + cut, inner.top() + 1.5), QPointF(inner.right(), inner.top() + 1.5));
    }
    painter.setPen(QPen(face.border, 1));
    // Without this, drawPath would also fill the outline with the caller's brush and hide the
    // gradient.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    // Red accent under the face: a hairline at rest, a glow when pointed at.
    if (state == State::Over) {
        // The gradient covers the bottom 6 points only. Above its start the first colour, fully
        // transparent, carries on, so filling the whole shape tints just that strip: y 24 to 30 on
        // a face 30 high.
        QLinearGradient glow(rect.bottomLeft() - QPointF(0, 6), rect.bottomLeft());
        glow.setColorAt(0, QColor(216, 30, 38, 0));
        glow.setColorAt(1, QColor(216, 30, 38, 150));
        painter.fillPath(shape, glow);
    }
    if (!label.isEmpty()) {
        QRectF textRect = rect;
        // The label sinks by one point with the pressed face.
        if (state == State::Down)
            textRect.translate(0, 1);
        drawText(painter, textRect, Qt::AlignCenter, label, font(fontSize, true, true), inkFor(state));
    }
    painter.restore();
}

// Paints the slot without any text. Over and Active share one look.
void drawCaptionSlot(QPainter &painter, const QRectF &rect, State state)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // These starting values are the Normal look; the other states overwrite them below.
    QColor fillTop{24, 24, 28}, fillBottom{18, 18, 21}, border{58, 58, 66}, notch = Colour::red;
    switch (state) {
    case State::Normal: break;
    case State::Over:
    case State::Active:
        fillTop = QColor(110, 10, 14);
        fillBottom = Colour::listRed;
        border = Colour::redBright;
        notch = Colour::redBright;
        break;
    case State::Down:
        fillTop = QColor(70, 3, 5);
        fillBottom = QColor(96, 4, 6);
        border = Colour::red;
        notch = Qt::white;
        break;
    case State::Disable:
        fillTop = fillBottom = QColor(16, 16, 18);
        border = QColor(38, 38, 42);
        notch = QColor(60, 60, 66);
        break;
    }
    const QPainterPath shape = chamferedRect(inner, 6);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, fillTop);
    fill.setColorAt(1, fillBottom);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
    // The bar starts 7 points down to stay clear of the 6-point corner cut and ends 7 above the
    // bottom: a slot 24 high gets a bar of 10. A slot needs more than 14 points of height to show
    // one.
    painter.fillRect(QRectF(rect.left() + 1, rect.top() + 7, 3, rect.height() - 14), notch);
    painter.restore();
}

void drawText(QPainter &painter, const QRectF &rect, Qt::Alignment align, const QString &text, const QFont &f,
              const QColor &colour, bool wrap)
{
    painter.save();
    painter.setFont(f);
    painter.setPen(colour);
    QTextOption option(align);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    painter.drawText(rect, text, option);
    painter.restore();
}

// Fits a 16-unit grid into the largest centred square of the box, so a box that is not square
// never distorts the icon.
void drawIcon(QPainter &painter, Icon icon, const QRectF &box, const QColor &ink)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    const qreal u = s / 16.0; // icons are drawn on a 16-unit grid
    // Maps grid units to painter points, with (8, 8) at the box's centre. In a 32 by 20 box at the
    // origin u is 1.25, so p(8, 8) is (16, 10) and p(0, 0) is (6, 0).
    auto p = [&](qreal x, qreal y) { return QPointF(c.x() + (x - 8) * u, c.y() + (y - 8) * u); };
    // Strokes grow with the icon but stay at least 1.2 wide; the lower limit applies to boxes
    // under 12.8 points.
    QPen pen(ink, qMax(1.2, 1.5 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Reset: {
        const QRectF arc(p(2.5, 2.5), p(13.5, 13.5));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc runs from 100 to 380 degrees, leaving an 80-degree gap at the upper right, and
        // the arrow head sits at its start.
        painter.drawArc(arc, 100 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(p(8.6, 0.2));
        head.lineTo(p(5.4, 2.6));
        head.lineTo(p(8.8, 4.8));
        painter.drawPath(head);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(p(7, 7), p(9, 9)));
        break;
    }
    case Icon::Home: {
        QPainterPath roof;
        roof.moveTo(p(1.5, 8));
        roof.lineTo(p(8, 2));
        roof.lineTo(p(14.5, 8));
        painter.drawPath(roof);
        QPainterPath house;
        house.moveTo(p(3.5, 7));
        house.lineTo(p(3.5, 14));
        house.lineTo(p(12.5, 14));
        house.lineTo(p(12.5, 7));
        painter.drawPath(house);
        painter.drawRect(QRectF(p(6.8, 10), p(9.2, 14)));
        break;
    }
    case Icon::Help: {
        painter.drawEllipse(QRectF(p(1.5, 1.5), p(14.5, 14.5)));
        QFont f = font(11 * u, true);
        painter.setFont(f);
        // The text box starts half a unit above the circle, which lifts the centred mark by a
        // quarter of a unit.
        painter.drawText(QRectF(p(1.5, 1.0), p(14.5, 14.5)), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Icon::Close:
        painter.drawLine(p(3.5, 3.5), p(12.5, 12.5));
        painter.drawLine(p(12.5, 3.5), p(3.5, 12.5));
        break;
    case Icon::Add:
        painter.drawLine(p(8, 2.5), p(8, 13.5));
        painter.drawLine(p(2.5, 8), p(13.5, 8));
        break;
    case Icon::Delete:
        painter.drawLine(p(2.5, 4), p(13.5, 4));
        painter.drawLine(p(6, 4), p(6.5, 2));
        painter.drawLine(p(6.5, 2), p(9.5, 2));
        painter.drawLine(p(9.5, 2), p(10, 4));
        // The can is left open at the top, where the wider lid line drawn above closes it.
        painter.drawPolyline(QList<QPointF>{p(4, 4), p(4.8, 14), p(11.2, 14), p(12, 4)});
        painter.drawLine(p(6.8, 6.5), p(6.8, 11.5));
        painter.drawLine(p(9.2, 6.5), p(9.2, 11.5));
        break;
    case Icon::Save: {
        QPainterPath disk;
        disk.moveTo(p(2, 2));
        disk.lineTo(p(11.5, 2));
        disk.lineTo(p(14, 4.5));
        disk.lineTo(p(14, 14));
        disk.lineTo(p(2, 14));
        disk.closeSubpath();
        painter.drawPath(disk);
        painter.drawRect(QRectF(p(5, 2), p(10.5, 6)));
        painter.drawRect(QRectF(p(4.5, 9), p(11.5, 14)));
        break;
    }
    case Icon::Import:
    case Icon::Export: {
        // Both icons share this open tray; only the arrow differs, pointing down into it for
        // Import and up out of it for Export.
        painter.drawPolyline(QList<QPointF>{p(2, 9), p(2, 14), p(14, 14), p(14, 9)});
        if (icon == Icon::Import) {
            painter.drawLine(p(8, 1.5), p(8, 10.5));
            painter.drawPolyline(QList<QPointF>{p(4.8, 7.5), p(8, 10.8), p(11.2, 7.5)});
        } else {
            painter.drawLine(p(8, 11), p(8, 2));
            painter.drawPolyline(QList<QPointF>{p(4.8, 5), p(8, 1.7), p(11.2, 5)});
        }
        break;
    }
    case Icon::Macro:
        painter.drawRoundedRect(QRectF(p(1, 4), p(15, 12.5)), 1.5 * u, 1.5 * u);
        // Dots at x 3.8, 6.6, 9.4 and 12.2, even about the middle at 8. The round pen cap makes
        // each point a disc as wide as the stroke.
        for (int i = 0; i < 4; ++i)
            painter.drawPoint(p(3.8 + 2.8 * i, 7));
        painter.drawLine(p(5, 10), p(11, 10));
        break;
    case Icon::Left:
        painter.drawPolyline(QList<QPointF>{p(10, 3), p(5, 8), p(10, 13)});
        break;
    case Icon::Right:
        // Mirrors the Left icon about x = 8, so a change to one needs the same change in the other
        // to keep them a pair.
        painter.drawPolyline(QList<QPointF>{p(6, 3), p(11, 8), p(6, 13)});
        break;
    }
    painter.restore();
}

} // namespace Artwork
