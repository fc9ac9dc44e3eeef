// The lighting editor's logic against the in-process mouse: the colour conversion both ways,
// zone choice and pointer lines, the before / after history, Apply writing live, Cancel putting
// the page's colours back, OK handing them to the page, and a write the mouse refuses.
#include "LightViewController.h"
#include "LightViewSurface.h"
#include "MouseOnBus.h"
#include "OstrixActionChannel.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace FirmwareTest;

// Records what the controller asks of its view, so the logic can be tested without widgets.
struct Surface : LightViewSurface {
    // Keeps only the last state of each line. Looking up a line that was never set gives false,
    // the same as hidden.
    void setLineImage(int item, bool show) override { lines[item] = show; }
    void setSwatchColors(const QColor &b, const QColor &a) override
    {
        before = b;
        after = a;
    }
    void displayBtnColor() override { ++redraws; }
    void resetZoneSelection() override { ++zoneResets; }
    void closeWindow(bool pageChanged) override { closes.push_back(pageChanged); }

    std::map<int, bool> lines;
    // Both start as invalid colours, which lets a test tell that the swatches were never set.
    QColor before, after;
    int redraws = 0;
    int zoneResets = 0;
    // One entry for each request to close: true when the page took the colours, false when it did
    // not.
    std::vector<bool> closes;
};

// Running-page byte of a zone's red (green and blue follow).
int redByte(int zone) { return 43 + 4 * zone; }

// The controller works on three copies of the colours: the page in selProfile, the edited set in
// currSetProfile and the bytes on the mouse. The tests check which of them each action changes.
class LightLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<ProfieController>(home.root() + QStringLiteral("/no-defaults"));
        // A bare global pointer to the fixture's store. TearDown resets the globals while the
        // store is still alive.
        sysProCon = store.get();
        // The store and the mouse must both stand on slot 2, the block that runningColour reads.
        store->setCurrFWProfileIndex(2);
        OstrixAction::setProfileIndexToDevice(2);
        // All twelve components differ, so a mixed-up zone or channel shows. They must be set
        // before fillSettingData, which copies them into the edited set.
        selProfile.lightColorArr = {{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}}};
        LightViewEnvironment e;
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        controller = std::make_unique<LightViewController>(e);
        controller->setSurface(&surface);
        controller->fillSettingData();
        // Last, so that the timeline starts empty and holds only what the test itself causes.
        mouse.clear();
    }
    void TearDown() override
    {
        // The controller holds a pointer to the surface and goes first.
        controller.reset();
        resetOstrixGlobals();
    }

    // Red, green and blue of a zone, counted from 0, as the mouse holds them. A block that is too
    // short gives an empty list, so the comparison fails instead of reading past the end. Zone 3
    // starts at 43 + 12 = 55 and needs 58 bytes.
    std::vector<int> runningColour(int zone) const
    {
        const QByteArray block = mouse.profileBlock(2);
        if (block.size() < redByte(zone) + 3)
            return {};
        return {static_cast<std::uint8_t>(block.at(redByte(zone))), static_cast<std::uint8_t>(block.at(redByte(zone) + 1)),
                static_cast<std::uint8_t>(block.at(redByte(zone) + 2))};
    }

    OstrixTest::TempHome home;
    MouseOnBus mouse;
    std::unique_ptr<ProfieController> store;
    Surface surface;
    std::unique_ptr<LightViewController> controller;
    std::vector<QString> infos;
};

