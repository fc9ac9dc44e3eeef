// The look shared by every picture: colours, fonts, the five states, button faces and the small
// line icons. Knows nothing of any view's layout; the view painters place these.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QPainterPath;

namespace Artwork {

enum class State { Normal, Over, Down, Disable, Active };

// "Normal", "Over", "Down", "Disable", "Active": the state part of a picture's name.
QString stateName(State state);

namespace Colour {
inline const QColor panel{20, 20, 23};
inline const QColor panelRaised{30, 30, 35};
inline const QColor rule{48, 48, 56};
inline const QColor text{226, 226, 230};
inline const QColor textDim{128, 128, 136};
inline const QColor textOff{78, 78, 84};
inline const QColor red{216, 30, 38};
inline const QColor redBright{255, 74, 80};
// The profile list's colours: background grey and the selected entry's dark red.
inline const QColor listGrey = QColor::fromRgbF(0.222f, 0.222f, 0.222f);
inline const QColor listRed = QColor::fromRgbF(0.492f, 0.022f, 0.031f);
} // namespace Colour

// DejaVu Sans (installed with Qt on the build machine), pixel sizes so 1x and 2x match.
QFont font(qreal pixelSize, bool bold = false, bool condensed = false);

// A chamfered rectangle: the top-left and bottom-right corners cut by `cut` points.
QPainterPath chamferedRect(const QRectF &rect, qreal cut);

// A push button's face in a state, with an optional centred label. Never paints outside rect.
void drawButtonFace(QPainter &painter, const QRectF &rect, State state, const QString &label = {},
                    qreal fontSize = 11);
// A caption slot of the button-map views: the text is the view's, the face is ours.
void drawCaptionSlot(QPainter &painter, const QRectF &rect, State state);
// The colour a line icon or label takes on a face of this state.
QColor inkFor(State state);

// Line icons in a square box.
enum class Icon { Reset, Home, Help, Close, Add, Delete, Save, Import, Export, Macro, Left, Right };
void drawIcon(QPainter &painter, Icon icon, const QRectF &box, const QColor &ink);

// Text in a rectangle, aligned, optionally wrapped at word breaks.
void drawText(QPainter &painter, const QRectF &rect, Qt::Alignment align, const QString &text,
              const QFont &font, const QColor &colour, bool wrap = false);

} // namespace Artwork
