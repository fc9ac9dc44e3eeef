// Main view: a dark panel with the logo band, the page and mode rows, the profile column and the
// Apply row. Decoration is painted first and the same in every state; each cut-out control then
// paints its face clipped to its frame, so a face cut from any state fits every other.
#include "MainViewArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace Artwork {
namespace {

using OstrixLayout::ControlKind;
using OstrixLayout::MainViewControl;

// The layout's topLeft() hands back a whole rectangle measured from the top-left corner, not a
// point. A name missing from the table gives an empty rectangle at (0, 0) without any report, so a
// misspelt name shows up as decoration drawn at the view's corner.
QRectF frameOf(const char *name)
{
    const MainViewControl *control = OstrixLayout::mainViewControlNamed(QString::fromLatin1(name));
    return control ? QRectF(control->frame.topLeft()) : QRectF();
}

void paintHeading(QPainter &painter, const QRectF &rect, const QString &text, Qt::Alignment flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    drawText(painter, rect, flags, text, font(9, true), Colour::textDim);
}

// Fills the whole view with opaque colour, so it has to run before everything else. The diagonal
// texture, the red edge and the rim then go on top in that order.
void paintBackground(QPainter &painter)
{
    const QSize size = OstrixLayout::kMainViewSize;
    const QRectF all(0, 0, size.width(), size.height());
    QLinearGradient base(all.topLeft(), all.bottomLeft());
    base.setColorAt(0, QColor(22, 22, 26));
    base.setColorAt(1, QColor(13, 13, 15));
    painter.fillRect(all, base);

    // The drag band: darker, with a fine diagonal texture and a red edge under it.
    const int band = OstrixLayout::kMainViewDragHeight + 4;
    painter.fillRect(QRectF(0, 0, size.width(), band), QColor(11, 11, 13));
    painter.save();
    // The texture lines run past both ends of the band. The clip cuts them off there, and the
    // restore after the loop lifts it again for the edge and the glow.
    painter.setClipRect(QRectF(0, 0, size.width(), band));
    painter.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // Each line rises to the right by the band's height. Starting at -band makes the first one end
    // exactly at (0, 0), so the upper left corner is textured too; starting at 0 would leave a
    // bare triangle there.
    for (int x = -band; x < size.width(); x += 6)
        painter.drawLine(QPointF(x, band), QPointF(x + band, 0));
    painter.restore();
    QLinearGradient edge(0, 0, size.width(), 0);
    edge.setColorAt(0, Colour::red);
    edge.setColorAt(0.55, QColor(216, 30, 38, 120));
    edge.setColorAt(1, QColor(216, 30, 38, 20));
    painter.fillRect(QRectF(0, band, size.width(), 2), edge);
    // A glow under the edge: starting right below the 2-point red line, it fades from alpha 40 to
    // nothing over 12 points.
    QLinearGradient shade(0, band + 2, 0, band + 14);
    shade.setColorAt(0, QColor(216, 30, 38, 40));
    shade.setColorAt(1, QColor(216, 30, 38, 0));
    painter.fillRect(QRectF(0, band + 2, size.width(), 12), shade);

    // Outer rim of the window.
    painter.setPen(QPen(QColor(60, 60, 68), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-point pen is centred on its path, so the half-point inset puts the rim wholly on the
    // outermost row and column instead of half outside the picture.
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

void paintLogo(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Two red slashes before the word mark.
    for (int i = 0; i < 2; ++i) {
        QPainterPath slash;
        // Each slash is 8 wide and leans 14 to the right over its height of 48. The first spans
        // 40-48 at the top and 26-34 at the bottom; the second, 13 further on, reaches 61 at its
        // top right, just short of the word mark's rectangle at 62.
        const qreal x = 26 + i * 13;
        slash.moveTo(x + 14, 30);
        slash.lineTo(x + 22, 30);
        slash.lineTo(x + 8, 78);
        slash.lineTo(x, 78);
        slash.closeSubpath();
        painter.fillPath(slash, i == 0 ? Colour::red : QColor(150, 14, 20));
    }
    QFont mark = font(50, true, true);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    mark.setItalic(true);
    drawText(painter, QRectF(62, 22, 300, 62), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OSTRIX"), mark, QColor(240, 240, 244));
    drawText(painter, QRectF(66, 84, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("GAMING MOUSE CONFIGURATION"), font(10, true), Colour::textDim);
    drawText(painter, QRectF(66, 101, 300, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("by brafo"), font(9), Colour::textOff);
    painter.restore();
}

// Paints the fixed decoration between the background and the control faces. The column and map
// fills are opaque, so they must come before the faces that lie on them. Frames, field and icon
// captions follow the layout table, while headings and rules have fixed coordinates that must be
// moved by hand when the layout changes.
void paintPanels(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The profile column.
    const QRectF column(604.5, 146.5, 252, 352);
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(QColor(18, 18, 21));
    painter.drawPath(chamferedRect(column, 10));
    painter.fillRect(QRectF(605, 147, 3, 40), Colour::red);

    // A frame round the place the button-map views take.
    const QRectF map = frameOf("subView1").adjusted(-1.5, -1.5, 1.5, 1.5);
    painter.setPen(QPen(Colour::rule, 1));
    painter.setBrush(Qt::black);
    painter.drawRect(map);
    painter.setPen(QPen(Colour::red, 2));
    // Length of each arm of the four red corner brackets. Every bracket is three points: the end
    // of one arm, the corner itself, the end of the other arm. The black brush is still set, but
    // drawPolyline strokes with the pen and fills nothing.
    const qreal l = 16;
    painter.drawPolyline(QList<QPointF>{map.topLeft() + QPointF(0, l), map.topLeft(), map.topLeft() + QPointF(l, 0)});
    painter.drawPolyline(QList<QPointF>{map.topRight() + QPointF(-l, 0), map.topRight(), map.topRight() + QPointF(0, l)});
    painter.drawPolyline(QList<QPointF>{map.bottomLeft() + QPointF(0, -l), map.bottomLeft(), map.bottomLeft() + QPointF(l, 0)});
    painter.drawPolyline(QList<QPointF>{map.bottomRight() + QPointF(-l, 0), map.bottomRight(), map.bottomRight() + QPointF(0, -l)});
    painter.restore();

    // The name field takes black text: a light field under it.
    const QRectF name = frameOf("profileNameTxt");
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(name.topLeft(), name.bottomLeft());
    field.setColorAt(0, QColor(214, 214, 218));
    field.setColorAt(1, QColor(236, 236, 240));
    painter.setPen(QPen(QColor(120, 120, 128), 1));
    painter.setBrush(field);
    // The field reaches a little past the control's frame, further on the left (2.5) than on the
    // right (1.5), so the text does not start right at the border.
    painter.drawRect(name.adjusted(-2.5, -0.5, 1.5, 0.5));
    painter.restore();

    // Headings and hints of the profile column.
    paintHeading(painter, QRectF(620, 162, 96, 31), QStringLiteral("MACROS"));
    paintHeading(painter, QRectF(620, 205, 72, 23), QStringLiteral("NAME"));
    const char *iconWords[] = {"NEW", "DELETE", "COPY", "IMPORT", "EXPORT"};
    // Runs parallel to iconWords: the same index gives a button and its caption, so both lists and
    // the loop's count of 5 must change together. Note that "COPY" belongs to profileSaveBtn.
    const char *iconNames[] = {"profileNewBtn", "profileDelBtn", "profileSaveBtn", "profileImportBtn", "profileExportBtn"};
    for (int i = 0; i < 5; ++i) {
        const QRectF icon = frameOf(iconNames[i]);
        // The caption box is 44 wide and centred on the icon's frame, whatever that frame's width,
        // and starts 3 points below it.
        drawText(painter, QRectF(icon.center().x() - 22, icon.bottom() + 3, 44, 11), Qt::AlignCenter,
                 QLatin1StringView(iconWords[i]), font(7.5, true, true), Colour::textDim);
    }
    painter.fillRect(QRectF(620, 346, 221, 1), Colour::rule);
    // The heading's box ends at 346, exactly where the rule above was drawn, so the word sits
    // directly on its line.
    paintHeading(painter, QRectF(620, 334, 120, 12), QStringLiteral("SETTINGS"));
    painter.fillRect(QRectF(620, 436, 221, 1), Colour::rule);
    drawText(painter, QRectF(620, 476, 221, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Switch profiles with the program in front"), font(8), Colour::textOff);

    // Headings of the rows above the map.
    paintHeading(painter, QRectF(370, 50, 300, 14), QStringLiteral("PROFILE PAGES"));
    paintHeading(painter, QRectF(100, 148, 100, 27), QStringLiteral("LED MODE"), Qt::AlignRight | Qt::AlignVCenter);
    drawText(painter, QRectF(119, 182, 420, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("BUTTON ASSIGNMENT  \u2013  point at a button, click its caption to change it"),
             font(8.5, true), Colour::textDim);
    drawText(painter, QRectF(24, 634, 420, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Ostrix gaming mouse  \u00B7  brafo"), font(8.5), Colour::textOff);
    drawText(painter, QRectF(560, 634, 296, 14), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Apply writes this page into the mouse"), font(8.5), Colour::textOff);

    // A large, faint word mark beside the map.
    painter.save();
    painter.translate(70, 560);
    // After this turn the text's x axis points up the view and its y axis to the right. The
    // rectangle below therefore covers x 30 to 100 and y from 560 up to 220, and the word reads
    // from bottom to top.
    painter.rotate(-90);
    QFont mark = font(54, true, true);
    mark.setItalic(true);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    drawText(painter, QRectF(0, -40, 340, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OSTRIX"), mark, QColor(255, 255, 255, 10));
    painter.restore();
    // Comes after the restore because its coordinates are the view's own, not the turned ones.
    painter.fillRect(QRectF(94, 200, 2, 405), QColor(216, 30, 38, 90));
}

// Maps a control's tag to the words on its face. A tag with no entry gives an empty string, and
// the face is then drawn without a label.
QString labelOf(int tag)
{
    switch (tag) {
    case 114: return QStringLiteral("NORMAL MODE");
    case 115: return QStringLiteral("BATTLE MODE");
    case 124: return QStringLiteral("PERFORMANCE");
    case 125: return QStringLiteral("LIGHTING");
    case 127: return QStringLiteral("LINK PROGRAM");
    case 128: return QStringLiteral("APPLY");
    case 129: return QStringLiteral("OK");
    case 130: return QStringLiteral("CANCEL");
    default: break;
    }
    // The ten profile buttons are numbered from their tags: 104 gives "PROFILE 1" and 113 gives
    // "PROFILE 10". The fixed tags in the switch lie outside this range, so the two cannot clash.
    if (tag >= 104 && tag <= 113)
        return QStringLiteral("PROFILE %1").arg(tag - 103);
    return {};
}

// Draws a round button for tags 100 to 103. The clip to rect keeps the disc and icon out of
// neighbouring controls, which matters because faces are cut out of the finished view by frame.
void paintWindowButton(QPainter &painter, const QRectF &rect, int tag, State state)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = rect.adjusted(3, 3, -3, -3);
    QColor fill(28, 28, 32), ring(70, 70, 78);
    switch (state) {
    case State::Normal: break;
    case State::Over: fill = QColor(52, 26, 29); ring = Colour::redBright; break;
    case State::Down: fill = Colour::listRed; ring = Colour::red; break;
    case State::Disable: fill = QColor(18, 18, 20); ring = QColor(40, 40, 44); break;
    case State::Active: fill = Colour::red; ring = Colour::redBright; break;
    }
    // Runs after the switch so that it can override the common hover fill: the close button (103)
    // turns a much stronger red under the pointer. The ring keeps the colour the switch chose.
    if (tag == 103 && (state == State::Over || state == State::Down))
        fill = state == State::Over ? QColor(170, 20, 26) : Colour::listRed;
    painter.setPen(QPen(ring, 1.2));
    painter.setBrush(fill);
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    // Any tag other than 100, 101 and 102 ends up as the close icon, so the caller must pass
    // nothing outside 100 to 103.
    const Icon icon = tag == 100 ? Icon::Reset : tag == 101 ? Icon::Home : tag == 102 ? Icon::Help : Icon::Close;
    const qreal side = icon == Icon::Close ? 13 : 16;
    // Moves the icon's square so that its middle meets the disc's: a side of 13 starts 6.5 left of
    // and above the centre, a side of 16 starts 8.
    drawIcon(painter, icon, QRectF(0, 0, side, side).translated(disc.center() - QPointF(side / 2, side / 2)), inkFor(state));
    painter.restore();
}

// Picks the painter for one face. The kind is tested before the tags, so a check box is drawn as
// one whatever its tag; then come the round window buttons and the pop-up, and the rest get a
// labelled button face.
void paintCutOutControl(QPainter &painter, const MainViewControl &control, State state)
{
    const QRectF rect(control.frame.topLeft());
    if (control.kind == ControlKind::CheckBox) {
        paintCheckBoxFace(painter, rect, state);
        return;
    }
    if (control.tag >= 100 && control.tag <= 103) {
        paintWindowButton(painter, rect, control.tag, state);
        return;
    }
    if (control.tag == 118) {
        paintPopUpFace(painter, rect, state);
        return;
    }
    // Low buttons take smaller lettering: a height of 20 gives 9.5, a height of 22 or more gives
    // 11.
    const qreal size = rect.height() < 22 ? 9.5 : 11;
    drawButtonFace(painter, rect, state, labelOf(control.tag), size);
}

} // namespace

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
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRect(inner);
    // The arrow's part, split off by a hairline.
    const QRectF knob(rect.right() - 24, rect.top(), 24, rect.height());
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawLine(QPointF(knob.left() + 0.5, rect.top() + 4), QPointF(knob.left() + 0.5, rect.bottom() - 4));
    QPainterPath tri;
    // A triangle pointing down, 9 wide and 5 high, placed from 2 above the centre to 3 below it.
    tri.moveTo(knob.center() + QPointF(-4.5, -2));
    tri.lineTo(knob.center() + QPointF(4.5, -2));
    tri.lineTo(knob.center() + QPointF(0, 3));
    tri.closeSubpath();
    painter.fillPath(tri, arrow);
    painter.restore();
}

void paintCheckBoxFace(QPainter &painter, const QRectF &rect, State state)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box stays 16 by 16 and is centred in rect, so a larger frame just adds clear space
    // around it; a frame smaller than 16 would have the box cut by the clip.
    const QRectF box = QRectF(0, 0, 16, 16).translated(rect.center() - QPointF(8, 8));
    QColor fill(24, 24, 28), border(96, 96, 106);
    switch (state) {
    case State::Normal: break;
    case State::Over: border = Colour::redBright; fill = QColor(44, 24, 26); break;
    case State::Down: border = Colour::red; fill = Colour::listRed; break;
    case State::Disable: border = QColor(50, 50, 56); fill = QColor(20, 20, 22); break;
    case State::Active: border = Colour::redBright; fill = Colour::red; break;
    }
    painter.setPen(QPen(border, 1.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    if (state == State::Active || state == State::Down) {
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QList<QPointF>{box.topLeft() + QPointF(3.8, 8.3), box.topLeft() + QPointF(6.8, 11.3),
                                            box.topLeft() + QPointF(12.3, 4.8)});
    }
    painter.restore();
}

// The three decoration steps ignore the state, which is what keeps the pictures alike outside the
// faces. The faces come last, over the panels.
void paintMainView(QPainter &painter, State state)
{
    paintBackground(painter);
    paintLogo(painter);
    paintPanels(painter);
    for (const MainViewControl &control : OstrixLayout::mainViewControls()) {
        // Controls of other kinds are passed over, so their places show the plain decoration.
        if (control.kind == ControlKind::CutOutButton || control.kind == ControlKind::CheckBox)
            paintCutOutControl(painter, control, state);
    }
}

// Draws into a picture of its own, so just the frame's size counts and its position is ignored.
// The tag picks one of three designs: 117 the macro button, 119 to 123 the profile icons, and any
// other tag a view switch.
void paintOwnImageButton(QPainter &painter, const MainViewControl &control, State state)
{
    const QRectF all(0, 0, control.frame.width, control.frame.height);
    const int tag = control.tag;
    if (tag == 117) {
        drawButtonFace(painter, all, state);
        drawIcon(painter, Icon::Macro, QRectF(9, 7.5, 16, 16), inkFor(state));
        drawText(painter, all.adjusted(30, state == State::Down ? 1 : 0, -4, 0), Qt::AlignCenter,
                 QStringLiteral("MACRO EDITOR"), font(10.5, true, true), inkFor(state));
        return;
    }
    if (tag >= 119 && tag <= 123) {
        // Neighbours overlap by up to 10 points: the face keeps to the middle 36 points and the
        // rest stays clear, so no button covers the next one's face.
        const QRectF face(qFloor((all.width() - 36) / 2), 0, 36, all.height());
        // The face's left edge was rounded down to a whole point to keep its sides sharp: a frame
        // 45 wide leaves 9 over, and the face starts at 4, not 4.5.
        drawButtonFace(painter, face, state);
        const Icon icons[] = {Icon::Add, Icon::Delete, Icon::Save, Icon::Import, Icon::Export};
        QRectF box(0, 0, 15, 15);
        box.moveCenter(face.center() + QPointF(0, state == State::Down ? 1 : 0));
        // The tag indexes the list, 119 for Add up to 123 for Export, so the order of the icons
        // must follow the tags. The range test above keeps the index within the five entries.
        drawIcon(painter, icons[tag - 119], box, inkFor(state));
        return;
    }
    // The two view switches: a chevron and the view's word.
    drawButtonFace(painter, all, state);
    // Tag 131 is the switch with the left chevron and "TOP"; every other tag that gets this far
    // becomes the right-hand one with "SIDE".
    const bool left = tag == 131;
    const qreal dy = state == State::Down ? 1 : 0;
    drawIcon(painter, left ? Icon::Left : Icon::Right, QRectF(left ? 2 : all.width() - 12, 8.5 + dy, 10, 10), inkFor(state));
    // The word's box leaves 10 points free on the chevron's side and 2 on the other. Shifting the
    // whole box by dy moves the word down with the chevron by one point while the button is
    // pressed.
    drawText(painter, QRectF(left ? 10 : 2, dy, all.width() - 12, all.height()), Qt::AlignCenter,
             left ? QStringLiteral("TOP") : QStringLiteral("SIDE"), font(9, true, true), inkFor(state));
}

} // namespace Artwork