TEST(LightColour, ComponentsBecomeBytesAndBytesSurviveTheRoundTrip)
{
    struct Case {
        double component;
        std::uint32_t byte;
    };
    // The cases fit the nearest byte with an exact half going down: 0.5 * 255 = 127.5 gives 127,
    // while 0.25 * 255 = 63.75 gives 64.
    for (const Case &c : {Case{0.0, 0}, Case{0.5, 127}, Case{1.0, 255}, Case{0.25, 64}, Case{127.0 / 255, 127},
                          Case{0.9999, 255}, Case{-0.0, 0}}) {
        EXPECT_EQ(LightViewController::componentByte(c.component), c.byte) << c.component;
    }
    // Every byte shown as a colour and picked again is the same byte.
    for (std::uint32_t b = 0; b < 256; ++b) {
        // Cleared each time, so a value left from the previous round cannot pass for a stored one.
        currSetProfile.lightColorArr[1] = {};
        LightViewController::setColorPro(1, LightViewController::getColorPro({b, 255 - b, b / 2}));
        ASSERT_EQ(currSetProfile.lightColorArr[1].cR, b);
        ASSERT_EQ(currSetProfile.lightColorArr[1].cG, 255 - b);
        ASSERT_EQ(currSetProfile.lightColorArr[1].cB, b / 2);
    }
    // Outside 0-3 or without a colour nothing is stored.
    const auto kept = currSetProfile.lightColorArr;
    // -1 and 4 lie just outside the four zones, and QColor() is an invalid colour.
    LightViewController::setColorPro(-1, Qt::red);
    LightViewController::setColorPro(4, Qt::red);
    LightViewController::setColorPro(0, QColor());
    EXPECT_EQ(currSetProfile.lightColorArr[0].cR, kept[0].cR);
    EXPECT_EQ(currSetProfile.lightColorArr[3].cR, kept[3].cR);
    // A plain TEST has no TearDown, so it puts the globals back itself for the tests that follow.
    resetOstrixGlobals();
}

// A zone's history starts as black before and the page's colour after, kept under the names
// bColor0 to bColor3 and aColor0 to aColor3.
TEST_F(LightLogic, FillingCopiesThePageAndStartsEachZonesHistory)
{
    EXPECT_TRUE(controller->isOverFill());
    EXPECT_EQ(currSetProfile.lightColorArr[3].cG, 110u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(controller->historyColor(QStringLiteral("bColor%1").arg(i)), QColor(Qt::black));
        EXPECT_EQ(controller->historyColor(QStringLiteral("aColor%1").arg(i)),
                  LightViewController::getColorPro(selProfile.lightColorArr[static_cast<std::size_t>(i)]));
    }
    // Nothing is selected yet, so the swatches are left alone.
    EXPECT_FALSE(surface.after.isValid());
    EXPECT_TRUE(mouse.timeline().empty());
}

