// The lighting editor end to end: the real application, agent and virtual mouse on a private
// desktop. Two zones get new colours on the wheel, Apply sends them live, Cancel sends the
// page's colours again; the transfer log and the running page of the mouse must agree.
#include "DesktopSession.h"
#include "LightViewLayout.h"
#include "MainViewLayout.h"

#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

using OstrixTest::DesktopSession;
using Colours = std::array<std::array<int, 3>, 4>;

// The zone colours of a running page (red of zone z at byte 43 + 4z).
Colours pageColours(const QByteArray &block)
{
    Colours colours{};
    for (std::size_t z = 0; z < 4; ++z)
        for (std::size_t c = 0; c < 3; ++c) {
            const qsizetype at = 43 + 4 * static_cast<qsizetype>(z) + static_cast<qsizetype>(c);
            colours[z][c] = block.size() > at ? static_cast<std::uint8_t>(block.at(at)) : -1;
        }
    return colours;
}

// The colour commands among these transfers: each zone's last value of each component, and
// how many colour commands there were.
Colours loggedColours(const QList<QJsonObject> &transfers, int *count)
{
    Colours colours{};
    for (auto &zone : colours)
        zone.fill(-1);
    *count = 0;
    for (const QJsonObject &transfer : transfers) {
        const QByteArray data = QByteArray::fromHex(transfer["data"].toString().toLatin1());
        if (transfer["dir"].toString() != "set" || data.size() < 5 || static_cast<std::uint8_t>(data.at(0)) != 0xC4 ||
            data.at(1) != 0x0F || data.at(2) != 0)
            continue;
        const int offset = static_cast<std::uint8_t>(data.at(3)) - 0x27;
        if (offset < 0 || offset >= 16 || offset % 4 == 3)
            continue;
        colours[static_cast<std::size_t>(offset / 4)][static_cast<std::size_t>(offset % 4)] = static_cast<std::uint8_t>(data.at(4));
        ++*count;
    }
    return colours;
}

class LightEditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();
    }

    QPoint controlCentre(const char *name) const
    {
        const OstrixLayout::LightViewControl *control = OstrixLayout::lightViewControlNamed(QString::fromLatin1(name));
        return editor + control->frame.topLeft().center();
    }
    QByteArray runningPage()
    {
        const QJsonObject memory = desktop.dump();
        return DesktopSession::slotBlock(memory, memory["activeSlot"].toInt(), "profile");
    }

    DesktopSession desktop;
    QPoint editor;
};

TEST_F(LightEditorEndToEnd, TwoZonesAppliedLiveThenCancelPutsThePageBack)
{
    desktop.startAgent();
    desktop.startOption();
    const QPoint window = desktop.mainWindow();
    ASSERT_GE(window.x(), 0) << "the main window did not appear";
    QTest::qWait(800);
    const Colours page = pageColours(runningPage());
    ASSERT_NE(page[0][0], -1) << "the running page has no colours";

    desktop.click(window + OstrixLayout::mainViewControl(125)->frame.topLeft().center());
    editor = desktop.windowOrigin("LED configuration", 15000);
    ASSERT_GE(editor.x(), 0) << "the lighting editor did not open";
    QTest::qWait(400);
    desktop.screenshot("light-e2e-1-opened");

    // The middle zone from its button, the left zone from its hot spot on the picture; a pick on
    // the wheel for each (its centre is white, its rim fully saturated).
    const QPoint wheel = controlCentre("colorView");
    desktop.click(controlCentre("midLightBtn"));
    desktop.click(wheel + QPoint(70, -20));
    QTest::qWait(200);
    desktop.screenshot("light-e2e-2-middle-picked");
    desktop.click(controlCentre("leftLightTagBtn"));
    desktop.click(wheel + QPoint(-40, 75));
    QTest::qWait(200);
    desktop.screenshot("light-e2e-3-left-picked");
    EXPECT_EQ(pageColours(runningPage()), page) << "picks alone never reach the mouse";

    const qsizetype before = desktop.transfers().size();
    desktop.click(controlCentre("applyBtn"));
    int count = 0;
    Colours applied{};
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        applied = loggedColours(desktop.transfers().mid(before), &count);
        return count == 12;
    }, 10000)) << "Apply sent " << count << " colour commands";
    QTest::qWait(300);
    desktop.screenshot("light-e2e-4-applied");
    EXPECT_NE(applied[0], page[0]);
    EXPECT_NE(applied[3], page[3]);
    EXPECT_NE(applied[0], applied[3]);
    EXPECT_EQ(applied[1], page[1]);
    EXPECT_EQ(applied[2], page[2]);
    EXPECT_EQ(pageColours(runningPage()), applied);

    // Clicks during a write are dropped: Cancel once Apply's write has ended.
    ASSERT_TRUE(desktop.transfersSettled());
    const qsizetype afterApply = desktop.transfers().size();
    desktop.click(controlCentre("cancelBtn"));
    Colours restored{};
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        restored = loggedColours(desktop.transfers().mid(afterApply), &count);
        return count == 12;
    }, 10000)) << "Cancel sent " << count << " colour commands";
    EXPECT_EQ(restored, page);
    EXPECT_EQ(pageColours(runningPage()), page);
    EXPECT_EQ(desktop.refusedTransfers(), 0);
    EXPECT_TRUE(desktop.windowGone("LED configuration"))
        << "the editor stays open after Cancel";
    desktop.screenshot("light-e2e-5-cancelled");
}

} // namespace
