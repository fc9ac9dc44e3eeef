// The macro editor's widgets on the offscreen platform, opened from the main window's macro
// button: a new macro recorded from the window's own key events (native scan codes, a held key,
// a modifier) and clicks, the stop button's click kept out, the step table's rows, the insert
// panel's two arrangements, Escape closing. Each state is saved as a picture for looking at.
#include "MacroView.h"
#include "MainSubWindows.h"
#include "MainView.h"
#include "MouseOnBus.h"
#include "OstrixActionMacros.h"
#include "OstrixActionMenus.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "RigthMouseTBView.h"
#include "TempHome.h"
#include "ZqButton.h"
#include "ZqImageView.h"
#include "ZqMenulist.h"
#include "ZqNoTitleWindow.h"

#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = MainSubWindows::Kind;
using Control = OstrixLayout::MacroControl;

// X11 key codes (evdev + 8).
constexpr quint32 kKeyA = 38, kKeyB = 56, kLeftShift = 50;

// Opens the editor the way a user does: a main window is built over a substitute mouse, its macro
// button is clicked and the window that appears is kept in sub and editor. The tests then work on
// real widgets and on the real event path.
class MacroWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetMacroLibrary();
        MacroViewController::resetRunValues();
        FirmwareTest::loadCatalog(FirmwareTest::testCatalogXml());
        // Created before the main view and, in TearDown, dropped after it, so the device is there
        // for the view's whole life.
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        // The fixture owns the store and the view gets a plain pointer, so the store has to
        // outlive the window.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        e.showPopView = [](const QString &, bool) { return true; };
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        window = std::make_unique<ZqNoTitleWindow>(QSize(870, 660));
        main = BrafoImageView::create<MainView>(QRect(0, 0, 870, 660), e);
        window->setContentView(main);
        window->show();
        // Clicks and key events need a window that is really on screen, so the setup waits for it
        // and stops here if it does not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(20);
        QTest::mouseClick(main->buttonWithTag(MainViewController::kMacroSettingBtn), Qt::LeftButton);
        sub = main->subWindows()->window(Kind::Macro);
        ASSERT_NE(sub, nullptr);
        // Gives null when the window holds some other content, so the assertion below ends the
        // setup before a test uses a wrong pointer.
        editor = qobject_cast<MacroView *>(sub->contentView());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    }
    void TearDown() override
    {
        // The window goes first and takes its views with it. The shared macro menu, which may have
        // the editor as its delegate, and the globals are reset only after that.
        window.reset();
        mouse.reset();
        resetMacroMenuList();
        resetMacroLibrary();
        resetOstrixGlobals();
    }

    void shot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(OSTRIX_WIDGET_SHOT_DIR));
        editor->grab().save(QStringLiteral(OSTRIX_WIDGET_SHOT_DIR "/") + name + QStringLiteral(".png"));
    }
    // A key as the window system delivers it: to the window, with its native scan code.
    void sendKey(quint32 scanCode, bool press, bool repeat = false)
    {
        // The key value is 0 and the text is empty, so only the native scan code can tell the
        // recorder which key it was.
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, 0, Qt::NoModifier, scanCode, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(sub->windowHandle(), &event);
    }
    // Sends the click to the native window at the control's centre, translated to window
    // coordinates. Unlike a click sent to the widget itself, it passes the window level first,
    // where a recording can take it even if the control is disabled.
    void clickOnWindow(Control id)
    {
        QWidget *c = editor->control(id);
        QTest::mouseClick(sub->windowHandle(), Qt::LeftButton, {}, c->mapTo(sub, c->rect().center()));
    }
    // Column 1 holds the step's text. A missing row or cell gives an empty string, so a comparison
    // fails cleanly instead of reading through null.
    QString rowText(int row) const
    {
        QTableWidgetItem *item = editor->keytbView()->item(row, 1);
        return item ? item->text() : QString();
    }

    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<ZqNoTitleWindow> window;
    // These three are only borrowed: the windows own them, and the editor's window is gone once
    // Escape has closed it.
    MainView *main = nullptr;
    ZqNoTitleWindow *sub = nullptr;
    MacroView *editor = nullptr;
    std::vector<QString> infos;
};

