// The image slider's value from the pointer and the keys, and the colour wheel's picks.
#include "KitGuiTestImages.h"
#include "ZqColorView.h"
#include "ZqImageBgView.h"
#include "ZqProgressBar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A bar 210 pixels wide with a knob 10 wide, so the knob's centre has 200 pixels of travel for the
// range 2 to 164. The action logs each reported value, which lets the tests tell reported changes
// from silent ones.
class ZqProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.setGeometry(0, 0, 210, 20);
        bar.setIndicatorImage(KitGuiTest::solid(Qt::white, QSize(10, 20)));
        bar.setMinValue(2);
        bar.setMaxValue(164);
        bar.setAction([this](ZqProgressBar *sender) { told.push_back(sender->intValue()); });
        bar.show();
    }
    ZqProgressBar bar;
    std::vector<int> told;
};

TEST_F(ZqProgressBarTest, PointerPositionGivesTheValueAcrossTheKnobsTravel)
{
    // The knob's centre travels from x 5 to x 205 over the range 2..164.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(bar.intValue(), 2);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(205, 10));
    EXPECT_EQ(bar.intValue(), 164);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(105, 10));
    // Halfway along the travel: (105 - 5) / 200 is 0.5, and 2 + 0.5 * 162 is 83. The knob is
    // centred on the pointer, so its left edge is at 100.
    EXPECT_EQ(bar.intValue(), 83);
    EXPECT_EQ(bar.indicatorRect(), QRect(100, 0, 10, 20));
    // Left of the bar altogether; the value stops at the minimum instead of going below it.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(-40, 10));
    EXPECT_EQ(bar.intValue(), 2) << "clamped";
    EXPECT_EQ(told, (std::vector<int>{164, 83, 2})) << "the first click did not change the value";
}

TEST_F(ZqProgressBarTest, KeysStepAndProgramValuesAreClampedSilently)
{
    bar.setIntValue(500);
    EXPECT_EQ(bar.intValue(), 164);
    bar.setIntValue(-9);
    EXPECT_EQ(bar.intValue(), 2);
    EXPECT_TRUE(told.empty());
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Right);
    QTest::keyClick(&bar, Qt::Key_End);
    QTest::keyClick(&bar, Qt::Key_Left);
    // Starting from the minimum of 2, Right steps to 3, End jumps to 164 and Left steps back to
    // 163. The two program changes above left no entry.
    EXPECT_EQ(told, (std::vector<int>{3, 164, 163}));
}

TEST(ZqProgressBarVertical, MinimumAtTheBottom)
{
    ZqProgressBar bar;
    bar.setBarStyle(2);
    bar.setGeometry(0, 0, 20, 110);
    bar.setIndicatorImage(KitGuiTest::solid(Qt::white, QSize(20, 10)));
    bar.setMinValue(0);
    bar.setMaxValue(100);
    bar.show();
    // The knob is 10 high in a bar of 110, so its centre runs from y 5 to y 105. Widget y grows
    // downwards, so the minimum is at the large y.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 105));
    EXPECT_EQ(bar.intValue(), 0);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(bar.intValue(), 100);
}

// Keeps each reported colour in order, so a test can see both the latest pick and whether a click
// reported anything.
struct ColorDelegate : ZqColorViewDelegate {
    std::vector<QColor> picks;
    ZqColorView *sender = nullptr;
    void OnColorChange(ZqColorView *view, const QColor &Color) override
    {
        sender = view;
        picks.push_back(Color);
    }
};

TEST(ZqColorView, PicksTheHueAndSaturationUnderThePointer)
{
    ZqColorView view;
    view.setGeometry(0, 0, 212, 212); // wheel of radius 100 round (106, 106)
    ColorDelegate delegate;
    view.setDelegate(&delegate);
    view.show();

    struct Pick {
        QPoint at;
        int hue;
        int saturation;
    };
    // Each rim point is 99 pixels from the centre of a wheel of radius 100, so the saturation is
    // 0.99 * 255, about 252. Hue runs counterclockwise from the right: 0, then 90 at the top and
    // 180 at the left. At the centre hue has no meaning, so -1 skips that check.
    const Pick picks[] = {{{205, 106}, 0, 252}, {{106, 7}, 90, 252}, {{7, 106}, 180, 252}, {{106, 106}, -1, 3}};
    for (const Pick &pick : picks) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, pick.at);
        // Must stop the test when nothing was reported, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(delegate.picks.empty());
        const QColor got = delegate.picks.back().toHsv();
        if (pick.hue >= 0) {
            EXPECT_NEAR(got.hsvHue(), pick.hue, 1) << pick.at.x() << "," << pick.at.y();
        }
        EXPECT_NEAR(got.hsvSaturation(), pick.saturation, 4);
        EXPECT_EQ(got.value(), 255);
    }
    EXPECT_EQ(delegate.sender, &view);
    EXPECT_EQ(view.color(), delegate.picks.back());

    const auto before = delegate.picks.size();
    // The point is 104 pixels left of and above the centre, about 147 away, and so beyond the
    // radius of 100.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(delegate.picks.size(), before) << "outside the wheel nothing is picked";
}

TEST(ZqColorView, SetColorPlacesTheMarkerWithoutReporting)
{
    ZqColorView view;
    view.setGeometry(0, 0, 212, 212);
    ColorDelegate delegate;
    view.setDelegate(&delegate);
    const QColor orange = QColor::fromHsv(30, 200, 255);
    view.setColor(orange);
    EXPECT_TRUE(delegate.picks.empty());
    // Goes from colour to point and back. A point has whole pixels, and one pixel along the radius
    // is about 2.5 steps of saturation, hence the tolerances.
    const QColor back = view.colorAt(view.pointOf(orange)).toHsv();
    EXPECT_NEAR(back.hsvHue(), 30, 2);
    EXPECT_NEAR(back.hsvSaturation(), 200, 5);
}

TEST(ZqImageBgView, FillsWithItsColourAndReportsClicks)
{
    ZqImageBgView swatch;
    swatch.setGeometry(0, 0, 30, 30);
    swatch.setBgColor(QColor(200, 10, 20));
    swatch.show();
    EXPECT_EQ(KitGuiTest::drawnAt(&swatch, QPoint(15, 15)), QColor(200, 10, 20));
    QSignalSpy spy(&swatch, &ZqImageBgView::clicked);
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
