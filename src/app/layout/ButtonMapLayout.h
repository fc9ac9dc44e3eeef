// The two button-map views of the main window (the mouse from above and from the side): their
// pictures, caption column, hot spots and line images, tied to the BTN_INFO index of each button.
// Leaves out the captions' texts and the highlight logic, which belong to the views.
#pragma once

#include "LayoutFrame.h"

#include <QSize>
#include <QString>

#include <span>

namespace OstrixLayout {

struct ButtonCaption {
    const char *name;  // field name of the caption button ("leftClickBtn", ...)
    int tag;           // 140-149 top view, 150-155 side view
    int btnIndex;      // BTN_INFO index 0-15: the position in the main view's btnArrs
    TopOffsetFrame frame;
    int hotSpotTag;    // hot spot over the same mouse button (the wheel's three share 180)
    int lineNumber;    // line image shown while the caption is pointed at
};

struct HotSpot {
    const char *name;  // field name ("leftClickTagBtn", ...)
    int tag;           // 170-180 top view, 157-162 side view
    TopOffsetFrame frame;
    int lineNumber;    // line image shown while the hot spot is pointed at
};

struct ButtonMapLayout {
    const char *viewName;         // "MainSubView1" / "MainSubView2"
    const char *picture;          // picture set base: "MainViewSub1" -> "MainViewSub1_Normal.png"
    const char *lineImagePrefix;  // "MainView1_Line" -> "MainView1_Line1" ... (".png" in the resources)
    QSize size;                   // 420 x 405 for both
    TopOffsetFrame lineImageFrame;
    int lineCount;                // 11 top view, 6 side view
    std::span<const ButtonCaption> captions; // in tag order
    std::span<const HotSpot> hotSpots;       // in tag order
};

const ButtonMapLayout &topButtonMap();  // MainSubView1
const ButtonMapLayout &sideButtonMap(); // MainSubView2

// "MainView1_Line3" for line 3 of the top view; a null string outside 1..lineCount.
QString lineImageName(const ButtonMapLayout &view, int lineNumber);
// The caption of a BTN_INFO index (0-15) and the view it is in; nullptr outside 0-15.
const ButtonCaption *captionOfBtnIndex(int btnIndex, const ButtonMapLayout **view = nullptr);
// A view's caption or hot spot by tag, or nullptr.
const ButtonCaption *captionWithTag(const ButtonMapLayout &view, int tag);
const HotSpot *hotSpotWithTag(const ButtonMapLayout &view, int tag);

} // namespace OstrixLayout
