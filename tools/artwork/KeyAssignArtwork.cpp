// The assignment dialog's pictures: the window in the main window's dark style with its red
// band, pages as framed panels, each control's face clipped to its frame so faces cut from any
// state fit every other.
#include "KeyAssignArtwork.h"

#include "MainViewArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {
namespace {

using OstrixLayout::AssignControl;
using OstrixLayout::AssignKind;
using OstrixLayout::AssignViewLayout;

void paintWindowBackground(QPainter &painter, const AssignViewLayout &layout)
{
    const QRectF all(0, 0, layout.size.width(), layout.size.height());
    QLinearGradient base(all.topLeft(), all.bottomLeft());
    base.setColorAt(0, QColor(24, 24, 28));
    base.setColorAt(1, QColor(13, 13, 15));
    painter.fillRect(all, base);
    // The band stops 6 pixels short of the drag area, and the 2 pixel red edge below it still lies
    // inside that area. A dragHeight of 46 would give a band of 40 with the edge at 40 to 42.
    const qreal band = layout.dragHeight - 6;
    painter.fillRect(QRectF(0, 0, all.width(), band), QColor(11, 11, 13));
    painter.save();
    painter.setClipRect(QRectF(0, 0, all.width(), band));
    painter.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // Each line rises to the right by the band's height, so the first starts that far left of the
    // window; starting at 0 would leave the upper left corner without stripes.
    for (qreal x = -band; x < all.width(); x += 6)
        painter.drawLine(QPointF(x, band), QPointF(x + band, 0));
    // Drops the clip to the band; the red edge lies just below it and would not show otherwise.
    painter.restore();
    QLinearGradient edge(0, 0, all.width(), 0);
    edge.setColorAt(0, Colour::red);
    edge.setColorAt(0.6, QColor(216, 30, 38, 110));
    edge.setColorAt(1, QColor(216, 30, 38, 20));
    painter.fillRect(QRectF(0, band, all.width(), 2), edge);
    // Two red slashes and the heading.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        QPainterPath slash;
        const qreal x = 16 + i * 8;
        // The slashes are 18 high and centred in the band, whatever its height.
        const qreal top = band / 2 - 9;
        slash.moveTo(x + 8, top);
        slash.lineTo(x + 13, top);
        slash.lineTo(x + 5, top + 18);
        slash.lineTo(x, top + 18);
        slash.closeSubpath();
        painter.fillPath(slash, i == 0 ? Colour::red : QColor(150, 14, 20));
    }
    painter.restore();
    // The heading may be null, and the band then carries just the slashes. The text starts at x
    // 44, clear of the second slash, which ends at 37.
    if (layout.heading) {
        QFont heading = font(14, true, true);
        heading.setItalic(true);
        heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        drawText(painter, QRectF(44, 0, all.width() - 60, band), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromUtf8(layout.heading), heading, QColor(240, 240, 244));
    }
    // The frame comes last so that the band and its edge do not cover it: a red line on the
    // outermost pixels and a dark one just inside.
    painter.setPen(QPen(QColor(150, 20, 26), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.drawRect(all.adjusted(1.5, 1.5, -1.5, -1.5));
}

void paintPageBackground(QPainter &painter, const AssignViewLayout &layout)
{
    // A part without heading lies inside a page: clear, so the page's frame shows through.
    const QRectF all(0, 0, layout.size.width(), layout.size.height());
    if (layout.heading) {
        // Fills the whole rectangle, corners included, so the page is opaque outside the chamfered
        // outline too.
        painter.fillRect(all, QColor(17, 17, 20));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colour::rule, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chamferedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 8));
        painter.restore();
        painter.fillRect(QRectF(1, 1, 3, 22), Colour::red);
        drawText(painter, QRectF(14, 4, all.width() - 28, 16), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromUtf8(layout.heading), font(9.5), Colour::textDim);
    }
}

void paintField(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(48, 48, 56), 1));
    painter.setBrush(QColor(10, 10, 12));
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    // A thin red line just above the bottom border, one pixel in from each side so that the border
    // stays whole.
    painter.fillRect(QRectF(rect.left() + 1, rect.bottom() - 2, rect.width() - 2, 1), QColor(216, 30, 38, 120));
    painter.restore();
}

void paintRadioFace(QPainter &painter, const QRectF &rect, State state)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is always 16 by 16 and centred in the frame; a larger frame just leaves more space
    // around it.
    const QRectF ring = QRectF(0, 0, 16, 16).translated(rect.center() - QPointF(8, 8));
    QColor fill(24, 24, 28), border(96, 96, 106);
    switch (state) {
    // Normal keeps the colours set above. Down and Active share one look, including the dot below.
    case State::Normal: break;
    case State::Over: border = Colour::redBright; fill = QColor(44, 24, 26); break;
    case State::Down:
    case State::Active: border = Colour::redBright; fill = QColor(40, 14, 16); break;
    case State::Disable: border = QColor(50, 50, 56); fill = QColor(20, 20, 22); break;
    }
    painter.setPen(QPen(border, 1.2));
    painter.setBrush(fill);
    painter.drawEllipse(ring.adjusted(0.5, 0.5, -0.5, -0.5));
    if (state == State::Active || state == State::Down) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colour::red);
        // The inset of 4 on each side leaves a dot 8 pixels wide in the 16 pixel ring.
        painter.drawEllipse(ring.adjusted(4, 4, -4, -4));
    }
    painter.restore();
}

