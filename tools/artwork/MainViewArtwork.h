// The main view's pictures in each state and the pictures of its own-image buttons, drawn from
// the main view's layout table. Leaves out the button-map views (ButtonMapArtwork.h).
#pragma once

#include "ArtworkStyle.h"
#include "MainViewLayout.h"

class QPainter;

namespace Artwork {

// The whole view in one state: every cut-out control in that state, everything else the same
// in all five pictures. Painted at (0, 0) in points, top-left origin.
void paintMainView(QPainter &painter, State state);
// A pop-up button's face (a field with an arrow part) and a check box's face, clipped to rect;
// the check mark shows in the Down and Active states. Other windows' pictures use them too.
void paintPopUpFace(QPainter &painter, const QRectF &rect, State state);
void paintCheckBoxFace(QPainter &painter, const QRectF &rect, State state);
// One own-image button's picture, the size of its frame, at (0, 0).
void paintOwnImageButton(QPainter &painter, const OstrixLayout::MainViewControl &control, State state);

// The face of a button that opens a list (grey with an arrow part), and a check box's face; the
// other windows' artwork uses them too.
void paintPopUpFace(QPainter &painter, const QRectF &rect, State state);
void paintCheckBoxFace(QPainter &painter, const QRectF &rect, State state);

} // namespace Artwork