TEST_F(MacroWidgets, RecordKeysAModifierAndClicksIntoANewMacro)
{
    EXPECT_EQ(sub->size(), QSize(1048, 633));
    EXPECT_EQ(sub->dragHeight(), 70);
    EXPECT_FALSE(editor->bgImage().isNull()) << "MacroView_Normal.png is in the resources";
    EXPECT_FALSE(editor->control(Control::recordBtn)->isEnabled());
    EXPECT_EQ(editor->control(Control::newMacroBtn)->toolTip(), QStringLiteral("Create a new macro"));
    EXPECT_EQ(editor->keytbView()->columnWidth(1), 156);
    shot(QStringLiteral("macro-1-opened"));

    QTest::mouseClick(editor->button(Control::newMacroBtn), Qt::LeftButton);
    ASSERT_NE(editor->controller()->currMacroInfo(), nullptr);
    EXPECT_EQ(editor->button(Control::macroNameBtn)->text(), QStringLiteral("NewMacro_1"));
    ASSERT_TRUE(editor->control(Control::recordBtn)->isEnabled());
    // The name button opens the shared macro list with the editor as its delegate.
    QTest::mouseClick(editor->button(Control::macroNameBtn), Qt::LeftButton);
    ASSERT_NE(macroMenuList, nullptr);
    EXPECT_TRUE(macroMenuList->isVisible());
    EXPECT_EQ(macroMenuList->delegate(), editor);
    ASSERT_EQ(macroMenuList->listWidget()->count(), 1);
    EXPECT_EQ(macroMenuList->listWidget()->item(0)->text(), QStringLiteral("NewMacro_1"));
    macroMenuList->hide();

    QTest::mouseClick(editor->button(Control::recordBtn), Qt::LeftButton);
    ASSERT_TRUE(editor->controller()->isRecord());
    EXPECT_FALSE(editor->control(Control::newMacroBtn)->isEnabled());
    EXPECT_TRUE(editor->keytbView()->hasFocus() || !QGuiApplication::focusWindow());
    // Shift is held around A, so its release has to come after A's steps and not directly behind
    // its own press.
    sendKey(kLeftShift, true);
    sendKey(kKeyA, true);
    sendKey(kKeyA, false, true); // the window system's repeat pair
    sendKey(kKeyA, true, true);
    sendKey(kKeyA, false);
    sendKey(kLeftShift, false);
    sendKey(kKeyB, true);
    sendKey(kKeyB, false);
    clickOnWindow(Control::newMacroBtn); // a click on another button is a step, not New
    shot(QStringLiteral("macro-2-recording"));
    // Ends the recording through the same window path. Neither half of this click may be kept: the
    // last two steps belong to the click on New before it.
    clickOnWindow(Control::stopBtn);
    EXPECT_FALSE(editor->controller()->isRecord());
    EXPECT_EQ(macroListArrs.size(), 1u);

    const QList<MacroKeyInfo> &steps = editor->controller()->currMacroInfo()->keyInfoArr;
    std::vector<std::pair<int, int>> got;
    for (const MacroKeyInfo &s : steps)
        got.emplace_back(s.keyCode, s.keyFlag);
    // X11 codes 50, 38 and 56 arrive as step codes 56, 0 and 11. The number 56 is thus B on the
    // way in but left shift in the result. A has one press and one release, as the repeat pair
    // added nothing.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{56, 0}, {0, 0}, {0, 1}, {56, 1}, {11, 0}, {11, 1}, {120, 3}, {120, 4}}));
    EXPECT_EQ(steps.last().delay, 0);
    ASSERT_EQ(editor->keytbView()->rowCount(), 8);
    EXPECT_EQ(rowText(0), QStringLiteral("Press Left Shift"));
    EXPECT_EQ(rowText(7), QStringLiteral("L Button Up"));
    EXPECT_FALSE(editor->keytbView()->item(0, 0)->icon().isNull()) << "MacroList_KeyDown.jpg";
    EXPECT_EQ(editor->keytbView()->currentRow(), 7);
    EXPECT_TRUE(editor->control(Control::newMacroBtn)->isEnabled());
    shot(QStringLiteral("macro-3-recorded"));

    // The insert panel: recording types, then the pause types with their own picture.
    editor->keytbView()->selectRow(1);
    EXPECT_EQ(editor->controller()->selectedRow(), 1);
    QTest::mouseClick(editor->button(Control::insertKeyBtn), Qt::LeftButton);
    EXPECT_TRUE(editor->control(Control::insertRecordBtn)->isEnabled());
    EXPECT_TRUE(editor->control(Control::insertRecordBtn)->isVisibleTo(editor));
    EXPECT_FALSE(editor->control(Control::insertIntBtn)->isVisibleTo(editor));
    shot(QStringLiteral("macro-4-insert-panel"));
    ZqMenulist *types = editor->insertMenuList();
    ASSERT_NE(types, nullptr);
    // Tries the menu's delegate path with the one entry there is. The pause type is then set
    // directly on the controller.
    editor->onMenulistSelected(types, macroInsertMenuNode->childAtIndex(0)); // only the test catalog's first entry
    editor->controller()->setInsertType(4, QStringLiteral("Pause after the selected step"));
    EXPECT_TRUE(editor->control(Control::insertIntBtn)->isVisibleTo(editor));
    EXPECT_FALSE(editor->control(Control::insertRecordBtn)->isVisibleTo(editor));
    // Type 4 puts the pause on the selected row 1 itself. No value has been typed in this run, so
    // the default of 50 ms is used, and the table must show it in column 3.
    QTest::mouseClick(editor->button(Control::insertIntBtn), Qt::LeftButton);
    EXPECT_EQ(editor->controller()->currMacroInfo()->keyInfoArr.at(1).delay, 50);
    EXPECT_EQ(editor->keytbView()->item(1, 3)->text(), QStringLiteral("50 ms"));
    shot(QStringLiteral("macro-5-insert-pause"));

    QTest::keyClick(editor, Qt::Key_Escape);
    // The closed window is deleted through a posted event. Without handling it here, the lookup
    // below could still find the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->subWindows()->window(Kind::Macro), nullptr);
    EXPECT_TRUE(infos.empty());
}

} // namespace
