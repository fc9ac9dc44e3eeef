// The two mouse pictures' tables: every button has one caption in its view, the caption and hot
// spot tags keep their fixed distance, and the pointer's highlight rule.
#include "ButtonMapTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using ButtonMap::View;

TEST(ButtonMap, EveryButtonHasOneCaptionInsideItsView)
{
    std::set<int> tags;
    for (const ButtonMap::ButtonPlace &place : ButtonMap::places()) {
        SCOPED_TRACE(place.name);
        EXPECT_TRUE(tags.insert(place.captionTag).second);
        EXPECT_EQ(ButtonMap::indexOfCaptionTag(place.captionTag), place.index);
        const QRect caption = ButtonMap::captionFrame(place.captionTag);
        const QRect spot = ButtonMap::hotSpotFrame(place.hotSpotTag);
        const QRect view(0, 0, ButtonMap::kViewWidth, ButtonMap::kViewHeight);
        EXPECT_TRUE(view.contains(caption)) << caption.x() << "," << caption.y();
        EXPECT_TRUE(view.contains(spot));
        if (place.hotSpotTag != ButtonMap::kWheelHotSpotTag) {
            EXPECT_EQ(place.hotSpotTag - place.captionTag, place.view == View::Top ? 30 : 7);
        }
    }
    EXPECT_EQ(tags.size(), 16u);
    EXPECT_FALSE(ButtonMap::indexOfCaptionTag(156).has_value());
    // Layout offsets are to the bottom edge of a control from the top of the view.
    EXPECT_EQ(ButtonMap::captionFrame(140), QRect(235, 20, 160, 27));
    EXPECT_EQ(ButtonMap::hotSpotFrame(170), QRect(62, 84, 41, 84));
}

TEST(ButtonMap, PointerHighlight)
{
    struct Case {
        View view;
        int tag;
        bool show;
        int line;
        std::vector<int> lit;
    };
    const Case cases[] = {
        {View::Top, 180, true, 11, {142, 141, 143}}, // the wheel lights its three captions
        {View::Top, 180, false, 0, {142, 141, 143}}, // and puts them back
        {View::Top, 174, true, 5, {144}},
        {View::Top, 145, true, 6, {}},               // a caption lights only itself
        {View::Top, 145, false, 0, {}},
        {View::Top, 100, true, 0, {}},
        {View::Side, 157, true, 1, {150}},
        {View::Side, 162, true, 6, {155}},
        {View::Side, 153, true, 4, {}},
        {View::Side, 170, true, 0, {}},              // a top-view tag means nothing here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.view) << " tag " << c.tag << " show " << c.show);
        const ButtonMap::Highlight h = ButtonMap::setLightSelImage(c.view, c.tag, c.show);
        EXPECT_EQ(h.currSelectedBtn, c.line);
        EXPECT_EQ(h.captionTagsToLight, c.lit);
    }
    EXPECT_EQ(ButtonMap::lineImageName(View::Side, 3), "MainView2_Line3");
}

} // namespace
