// The two button-map tables. Frames are (x, offset from the top to the bottom edge, w, h).
#include "ButtonMapLayout.h"

namespace OstrixLayout {
namespace {

// Top view: captions 140-149 in one column at x 235; caption n shows line tag - 139.
constexpr ButtonCaption kTopCaptions[] = {
    {"leftClickBtn", 140, 0, {235, 47, 160, 27}, 170, 1},
    {"WhellUpBtn", 141, 14, {235, 79, 160, 27}, 180, 2},
    {"WhellBtn", 142, 2, {235, 108, 160, 27}, 180, 3},
    {"WhellDownBtn", 143, 15, {235, 137, 160, 27}, 180, 4},
    {"rightBtn", 144, 1, {235, 168, 160, 27}, 174, 5},
    {"rightBtn1", 145, 7, {235, 220, 160, 27}, 175, 6},
    {"rightBtn2", 146, 8, {235, 259, 160, 27}, 176, 7},
    {"rightBtn3", 147, 9, {235, 298, 160, 27}, 177, 8},
    {"midleBtn1", 148, 5, {235, 346, 160, 27}, 178, 9},
    {"midleBtn2", 149, 6, {235, 385, 160, 27}, 179, 10},
};

// Hot spot n shows line tag - 169; the wheel's one stands for its three buttons (line 11).
constexpr HotSpot kTopHotSpots[] = {
    {"leftClickTagBtn", 170, {62, 168, 41, 84}, 1},
    {"rightTagBtn", 174, {128, 152, 40, 45}, 5},
    {"rightBtnTag1", 175, {182, 140, 8, 18}, 6},
    {"rightBtnTag2", 176, {194, 166, 4, 14}, 7},
    {"rightBtnTag3", 177, {185, 179, 9, 18}, 8},
    {"midleBtnTag1", 178, {104, 170, 22, 30}, 9},
    {"midleBtnTag2", 179, {104, 200, 22, 30}, 10},
    {"WhellTagBtn", 180, {106, 129, 19, 37}, 11},
};

// Side view: captions 150-155 at x 213; caption n shows line tag - 149, hot spot n tag - 156.
constexpr ButtonCaption kSideCaptions[] = {
    {"leftBtn1", 150, 13, {213, 113, 160, 27}, 157, 1},
    {"leftBtn2", 151, 10, {213, 142, 160, 27}, 158, 2},
    {"leftBtn3", 152, 12, {213, 171, 160, 27}, 159, 3},
    {"leftBtn4", 153, 11, {213, 200, 160, 27}, 160, 4},
    {"bomBtn1", 154, 4, {213, 263, 160, 27}, 161, 5},
    {"bomBtn2", 155, 3, {213, 292, 160, 27}, 162, 6},
};

// Each spot pairs with the caption whose tag is 7 lower (157 with 150, 162 with 155) and carries
// the same line number. The captions store these tags in hotSpotTag, so a tag changed here must
// change in kSideCaptions too.
constexpr HotSpot kSideHotSpots[] = {
    {"leftBtnTag1", 157, {85, 137, 19, 19}, 1},
    {"leftBtnTag2", 158, {104, 152, 19, 19}, 2},
    {"leftBtnTag3", 159, {83, 163, 19, 19}, 3},
    {"leftBtnTag4", 160, {106, 176, 19, 19}, 4},
    {"bomBtnTag1", 161, {109, 254, 23, 21}, 5},
    {"bomBtnTag2", 162, {88, 277, 24, 23}, 6},
};

const ButtonMapLayout kTop{"MainSubView1", "MainViewSub1", "MainView1_Line", {420, 405},
                           {83, 376, 154, 342}, 11, kTopCaptions, kTopHotSpots};
// Six lines are enough here, because every hot spot shares its line with one caption.
const ButtonMapLayout kSide{"MainSubView2", "MainViewSub2", "MainView2_Line", {420, 405},
                            {89, 282, 126, 179}, 6, kSideCaptions, kSideHotSpots};

} // namespace

const ButtonMapLayout &topButtonMap()
{
    return kTop;
}

const ButtonMapLayout &sideButtonMap()
{
    return kSide;
}

// The limit comes from the view, so 7 is a valid line of the top view but gives a null string for
// the side view.
QString lineImageName(const ButtonMapLayout &view, int lineNumber)
{
    if (lineNumber < 1 || lineNumber > view.lineCount)
        return {};
    return QLatin1StringView(view.lineImagePrefix) + QString::number(lineNumber);
}

// Searches the top view, then the side view. The two tables together hold each index from 0 to 15
// exactly once, so the first match is the only one; a new row must keep that true. Index 13
// matches nothing in the top view, then finds leftBtn1 in the side view and sets *view to it. When
// nothing matches, *view is left untouched, so callers must test the result before using it.
const ButtonCaption *captionOfBtnIndex(int btnIndex, const ButtonMapLayout **view)
{
    for (const ButtonMapLayout *candidate : {&kTop, &kSide}) {
        for (const ButtonCaption &caption : candidate->captions) {
            if (caption.btnIndex == btnIndex) {
                if (view)
                    *view = candidate;
                return &caption;
            }
        }
    }
    return nullptr;
}

// Looks only in the given view and only among captions: tag 150 with the top view, or a hot spot's
// tag such as 170, gives nullptr.
const ButtonCaption *captionWithTag(const ButtonMapLayout &view, int tag)
{
    for (const ButtonCaption &caption : view.captions) {
        if (caption.tag == tag)
            return &caption;
    }
    return nullptr;
}

// Following a caption's hotSpotTag here is not always reversible: captions 141 to 143 all lead to
// spot 180, whose line is 11 while theirs are 2 to 4.
const HotSpot *hotSpotWithTag(const ButtonMapLayout &view, int tag)
{
    for (const HotSpot &spot : view.hotSpots) {
        if (spot.tag == tag)
            return &spot;
    }
    return nullptr;
}

} // namespace OstrixLayout
