// Control frames as the views place them: measured from the view's top edge, so a control keeps
// its distance from the top whatever the view's height. Conversions to the two origins in use.
// Leaves out every view-specific table (MainViewLayout.h, ButtonMapLayout.h, ...).
#pragma once

#include <QRect>

namespace OstrixLayout {

// x from the view's left edge; offset from the view's top edge down to the frame's BOTTOM edge
// (so in a bottom-left system the frame's y is viewHeight - offset); width and height in points.
struct TopOffsetFrame {
    int x = 0;
    int offset = 0;
    int width = 0;
    int height = 0;

    // Origin at the view's bottom-left corner: (x, viewHeight - offset, width, height).
    constexpr QRect bottomLeft(int viewHeight) const { return {x, viewHeight - offset, width, height}; }
    // Qt's top-left origin: (x, offset - height, width, height); needs no view height.
    constexpr QRect topLeft() const { return {x, offset - height, width, height}; }
};

// A rectangle of a view of the given height moved between the bottom-left and the top-left
// origin. The mapping is its own inverse, so it serves both directions.
constexpr QRect flippedRect(const QRect &rect, int viewHeight)
{
    return {rect.x(), viewHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

} // namespace OstrixLayout
