// The pictures of the button assignment dialog, its pages, the X/Y part, the repeat-count
// window and the level-settings button, drawn from KeyAssignLayout's tables. The slider block
// and "EnableXYText.png" are the level views' (LevelViewsArtwork.h).
#pragma once

#include "ArtworkStyle.h"
#include "KeyAssignLayout.h"

class QPainter;

namespace Artwork {

// A whole view in one state: every cut-out control in that state, the rest the same in all.
void paintAssignView(QPainter &painter, const OstrixLayout::AssignViewLayout &layout, State state);
// An own-image button's picture at (0, 0), the size of its frame.
void paintAssignOwnButton(QPainter &painter, const OstrixLayout::AssignControl &control, State state);

} // namespace Artwork
