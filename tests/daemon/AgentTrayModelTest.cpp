// The tray's texts from the agent's state: what a user reads in the tooltip and the menu.
#include "AgentTrayModel.h"

#include <gtest/gtest.h>

namespace {

// Feeds a model with presence, names, active slot and DPI and compares the finished texts. Slots
// and levels count from 0 but are shown from 1, and one DPI step is 50, so setDpi(1, 32, 16) reads
// as level 2 with 1600 × 800.
TEST(AgentTrayModel, TooltipSaysPresenceSlotAndDpi)
{
    AgentTrayModel model;
    EXPECT_EQ(model.toolTip(), "Ostrix mouse\nNo Ostrix mouse is connected.");
    model.setPresent(true);
    EXPECT_EQ(model.toolTip(), "Ostrix mouse");
    model.setSlotNames({"Work", QString(), "  "});
    model.setActiveSlot(0);
    model.setDpi(1, 32, 16);
    EXPECT_EQ(model.toolTip(), "Ostrix mouse\nProfile 1 – Work\nDPI level 2: 1600 × 800");
    model.setActiveSlot(2);
    EXPECT_EQ(model.slotTitle(2), "Profile 3") << "a blank name shows only the number";
    // Gone and back (the start-up reset does this): what the mouse keeps stays known.
    model.setPresent(false);
    EXPECT_EQ(model.toolTip(), "Ostrix mouse\nNo Ostrix mouse is connected.");
    model.setPresent(true);
    EXPECT_EQ(model.activeSlot(), 2);
}

TEST(AgentTrayModel, OutOfRangeReportsChangeNothingAndNamesLoseControlCharacters)
{
    AgentTrayModel model;
    model.setPresent(true);
    model.setActiveSlot(4);
    model.setDpi(0, 20, 20);
    // The 4 set above does not survive these calls: afterwards no slot is active.
    for (int slot : {-1, 10, 2147483647})
        model.setActiveSlot(slot);
    EXPECT_EQ(model.activeSlot(), -1) << "an unknown slot is not shown as any slot";
    model.setActiveSlot(4);
    // Unlike the slot, a refused DPI report keeps the last good one, 20 × 50 = 1000.
    for (auto [level, x, y] : {std::tuple{5, 1, 1}, {-1, 1, 1}, {0, 256, 1}, {0, 1, -3}})
        model.setDpi(level, x, y);
    EXPECT_TRUE(model.toolTip().endsWith("DPI level 1: 1000 × 1000")) << model.toolTip().toStdString();

    QStringList names(10);
    // Each control character becomes one blank, so \x07 and the newline leave two.
    names[4] = QString::fromUtf8("Evil\x1b]0;title\x07\nName");
    model.setSlotNames(names);
    EXPECT_EQ(model.slotTitle(4), "Profile 5 – Evil ]0;title  Name");
    EXPECT_TRUE(model.slotTitle(10).isEmpty());
}

TEST(AgentTrayModel, TextsComeFromTheLookupWithEnglishAsFallback)
{
    // Other keys get a null text, which keeps the English line.
    AgentTrayModel model([](const QString &key) {
        return key == "Profile %1" ? QStringLiteral("Profil %1") : QString();
    });
    model.setPresent(true);
    model.setActiveSlot(1);
    EXPECT_EQ(model.toolTip(), "Ostrix mouse\nProfil 2");
}

} // namespace
