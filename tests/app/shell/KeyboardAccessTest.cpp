// The main window and its sub-windows from the keyboard and through the accessibility tree, on
// the offscreen platform against the in-process mouse: every control a user can press has a
// role and a name, Tab reaches every control once in the window's order, Space and Enter press,
// and the message dialogs answer Enter with OK and Esc with Cancel.
#include "AboutConnortller.h"
#include "AppDelegate.h"
#include "MainSubView1.h"
#include "MainSubWindows.h"
#include "MainView.h"
#include "MainViewLayout.h"
#include "MouseOnBus.h"
#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "TempHome.h"
#include "ZqButton.h"
#include "ZqImageView.h"
#include "ZqMenulist.h"
#include "ZqNoTitleWindow.h"
#include "ZqTextField.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// Starts the whole application on an in-process mouse and checks it three ways: by walking the
// accessibility tree, by following Qt's focus chain and by sending key events. walk gathers what
// it meets into a Walk, with pressable deciding which roles need a name. The fixture swaps the
// application's message dialogs for a recorder that answers at once, so most tests never block.
// Tests that call OstrixAction::showPopView themselves get the real modal dialog, and must queue a
// timer beforehand because the call returns only once something ends the run.
bool pressable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::EditableText:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// The result of one walk, a snapshot: later changes to the window need a new walk. The pointers in
// reached are not owned and serve only to ask whether a given widget was met. pressables counts
// the unnamed elements too.
struct Walk {
    std::set<QObject *> reached;
    QStringList unnamed;
    int pressables = 0;
};

// Every visible element under iface; the pressable ones must carry a name.
void walk(QAccessibleInterface *iface, Walk &result, int depth = 0)
{
    // Returning here drops the whole subtree, so children of an invisible element are never
    // counted. The depth limit bounds the recursion if an interface tree is very deep or loops
    // back on itself.
    if (!iface || depth > 30 || iface->state().invisible)
        return;
    // Some elements have no QObject, such as the items of a Qt list. They add nothing to reached
    // but are still counted and checked for a name below.
    if (QObject *object = iface->object())
        result.reached.insert(object);
    // A read-only field is a label: read, not pressed.
    const bool label = iface->role() == QAccessible::EditableText && iface->state().readOnly;
    // The count goes up before the name is looked at, so a minimum on pressables holds regardless
    // of naming faults, which are reported separately.
    if (pressable(iface->role()) && !label) {
        ++result.pressables;
        // A name of blanks alone counts as missing. The entry gives the role in hexadecimal: a
        // nameless button whose object name is okBtn is listed as "okBtn (role 2b)".
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            result.unnamed << QStringLiteral("%1 (role %2)")
                                  .arg(iface->object() ? iface->object()->objectName() : QStringLiteral("?"))
                                  .arg(int(iface->role()), 0, 16);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), result, depth + 1);
}

Walk walkWindow(QWidget *window)
{
    Walk result;
    walk(QAccessible::queryAccessibleInterface(window), result);
    return result;
}

