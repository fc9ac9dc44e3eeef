// The lighting editor's size, pictures and every control with its tags, frame and tooltip key:
// read by the view to place its controls and by the artwork to draw the pictures under them.
// Leaves out behaviour (what a zone or button does), which is LightViewController's.
#pragma once

#include "LayoutFrame.h"

#include <QPointF>
#include <QSize>
#include <QStringView>

#include <span>

namespace OstrixLayout {

inline constexpr QSize kLightViewSize{678, 493};
inline constexpr int kLightViewDragHeight = 60;
// Picture set: "LightOptionView_Normal.png", "_Over", "_Down", "_Disable", "_Active".
inline constexpr const char *kLightViewPicture = "LightOptionView";
inline constexpr int kLightZoneCount = 4;

enum class LightControlKind {
    ZoneButton, // a zone's colour swatch button; no pictures of its own (the view draws the colour)
    HotSpot,    // the zone on the mouse picture; no pictures of its own
    LineImage,  // the line from a zone button to its zone, hidden until shown
    ColorView,  // the colour wheel
    Swatch,     // before / after colour of the selected zone
    Button,     // Apply, Cancel, OK: cut out of the view's pictures
};

struct LightViewControl {
    const char *name; // the view's field name
    int tag;          // ordinary tag (Apply, Cancel, OK), else 0
    int btnTag;       // second tag of the zone buttons and hot spots, else 0
    LightControlKind kind;
    TopOffsetFrame frame;
    const char *tooltipKey; // nullptr when the control has none
};

// A zone in colour-index order (0 middle, 1 re-profile, 2 logo, 3 left): its radio item is
// colourIndex + 1.
struct LightZone {
    const char *zoneButton;
    const char *hotSpot;
    const char *lineImageView;
    const char *lineImage; // file name of the line picture
    const char *label;     // drawn beside the zone button
    // Where the zone's line meets its button and the zone on the picture (top-left origin).
    QPointF buttonEnd;
    QPointF zoneEnd;
};

std::span<const LightViewControl> lightViewControls();
const LightViewControl *lightViewControlNamed(QStringView name);
const LightViewControl *lightViewControlWithBtnTag(int btnTag);
std::span<const LightZone> lightZones();

// Every line image shares this frame, so a line lies where it was drawn.
inline constexpr TopOffsetFrame kLightLineImageFrame{0, 440, 320, 400};

} // namespace OstrixLayout
