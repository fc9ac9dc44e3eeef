// The lighting editor's widgets on the offscreen platform, opened from the main window's
// lighting button: its window, the zone buttons and hot spots as two groups, a pick on the
// wheel reaching the zone's colour and swatches, Escape as Cancel, OK marking the page. Each
// state is saved as a picture for looking at.
#include "LightView.h"
#include "LightViewLayout.h"
#include "MainSubWindows.h"
#include "MainView.h"
#include "MouseOnBus.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"
#include "ZqButton.h"
#include "ZqColorView.h"
#include "ZqImageBgView.h"
#include "ZqImageView.h"
#include "ZqNoTitleWindow.h"
#include "ZqSetpPanelObj.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = MainSubWindows::Kind;

// SetUp goes as far as opening the lighting window, so each test starts with the editor filled
// from four known colours and no zone chosen.
class LightWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        // The fixture keeps the store alive and the view only borrows it. The store goes after
        // TearDown has dropped the window.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        e.showPopView = [](const QString &, bool) { return true; };
        // Messages are collected instead of shown, so a test can check that there were none.
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        window = std::make_unique<ZqNoTitleWindow>(QSize(870, 660));
        main = BrafoImageView::create<MainView>(QRect(0, 0, 870, 660), e);
        window->setContentView(main);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(20);
        // Set after startup has loaded a profile and before the click below, because the editor
        // takes its colours from the page when it opens.
        selProfile.lightColorArr = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}};
        isNeedSave = false;
        // Brings the main window's Apply button in line with the flag just cleared, so that
        // finding it enabled after OK means something.
        main->controller()->refreshApplyBtn();
        QTest::mouseClick(main->buttonWithTag(MainViewController::kLightOptionBtn), Qt::LeftButton);
        sub = main->subWindows()->window(Kind::Light);
        ASSERT_NE(sub, nullptr);
        light = qobject_cast<LightView *>(sub->contentView());
        ASSERT_NE(light, nullptr);
        // The clicks and grabs that follow need the window on the platform's screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    }
    void TearDown() override
    {
        // Closes the windows while the mouse still exists. The pointers main, sub and light are
        // not valid afterwards.
        window.reset();
        mouse.reset();
        resetOstrixGlobals();
    }

    void shot(const QString &name)
    {
        // The folder is a string literal set at build time, joined to the slash by the compiler.
        // It is created when needed, so pictures are always attempted here.
        QDir().mkpath(QStringLiteral(OSTRIX_WIDGET_SHOT_DIR));
        light->grab().save(QStringLiteral(OSTRIX_WIDGET_SHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<ZqNoTitleWindow> window;
    MainView *main = nullptr;
    // The fixture does not own this window or its content: both pointers are dead once OK or
    // Escape has closed it and the deferred deletion has run.
    ZqNoTitleWindow *sub = nullptr;
    LightView *light = nullptr;
    std::vector<QString> infos;
};

// Follows the two zone groups, the wheel and the swatches through one session by mouse and
// keyboard, then checks that OK hands the result to the page.
TEST_F(LightWidgets, PickAZoneColourOnTheWheelAndKeepItWithOk)
{
    EXPECT_EQ(sub->size(), QSize(678, 493));
    EXPECT_EQ(sub->dragHeight(), 60);
    EXPECT_FALSE(light->bgImage().isNull()) << "LightOptionView_Normal.png is in the resources";
    EXPECT_EQ(light->zoneButton(3)->geometry(), QRect(53, 59, 61, 35));
    EXPECT_EQ(light->btnColorRect(0), QRect(239, 61, 57, 31));
    EXPECT_EQ(light->colorView()->geometry(), QRect(327, 77, 303, 260));
    EXPECT_EQ(light->afterColorView()->geometry(), QRect(479, 355, 149, 38));
    EXPECT_EQ(light->buttonWithTag(LightViewController::kOkBtn)->geometry(), QRect(422, 443, 118, 25));
    EXPECT_EQ(light->zoneButton(0)->toolTip(), QStringLiteral("Adjust the color"));
    EXPECT_EQ(light->buttonWithTag(LightViewController::kOkBtn)->toolTip(), QStringLiteral("Close"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(light->lineImageView(i)->image().isNull()) << i;
    // Step 0 means that no zone is chosen.
    EXPECT_EQ(light->lightSetp()->currentSetp(), 0);
    shot(QStringLiteral("light-1-opened"));

    // The hot spot of the logo chooses the logo zone through its own group.
    QTest::mouseClick(light->hotSpot(2), Qt::LeftButton);
    // Hot spots and line images count from 0, but steps and the selected index from 1: hotSpot(2)
    // gives step 3 and line image 2.
    EXPECT_EQ(light->lightTagSetp()->currentSetp(), 3);
    EXPECT_EQ(light->controller()->currSelectedIndex(), 3);
    // Asks whether the line is shown relative to the editor, whatever the state of the windows
    // around it.
    EXPECT_TRUE(light->lineImageView(2)->isVisibleTo(light));
    EXPECT_EQ(light->afterColorView()->bgColor(), QColor(0, 0, 255));
    shot(QStringLiteral("light-2-logo-chosen"));

    // A pick on the wheel: its colour at that point becomes the zone's.
    const QPoint at = light->colorView()->pointOf(QColor::fromHsv(300, 180, 255));
    // Read back from the wheel instead of using the requested colour, about 255, 75, 255, because
    // a whole pixel need not hit it exactly.
    const QColor expected = light->colorView()->colorAt(at);
    ASSERT_TRUE(expected.isValid());
    QTest::mouseClick(light->colorView(), Qt::LeftButton, {}, at);
    EXPECT_EQ(light->afterColorView()->bgColor(), expected);
    // The zone's former page colour moves to the before swatch, since this is its first pick.
    EXPECT_EQ(light->beforeColorView()->bgColor(), QColor(0, 0, 255));
    // Uses the controller's own conversion, so the comparison follows its rounding.
    EXPECT_EQ(currSetProfile.lightColorArr[2].cR, LightViewController::componentByte(expected.redF()));
    EXPECT_EQ(currSetProfile.lightColorArr[2].cG, LightViewController::componentByte(expected.greenF()));
    shot(QStringLiteral("light-3-picked"));

    // The zone button of the middle zone, from the keyboard.
    light->zoneButton(0)->setFocus();
    QTest::keyClick(light->zoneButton(0), Qt::Key_Space);
    // Zone button 0 stands for zone 1, whose colour is lightColorArr[0].
    EXPECT_EQ(light->controller()->currSelectedIndex(), 1);
    // Choosing another zone takes away the logo's line.
    EXPECT_FALSE(light->lineImageView(2)->isVisibleTo(light));
    shot(QStringLiteral("light-4-middle-chosen"));
    // The wheel by keyboard: an arrow picks the next hue for the chosen zone.
    light->colorView()->setFocus();
    QTest::keyClick(light->colorView(), Qt::Key_Right);
    EXPECT_EQ(light->afterColorView()->bgColor(), light->colorView()->color());
    EXPECT_NE(light->afterColorView()->bgColor(), light->beforeColorView()->bgColor());
    // A copy, taken while the wheel still exists; like expected, it does not depend on the window.
    const QColor keyed = light->colorView()->color();
    EXPECT_EQ(currSetProfile.lightColorArr[0].cG, LightViewController::componentByte(keyed.greenF()));

    QTest::mouseClick(light->buttonWithTag(LightViewController::kOkBtn), Qt::LeftButton);
    // Runs the deferred deletion now, so the lookup below no longer finds the window. light and
    // sub must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->subWindows()->window(Kind::Light), nullptr);
    EXPECT_TRUE(isNeedSave);
    EXPECT_TRUE(main->buttonWithTag(MainViewController::kApplyBtn)->isEnabled());
    EXPECT_EQ(selProfile.lightColorArr[2].cR, LightViewController::componentByte(expected.redF()));
    // SetUp does not clear the record in this fixture, so traffic from startup may be in it.
    // Whatever is there must have been accepted.
    EXPECT_TRUE(mouse->timeline().empty() || mouse->allAccepted());
}

// The widget side of Apply followed by Cancel: the colour is tried on the mouse, and Escape writes
// the page's colours again.
TEST_F(LightWidgets, EscapeCancelsAndPutsThePageColoursBack)
{
    QTest::mouseClick(light->zoneButton(1), Qt::LeftButton);
    QTest::mouseClick(light->colorView(), Qt::LeftButton, {}, light->colorView()->pointOf(QColor::fromHsv(180, 200, 255)));
    QTest::mouseClick(light->buttonWithTag(LightViewController::kApplyBtn), Qt::LeftButton);
    // Apply clears the choice in the zone buttons as well as in the controller.
    EXPECT_EQ(light->lightSetp()->currentSetp(), 0);
    shot(QStringLiteral("light-5-applied"));
    // Drops what startup and Apply recorded, so the count below is only what Escape causes.
    mouse->clear();
    QTest::keyClick(light, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->subWindows()->window(Kind::Light), nullptr);
    EXPECT_FALSE(isNeedSave);
    EXPECT_EQ(currSetProfile.lightColorArr[1].cG, 255u);
    // The picked hue is about 55, 255, 255 and the page's colour 0, 255, 0, so blue is what tells
    // the two apart.
    EXPECT_EQ(currSetProfile.lightColorArr[1].cB, 0u);
    // One write of the colours, with as many entries as a single Apply makes in the controller's
    // test.
    EXPECT_EQ(mouse->timeline().size(), 13u);
    EXPECT_TRUE(infos.empty());
}

} // namespace
