// The performance window end to end on the shared private desktop: a strict ostrix-virtual-mouse,
// ostrix-daemon and ostrix-option; xdotool opens the window, sets four levels with separate X
// and Y (one typed as 1234) and 500 Hz, tries them with the window's Apply, keeps them with OK
// and writes the page with the main window's Apply. The mouse's memory is checked byte for byte
// and no transfer may have been refused. Skips when a tool or program is missing.
#include "DesktopSession.h"
#include "LevelViewsLayout.h"
#include "MainViewLayout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using OstrixTest::DesktopSession;
const OstrixLayout::LevelWindowLayout &kWindow = OstrixLayout::kPerformanceLayout;

class PerformanceEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        options.strictMouse = true;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();
    }

    QPoint mainControl(int tag) const
    {
        return main + OstrixLayout::mainViewControl(tag)->frame.topLeft().center();
    }
    // Types a DPI number into a field of level 0-3: click, select all, digits, Return.
    void typeLevel(int level, const QRect &field, const QString &dpi)
    {
        desktop.click(performance + kWindow.levelView(level).topLeft() + field.center());
        desktop.key("ctrl+a");
        desktop.type(dpi);
        desktop.key("Return");
    }
    QByteArray profile(int slot) const { return DesktopSession::slotBlock(desktop.dump(), slot, "profile"); }

    DesktopSession desktop;
    QPoint main;
    QPoint performance;
};

TEST_F(PerformanceEndToEnd, FourLevelsWithSeparateXAndYAndAReportRate)
{
    desktop.startAgent();
    desktop.startOption();
    main = desktop.mainWindow();
    ASSERT_GE(main.x(), 0) << "the main window did not appear";
    desktop.moveAway();
    QTest::qWait(500);
    const int slot = desktop.dump()["activeSlot"].toInt();
    const QByteArray before = profile(slot);
    ASSERT_EQ(before.size(), 154);

    desktop.click(mainControl(124));
    performance = desktop.windowOrigin("Performance settings", 15000);
    ASSERT_GE(performance.x(), 0) << "the performance window did not appear";
    QTest::qWait(400);
    desktop.screenshot("performance-open");

    // Four levels from the list (opened under its button, chosen with the keyboard).
    desktop.click(performance + kWindow.levelSelBtn.center());
    desktop.screenshot("performance-level-list");
    desktop.key("Home Down Down Down Return");
    // Separate X and Y, then each level's X and Y.
    desktop.click(performance + kWindow.enableXYChk.center());
    const char *x[] = {"400", "1234", "2000", "3000"};
    const char *y[] = {"800", "1600", "2500", "6000"};
    for (int level = 0; level < 4; ++level) {
        typeLevel(level, OstrixLayout::kLevelXField, QLatin1StringView(x[level]));
        typeLevel(level, OstrixLayout::kLevelYField, QLatin1StringView(y[level]));
    }
    // 500 Hz: written at once.
    desktop.click(performance + kWindow.rateBtns[2].center());
    EXPECT_TRUE(desktop.waitFor([&] { return profile(slot).at(4) == 2; }, 3000)) << "500 Hz did not reach the mouse";
    ASSERT_TRUE(desktop.transfersSettled());
    desktop.moveAway();
    desktop.screenshot("performance-four-levels");

    // The window's Apply: the levels live in the running slot.
    desktop.click(performance + kWindow.applyBtn.center());
    const int codes[4][2] = {{8, 16}, {24, 32}, {40, 50}, {60, 120}};
    QByteArray live;
    EXPECT_TRUE(desktop.waitFor([&] {
        live = profile(slot);
        return std::uint8_t(live.at(8 + 5 * 3)) == 60 && std::uint8_t(live.at(5)) == std::uint8_t(before.at(5));
    }, 5000)) << "the levels were not written live";
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(std::uint8_t(live.at(8 + 5 * level)), codes[level][0]) << "X of level " << level + 1;
        EXPECT_EQ(std::uint8_t(live.at(7 + 5 * level)), codes[level][1]) << "Y of level " << level + 1;
    }
    EXPECT_EQ(std::uint8_t(live.at(6)), 4 * 16 + 3) << "four levels, the fourth active";

    // OK hands the page back (once Apply's write has ended: clicks meanwhile are dropped); the
    // main window's Apply writes the slot whole.
    ASSERT_TRUE(desktop.transfersSettled()) << "Apply's write did not end";
    desktop.click(performance + kWindow.okBtn.center());
    ASSERT_TRUE(desktop.windowGone("Performance settings")) << "OK did not close the window";
    desktop.moveAway();
    desktop.screenshot("performance-page-unsaved");
    const QJsonObject beforeApply = desktop.dump();
    desktop.click(mainControl(128));
    QByteArray written;
    EXPECT_TRUE(desktop.waitFor([&] {
        const QJsonObject now = desktop.dump();
        written = DesktopSession::slotBlock(now, slot, "profile");
        return DesktopSession::slotBlock(now, slot, "name") != QByteArray() && now["slots"] != beforeApply["slots"];
    }, 5000));
    QTest::qWait(800);
    written = profile(slot);
    QByteArray expected = before;
    expected[4] = 2;
    expected[6] = char(4 * 16 + 3);
    for (int level = 0; level < 4; ++level) {
        expected[8 + 5 * level] = char(codes[level][0]);
        expected[7 + 5 * level] = char(codes[level][1]);
    }
    // A whole block gives every zone effect 1 in normal mode (the live mode write gave zone 2
    // effect 2); the checksum byte follows the block, and the firmware notes any that does not fit.
    for (int zone = 0; zone < 4; ++zone)
        expected[42 + 4 * zone] = 1;
    // Levels beyond those in use are written as zeros.
    for (int byte = 7 + 5 * 4; byte < 7 + 5 * 7; ++byte)
        expected[byte] = 0;
    expected[3] = written[3];
    EXPECT_EQ(written.toHex().toStdString(), expected.toHex().toStdString());
    for (const QJsonObject &transfer : desktop.transfers())
        EXPECT_FALSE(transfer["note"].toString().contains("checksum")) << transfer["note"].toString().toStdString();
    EXPECT_EQ(desktop.refusedTransfers(), 0);
    desktop.screenshot("performance-page-written");
}

} // namespace