// Builds a fresh application for each test and keeps hold of what it would otherwise do to the
// outside: dialogs shown, quit requests and the profile store.
class KeyboardAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mouse is created before the application launches and is destroyed after it, so it is
        // there for the delegate's whole life.
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        MainViewEnvironment e;
        // The application receives a bare pointer while the fixture keeps ownership, so tests can
        // change and inspect the very store the window works on. store is null until this callback
        // has run.
        e.profileStore = [this] {
            store = std::make_unique<ProfieController>();
            return store.get();
        };
        // Stands in for the modal dialog. The key is recorded and onDialog runs before the return,
        // so a hook sees the application while the question is still open. Without a choice the
        // result is true whatever answer holds, as such a dialog only informs.
        e.showPopView = [this](const QString &key, bool choose) {
            dialogs << key;
            if (onDialog)
                onDialog(key);
            return choose ? answer : true;
        };
        // Counting instead of quitting keeps the test process alive and lets a test assert that no
        // quit was asked for.
        e.quit = [this] { ++quits; };
        delegate = std::make_unique<AppDelegate>(e);
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
        // QWidget::hasFocus is true only in the active window, so the focus tests depend on this
        // activation and on the short wait that lets its events arrive.
        delegate->window()->activateWindow();
        QTest::qWait(50);
    }
    void TearDown() override
    {
        // The application goes first, while the mouse and the store it was given still exist.
        delegate.reset();
        mouse.reset();
    }
    MainView *view() const { return delegate->mainView(); }
    ZqButton *button(int tag) const { return view()->buttonWithTag(tag); }

    // The controls Tab visits from the first, in order, until it comes round again.
    QList<QWidget *> tabChain() const
    {
        QList<QWidget *> chain;
        QWidget *window = delegate->window();
        // The focus chain is a ring through the window and its children, so the walk starts just
        // after the window and ends on meeting it again. The step limit keeps a damaged ring from
        // hanging the test.
        QWidget *w = window->nextInFocusChain();
        for (int step = 0; w && w != window && step < 2000; ++step, w = w->nextInFocusChain()) {
            // Qt puts widgets in the chain whatever their state, so the ones Tab would skip are
            // filtered here. The policy is a bit mask: StrongFocus contains the TabFocus bit and
            // passes, ClickFocus does not.
            const bool tabbable = (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled();
            if (tabbable && !chain.contains(w))
                chain << w;
        }
        return chain;
    }

    // Members are destroyed in reverse order, so home, declared first, outlives everything the
    // application used.
    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<AppDelegate> delegate;
    QStringList dialogs;
    std::function<void(const QString &)> onDialog;
    // The reply to dialogs that offer a choice; the others ignore it.
    bool answer = true;
    int quits = 0;
};

TEST_F(KeyboardAccess, EveryPressableControlOfTheMainWindowHasANameAndARole)
{
    const Walk tree = walkWindow(delegate->window());
    EXPECT_TRUE(tree.unnamed.isEmpty()) << tree.unnamed.join(", ").toStdString();
    // Every visible kit button is in the tree, as a button or a check box.
    int buttons = 0;
    // Comes from the widget tree rather than the accessibility tree, so a button absent from the
    // latter is noticed. findChildren also returns hidden widgets, hence the filter.
    for (ZqButton *b : delegate->window()->findChildren<ZqButton *>()) {
        if (!b->isVisibleTo(delegate->window()) || b->isDecoration())
            continue;
        ++buttons;
        EXPECT_TRUE(tree.reached.count(b)) << b->objectName().toStdString() << " is not in the accessibility tree";
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), b->isCheckable() ? QAccessible::CheckBox : QAccessible::Button) << b->objectName().toStdString();
        // Fails only for an enabled button without actions; a disabled one may offer none.
        EXPECT_FALSE(iface->actionInterface()->actionNames().isEmpty() && b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_GE(buttons, 40) << "window buttons, pages, modes, library, link, view switch, captions, Apply row, menu";
    // One more than the buttons, because the editable profile name is pressable without being a
    // ZqButton.
    EXPECT_GE(tree.pressables, buttons + 1) << "and the name field";

    // Names say what the picture shows: the tooltip's words where a button has no title.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button(119))->text(QAccessible::Name), "Create a new profile");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button(129))->text(QAccessible::Name), "Apply the changes and close");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view()->captionButton(0))->text(QAccessible::Name), "Left click");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view()->profileNameTxt())->text(QAccessible::Name), "Profile name");
    // The same interface is read before and after the click, which shows that the state is
    // computed when asked and not stored with the interface.
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(button(126));
    EXPECT_FALSE(link->state().checked);
    QTest::mouseClick(button(126), Qt::LeftButton);
    EXPECT_TRUE(link->state().checked) << "the check box's state reaches the reader";
}