// Words beside a control: left of list buttons and fields, right of boxes.
void paintCaption(QPainter &painter, const AssignControl &control, const AssignViewLayout &layout)
{
    if (!control.caption)
        return;
    // topLeft() here yields the whole rectangle in top-left coordinates, not a corner point; its
    // width and height are used below.
    const QRectF rect(control.frame.topLeft());
    const QString words = QString::fromUtf8(control.caption);
    switch (control.kind) {
    case AssignKind::PopUpButton:
    case AssignKind::Label:
        // The words end 10 pixels left of the control and are right-aligned in a box of 116. A
        // control at x 110 or less gets no caption. At 111 the box starts at -15, but the words
        // still have the space from 0 to 101.
        if (rect.left() > 110)
            drawText(painter, QRectF(rect.left() - 126, rect.top(), 116, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                     words, font(9, true), Colour::textDim);
        break;
    case AssignKind::NumberField:
        drawText(painter, QRectF(rect.right() + 10, rect.top(), 60, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 words, font(9, true), Colour::textDim);
        break;
    case AssignKind::RadioBox:
    case AssignKind::CheckBox:
        // The box is 2 pixels taller than the control above and below, giving the larger letters
        // room without moving their middle line.
        drawText(painter, QRectF(rect.right() + 8, rect.top() - 2, 150, rect.height() + 4), Qt::AlignLeft | Qt::AlignVCenter,
                 words, font(10, true, true), Colour::text);
        break;
    // A push button's words belong to its face and are drawn by paintControl, so they change with
    // the state; the captions here do not.
    default:
        break;
    }
    (void)layout;
}

void paintControl(QPainter &painter, const AssignControl &control, State state)
{
    const QRectF rect(control.frame.topLeft());
    switch (control.kind) {
    case AssignKind::PushButton:
        drawButtonFace(painter, rect, state, QString::fromUtf8(control.caption), 10.5);
        break;
    case AssignKind::PopUpButton:
        paintPopUpFace(painter, rect, state);
        break;
    case AssignKind::RadioBox:
        paintRadioFace(painter, rect, state);
        break;
    case AssignKind::CheckBox:
        paintCheckBoxFace(painter, rect, state);
        break;
    // Fields take no state and so look the same in every picture of a view.
    case AssignKind::Label:
    case AssignKind::NumberField:
        paintField(painter, rect);
        break;
    // Other kinds leave no face in the view's picture.
    default:
        break;
    }
}

} // namespace

void paintAssignView(QPainter &painter, const AssignViewLayout &layout, State state)
{
    // A drag area marks a window of its own; a height of zero means a page or a part inside one.
    if (layout.dragHeight > 0)
        paintWindowBackground(painter, layout);
    else
        paintPageBackground(painter, layout);
    // Extras for single views are chosen by the exact picture name, so renaming a picture in the
    // layout drops its extra without any error. The temporary string lives until the condition has
    // been evaluated, long enough for the view on it.
    if (QStringView(QString::fromLatin1(layout.picture)) == u"RepeatCount")
        drawText(painter, QRectF(24, 89, 300, 14), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("How often the macro plays per press, 0 to 9999"), font(8.5), Colour::textOff);
    if (QStringView(QString::fromLatin1(layout.picture)) == u"SubSingleKeyView")
        painter.fillRect(QRectF(24, 82, 460, 1), Colour::rule);
    // The caption is drawn first, so a control's face wins wherever the two overlap.
    for (const AssignControl &control : layout.controls) {
        paintCaption(painter, control, layout);
        paintControl(painter, control, state);
    }
}

void paintAssignOwnButton(QPainter &painter, const AssignControl &control, State state)
{
    const QRectF all(0, 0, control.frame.width, control.frame.height);
    // The face is drawn without words, because they have to share the button with the bars and are
    // placed separately below.
    drawButtonFace(painter, all, state);
    // Three level bars before the words.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = inkFor(state);
    // A pressed button moves its bars and words down by one pixel together.
    const qreal dy = state == State::Down ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRectF(12 + i * 5, all.height() - 8 - (i + 1) * 3.5 + dy, 3, (i + 1) * 3.5), ink);
    painter.restore();
    // Adding dy to both top and bottom moves the box without changing its height.
    drawText(painter, all.adjusted(28, dy, -6, dy), Qt::AlignCenter, QString::fromUtf8(control.caption), font(10.5, true, true), ink);
}

} // namespace Artwork
