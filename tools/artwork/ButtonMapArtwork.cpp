// The mouse drawn from above (front at the top, the wheel between the two main buttons) and from
// its left side (front at the top, thumb buttons on the flank). Every mouse button is the body's
// outline cut by its hot spot, so lighting a hot spot lights exactly that button.
#include "ButtonMapArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <optional>
#include <vector>

namespace Artwork {
namespace {

using OstrixLayout::ButtonCaption;
using OstrixLayout::ButtonMapLayout;
using OstrixLayout::HotSpot;

bool isTop(const ButtonMapLayout &view)
{
    return &view == &OstrixLayout::topButtonMap();
}

QPainterPath topBody()
{
    QPainterPath body;
    body.moveTo(116, 62);
    body.cubicTo(152, 60, 186, 80, 194, 114);
    body.cubicTo(201, 140, 204, 166, 201, 196);
    body.cubicTo(197, 244, 190, 300, 166, 334);
    body.cubicTo(146, 356, 92, 356, 70, 334);
    body.cubicTo(50, 300, 45, 232, 49, 182);
    body.cubicTo(52, 132, 53, 92, 68, 76);
    body.cubicTo(82, 66, 98, 63, 116, 62);
    body.closeSubpath();
    return body;
}

QPainterPath sideBody()
{
    QPainterPath body;
    body.moveTo(60, 54);
    body.cubicTo(108, 44, 150, 78, 166, 136);
    body.cubicTo(180, 188, 190, 250, 176, 300);
    body.cubicTo(164, 340, 122, 362, 72, 360);
    body.lineTo(58, 358);
    body.cubicTo(50, 300, 49, 112, 60, 54);
    body.closeSubpath();
    return body;
}

QPainterPath bodyOf(const ButtonMapLayout &view)
{
    return isTop(view) ? topBody() : sideBody();
}

// The front of the top view above the seam, split into the two main buttons by the channel
// that holds the wheel and the DPI buttons.
QPainterPath topFrontZone()
{
    QPainterPath zone;
    zone.moveTo(30, 30);
    zone.lineTo(220, 30);
    zone.lineTo(220, 204);
    zone.cubicTo(160, 214, 90, 214, 30, 204);
    zone.closeSubpath();
    return zone;
}

QPainterPath topMainButton(bool left)
{
    QPainterPath half;
    if (left)
        half.addRect(QRectF(30, 30, 73.5, 200));
    else
        half.addRect(QRectF(127.5, 30, 100, 200));
    return topBody().intersected(topFrontZone()).intersected(half);
}

// The two main buttons of the top view are large surfaces; their hot spots light a part of them.
bool isSurfaceButton(const ButtonMapLayout &view, const HotSpot &spot)
{
    return isTop(view) && (spot.tag == 170 || spot.tag == 174);
}

// The shape of a mouse button: its hot spot with rounded corners, trimmed to the body (or to
// the main button it lies on).
QPainterPath buttonShape(const ButtonMapLayout &view, const HotSpot &spot)
{
    const QRectF r(spot.frame.topLeft());
    const qreal radius = qMin(r.width(), r.height()) < 10 ? 1.5 : 4;
    QPainterPath shape;
    shape.addRoundedRect(r.adjusted(0.8, 0.8, -0.8, -0.8), radius, radius);
    if (isSurfaceButton(view, spot))
        return shape.intersected(topMainButton(spot.tag == 170));
    return shape.intersected(bodyOf(view));
}

void paintBackdrop(QPainter &painter, const ButtonMapLayout &view)
{
    const QRectF all(0, 0, view.size.width(), view.size.height());
    painter.fillRect(all, Qt::black);
    QRadialGradient pool(QPointF(isTop(view) ? 125 : 115, 200), 230);
    pool.setColorAt(0, QColor(34, 34, 40));
    pool.setColorAt(0.6, QColor(14, 14, 17));
    pool.setColorAt(1, QColor(4, 4, 5));
    painter.fillRect(all, pool);
    // A faint dot grid, like a mouse pad.
    for (int y = 10; y < view.size.height(); y += 15) {
        for (int x = 10; x < view.size.width(); x += 15)
            painter.fillRect(QRectF(x, y, 1, 1), QColor(255, 255, 255, 14));
    }
    drawText(painter, QRectF(12, 8, 200, 14), Qt::AlignLeft | Qt::AlignVCenter,
             isTop(view) ? QStringLiteral("TOP VIEW") : QStringLiteral("SIDE VIEW"), font(9, true), Colour::textDim);
    painter.fillRect(QRectF(12, 24, 24, 2), Colour::red);
}

void paintCable(QPainter &painter, const ButtonMapLayout &view)
{
    QPainterPath cable;
    if (isTop(view)) {
        cable.moveTo(116, 63);
        cable.cubicTo(116, 40, 124, 30, 140, 0);
    } else {
        cable.moveTo(62, 56);
        cable.cubicTo(66, 30, 100, 22, 130, 0);
    }
    painter.setPen(QPen(QColor(8, 8, 9), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(cable);
    painter.setPen(QPen(QColor(58, 58, 64), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(cable);
}

void paintBody(QPainter &painter, const ButtonMapLayout &view)
{
    const QPainterPath body = bodyOf(view);
    const QRectF bounds = body.boundingRect();
    // Soft shadow first.
    painter.save();
    painter.translate(4, 6);
    painter.fillPath(body, QColor(0, 0, 0, 120));
    painter.restore();
    QLinearGradient shell(bounds.topLeft(), bounds.topRight());
    shell.setColorAt(0, QColor(26, 26, 30));
    shell.setColorAt(0.45, QColor(50, 50, 57));
    shell.setColorAt(1, QColor(22, 22, 26));
    painter.fillPath(body, shell);
    QLinearGradient sheen(bounds.topLeft(), bounds.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 18));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 60));
    painter.fillPath(body, sheen);

    // Red light strips along the rear flanks, and the word mark on the palm rest.
    painter.save();
    painter.setClipPath(body);
    QPen strip(QColor(216, 30, 38, 210), 2.2, Qt::SolidLine, Qt::RoundCap);
    if (isTop(view)) {
        QPainterPath left, right;
        left.moveTo(58, 230);
        left.cubicTo(60, 280, 70, 316, 92, 338);
        right.moveTo(192, 230);
        right.cubicTo(188, 280, 176, 316, 146, 340);
        painter.setPen(QPen(QColor(216, 30, 38, 60), 6, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(left);
        painter.drawPath(right);
        painter.setPen(strip);
        painter.drawPath(left);
        painter.drawPath(right);
        painter.save();
        painter.translate(126, 282);
        painter.rotate(-90);
        QFont mark = font(15, true, true);
        mark.setItalic(true);
        mark.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        drawText(painter, QRectF(-40, -10, 80, 20), Qt::AlignCenter, QStringLiteral("OSTRIX"), mark, QColor(255, 255, 255, 60));
        painter.restore();
        // The two main buttons and the channel between them.
        for (bool leftButton : {true, false}) {
            const QPainterPath button = topMainButton(leftButton);
            const QRectF b = button.boundingRect();
            QLinearGradient face(b.topLeft(), b.bottomRight());
            face.setColorAt(0, QColor(66, 66, 74));
            face.setColorAt(1, QColor(38, 38, 44));
            painter.fillPath(button, face);
            painter.setPen(QPen(QColor(0, 0, 0, 200), 1.2));
            painter.drawPath(button);
        }
        QPainterPath channel = topBody().intersected(topFrontZone());
        QPainterPath middle;
        middle.addRect(QRectF(103.5, 30, 24, 200));
        painter.fillPath(channel.intersected(middle), QColor(16, 16, 19));
        // The seam between the buttons and the shell.
        QPainterPath seam;
        seam.moveTo(50, 204);
        seam.cubicTo(90, 214, 160, 214, 201, 204);
        painter.setPen(QPen(QColor(0, 0, 0, 160), 1.4));
        painter.drawPath(seam);
    } else {
        QPainterPath lower;
        lower.moveTo(62, 320);
        lower.cubicTo(100, 330, 150, 320, 172, 290);
        painter.setPen(QPen(QColor(216, 30, 38, 60), 6, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(lower);
        painter.setPen(strip);
        painter.drawPath(lower);
        // The edge of the main button along the top of the shell, and the wheel peeking over it.
        QPainterPath top;
        top.moveTo(78, 52);
        top.cubicTo(118, 56, 146, 96, 156, 150);
        top.cubicTo(160, 172, 164, 196, 166, 214);
        painter.setPen(QPen(QColor(0, 0, 0, 170), 1.4));
        painter.drawPath(top);
        // The thumb rest under the side buttons.
        QPainterPath rest;
        rest.moveTo(60, 196);
        rest.cubicTo(90, 206, 118, 206, 142, 196);
        painter.setPen(QPen(QColor(255, 255, 255, 22), 1.2));
        painter.drawPath(rest);
        painter.save();
        painter.translate(150, 262);
        painter.rotate(-90);
        QFont mark = font(13, true, true);
        mark.setItalic(true);
        drawText(painter, QRectF(-40, -9, 80, 18), Qt::AlignCenter, QStringLiteral("OSTRIX"), mark, QColor(255, 255, 255, 50));
        painter.restore();
    }
    painter.restore();
    if (!isTop(view)) {
        // The wheel seen edge on, over the front of the shell.
        QPainterPath wheel;
        wheel.addRoundedRect(QRectF(128, 78, 16, 30), 7, 7);
        painter.fillPath(wheel, QColor(18, 18, 20));
        painter.setPen(QPen(QColor(90, 90, 98), 1));
        painter.drawPath(wheel);
        // The base and its glide feet.
        painter.fillRect(QRectF(53, 90, 4, 40), QColor(70, 70, 76));
        painter.fillRect(QRectF(53, 280, 4, 40), QColor(70, 70, 76));
    }
    painter.setPen(QPen(QColor(4, 4, 5), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    painter.drawPath(body.translated(0, 1));
}

struct ButtonLook {
    QColor top, bottom, edge;
};

ButtonLook buttonLook(State state)
{
    switch (state) {
    case State::Normal: return {{64, 64, 72}, {36, 36, 41}, {6, 6, 7}};
    case State::Over:
    case State::Active: return {{255, 70, 76}, {176, 14, 20}, {255, 140, 140}};
    case State::Down: return {{140, 8, 12}, Colour::listRed, {40, 0, 0}};
    case State::Disable: return {{22, 22, 25}, {16, 16, 18}, {8, 8, 9}};
    }
    return {};
}

void paintMouseButton(QPainter &painter, const ButtonMapLayout &view, const HotSpot &spot, State state)
{
    const QRectF frame(spot.frame.topLeft());
    painter.save();
    painter.setClipRect(frame);
    const QPainterPath shape = buttonShape(view, spot);
    const ButtonLook look = buttonLook(state);
    if (isSurfaceButton(view, spot)) {
        // At rest the main button shows as drawn; lit, its hot spot glows from the middle.
        if (state != State::Normal) {
            QRadialGradient glow(frame.center(), qMax(frame.width(), frame.height()) * 0.6);
            QColor inner = look.top, outer = look.bottom;
            if (state == State::Disable) {
                inner = outer = QColor(0, 0, 0, 150);
            } else {
                inner.setAlpha(235);
                outer.setAlpha(200);
            }
            glow.setColorAt(0, inner);
            glow.setColorAt(1, outer);
            painter.fillPath(shape, glow);
            painter.setPen(QPen(look.edge, 1));
            painter.drawPath(shape);
        }
        painter.restore();
        return;
    }
    QLinearGradient fill(frame.topLeft(), frame.bottomRight());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    painter.fillPath(shape, fill);
    if (spot.tag == 180) {
        // The wheel's ridges.
        painter.setPen(QPen(state == State::Normal || state == State::Disable ? QColor(0, 0, 0, 150) : QColor(90, 0, 0, 170), 1));
        for (qreal y = frame.top() + 5; y < frame.bottom() - 3; y += 4)
            painter.drawLine(QPointF(frame.left() + 4, y), QPointF(frame.right() - 4, y));
    }
    painter.setPen(QPen(look.edge, 1));
    painter.drawPath(shape);
    painter.restore();
}

void paintCaption(QPainter &painter, const ButtonCaption &caption, State state)
{
    drawCaptionSlot(painter, QRectF(caption.frame.topLeft()), state);
}

// Where the line of a hot spot starts and where it meets a caption, in the line image's points.
struct LineEnds {
    QPointF start, end;
};

LineEnds lineEnds(const ButtonMapLayout &view, const HotSpot &spot, const ButtonCaption &caption)
{
    const QRectF image(view.lineImageFrame.topLeft());
    const QRectF spotRect(spot.frame.topLeft());
    const QRectF capRect(caption.frame.topLeft());
    QPointF start = spotRect.center() - image.topLeft();
    start.setX(qBound(4.0, start.x(), image.width() - 4));
    start.setY(qBound(4.0, start.y(), image.height() - 4));
    QPointF end(qMin(capRect.left(), image.right()) - image.left() - 1, capRect.center().y() - image.top());
    end.setY(qBound(1.5, end.y(), image.height() - 1.5));
    return {start, end};
}

// A line must not run over another button: the buttons are controls of their own, and a line
// under one would be cut. From its start the line heads for a point right of every hot spot,
// at the height nearest the start from which that first leg touches no other hot spot; from
// there on nothing is in the way. Nothing when no such height exists.
std::optional<QPointF> clearLane(const ButtonMapLayout &view, const HotSpot &own, const LineEnds &ends)
{
    const QPointF origin = QRectF(view.lineImageFrame.topLeft()).topLeft();
    std::vector<QRectF> others;
    qreal rightmost = 0;
    for (const HotSpot &spot : view.hotSpots) {
        const QRectF r = QRectF(spot.frame.topLeft()).translated(-origin);
        rightmost = qMax(rightmost, r.right());
        if (spot.tag != own.tag)
            others.push_back(r.adjusted(-1, -1, 1, 1));
    }
    const qreal clearX = qMin(rightmost + 8, ends.end.x() - 16);
    const auto legIsClear = [&](const QPointF &to) {
        for (int i = 0; i <= 200; ++i) {
            const QPointF p = ends.start + (to - ends.start) * (i / 200.0);
            for (const QRectF &r : others) {
                if (r.contains(p))
                    return false;
            }
        }
        return true;
    };
    const qreal height = view.lineImageFrame.height;
    // Prefer heights towards the caption, so the line does not first run away from it.
    const qreal toward = ends.end.y() >= ends.start.y() ? 1 : -1;
    for (qreal d = 0; d < height; d += 0.5) {
        for (qreal sign : {toward, -toward}) {
            const qreal y = ends.start.y() + sign * d;
            if (y < 2 || y > height - 2)
                continue;
            if (legIsClear(QPointF(clearX, y)))
                return QPointF(clearX, y);
        }
    }
    return std::nullopt;
}

} // namespace

void paintButtonMap(QPainter &painter, const ButtonMapLayout &view, State state)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter, view);
    paintCable(painter, view);
    paintBody(painter, view);
    for (const HotSpot &spot : view.hotSpots)
        paintMouseButton(painter, view, spot, state);
    for (const ButtonCaption &caption : view.captions)
        paintCaption(painter, caption, state);
    painter.restore();
}

void paintLineImage(QPainter &painter, const ButtonMapLayout &view, int lineNumber)
{
    // A line joins a hot spot to every caption it lights: one for most, three for the wheel.
    std::vector<std::pair<const HotSpot *, const ButtonCaption *>> links;
    for (const ButtonCaption &caption : view.captions) {
        if (caption.lineNumber == lineNumber)
            links.emplace_back(OstrixLayout::hotSpotWithTag(view, caption.hotSpotTag), &caption);
    }
    if (links.empty()) {
        for (const HotSpot &spot : view.hotSpots) {
            if (spot.lineNumber != lineNumber)
                continue;
            for (const ButtonCaption &caption : view.captions) {
                if (caption.hotSpotTag == spot.tag)
                    links.emplace_back(&spot, &caption);
            }
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto &[spot, caption] : links) {
        if (!spot)
            continue;
        const LineEnds ends = lineEnds(view, *spot, *caption);
        const QPointF knee(ends.end.x() - 16, ends.end.y());
        QPainterPath path;
        path.moveTo(ends.start);
        if (const std::optional<QPointF> lane = clearLane(view, *spot, ends)) {
            path.lineTo(*lane);
            if (lane->x() < knee.x())
                path.lineTo(knee);
        } else {
            path.lineTo(knee);
        }
        path.lineTo(ends.end);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(216, 30, 38, 80), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        painter.setPen(QPen(Colour::redBright, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        painter.setPen(QPen(Qt::white, 1.2));
        painter.setBrush(Colour::red);
        painter.drawEllipse(ends.start, 3.2, 3.2);
    }
    painter.restore();
}

} // namespace Artwork
