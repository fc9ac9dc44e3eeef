// The sensitivity windows' pictures: the performance window and the level window in each state,
// the level backgrounds and level views, the slider block with its track and knobs, the rate
// buttons, the check box and the caption of the separate X and Y switch. Drawn from
// LevelViewsLayout.h.
#pragma once

#include "ArtworkStyle.h"
#include "LevelViewsLayout.h"

class QPainter;

namespace Artwork {

void paintLevelWindow(QPainter &painter, const OstrixLayout::LevelWindowLayout &layout, State state);
// Level 1-5's background: at rest, selected (lit) or beyond the levels in use (dimmed).
enum class LevelLook { Normal, Selected, Unused };
void paintLevelBackground(QPainter &painter, int level, LevelLook look);
// Level view of show type 1 or 2; active draws its highlight.
void paintLevelView(QPainter &painter, int showType, bool active);
void paintSliderBackground(QPainter &painter);
void paintSliderTrack(QPainter &painter, bool over);
enum class Knob { Slider, Down, Up };
void paintKnob(QPainter &painter, Knob knob);
void paintRateButton(QPainter &painter, int rate, State state);
void paintCheck(QPainter &painter, State state);
void paintEnableXYText(QPainter &painter);

} // namespace Artwork