TEST_F(KeyboardAccess, TheSideViewMenuListDialogsAndAboutWindowAreNamedToo)
{
    // Switches to the side view, whose captions are invisible before this and would be skipped by
    // walk.
    QTest::mouseClick(button(132), Qt::LeftButton);
    Walk side = walkWindow(delegate->window());
    EXPECT_TRUE(side.unnamed.isEmpty()) << side.unnamed.join(", ").toStdString();
    EXPECT_TRUE(side.reached.count(view()->captionButton(3))) << "the side view's captions";

    Walk menu;
    delegate->applicationMenu()->popup(QPoint(100, 100));
    // popup returns without waiting for a choice. A menu that is not yet visible would end the
    // walk at its root and leave the result empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->applicationMenu()->isVisible(); }, 1000));
    walk(QAccessible::queryAccessibleInterface(delegate->applicationMenu()), menu);
    delegate->applicationMenu()->hide();
    EXPECT_TRUE(menu.unnamed.isEmpty()) << menu.unnamed.join(", ").toStdString();
    EXPECT_GE(menu.pressables, 4);

    // The store is changed behind the window's back, so the menu has to be refreshed by hand
    // before the list is opened.
    store->addProfileByName("Kept", nullptr);
    view()->refreshProfileMenu();
    QTest::mouseClick(button(118), Qt::LeftButton);
    ZqMenulist *list = nullptr;
    // The list is a top-level window, not a child of the main one, so it is searched for by type
    // until a visible one turns up.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<ZqMenulist *>(top); l && l->isVisible())
                list = l;
        return list != nullptr;
    }, 2000));
    Walk entries = walkWindow(list);
    EXPECT_TRUE(entries.unnamed.isEmpty()) << entries.unnamed.join(", ").toStdString();
    EXPECT_GE(entries.pressables, 1);
    list->hide();

    for (const bool choose : {true, false}) {
        QString title;
        Walk dialog;
        // Fires inside the dialog's own event loop. Capturing locals by reference works because
        // showPopView does not return before stopModal has been called here.
        QTimer::singleShot(50, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() == "WarningNeedSave" && top->isVisible()) {
                    title = top->windowTitle();
                    dialog = walkWindow(top);
                    EXPECT_EQ(top->parentWidget(), delegate->window()) << "transient for the main window";
                    static_cast<ZqNoTitleWindow *>(top)->stopModal(0);
                }
            }
        });
        OstrixAction::showPopView("WarningNeedSave", choose);
        // title stays empty if the timer never found the dialog, so this also proves that the
        // block above ran.
        EXPECT_EQ(title, "Unsaved changes") << "titled for people, not with its key";
        EXPECT_TRUE(dialog.unnamed.isEmpty()) << dialog.unnamed.join(", ").toStdString();
        // OK and Cancel make two; without a choice only OK is left. The dialog's text must not
        // count as pressable.
        EXPECT_EQ(dialog.pressables, choose ? 2 : 1);
    }

    ZqNoTitleWindow *about = AboutConnortller::shareAboutController()->window();
    about->show();
    Walk aboutTree = walkWindow(about);
    EXPECT_TRUE(aboutTree.unnamed.isEmpty()) << aboutTree.unnamed.join(", ").toStdString();
    EXPECT_GE(aboutTree.pressables, 1);
    about->hide();
}

