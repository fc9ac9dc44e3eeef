// The two mouse views (from above and from the side) in each state, and their line images, drawn
// from the button-map layout so each hot spot lies over its button of the picture.
// Leaves out the captions' texts, which the views set.
#pragma once

#include "ArtworkStyle.h"
#include "ButtonMapLayout.h"

class QPainter;

namespace Artwork {

// The view's picture in one state: captions and mouse buttons in that state, the rest the same.
void paintButtonMap(QPainter &painter, const OstrixLayout::ButtonMapLayout &view, State state);
// Line image `lineNumber` of the view, the size of the view's line image frame, clear elsewhere.
void paintLineImage(QPainter &painter, const OstrixLayout::ButtonMapLayout &view, int lineNumber);

} // namespace Artwork
