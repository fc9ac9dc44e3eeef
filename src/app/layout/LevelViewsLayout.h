// The sensitivity windows' frames: the performance window, the level window of the assignment
// dialog, the five level backgrounds with their level views, and the slider block with its three
// sliders, labels and knobs. One table for the views and their artwork; every rectangle is in Qt
// coordinates (top-left origin) of the view that holds it. Leaves out behaviour.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace OstrixLayout {

// ---- One level: its background (an item of the level selector) and its fields ----

inline constexpr QSize kLevelBackgroundSize{95, 110};
// Where the level view sits in its background.
inline constexpr QPoint kLevelViewOrigin{10, 32};
inline constexpr QSize kLevelViewSize{75, 70};
// Show type 1: one field; show type 2: X above Y, each with its letter to the left.
inline constexpr QRect kLevelSingleField{6, 23, 63, 24};
inline constexpr QRect kLevelXField{22, 6, 48, 24};
inline constexpr QRect kLevelYField{22, 40, 48, 24};
inline constexpr QRect kLevelXLetter{4, 6, 16, 24};
inline constexpr QRect kLevelYLetter{4, 40, 16, 24};
// Background pictures "BackgoundLevel%d.png" (with "_Active" when selected and "_Disable" beyond
// the levels in use),
// level view pictures "Level%dView%d_Normal.png" / "_Down.png" (level, show type).
inline constexpr const char *kLevelBackgroundPicture = "BackgoundLevel%1";
inline constexpr const char *kLevelViewPicture = "Level%1View%2";

// ---- The slider block ----

inline constexpr QSize kDpiSliderSize{497, 96};
inline constexpr const char *kDpiSliderPicture = "SliderBackground";
// The three sliders share one track picture, "DpiSliderTrack_Normal.png" / "_Over.png".
inline constexpr const char *kDpiSliderTrackPicture = "DpiSliderTrack";
inline constexpr QRect kDpiUpSlider{16, 16, 465, 20};   // X (tag 1001), knob "Down.png"
inline constexpr QRect kDpiMainSlider{16, 30, 465, 20}; // single (tag 1000), knob "Slider.png"
inline constexpr QRect kDpiDownSlider{16, 44, 465, 20}; // Y (tag 1002), knob "Up.png"
// Labels: moved sideways to stay centred on their knob.
inline constexpr QRect kDpiUpLabel{0, 0, 48, 15};
inline constexpr QRect kDpiDownLabel{0, 65, 48, 15};
// The scale's ends, drawn in the block's picture.
inline constexpr QRect kDpiScaleLow{16, 80, 60, 14};
inline constexpr QRect kDpiScaleHigh{421, 80, 60, 14};
inline constexpr QSize kSliderKnobSize{12, 20};
inline constexpr QSize kArrowKnobSize{14, 20};

// ---- The two windows ----

struct LevelWindowLayout {
    const char *picture;  // "PerformanceView" -> "PerformanceView_Normal.png", ...
    const char *title;    // drawn in the top band
    QSize size;
    int dragHeight;
    QPoint firstLevel;    // top-left of level 1's background; the others follow to the right
    int levelStep;
    QRect slider;
    QRect enableXYChk;    // own pictures "Check_Normal.png", ...
    QRect enableXYLab;    // "EnableXYText.png"
    QRect applyBtn, cancelBtn, okBtn; // cut out of the window's pictures
    // Only the performance window has these (empty rectangles otherwise).
    QRect levelSelBtn;    // pop-up, cut out
    QRect levelSelCaption;
    std::array<QRect, 4> rateBtns; // own pictures "Rate125_Normal.png", ...
    QRect rateCaption;
    QRect liftPro;        // cut out: its track is drawn in the window's pictures
    QRect liftCaption;
    QRect liftValue;      // a label beside the slider

    constexpr QRect levelBackground(int level) const
    {
        return {QPoint(firstLevel.x() + level * levelStep, firstLevel.y()), kLevelBackgroundSize};
    }
    constexpr QRect levelView(int level) const
    {
        return {levelBackground(level).topLeft() + kLevelViewOrigin, kLevelViewSize};
    }
};

inline constexpr LevelWindowLayout kPerformanceLayout{
    "PerformanceView", "PERFORMANCE", {545, 493}, 45,
    {24, 96}, 101,
    {24, 216, 497, 96},
    {300, 60, 22, 22}, {326, 60, 150, 22},
    {345, 454, 56, 25}, {407, 454, 60, 25}, {473, 454, 48, 25},
    {190, 58, 73, 25}, {24, 58, 160, 25},
    {{{24, 348, 80, 27}, {110, 348, 80, 27}, {196, 348, 80, 27}, {282, 348, 80, 27}}},
    {24, 328, 200, 16},
    {24, 408, 330, 20}, {24, 388, 200, 16}, {364, 408, 60, 20},
};

inline constexpr LevelWindowLayout kLevelSettingLayout{
    "LevelSetting", "SENSITIVITY LEVELS", {548, 359}, 70,
    {24, 100}, 101,
    {24, 216, 497, 96},
    {24, 72, 22, 22}, {50, 72, 150, 22},
    {349, 328, 56, 25}, {411, 328, 60, 25}, {477, 328, 48, 25},
    {}, {}, {}, {}, {}, {}, {},
};

inline constexpr std::array<const char *, 4> kRatePictures{"Rate125", "Rate250", "Rate500", "Rate1000"};
inline constexpr std::array<const char *, 4> kRateWords{"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
inline constexpr const char *kCheckPicture = "Check";
inline constexpr const char *kEnableXYTextPicture = "EnableXYText";
inline constexpr QSize kEnableXYTextSize{150, 22};

} // namespace OstrixLayout