TEST_F(KeyboardAccess, TheSubWindowsNameEveryPressableControl)
{
    using Kind = MainSubWindows::Kind;
    // Each row opens its window with a mouse click on the main window, so the path a user takes is
    // covered along with the window itself.
    const struct {
        const char *what;
        std::function<void()> open;
        Kind kind;
    } windows[] = {
        {"performance", [&] { QTest::mouseClick(button(MainViewController::kPreformanceBtn), Qt::LeftButton); }, Kind::Performance},
        {"key assignment", [&] { QTest::mouseClick(view()->captionButton(1), Qt::LeftButton); }, Kind::KeyAssign},
        {"macro editor", [&] { QTest::mouseClick(button(MainViewController::kMacroSettingBtn), Qt::LeftButton); }, Kind::Macro},
        {"lighting editor", [&] { QTest::mouseClick(button(MainViewController::kLightOptionBtn), Qt::LeftButton); }, Kind::Light},
    };
    for (const auto &w : windows) {
        w.open();
        ZqNoTitleWindow *sub = nullptr;
        // The assignment inside the condition is intended: sub keeps the window found by the last
        // poll, and the null check comes before isVisible.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (sub = view()->subWindows()->window(w.kind)) && sub->isVisible(); }, 3000))
            << w.what << " did not open";
        QTest::qWait(50);
        const Walk tree = walkWindow(sub);
        EXPECT_TRUE(tree.unnamed.isEmpty()) << w.what << ": " << tree.unnamed.join(", ").toStdString();
        EXPECT_GE(tree.pressables, 3) << w.what;
        int buttons = 0;
        for (ZqButton *b : sub->findChildren<ZqButton *>()) {
            if (b->isVisibleTo(sub) && !b->isDecoration()) {
                ++buttons;
                EXPECT_TRUE(tree.reached.count(b)) << w.what << ": " << b->objectName().toStdString();
            }
        }
        EXPECT_GE(buttons, 2) << w.what;
        sub->close();
        // The main window must have left its modal state before the next row clicks on it, so
        // closing alone is not enough.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view()->controller()->isModalSeron() == 0; }, 3000)) << w.what;
    }
}

TEST_F(KeyboardAccess, TabVisitsEveryControlOnceInTheWindowsOrder)
{
    const QList<QWidget *> chain = tabChain();
    QStringList names;
    for (QWidget *w : chain)
        names << w->objectName();
    // The layout table's order, the top view's captions in place of the sub-views, Apply and OK
    // left out while there is nothing to write, the menu button last.
    QStringList expected;
    // The expectation is built from the layout table, so a control added there is expected in the
    // chain automatically. subView1 is a container and is replaced by its captions, listed in
    // their Tab order.
    for (const OstrixLayout::MainViewControl &control : OstrixLayout::mainViewControls()) {
        const QString name = QString::fromLatin1(control.name);
        if (name == "subView1") {
            for (const char *caption : {"leftClickBtn", "WhellUpBtn", "WhellBtn", "WhellDownBtn", "rightBtn", "rightBtn1",
                                        "rightBtn2", "rightBtn3", "midleBtn1", "midleBtn2"})
                expected << caption;
        } else if (name != "subView2" && name != "applyBtn" && name != "okBtn") {
            expected << name;
        }
    }
    expected << "applicationMenuBtn";
    // Comparing whole lists catches a missing, an extra and a misplaced control in one step.
    EXPECT_EQ(names, expected);
    for (QWidget *w : chain)
        EXPECT_FALSE(qobject_cast<ZqButton *>(w) && static_cast<ZqButton *>(w)->isDecoration());
}

