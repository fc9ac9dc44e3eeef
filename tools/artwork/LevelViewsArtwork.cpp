// Same panel, band and faces as the main view: a dark panel, the red-edged drag band with the
// window's title, headings in dim capitals; the cut-out buttons are painted in each state and
// everything else is the same in all five pictures.
#include "LevelViewsArtwork.h"

#include "MainViewArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {
namespace {

void paintHeading(QPainter &painter, const QRectF &rect, const QString &text)
{
    drawText(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text, font(9, true), Colour::textDim);
}

void paintPanel(QPainter &painter, const OstrixLayout::LevelWindowLayout &layout)
{
    const QRectF all(0, 0, layout.size.width(), layout.size.height());
    QLinearGradient base(all.topLeft(), all.bottomLeft());
    base.setColorAt(0, QColor(22, 22, 26));
    base.setColorAt(1, QColor(13, 13, 15));
    painter.fillRect(all, base);
    // The band's height is fixed here, unlike the assignment dialog's. The slashes, the title and
    // the hint line at y 48 in paintLevelWindow are placed to suit it, so they have to move with
    // it.
    const int band = 45;
    painter.fillRect(QRectF(0, 0, all.width(), band), QColor(11, 11, 13));
    painter.save();
    painter.setClipRect(QRectF(0, 0, all.width(), band));
    painter.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // The stripes slant by the band's height, so the first starts at -45 to reach the upper left
    // corner.
    for (int x = -band; x < all.width(); x += 6)
        painter.drawLine(QPointF(x, band), QPointF(x + band, 0));
    // The clip must go before the red edge is painted, since that starts exactly where the band
    // ends.
    painter.restore();
    QLinearGradient edge(0, 0, all.width(), 0);
    edge.setColorAt(0, Colour::red);
    edge.setColorAt(0.6, QColor(216, 30, 38, 110));
    edge.setColorAt(1, QColor(216, 30, 38, 20));
    painter.fillRect(QRectF(0, band, all.width(), 2), edge);

    // Title: two red slashes and the window's name.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        QPainterPath slash;
        // The slashes start at x 20 and 28. The second ends at 41, leaving 3 pixels before the
        // title.
        const qreal x = 20 + i * 8;
        slash.moveTo(x + 8, 13);
        slash.lineTo(x + 13, 13);
        slash.lineTo(x + 5, 33);
        slash.lineTo(x, 33);
        slash.closeSubpath();
        painter.fillPath(slash, i == 0 ? Colour::red : QColor(150, 14, 20));
    }
    painter.restore();
    QFont title = font(17, true, true);
    title.setItalic(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    drawText(painter, QRectF(44, 8, 400, 30), Qt::AlignLeft | Qt::AlignVCenter, QLatin1StringView(layout.title), title,
             QColor(240, 240, 244));

    // Drawn after the band so that the window's outline runs unbroken over it.
    painter.setPen(QPen(QColor(60, 60, 68), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Joining the first and last level boxes spans the whole row, provided the levels between lie
// within them; the slider block is added and 8 pixels of margin put around it all. The frame is
// filled opaque, so it has to be painted before anything that lies inside it.
void paintLevelsFrame(QPainter &painter, const OstrixLayout::LevelWindowLayout &layout)
{
    // One frame round the level row and the slider block, with red corner marks.
    const QRectF row = QRectF(layout.levelBackground(0)).united(QRectF(layout.levelBackground(4)))
                           .united(QRectF(layout.slider)).adjusted(-8, -8, 8, 8);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(QColor(16, 16, 19));
    painter.drawPath(chamferedRect(row.adjusted(0.5, 0.5, -0.5, -0.5), 8));
    // The red mark lies one pixel inside the frame, down the upper part of its left side.
    painter.fillRect(QRectF(row.left() + 1, row.top() + 1, 3, 34), Colour::red);
    painter.restore();
}

void paintTrack(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The rail is 4 high on the rectangle's middle line and 4 short of each end, so the rectangle
    // must be wider than 8.
    const QRectF rail(rect.left() + 4, rect.center().y() - 2, rect.width() - 8, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(58, 58, 66));
    painter.drawRoundedRect(rail, 2, 2);
    painter.setBrush(QColor(0, 0, 0, 120));
    // Darkens the upper 1.5 of the rail's 4 pixels, which makes it look sunk in.
    painter.drawRoundedRect(rail.adjusted(0, 0, 0, -2.5), 1, 1);
    painter.restore();
}

} // namespace

void paintLevelWindow(QPainter &painter, const OstrixLayout::LevelWindowLayout &layout, State state)
{
    paintPanel(painter, layout);
    paintLevelsFrame(painter, layout);
    // Both windows share this function; an empty level-selection button marks the layout that has
    // no performance controls. The rate buttons and the X/Y box get no face here, as
    // paintRateButton and paintCheck draw theirs.
    const bool performance = !layout.levelSelBtn.isEmpty();
    if (performance) {
        paintHeading(painter, QRectF(layout.levelSelCaption), QStringLiteral("SENSITIVITY LEVELS IN USE"));
        paintPopUpFace(painter, QRectF(layout.levelSelBtn), state);
        paintHeading(painter, QRectF(layout.rateCaption), QStringLiteral("USB REPORT RATE"));
        paintHeading(painter, QRectF(layout.liftCaption), QStringLiteral("LIFT-OFF HEIGHT"));
        paintTrack(painter, QRectF(layout.liftPro));
        // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves one free row
        // under the slider.
        drawText(painter, QRectF(layout.liftPro.left(), layout.liftPro.bottom() + 2, 60, 12), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("LOW"), font(7.5, true), Colour::textOff);
        // QRect::right() is one less than left + width, hence 59 for a box of 60: with left 100
        // and width 200 it is 299, the box starts at 240 and ends at 300, flush with the slider.
        drawText(painter, QRectF(layout.liftPro.right() - 59, layout.liftPro.bottom() + 2, 60, 12),
                 Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("HIGH"), font(7.5, true), Colour::textOff);
        painter.fillRect(QRectF(24, layout.rateCaption.top() - 6, layout.size.width() - 48, 1), Colour::rule);
    } else {
        // The hint starts one pixel below the band's red edge, which ends at y 47.
        drawText(painter, QRectF(24, 48, layout.size.width() - 48, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Click a level to edit it; the mouse's DPI button moves through the levels in use."),
                 font(8.5), Colour::textOff);
    }
    if (performance)
        painter.fillRect(QRectF(24, layout.applyBtn.top() - 9, layout.size.width() - 48, 1), Colour::rule);
    // These three buttons, and the pop-up button in the performance window, are all that the state
    // changes; the remaining parts must stay identical so that a button cut from one picture fits
    // the others.
    drawButtonFace(painter, QRectF(layout.applyBtn), state, QStringLiteral("APPLY"));
    drawButtonFace(painter, QRectF(layout.cancelBtn), state, QStringLiteral("CANCEL"));
    drawButtonFace(painter, QRectF(layout.okBtn), state, QStringLiteral("OK"));
}

// The level counts from 1, as it is printed and lights that many bars, whereas levelBackground()
// in the layout counts from 0. A look that is neither Selected nor Unused gets the plain colours.
// The corners outside the chamfer are left untouched.
void paintLevelBackground(QPainter &painter, int level, LevelLook look)
{
    const bool selected = look == LevelLook::Selected;
    const bool unused = look == LevelLook::Unused;
    const QRectF all(QPointF(0, 0), QSizeF(OstrixLayout::kLevelBackgroundSize));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(all.topLeft(), all.bottomLeft());
    fill.setColorAt(0, selected ? QColor(70, 18, 22) : unused ? QColor(18, 18, 21) : QColor(30, 30, 35));
    fill.setColorAt(1, selected ? QColor(36, 12, 14) : unused ? QColor(15, 15, 17) : QColor(20, 20, 24));
    painter.setPen(QPen(selected ? Colour::redBright : unused ? QColor(34, 34, 40) : Colour::rule, 1));
    painter.setBrush(fill);
    painter.drawPath(chamferedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 6));
    // The level's number and the bars of a level meter, lit up to this level.
    drawText(painter, QRectF(8, 6, 50, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LEVEL %1").arg(level),
             font(9, true, true), selected ? Qt::white : unused ? Colour::textOff : Colour::textDim);
    for (int b = 0; b < 5; ++b) {
        // The bars grow from 4 to 14 pixels in steps of 2.5 and all stand on y 22, which is why
        // the top is 22 - h.
        const qreal h = 4 + b * 2.5;
        const QRectF bar(62 + b * 5, 22 - h, 3, h);
        const QColor lit = selected ? Colour::redBright : unused ? QColor(70, 30, 33) : Colour::red;
        // Bars below the level are lit: level 3 lights b = 0, 1 and 2. An unused level keeps its
        // count readable in a dull red, with darker unlit bars.
        painter.fillRect(bar, b < level ? lit : QColor(unused ? 36 : 56, unused ? 36 : 56, unused ? 40 : 62));
    }
    if (unused)
        drawText(painter, QRectF(0, 50, all.width(), 20), Qt::AlignCenter, QStringLiteral("NOT IN USE"), font(8, true),
                 Colour::textOff);
    painter.restore();
}

void paintLevelView(QPainter &painter, int showType, bool active)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Draws an empty box; the numbers are not part of the picture. The half-pixel inset keeps the
    // thin outline within the pixels of the field's rectangle.
    const auto field = [&](const QRect &r) {
        const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(active ? Colour::redBright : QColor(86, 86, 96), active ? 1.4 : 1));
        painter.setBrush(active ? QColor(44, 14, 17) : QColor(10, 10, 12));
        painter.drawRoundedRect(box, 2, 2);
    };
    // Type 1 has one field for both axes; every other value gets separate X and Y fields.
    if (showType == 1) {
        field(OstrixLayout::kLevelSingleField);
        drawText(painter, QRectF(0, 50, OstrixLayout::kLevelViewSize.width(), 14), Qt::AlignCenter, QStringLiteral("DPI"),
                 font(8, true), active ? Colour::text : Colour::textOff);
    } else {
        field(OstrixLayout::kLevelXField);
        field(OstrixLayout::kLevelYField);
        const QColor letter = active ? Colour::redBright : Colour::textDim;
        drawText(painter, QRectF(OstrixLayout::kLevelXLetter), Qt::AlignCenter, QStringLiteral("X"), font(11, true), letter);
        drawText(painter, QRectF(OstrixLayout::kLevelYLetter), Qt::AlignCenter, QStringLiteral("Y"), font(11, true), letter);
    }
    painter.restore();
}

void paintSliderBackground(QPainter &painter)
{
    const QRectF all(QPointF(0, 0), QSizeF(OstrixLayout::kDpiSliderSize));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(QColor(12, 12, 14));
    painter.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // A scale from 100 to 8200 DPI along the bottom, a tick every 1000.
    const QRectF span(OstrixLayout::kDpiMainSlider.left() + 6, 0, OstrixLayout::kDpiMainSlider.width() - 12, 0);
    // The scale runs 6 pixels in from both ends of the slider, the same distance as the middle
    // line of the slider knob from its picture's left edge in paintKnob.
    painter.setPen(QPen(QColor(70, 70, 78), 1));
    // There is a short tick every 100 DPI and a longer one at 100 and at each full thousand.
    for (int dpi = 100; dpi <= 8200; dpi += 100) {
        // Maps 100 to the left end and 8200 to the right one; 4100 falls at 4000 / 8100, a little
        // left of the middle. The 8100 is the width of the range and must change with the loop's
        // limits and the two labels.
        const qreal x = span.left() + span.width() * (dpi - 100) / 8100.0;
        // 100 is tested by itself because the scale starts there and it is not a multiple of 1000.
        const bool major = dpi == 100 || dpi % 1000 == 0;
        painter.drawLine(QPointF(x, 76), QPointF(x, major ? 72 : 74.5));
    }
    painter.restore();
    drawText(painter, QRectF(OstrixLayout::kDpiScaleLow), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("100 DPI"),
             font(8, true), Colour::textOff);
    drawText(painter, QRectF(OstrixLayout::kDpiScaleHigh), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("8200 DPI"),
             font(8, true), Colour::textOff);
}

void paintSliderTrack(QPainter &painter, bool over)
{
    // Takes just the slider's size: the picture has its own origin and does not include the
    // slider's place in the block.
    const QRectF all(QPointF(0, 0), QSizeF(OstrixLayout::kDpiMainSlider.size()));
    paintTrack(painter, all);
    if (over) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(216, 30, 38, 120), 1));
        painter.setBrush(Qt::NoBrush);
        // The outline is 7 high around the rail's 4, leaving 1.5 pixels above and below. It has no
        // fill, so the rail painted before stays visible.
        painter.drawRoundedRect(QRectF(all.left() + 3.5, all.center().y() - 3.5, all.width() - 7, 7), 3, 3);
        painter.restore();
    }
}

