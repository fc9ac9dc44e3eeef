// Decoration is the same in every state; only the Apply row's faces change, so a face cut from
// any state fits every other. The zones on the mouse are drawn round the layout's hot spots.
#include "LightViewArtwork.h"

#include "LightViewLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {
namespace {

using OstrixLayout::LightControlKind;
using OstrixLayout::LightViewControl;

// Looks a control up by its layout name. An unknown name gives an empty rectangle at 0,0, so after
// a rename in the layout the decoration lands near the top left corner with no error.
// frame.topLeft() is the whole rectangle measured from the top left, not a corner point.
QRectF frameOf(const char *name)
{
    const LightViewControl *control = OstrixLayout::lightViewControlNamed(QString::fromLatin1(name));
    return control ? QRectF(control->frame.topLeft()) : QRectF();
}

// Fills the whole view with opaque colour, so it has to run before the other painters. It leaves
// antialiasing on and the brush at NoBrush, and paintMouse relies on that brush.
void paintBackground(QPainter &painter)
{
    const QSize size = OstrixLayout::kLightViewSize;
    const QRectF all(0, 0, size.width(), size.height());
    QLinearGradient base(all.topLeft(), all.bottomLeft());
    base.setColorAt(0, QColor(22, 22, 26));
    base.setColorAt(1, QColor(13, 13, 15));
    painter.fillRect(all, base);

    // The painted title band stops 18 px short of the layout's drag height, so the two do not end
    // on the same line.
    const int band = OstrixLayout::kLightViewDragHeight - 18;
    painter.fillRect(QRectF(0, 0, size.width(), band), QColor(11, 11, 13));
    painter.save();
    painter.setClipRect(QRectF(0, 0, size.width(), band));
    painter.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // Each stroke climbs from the band's bottom to its top while moving right by the band's
    // height. Starting at -band makes the first one end exactly at 0,0, so the left corner is
    // hatched too; the clip trims what runs past the right edge.
    for (int x = -band; x < size.width(); x += 6)
        painter.drawLine(QPointF(x, band), QPointF(x + band, 0));
    painter.restore();
    QLinearGradient edge(0, 0, size.width(), 0);
    edge.setColorAt(0, Colour::red);
    edge.setColorAt(0.55, QColor(216, 30, 38, 120));
    edge.setColorAt(1, QColor(216, 30, 38, 20));
    painter.fillRect(QRectF(0, band, size.width(), 2), edge);

    QFont title = font(15, true, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    title.setItalic(true);
    drawText(painter, QRectF(22, 0, 400, band), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LED CONFIGURATION"), title,
             QColor(240, 240, 244));

    // The picker's panel and the swatch labels.
    const QRectF picker = frameOf("colorView").adjusted(-10, -26, 10, 80);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(Colour::panel);
    painter.drawPath(chamferedRect(picker.adjusted(0.5, 0.5, -0.5, -0.5), 8));
    drawText(painter, QRectF(picker.left() + 12, picker.top() + 4, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("COLOUR"), font(9, true), Colour::textDim);
    const QRectF before = frameOf("beforeColorView");
    const QRectF after = frameOf("afterColorView");
    drawText(painter, QRectF(before.left(), before.bottom() + 3, before.width(), 14), Qt::AlignCenter, QStringLiteral("BEFORE"),
             font(8.5, true), Colour::textDim);
    drawText(painter, QRectF(after.left(), after.bottom() + 3, after.width(), 14), Qt::AlignCenter, QStringLiteral("AFTER"),
             font(8.5, true), Colour::textDim);

    // The mouse's panel.
    const QRectF mousePanel(18, 50, 298, 380);
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(QColor(17, 17, 20));
    // The half pixel inset puts the 1 px pen on pixel centres: the left edge at 18 is stroked
    // along 18.5 and fills column 18 alone instead of blurring over 17 and 18.
    painter.drawPath(chamferedRect(mousePanel.adjusted(0.5, 0.5, -0.5, -0.5), 8));

    // The view's border comes last so that the band and its red edge line do not cover it.
    painter.setPen(QPen(QColor(60, 60, 68), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Closed outline in view coordinates, running clockwise from the top centre. Both sides mirror
// each other about x = 177 (246 and 108 are each 69 away), so a point moved on one side needs its
// twin moved as well.
QPainterPath mouseBody()
{
    QPainterPath body;
    body.moveTo(177, 110);
    body.cubicTo(215, 108, 240, 130, 246, 170);
    body.cubicTo(252, 215, 250, 280, 238, 330);
    body.cubicTo(226, 370, 200, 380, 177, 380);
    body.cubicTo(154, 380, 128, 370, 116, 330);
    body.cubicTo(104, 280, 102, 215, 108, 170);
    body.cubicTo(114, 130, 139, 108, 177, 110);
    body.closeSubpath();
    return body;
}

// A zone's light: a soft halo and a bright core along its shape.
void paintZoneLight(QPainter &painter, const QPainterPath &shape, qreal width)
{
    // With a brush set, drawPath would also fill the shape, and even the open left strip would be
    // closed and filled.
    painter.setBrush(Qt::NoBrush);
    // The halo is 3 px wider than the core on each side (a width of 1.6 gives 7.6) and goes first,
    // so the core stays crisp on top.
    painter.setPen(QPen(QColor(255, 255, 255, 28), width + 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
    painter.setPen(QPen(QColor(230, 230, 240, 150), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
}

// Positions here are fixed numbers centred on x = 177, not read from the layout: if a zone moves
// there, its shape must be moved here by hand. The outer save and restore keep the clip from
// reaching the slots and buttons painted later.
void paintMouse(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = mouseBody();
    // The shadow is the same outline shifted by 4,6. It goes under the shell and before the clip
    // is set, since the clip would cut away the rim that sticks out.
    painter.save();
    painter.translate(4, 6);
    painter.fillPath(body, QColor(0, 0, 0, 120));
    painter.restore();
    const QRectF bounds = body.boundingRect();
    QLinearGradient shell(bounds.topLeft(), bounds.topRight());
    shell.setColorAt(0, QColor(26, 26, 30));
    shell.setColorAt(0.45, QColor(50, 50, 57));
    shell.setColorAt(1, QColor(22, 22, 26));
    painter.fillPath(body, shell);

    // From here to the last restore, nothing can spill over the mouse's edge, halos included.
    painter.setClipPath(body);
    // The two main buttons above the seam, the channel between them.
    QPainterPath front;
    // Wider than the body on both sides and higher than its top, so the bottom edge at y = 205 is
    // the one that cuts.
    front.addRect(QRectF(90, 100, 180, 105));
    const QPainterPath buttons = body.intersected(front);
    QPainterPath channel;
    channel.addRect(QRectF(163, 100, 28, 110));
    // Taking out the channel (163 to 191) and splitting at 177 leaves a left button ending at 163
    // and a right one starting at 191. The splitting rectangles reach y = 210, but the buttons
    // already end at 205.
    for (const QPainterPath &half : {buttons.subtracted(channel).intersected([] {
                                         QPainterPath p;
                                         p.addRect(QRectF(90, 100, 87, 110));
                                         return p;
                                     }()),
                                     buttons.subtracted(channel).intersected([] {
                                         QPainterPath p;
                                         p.addRect(QRectF(177, 100, 93, 110));
                                         return p;
                                     }())}) {
        // Measured on each half's own box, so both buttons run from light to dark in the same way.
        QLinearGradient face(half.boundingRect().topLeft(), half.boundingRect().bottomRight());
        face.setColorAt(0, QColor(66, 66, 74));
        face.setColorAt(1, QColor(38, 38, 44));
        painter.fillPath(half, face);
        painter.setPen(QPen(QColor(0, 0, 0, 200), 1.2));
        // This strokes without filling because the brush is still the NoBrush left by
        // paintBackground; another brush here would cover the gradient just painted.
        painter.drawPath(half);
    }
    painter.fillPath(buttons.intersected(channel), QColor(16, 16, 19));
    QPainterPath seam;
    // The curve sags to about y = 212 in the middle, just above the profile button's top at 214.
    seam.moveTo(104, 205);
    seam.cubicTo(140, 214, 214, 214, 250, 205);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1.4));
    painter.drawPath(seam);

    // Middle zone: the wheel, lit along its rim.
    const QRectF wheel(170, 132, 14, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 34));
    painter.drawRoundedRect(wheel, 7, 7);
    QPainterPath wheelRim;
    wheelRim.addRoundedRect(wheel, 7, 7);
    paintZoneLight(painter, wheelRim, 1.6);
    // Re-profile zone: the profile button behind the wheel.
    const QRectF profile(167, 214, 20, 18);
    QPainterPath profileShape;
    profileShape.addRoundedRect(profile, 4, 4);
    painter.fillPath(profileShape, QColor(36, 36, 42));
    paintZoneLight(painter, profileShape, 1.4);
    // Logo zone: the emblem on the palm rest.
    QPainterPath logo;
    logo.moveTo(177, 300);
    logo.lineTo(196, 318);
    logo.lineTo(177, 336);
    logo.lineTo(158, 318);
    logo.closeSubpath();
    painter.fillPath(logo, QColor(34, 34, 40));
    paintZoneLight(painter, logo, 1.8);
    drawText(painter, QRectF(127, 342, 100, 14), Qt::AlignCenter, QStringLiteral("OSTRIX"), font(8, true, true),
             QColor(255, 255, 255, 50));
    // Left zone: the light strip along the left flank.
    QPainterPath strip;
    strip.moveTo(110, 210);
    strip.cubicTo(108, 240, 108, 270, 112, 294);
    paintZoneLight(painter, strip, 2.4);
    painter.restore();
}

void paintZoneSlots(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const OstrixLayout::LightZone &zone : OstrixLayout::lightZones()) {
        const QRectF slot = frameOf(zone.zoneButton);
        painter.setPen(QPen(QColor(70, 70, 78), 1));
        painter.setBrush(QColor(8, 8, 10));
        painter.drawRoundedRect(slot.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // Slots in the upper part carry their label above, the others below, with a 2 px gap
        // either way: a slot whose top is 100 gets a label from 85 to 98. The extra 20 px on each
        // side leaves room for words wider than the slot.
        const bool above = slot.top() < 200;
        const QRectF label = above ? QRectF(slot.left() - 20, slot.top() - 15, slot.width() + 40, 13)
                                   : QRectF(slot.left() - 20, slot.bottom() + 2, slot.width() + 40, 13);
        drawText(painter, label, Qt::AlignCenter, QString::fromLatin1(zone.label), font(8.5, true), Colour::textDim);
    }
    painter.restore();
}

// Keyed by the layout's control tags. A tag without a case gives an empty caption, so a new button
// in the layout needs its entry here.
QString labelOf(int tag)
{
    switch (tag) {
    case 234: return QStringLiteral("APPLY");
    case 235: return QStringLiteral("CANCEL");
    case 236: return QStringLiteral("OK");
    default: return QString();
    }
}

} // namespace

// Works from back to front. The state reaches the controls of kind Button and nothing else; the
// other kinds are skipped here.
void paintLightView(QPainter &painter, State state)
{
    paintBackground(painter);
    paintMouse(painter);
    paintZoneSlots(painter);
    for (const LightViewControl &control : OstrixLayout::lightViewControls()) {
        if (control.kind == LightControlKind::Button)
            drawButtonFace(painter, QRectF(control.frame.topLeft()), state, labelOf(control.tag), 11);
    }
}

void paintLightLine(QPainter &painter, int colourIndex)
{
    const auto zones = OstrixLayout::lightZones();
    // An index without a zone leaves the image as it was.
    if (colourIndex < 0 || colourIndex >= static_cast<int>(zones.size()))
        return;
    const OstrixLayout::LightZone &zone = zones[static_cast<std::size_t>(colourIndex)];
    // Zone points are in view coordinates, while the painter starts at the line image's corner.
    // With the frame at 20,60, a button end at 50,100 becomes 30,40.
    const QPointF origin = OstrixLayout::kLightLineImageFrame.topLeft().topLeft();
    const QPointF from = zone.buttonEnd - origin;
    const QPointF to = zone.zoneEnd - origin;
    // y grows downwards. A button above its zone leaves 14 px downwards before the line bends:
    // from y = 100 to a zone at 180, the elbow is at 114. Otherwise it leaves upwards, also when
    // both heights are equal.
    const bool down = zone.buttonEnd.y() < zone.zoneEnd.y();
    const QPointF elbow(from.x(), from.y() + (down ? 14 : -14));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath line;
    line.moveTo(from);
    line.lineTo(elbow);
    line.lineTo(to);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(216, 30, 38, 70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
    painter.setPen(QPen(Colour::redBright, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
    painter.setBrush(Colour::redBright);
    painter.drawEllipse(to, 3.2, 3.2);
    // The brush must be cleared first, or the outer ring would become a solid disc and swallow the
    // dot.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(to, 6.5, 6.5);
}

} // namespace Artwork
