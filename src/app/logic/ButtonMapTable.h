// Where each of the sixteen buttons sits in the two pictures of the mouse: caption tag and
// frame, hot spot, line image number, and which view shows it. Data only; the views and the
// highlight rule walk it.
#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ButtonMap {

enum class View { Top = 1, Side = 2 };

struct ButtonPlace {
    int index;        // BTN_INFO index
    const char *name; // caption button's name
    View view;
    int captionTag;
    int hotSpotTag;   // 180 (the wheel) is shared by three buttons
    int line;         // line image number
};

// In BTN_INFO index order: the binding between screen and data.
const std::array<ButtonPlace, 16> &places();

inline constexpr int kWheelHotSpotTag = 180;
inline constexpr int kWheelLine = 11;
inline constexpr int kViewWidth = 420;
inline constexpr int kViewHeight = 405;
inline constexpr int kCaptionWidth = 160;
inline constexpr int kCaptionHeight = 27;

// Frames as (x, offset from the top edge, w, h) turned into top-left Qt rectangles.
QRect captionFrame(int captionTag);
QRect hotSpotFrame(int hotSpotTag);
QRect lineImageFrame(View view);
// Hot-spot tags of a view, in the order they are created.
std::vector<int> hotSpotTags(View view);
// Caption tags of a view, in tag order.
std::vector<int> captionTags(View view);

// BTN_INFO index of a caption tag 140-155, or nullopt.
std::optional<int> indexOfCaptionTag(int captionTag);

// "MainView1_Line%d" / "MainView2_Line%d".
QString lineImageName(View view, int line);
QString pictureName(View view);

// The pointer entered (show) or left a caption or hot spot: the line to show (0 = none) and the
// captions lit or put back.
struct Highlight {
    int currSelectedBtn = 0;
    std::vector<int> captionTagsToLight;
};
Highlight setLightSelImage(View view, int tag, bool show);

} // namespace ButtonMap