TEST_F(KeyboardAccess, SpaceAndEnterPressTheFocusedButtonAndTheFocusShows)
{
    ZqButton *newButton = button(MainViewController::kProfileNewBtn);
    // Taken before the focus is set, as the picture to compare the focus ring against.
    const QImage before = newButton->grab().toImage();
    newButton->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(newButton->hasFocus());
    EXPECT_NE(newButton->grab().toImage(), before) << "the focus ring is drawn";
    QTest::keyClick(newButton, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view()->profileNameTxt()->text() == "NewPF_1"; }, 1000));
    ZqButton *apply = button(MainViewController::kApplyBtn);
    // The new profile is the change that enables Apply; a disabled button could neither take the
    // focus nor be pressed.
    ASSERT_TRUE(apply->isEnabled());
    apply->setFocus(Qt::TabFocusReason);
    QTest::keyClick(apply, Qt::Key_Return);
    // Asks the store itself, so the profile must really have been written and not merely be
    // displayed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->getProfileByName("NewPF_1") != nullptr; }, 1000));
    EXPECT_FALSE(apply->isEnabled());

    // A focused caption shows its line, as the pointer does.
    ZqButton *caption = view()->captionButton(0);
    caption->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(view()->subView1()->currSelectedBtn(), 1);
    EXPECT_FALSE(view()->subView1()->lineImgView()->image().isNull());
    view()->captionButton(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(view()->subView1()->currSelectedBtn(), 5) << "the right-click caption's line";
    button(MainViewController::kApplyBtn + 2)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(view()->subView1()->lineImgView()->image().isNull()) << "leaving the captions clears the line";
    // The counters cover the whole test: none of the key presses above asked a question or tried
    // to quit.
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(KeyboardAccess, TheModeGroupSelectsOnlyAfterTheBattleWarningIsAnswered)
{
    ZqButton *battle = button(MainViewController::kBattleModeBtn);
    // Starts as true so that the test fails if the hook never runs.
    bool selectedWhileAsking = true;
    onDialog = [&](const QString &key) {
        // True if battle is already selected or normal no longer is; either would mean that the
        // mode changed before the answer.
        if (key == "WarningBattle")
            selectedWhileAsking = battle->isSelected() || button(MainViewController::kNormalModeBtn)->isSelected() == false;
    };
    QTest::mouseClick(battle, Qt::LeftButton);
    ASSERT_EQ(dialogs, QStringList({"WarningBattle"}));
    EXPECT_FALSE(selectedWhileAsking) << "normal stays selected while the question is open";
    // The fixture's default answer is yes, so the mode may change once the question is closed.
    EXPECT_TRUE(battle->isSelected());
}

TEST_F(KeyboardAccess, EnterAnswersOkAndEscCancelInTheMessageDialogs)
{
    // Enter confirms unless Cancel has the focus, and Esc gives false even in the dialog that has
    // only OK.
    const struct {
        bool choose;
        Qt::Key key;
        bool focusCancel;
        bool result;
    } cases[] = {
        {true, Qt::Key_Return, false, true},  {true, Qt::Key_Enter, false, true}, {true, Qt::Key_Escape, false, false},
        {true, Qt::Key_Return, true, false}, // Enter presses the focused Cancel
        {false, Qt::Key_Return, false, true}, {false, Qt::Key_Escape, false, false},
    };
    for (const auto &c : cases) {
        QTimer::singleShot(50, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() != "WarningReset" || !top->isVisible())
                    continue;
                // With no focused child the key goes to the window itself.
                QWidget *target = top->focusWidget() ? top->focusWidget() : top;
                if (c.focusCancel) {
                    QTest::keyClick(target, Qt::Key_Tab);
                    // keyClick sends to the widget it is given, not to the focused one, so the
                    // target must be read again after Tab has moved the focus from OK to Cancel.
                    target = top->focusWidget();
                }
                QTest::keyClick(target, c.key);
            }
        });
        // Ends a run that the key failed to end, so a failure is reported instead of hanging. A
        // single-shot timer is inactive once fired, which is how the check below tells the two
        // endings apart.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<ZqNoTitleWindow *>(top); w && w->isInModalRun())
                    w->stopModal(7);
        });
        guard.start(3000);
        const bool result = OstrixAction::showPopView("WarningReset", c.choose);
        EXPECT_TRUE(guard.isActive()) << "the key did not end the dialog (key " << c.key << ")";
        EXPECT_EQ(result, c.result) << "key " << c.key << " choose " << c.choose << " on Cancel " << c.focusCancel;
    }

    // The About window: Esc closes it.
    QTimer::singleShot(50, [] {
        ZqNoTitleWindow *about = AboutConnortller::shareAboutController()->window();
        QTest::keyClick(about->focusWidget() ? about->focusWidget() : about, Qt::Key_Escape);
    });
    // Blocks until the window closes, so the Esc has to be queued first.
    AboutConnortller::shareAboutController()->runModal();
    EXPECT_FALSE(AboutConnortller::shareAboutController()->window()->isVisible());
}

} // namespace