TEST_F(LightLogic, PickWithoutAZoneChangesOnlyTheSwatches)
{
    const auto kept = currSetProfile.lightColorArr;
    controller->OnColorChange(QColor(200, 0, 0));
    controller->OnColorChange(QColor(0, 200, 0));
    // The second pick moves the first into the before swatch, even with no zone chosen.
    EXPECT_EQ(surface.before, QColor(200, 0, 0));
    EXPECT_EQ(surface.after, QColor(0, 200, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(currSetProfile.lightColorArr[static_cast<std::size_t>(i)].cR, kept[static_cast<std::size_t>(i)].cR);
}

TEST_F(LightLogic, HistoryKeepsTheLastTwoPicksOfEachZone)
{
    // Zones are chosen by numbers from 1, while the colour arrays count from 0: zone 3 is
    // lightColorArr[2], here 70, 80, 90.
    controller->onSelectIndex(3, 0); // logo
    EXPECT_EQ(surface.before, QColor(Qt::black));
    EXPECT_EQ(surface.after, LightViewController::getColorPro({70, 80, 90}));
    controller->OnColorChange(QColor(255, 0, 0));
    controller->OnColorChange(QColor(0, 0, 255));
    EXPECT_EQ(currSetProfile.lightColorArr[2].cB, 255u);
    EXPECT_EQ(currSetProfile.lightColorArr[2].cR, 0u);
    controller->onSelectIndex(1, 3);
    controller->OnColorChange(QColor(0, 255, 0));
    controller->onSelectIndex(3, 1);
    // Coming back to zone 3 shows its own last two picks. The green picked for zone 1 in between
    // went into another history, and the starting black has dropped out.
    EXPECT_EQ(surface.before, QColor(255, 0, 0));
    EXPECT_EQ(surface.after, QColor(0, 0, 255));
    EXPECT_EQ(currSetProfile.lightColorArr[0].cG, 255u);
    // Picks never reach the mouse by themselves.
    EXPECT_TRUE(mouse.timeline().empty());
}

TEST_F(LightLogic, LinesFollowTheChoiceAndThePointer)
{
    controller->onSelectIndex(2, 0);
    EXPECT_TRUE(surface.lines[2]);
    controller->setLightSelImage(243, true); // the left zone's hot spot
    // The line under the pointer shows beside the line of the chosen zone 2, without changing the
    // choice.
    EXPECT_EQ(controller->currShowIndex(), 4);
    EXPECT_TRUE(surface.lines[4]);
    controller->setLightSelImage(243, false);
    // Zone 4 was only pointed at and not chosen, so its line goes when the pointer leaves.
    EXPECT_FALSE(surface.lines[4]);
    // Leaving the chosen zone's button keeps its line.
    controller->setLightSelImage(231, false);
    EXPECT_TRUE(surface.lines[2]);
    controller->onSelectIndex(4, 2);
    EXPECT_FALSE(surface.lines[2]);
    EXPECT_TRUE(surface.lines[4]);
    controller->setLightSelImage(999, true);
    // A tag that belongs to no zone gives 0, which stands for none.
    EXPECT_EQ(controller->currShowIndex(), 0);
}

// Apply writes the edited set and leaves the page as it was, so Cancel still has the old colours
// to write back.
TEST_F(LightLogic, ApplyWritesLiveThenCancelPutsThePageBack)
{
    controller->onSelectIndex(1, 0);
    controller->OnColorChange(QColor::fromRgbF(1.0f, 0.0f, 0.0f));
    controller->onSelectIndex(4, 1);
    controller->OnColorChange(QColor::fromRgbF(0.0f, 0.0f, 1.0f));
    controller->buttonAction(LightViewController::kApplyBtn);
    // The picks send nothing and the timeline was cleared in SetUp, so all 13 entries come from
    // this one Apply.
    EXPECT_EQ(mouse.timeline().size(), 13u);
    EXPECT_TRUE(mouse.allAccepted());
    EXPECT_EQ(runningColour(0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(runningColour(3), (std::vector<int>{0, 0, 255}));
    // A zone that was not edited is written with the page's colour.
    EXPECT_EQ(runningColour(1), (std::vector<int>{40, 50, 60}));
    // Apply also ends the choice: the index returns to 0, the surface is told once, and the line
    // of zone 4 goes out.
    EXPECT_EQ(controller->currSelectedIndex(), 0);
    EXPECT_EQ(surface.zoneResets, 1);
    EXPECT_FALSE(surface.lines[4]);
    EXPECT_EQ(selProfile.lightColorArr[0].cR, 10u);

    controller->buttonAction(LightViewController::kCancelBtn);
    EXPECT_EQ(runningColour(0), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(runningColour(3), (std::vector<int>{100, 110, 120}));
    EXPECT_EQ(currSetProfile.lightColorArr[0].cR, 10u);
    EXPECT_EQ(surface.closes, std::vector<bool>{false});
    EXPECT_FALSE(isNeedSave);
    // After Cancel the editor holds nothing: a late pick is ignored.
    controller->OnColorChange(Qt::white);
    EXPECT_EQ(currSetProfile.lightColorArr[0].cR, 10u);
    EXPECT_TRUE(infos.empty());
}

// The opposite of Apply: the page changes and is marked for saving, while the mouse receives
// nothing.
TEST_F(LightLogic, OkHandsTheColoursToThePageWithoutWriting)
{
    controller->onSelectIndex(2, 0);
    controller->OnColorChange(QColor(0, 128, 255));
    controller->buttonAction(LightViewController::kOkBtn);
    EXPECT_TRUE(mouse.timeline().empty());
    EXPECT_TRUE(isNeedSave);
    EXPECT_EQ(selProfile.lightColorArr[1].cR, 0u);
    EXPECT_EQ(selProfile.lightColorArr[1].cG, 128u);
    EXPECT_EQ(selProfile.lightColorArr[1].cB, 255u);
    EXPECT_EQ(surface.closes, std::vector<bool>{true});
    // After OK the controller no longer counts as filled; fillSettingData is what set this.
    EXPECT_FALSE(controller->isOverFill());
}

TEST_F(LightLogic, AColourWriteTheMouseRefusesIsSaid)
{
    // Makes the next transfer fail. Apply writes even without a pick, so this is enough to reach
    // the error path.
    mouse.device.failNext(1);
    controller->buttonAction(LightViewController::kApplyBtn);
    // Exactly one message, and an ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_TRUE(infos.front().contains(QStringLiteral("LED colours")));
}

} // namespace
