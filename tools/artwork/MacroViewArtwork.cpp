// Decoration is the same in every state; each cut-out control paints its face clipped to its
// frame, so a face cut from any state fits every other. Step icons sit on the table's black.
#include "MacroViewArtwork.h"

#include "MacroViewLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {
namespace {

using OstrixLayout::MacroControl;
using OstrixLayout::MacroControlKind;
using OstrixLayout::MacroViewControl;

// The control's rectangle in view coordinates, measured from the top left. Painters of smaller
// images shift the painter instead of changing these numbers.
QRectF frameOf(MacroControl id) { return QRectF(OstrixLayout::macroViewControl(id).frame.topLeft()); }

// x and y give the top left of a 14 px high text box, not the text's baseline.
void heading(QPainter &painter, qreal x, qreal y, const QString &text, qreal width = 240)
{
    drawText(painter, QRectF(x, y, width, 14), Qt::AlignLeft | Qt::AlignVCenter, text, font(9, true), Colour::textDim);
}

// Covers the whole view with opaque colour, so it must run before any control is painted. Panels
// and headings sit at fixed positions and do not follow the layout when a control moves.
void paintBackground(QPainter &painter)
{
    const QSize size = OstrixLayout::kMacroViewSize;
    const QRectF all(0, 0, size.width(), size.height());
    QLinearGradient base(all.topLeft(), all.bottomLeft());
    base.setColorAt(0, QColor(22, 22, 26));
    base.setColorAt(1, QColor(13, 13, 15));
    painter.fillRect(all, base);
    // The visible band ends 16 px above the bottom of the layout's drag height.
    const int band = OstrixLayout::kMacroViewDragHeight - 16;
    painter.fillRect(QRectF(0, 0, size.width(), band), QColor(11, 11, 13));
    painter.save();
    painter.setClipRect(QRectF(0, 0, size.width(), band));
    painter.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // Starts one band height to the left because every stroke leans right by that much: the first
    // runs from -band at the bottom to 0 at the top, leaving no bare corner.
    for (int x = -band; x < size.width(); x += 6)
        painter.drawLine(QPointF(x, band), QPointF(x + band, 0));
    painter.restore();
    QLinearGradient edge(0, 0, size.width(), 0);
    edge.setColorAt(0, Colour::red);
    edge.setColorAt(0.55, QColor(216, 30, 38, 120));
    edge.setColorAt(1, QColor(216, 30, 38, 20));
    painter.fillRect(QRectF(0, band, size.width(), 2), edge);
    QFont title = font(16, true, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    title.setItalic(true);
    drawText(painter, QRectF(24, 0, 400, band), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MACRO EDITOR"), title,
             QColor(240, 240, 244));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(Colour::panel);
    // The third rectangle is repeated in paintMacroInsertPanel. Change both together, or the
    // outline breaks where that picture is laid over this one.
    for (const QRectF &panel : {QRectF(12, 76, 244, 364), QRectF(270, 76, 492, 500), QRectF(772, 76, 254, 320)})
        painter.drawPath(chamferedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 8));
    heading(painter, 24, 80, QStringLiteral("MACRO"));
    heading(painter, 24, 178, QStringLiteral("NAME"));
    heading(painter, 24, 244, QStringLiteral("RECORDING"));
    heading(painter, 24, 304, QStringLiteral("PAUSES WHILE RECORDING"));
    heading(painter, 282, 80, QStringLiteral("STEPS"));
    heading(painter, 784, 80, QStringLiteral("INSERT"));
    // The unit is placed from the field's own frame, 4 px to its right, so unlike the headings it
    // moves with the layout.
    const QRectF fixed = frameOf(MacroControl::defDelayTxt);
    drawText(painter, QRectF(fixed.right() + 4, fixed.top(), 24, fixed.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("ms"), font(10), Colour::textDim);
    drawText(painter, QRectF(24, 450, 232, 60), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Record, then press keys or click anywhere in this window. Stop ends the recording."),
             font(8.5), Colour::textOff, true);
    painter.setPen(QPen(QColor(60, 60, 68), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Paints one whole row: tint, ring, dot and label. Down and Active look alike, so a pressed item
// already shows as chosen.
void paintRadioFace(QPainter &painter, const QRectF &rect, State state, const QString &label)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    // A transparent dot stands for "not chosen" and is tested below. Over brightens the ring and
    // tints the row but leaves the dot out.
    QColor ring(96, 96, 106), dot = Qt::transparent, ink = Colour::text;
    switch (state) {
    case State::Normal: break;
    case State::Over: ring = Colour::redBright; break;
    case State::Down:
    case State::Active: ring = Colour::redBright; dot = Colour::red; ink = Qt::white; break;
    case State::Disable: ring = QColor(50, 50, 56); ink = Colour::textOff; break;
    }
    // The whole row lights up, so the choice reads at a glance.
    const QColor row = state == State::Over ? QColor(52, 26, 30)
                       : (state == State::Down || state == State::Active) ? QColor(90, 20, 26) : QColor(0, 0, 0, 0);
    // Normal and Disable have a tint with alpha 0 and skip the fill, so the panel shows through.
    if (row.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(row);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    // The ring spans 3 to 17 px from the left edge and the label starts at 24, so the pen's width
    // never touches the text.
    const QPointF centre(rect.left() + 10, rect.center().y());
    painter.setPen(QPen(ring, 1.4));
    painter.setBrush(QColor(14, 14, 16));
    painter.drawEllipse(centre, 7, 7);
    if (dot != Qt::transparent) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(centre, 3.8, 3.8);
    }
    drawText(painter, rect.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, label, font(10.5), ink);
    painter.restore();
}

// Paints only the box and its arrow, no text. Over and Active share one look; Down has its own
// fill.
void paintPopUpFace(QPainter &painter, const QRectF &rect, State state)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Colour::listGrey, border(150, 20, 26), arrow = Colour::text;
    switch (state) {
    case State::Normal: break;
    case State::Over:
    case State::Active: fill = QColor(92, 28, 32); border = Colour::redBright; arrow = Qt::white; break;
    case State::Down: fill = Colour::listRed; border = Colour::red; arrow = Qt::white; break;
    case State::Disable: fill = QColor(34, 34, 36); border = QColor(56, 56, 60); arrow = Colour::textOff; break;
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    // Not drawn itself: this 24 px square end only places the arrow. With the right edge at 200
    // its centre is at 188, and the triangle runs from 183.5 to 192.5.
    const QRectF knob(rect.right() - 24, rect.top(), 24, rect.height());
    QPainterPath tri;
    tri.moveTo(knob.center() + QPointF(-4.5, -2));
    tri.lineTo(knob.center() + QPointF(4.5, -2));
    tri.lineTo(knob.center() + QPointF(0, 3));
    tri.closeSubpath();
    painter.fillPath(tri, arrow);
    painter.restore();
}

// The sign of d flips the shape. For up, d is -1: the ends lie 3 px below the centre and the tip 3
// px above it, as y grows downwards. The changed pen stays on the painter, so the caller has to
// restore it.
void drawChevron(QPainter &painter, const QPointF &centre, bool up, const QColor &ink)
{
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal d = up ? -1 : 1;
    painter.drawPolyline(QList<QPointF>{centre + QPointF(-6, -3 * d), centre + QPointF(0, 3 * d), centre + QPointF(6, -3 * d)});
}

// Two outlines of 9 by 11, sized for a 15 px box. They are not filled, so both show through where
// they overlap.
void drawCopyIcon(QPainter &painter, const QRectF &box, const QColor &ink)
{
    painter.setPen(QPen(ink, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box.left() + 1, box.top() + 4, 9, 11), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(box.left() + 5, box.top() + 0.5, 9, 11), 1.5, 1.5);
}

// Draws the plain button face, then the picture chosen by the control's id. An id without a case
// keeps an empty face, so a new button without a label needs its case here.
void paintIconButton(QPainter &painter, const MacroViewControl &control, State state)
{
    const QRectF rect(control.frame.topLeft());
    drawButtonFace(painter, rect, state);
    const QColor ink = inkFor(state);
    QRectF box(0, 0, 15, 15);
    // The picture drops 1 px when pressed; paintLabelButton moves its mark and text by the same
    // amount.
    box.moveCenter(rect.center() + QPointF(0, state == State::Down ? 1 : 0));
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (control.id) {
    case MacroControl::newMacroBtn: drawIcon(painter, Icon::Add, box, ink); break;
    case MacroControl::copyMacroBtn: drawCopyIcon(painter, box, ink); break;
    case MacroControl::delMacroBtn:
    case MacroControl::delKeyBtn: drawIcon(painter, Icon::Delete, box, ink); break;
    case MacroControl::importMacroBtn: drawIcon(painter, Icon::Import, box, ink); break;
    case MacroControl::exportMacroBtn: drawIcon(painter, Icon::Export, box, ink); break;
    case MacroControl::keyUpBtn: drawChevron(painter, box.center(), true, ink); break;
    case MacroControl::keyDownBtn: drawChevron(painter, box.center(), false, ink); break;
    case MacroControl::insertKeyBtn:
        // The plus is raised by 3 px to make room for the bar beneath it: in a box from 0 to 15
        // the plus takes -3 to 12 and the bar lies at 17.
        drawIcon(painter, Icon::Add, box.translated(0, -3), ink);
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(box.left(), box.bottom() + 2), QPointF(box.right(), box.bottom() + 2));
        break;
    default: break;
    }
    painter.restore();
}

// Record and stop buttons, in the main row and the insert row alike, get a round or square mark
// beside the text. Any other button leaves early with the shared face, which draws the label
// itself.
void paintLabelButton(QPainter &painter, const MacroViewControl &control, State state)
{
    const QRectF rect(control.frame.topLeft());
    const bool record = control.id == MacroControl::recordBtn || control.id == MacroControl::insertRecordBtn;
    const bool stop = control.id == MacroControl::stopBtn || control.id == MacroControl::insertStopBtn;
    if (!record && !stop) {
        drawButtonFace(painter, rect, state, QString::fromLatin1(control.label), 11);
        return;
    }
    drawButtonFace(painter, rect, state);
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dy = state == State::Down ? 1 : 0;
    const QPointF mark(rect.left() + 20, rect.center().y() + dy);
    painter.setPen(Qt::NoPen);
    // Disabled marks are grey for both kinds. Otherwise record keeps its red in every state, while
    // stop follows the label's colour.
    painter.setBrush(state == State::Disable ? Colour::textOff : record ? Colour::redBright : inkFor(state));
    if (record)
        painter.drawEllipse(mark, 5, 5);
    else
        painter.drawRect(QRectF(mark - QPointF(4.5, 4.5), QSizeF(9, 9)));
    // The text is centred in the space right of the mark, not in the whole button. Top and bottom
    // both move by dy, so the box shifts when pressed without changing its height.
    drawText(painter, rect.adjusted(30, dy, -6, dy), Qt::AlignCenter, QString::fromLatin1(control.label), font(11, true), inkFor(state));
    painter.restore();
}

// Kinds without a case paint nothing, which leaves the background visible at their place.
void paintControl(QPainter &painter, const MacroViewControl &control, State state)
{
    switch (control.kind) {
    case MacroControlKind::PopUpButton: paintPopUpFace(painter, QRectF(control.frame.topLeft()), state); break;
    case MacroControlKind::RadioItem:
        paintRadioFace(painter, QRectF(control.frame.topLeft()), state, QString::fromLatin1(control.label));
        break;
    case MacroControlKind::Button:
        // A null label is what marks a button as a picture button, so giving one a label in the
        // layout replaces its icon with text.
        if (control.label)
            paintLabelButton(painter, control, state);
        else
            paintIconButton(painter, control, state);
        break;
    default: break;
    }
}

} // namespace

void paintMacroView(QPainter &painter, State state)
{
    paintBackground(painter);
    // The pause button shares its place with the record row: it carries pictures of its own.
    for (const MacroViewControl &control : OstrixLayout::macroViewControls()) {
        if (control.id != MacroControl::insertIntBtn)
            paintControl(painter, control, state);
    }
}

void paintMacroOwnButton(QPainter &painter, State state)
{
    const MacroViewControl &control = OstrixLayout::macroViewControl(MacroControl::insertIntBtn);
    // The picture starts at the button's corner, so a button at 300,400 needs a shift of -300,-400
    // to land at 0,0. The shift is not undone: give this function a painter of its own.
    painter.translate(-QPointF(control.frame.topLeft().topLeft()));
    paintLabelButton(painter, control, state);
}

// Paints the picture for the insertMarkImgView area, in view coordinates after the shift. Variant
// 2 adds an explanation; every other number gives the same panel without it. The shift stays on
// the painter afterwards.
void paintMacroInsertPanel(QPainter &painter, int variant)
{
    const QRectF panel = frameOf(MacroControl::insertMarkImgView);
    painter.translate(-panel.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(panel, Colour::panel);
    heading(painter, 786, 106, QStringLiteral("WHAT TO INSERT"), 226);
    const QRectF fixed = frameOf(MacroControl::insertDefDelayTxt);
    drawText(painter, QRectF(fixed.right() + 4, fixed.top(), 24, fixed.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("ms"), font(10), Colour::textDim);
    if (variant == 2) {
        drawText(painter, QRectF(786, 164, 226, 30), Qt::AlignLeft | Qt::AlignTop,
                 QStringLiteral("Sets the pause before or after the selected step to the fixed pause."), font(8.5),
                 Colour::textOff, true);
    }
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(Qt::NoBrush);
    // This is the outline of the whole insert panel from paintBackground, larger than the
    // picture's own heading area. Where the picture reaches the panel's edge, the line carries on
    // unbroken.
    QPainterPath rim = chamferedRect(QRectF(772, 76, 254, 320).adjusted(0.5, 0.5, -0.5, -0.5), 8);
    painter.drawPath(rim);
}

// The file type has to suit what paintStepIcon does: Command gets no black ground, and JPEG cannot
// store transparency, so it needs PNG. The others are filled and can be JPEG.
QString stepIconFile(StepIcon icon)
{
    switch (icon) {
    case StepIcon::KeyDown: return QStringLiteral("MacroList_KeyDown.jpg");
    case StepIcon::KeyUp: return QStringLiteral("MacroList_KeyUp.jpg");
    case StepIcon::Command: return QStringLiteral("MacroList_Command.png");
    case StepIcon::Delay: return QStringLiteral("MacroList_Delay.jpg");
    case StepIcon::MouseDown: return QStringLiteral("MacroList_MouseDown.jpg");
    case StepIcon::MouseUp: return QStringLiteral("MacroList_MouseUp.jpg");
    }
    // Reached only by a value outside the enum, as each named icon returns above.
    return QString();
}

// Draws in a cell as wide as the icon column and one row high. The shapes use fixed coordinates,
// so a change to those layout sizes does not scale them.
void paintStepIcon(QPainter &painter, StepIcon icon)
{
    const QRectF all(0, 0, OstrixLayout::kMacroIconColumnWidth, OstrixLayout::kMacroRowHeight);
    if (icon != StepIcon::Command)
        painter.fillRect(all, Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor down = Colour::redBright, up(150, 200, 255), ink(220, 220, 226);
    // Builds an arrow back from its tip: the head takes 4 px and the shaft the next 4. Pointing
    // down with the tip at y = 8, the head's base is at 4 and the shaft ends at 0; pointing up,
    // the same steps go downwards.
    const auto arrow = [&](const QPointF &tip, bool pointsDown, const QColor &colour) {
        QPainterPath tri;
        const qreal d = pointsDown ? 1 : -1;
        tri.moveTo(tip);
        tri.lineTo(tip + QPointF(-3.5, -4 * d));
        tri.lineTo(tip + QPointF(3.5, -4 * d));
        tri.closeSubpath();
        painter.fillPath(tri, colour);
        painter.setPen(QPen(colour, 1.6));
        painter.drawLine(tip - QPointF(0, 4 * d), tip - QPointF(0, 8 * d));
    };
    switch (icon) {
    case StepIcon::KeyDown:
    case StepIcon::KeyUp: {
        painter.setPen(QPen(ink, 1.2));
        painter.setBrush(QColor(40, 40, 46));
        painter.drawRoundedRect(QRectF(2.5, 8.5, 14, 9), 2, 2);
        const bool isDown = icon == StepIcon::KeyDown;
        // The key's top edge is at 8.5. The down arrow stops just above it at 8, while the up
        // arrow starts at 1.5 and its shaft runs to 9.5, slightly over the key, so it is drawn
        // after it.
        arrow(isDown ? QPointF(9.5, 8) : QPointF(9.5, 1.5), isDown, isDown ? down : up);
        break;
    }
    case StepIcon::MouseDown:
    case StepIcon::MouseUp: {
        painter.setPen(QPen(ink, 1.2));
        painter.setBrush(QColor(40, 40, 46));
        // The radius is half the width of 9, which makes both ends fully round. The short line at
        // x = 9 runs down the middle from the top.
        painter.drawRoundedRect(QRectF(4.5, 7.5, 9, 12), 4.5, 4.5);
        painter.drawLine(QPointF(9, 8), QPointF(9, 12));
        const bool isDown = icon == StepIcon::MouseDown;
        arrow(isDown ? QPointF(9, 7) : QPointF(9, 0.8), isDown, isDown ? down : up);
        break;
    }
    case StepIcon::Command: {
        painter.setPen(QPen(QColor(255, 200, 90), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(9.5, 10), 5, 5);
        // The four ticks start on the circle, 5 px from the centre, and reach 3 px outwards.
        painter.drawLine(QPointF(9.5, 2), QPointF(9.5, 5));
        painter.drawLine(QPointF(9.5, 15), QPointF(9.5, 18));
        painter.drawLine(QPointF(1.5, 10), QPointF(4.5, 10));
        painter.drawLine(QPointF(14.5, 10), QPointF(17.5, 10));
        break;
    }
    case StepIcon::Delay:
        painter.setPen(QPen(QColor(170, 170, 180), 1.3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(9.5, 10), 6, 6);
        painter.drawLine(QPointF(9.5, 10), QPointF(9.5, 6));
        painter.drawLine(QPointF(9.5, 10), QPointF(12.5, 11.5));
        break;
    }
}

} // namespace Artwork