void paintKnob(QPainter &painter, Knob knob)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient covers the full 20 pixels of height, so all three knobs are shaded alike.
    QLinearGradient fill(0, 0, 0, 20);
    fill.setColorAt(0, Colour::redBright);
    fill.setColorAt(1, QColor(150, 14, 20));
    painter.setPen(QPen(QColor(255, 200, 200, 160), 1));
    painter.setBrush(fill);
    // The plain knob is 9 wide with a grip line down its middle at x 6; the pointers use a picture
    // 14 wide.
    if (knob == Knob::Slider) {
        painter.drawRoundedRect(QRectF(1.5, 0.5, 9, 19), 3, 3);
        painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
        painter.drawLine(QPointF(6, 5), QPointF(6, 15));
    } else {
        // A pointer towards the track: Down for the upper (X) slider, Up for the lower (Y) one.
        QPainterPath arrow;
        // The tip is at (7, 19) for Down and (7, 1) for Up, with straight sides over the other 11
        // pixels.
        if (knob == Knob::Down) {
            arrow.moveTo(1, 1);
            arrow.lineTo(13, 1);
            arrow.lineTo(13, 12);
            arrow.lineTo(7, 19);
            arrow.lineTo(1, 12);
        } else {
            arrow.moveTo(7, 1);
            arrow.lineTo(13, 8);
            arrow.lineTo(13, 19);
            arrow.lineTo(1, 19);
            arrow.lineTo(1, 8);
        }
        arrow.closeSubpath();
        painter.drawPath(arrow);
        // The letter sits in the square part away from the tip: y 1 to 12 when pointing down, 8 to
        // 19 when pointing up.
        drawText(painter, QRectF(0, knob == Knob::Down ? 1 : 8, 14, 11), Qt::AlignCenter,
                 knob == Knob::Down ? QStringLiteral("X") : QStringLiteral("Y"), font(8, true), Qt::white);
    }
    painter.restore();
}

// The rate is an index into the word table, not a number in Hz. at() refuses an index outside the
// table, and a negative one becomes huge in the cast and is refused too. The first button's size
// is used for every rate, so all rate buttons in the layout need the same size.
void paintRateButton(QPainter &painter, int rate, State state)
{
    const QRectF all(QPointF(0, 0), QSizeF(OstrixLayout::kPerformanceLayout.rateBtns.at(0).size()));
    drawButtonFace(painter, all, state, QLatin1StringView(OstrixLayout::kRateWords.at(static_cast<std::size_t>(rate))), 10.5);
}

void paintCheck(QPainter &painter, State state)
{
    // Takes its size from the performance layout, so the picture follows the box when that changes
    // there.
    paintCheckBoxFace(painter, QRectF(QPointF(0, 0), QSizeF(OstrixLayout::kPerformanceLayout.enableXYChk.size())), state);
}

// Paints letters and no background, so whatever lies beneath the picture shows between them.
void paintEnableXYText(QPainter &painter)
{
    drawText(painter, QRectF(QPointF(0, 0), QSizeF(OstrixLayout::kEnableXYTextSize)), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("SEPARATE X AND Y"), font(9, true), Colour::text);
}

} // namespace Artwork
