// The lighting editor's pictures: the mouse from above with its four LED zones, the zone
// button slots, the picker's place, the swatch labels and the Apply row, and one line image per
// zone from its button to its zone. Leaves out the colours, which the view paints.
#pragma once

#include "ArtworkStyle.h"

class QPainter;

namespace Artwork {

void paintLightView(QPainter &painter, State state);
// Line image of colour index 0-3, the size of the shared line image frame.
void paintLightLine(QPainter &painter, int colourIndex);

} // namespace Artwork
