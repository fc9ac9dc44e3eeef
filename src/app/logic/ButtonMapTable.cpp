// The two mouse pictures' tables and the highlight rule.
#include "ButtonMapTable.h"

#include <algorithm>
#include <map>

namespace ButtonMap {

namespace {

// offset runs from the picture's top edge down to the control's bottom edge, so it is not a y
// coordinate; topLeft must convert a Frame before Qt can use it.
struct Frame {
    int x, offset, w, h;
};

// Caption 140 has offset 47 and height 27, so its rectangle starts at y = 20.
QRect topLeft(const Frame &f) { return QRect(f.x, f.offset - f.h, f.w, f.h); }

// Offsets are measured to the bottom of a control from the top edge (y = height - offset).
const std::map<int, Frame> &captionFrames()
{
    // The map is built on the first call and kept for the life of the program, so references and
    // iterators into it stay valid.
    static const std::map<int, Frame> frames = [] {
        std::map<int, Frame> m;
        const int topOffsets[] = {47, 79, 108, 137, 168, 220, 259, 298, 346, 385};
        // The position in topOffsets decides the tag: entry 0 is caption 140, entry 9 is caption
        // 149. The loop bound has to match the array's length.
        for (int i = 0; i < 10; ++i)
            m[140 + i] = {235, topOffsets[i], kCaptionWidth, kCaptionHeight};
        const int sideOffsets[] = {113, 142, 171, 200, 263, 292};
        for (int i = 0; i < 6; ++i)
            m[150 + i] = {213, sideOffsets[i], kCaptionWidth, kCaptionHeight};
        return m;
    }();
    return frames;
}

const std::map<int, Frame> &hotSpotFrames()
{
    static const std::map<int, Frame> frames = {
        {170, {62, 168, 41, 84}}, {180, {106, 129, 19, 37}}, {174, {128, 152, 40, 45}},
        {178, {104, 170, 22, 30}}, {179, {104, 200, 22, 30}}, {175, {182, 140, 8, 18}},
        {176, {194, 166, 4, 14}},  {177, {185, 179, 9, 18}},
        {157, {85, 137, 19, 19}},  {158, {104, 152, 19, 19}}, {159, {83, 163, 19, 19}},
        {160, {106, 176, 19, 19}}, {161, {109, 254, 23, 21}}, {162, {88, 277, 24, 23}},
    };
    return frames;
}

} // namespace

// Each row stands at the position its index field names, so a lookup by position and one by index
// agree; keep that when rows are moved. Captions are unique, while kWheelHotSpotTag appears in
// rows 2, 14 and 15.
const std::array<ButtonPlace, 16> &places()
{
    static const std::array<ButtonPlace, 16> table = {{
        {0, "leftClickBtn", View::Top, 140, 170, 1},
        {1, "rightBtn", View::Top, 144, 174, 5},
        {2, "WhellBtn", View::Top, 142, kWheelHotSpotTag, 3},
        {3, "bomBtn2", View::Side, 155, 162, 6},
        {4, "bomBtn1", View::Side, 154, 161, 5},
        {5, "midleBtn1", View::Top, 148, 178, 9},
        {6, "midleBtn2", View::Top, 149, 179, 10},
        {7, "rightBtn1", View::Top, 145, 175, 6},
        {8, "rightBtn2", View::Top, 146, 176, 7},
        {9, "rightBtn3", View::Top, 147, 177, 8},
        {10, "leftBtn2", View::Side, 151, 158, 2},
        {11, "leftBtn4", View::Side, 153, 160, 4},
        {12, "leftBtn3", View::Side, 152, 159, 3},
        {13, "leftBtn1", View::Side, 150, 157, 1},
        {14, "WhellUpBtn", View::Top, 141, kWheelHotSpotTag, 2},
        {15, "WhellDownBtn", View::Top, 143, kWheelHotSpotTag, 4},
    }};
    return table;
}

// An unknown tag gives a null QRect, which callers can test with isNull().
QRect captionFrame(int captionTag)
{
    const auto it = captionFrames().find(captionTag);
    return it == captionFrames().end() ? QRect() : topLeft(it->second);
}

QRect hotSpotFrame(int hotSpotTag)
{
    const auto it = hotSpotFrames().find(hotSpotTag);
    return it == hotSpotFrames().end() ? QRect() : topLeft(it->second);
}

QRect lineImageFrame(View view)
{
    return view == View::Top ? topLeft({83, 376, 154, 342}) : topLeft({89, 282, 126, 179});
}

std::vector<int> hotSpotTags(View view)
{
    if (view == View::Top)
        return {170, 180, 174, 178, 179, 175, 176, 177};
    return {157, 158, 159, 160, 161, 162};
}

std::vector<int> captionTags(View view)
{
    std::vector<int> tags;
    const int first = view == View::Top ? 140 : 150;
    const int count = view == View::Top ? 10 : 6;
    for (int i = 0; i < count; ++i)
        tags.push_back(first + i);
    return tags;
}

// Caption tags are unique in the table, so the first match is the answer. A hot spot tag finds
// nothing here, since the shared wheel tag could not name one button.
std::optional<int> indexOfCaptionTag(int captionTag)
{
    for (const ButtonPlace &place : places()) {
        if (place.captionTag == captionTag)
            return place.index;
    }
    return std::nullopt;
}

QString lineImageName(View view, int line)
{
    return QStringLiteral("MainView%1_Line%2").arg(view == View::Top ? 1 : 2).arg(line);
}

QString pictureName(View view)
{
    return view == View::Top ? QStringLiteral("MainViewSub1_Normal.png") : QStringLiteral("MainViewSub2_Normal.png");
}

Highlight setLightSelImage(View view, int tag, bool show)
{
    Highlight result;
    const bool top = view == View::Top;
    const int captionFirst = top ? 140 : 150;
    const int captionLast = top ? 149 : 155;
    const int spotFirst = top ? 170 : 157;
    const int spotLast = top ? 180 : 162;
    const int maxLine = top ? 11 : 6;
    if (tag >= captionFirst && tag <= captionLast) {
        result.currSelectedBtn = tag - (captionFirst - 1);
    } else if (tag >= spotFirst && tag <= spotLast) {
        result.currSelectedBtn = tag - (spotFirst - 1);
        // The wheel's hot spot, 180 - 169 = 11, stands for three buttons and has no caption
        // numbered 150 in this view, so its three captions are named outright.
        if (top && result.currSelectedBtn == kWheelLine) {
            result.captionTagsToLight = {142, 141, 143};
        } else {
            const int caption = result.currSelectedBtn + (captionFirst - 1);
            if (caption >= captionFirst && caption <= captionLast)
                result.captionTagsToLight = {caption};
        }
    }
    // Leaving clears the line but keeps captionTagsToLight, because the caller needs the same list
    // to put those captions back.
    if (!show || result.currSelectedBtn > maxLine)
        result.currSelectedBtn = 0;
    return result;
}

} // namespace ButtonMap
