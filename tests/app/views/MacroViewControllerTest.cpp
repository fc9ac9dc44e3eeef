// The macro editor's logic: recording with an injected clock (pauses per mode, repeats,
// modifiers, inserts, the 40-step limit, the stop buttons), step edits, the macro operations
// with their limits and name rules, ".mac" export and import (clashes, numbers, hostile files)
// and Apply / Cancel against the catalog file.
#include "MacroViewController.h"
#include "MacroViewSurface.h"
#include "MouseOnBus.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionMacros.h"
#include "OstrixMacroLibrary.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"
#include "ZqActionArchive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Control = OstrixLayout::MacroControl;

// Stands in for the widgets. It keeps the last value the controller pushed through each call and
// counts the closings, so a test can compare what the editor would show without opening a window.
struct Surface : MacroViewSurface {
    void setMacroName(const QString &n) override { name = n; }
    void reloadSteps(int r) override
    {
        row = r;
        ++reloads;
    }
    void setControlsEnabled(const Enabled &e) override { enabled = e; }
    void setCaptureMode(bool c) override { capture = c; }
    void showDelayModes(int a, int b) override
    {
        delayMode = a;
        insertDelayMode = b;
    }
    // Nothing is kept here; the pause value is read back through
    // MacroViewController::defDelayTime() instead.
    void showDelayFields(int, int) override {}
    void arrangeInsertPanel(int type, const QString &t) override
    {
        insertType = type;
        title = t;
    }
    void closeWindow() override { ++closes; }
    // Looks up the last pushed state by the control's enum value. Until setControlsEnabled has
    // been called, the value-initialised array makes every control read as off.
    bool on(Control c) const { return enabled[static_cast<std::size_t>(c)]; }

    QString name, title;
    int row = -2, reloads = 0, delayMode = 0, insertDelayMode = 0, insertType = 0, closes = 0;
    bool capture = false;
    Enabled enabled{};
};

// Reduces steps to (code, flag) pairs so that order and kind can be compared apart from the
// pauses. Flag 0 is a press, 1 a release, 3 a mouse button down and 4 a button up. The flag is
// needed to read the code: {120, 0} is the F2 key, {120, 3} the left button.
std::vector<std::pair<int, int>> kinds(const QList<MacroKeyInfo> &steps)
{
    std::vector<std::pair<int, int>> out;
    for (const MacroKeyInfo &s : steps)
        out.emplace_back(s.keyCode, s.keyFlag);
    return out;
}

// Pauses in milliseconds, in step order. Each belongs to the step it follows, so entry 0 is the
// wait between the first and the second step.
std::vector<int> delays(const QList<MacroKeyInfo> &steps)
{
    std::vector<int> out;
    for (const MacroKeyInfo &s : steps)
        out.push_back(s.delay);
    return out;
}

// Gives each test an empty macro library, the test catalog and a controller whose clock, panels
// and message boxes are members of the fixture. A test sets now, answer, savePath or openPath
// before it triggers an action, and reads infos, questions and surface afterwards.
class MacroLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library and the run values are global and outlast a test, so they are cleared here
        // as well as in TearDown. Otherwise macro counts, ids and the remembered pause would
        // depend on which tests ran before.
        resetMacroLibrary();
        MacroViewController::resetRunValues();
        FirmwareTest::loadCatalog(FirmwareTest::testCatalogXml());
        MacroViewController::Environment e;
        e.showInfoMessage = [this](const QString &text) { infos.push_back(text); };
        // Logs the question and returns the prepared answer at once. It is true by default, so a
        // test that wants a refusal has to set it to false first.
        e.chooseInfoMessage = [this](const QString &text) {
            questions.push_back(text);
            return answer;
        };
        // Keeps the folder and name that the controller offers, then returns the path a user would
        // have picked.
        e.savePanel = [this](const QString &folder, const QString &name) {
            proposed = folder + "/" + name;
            return savePath;
        };
        e.openPanel = [this](const QString &) { return openPath; };
        // The member is read at each call, not copied when the lambda is made, so moving now
        // between two events sets the measured interval exactly.
        e.monotonicMs = [this] { return now; };
        controller = std::make_unique<MacroViewController>(e);
        // The surface is attached before the first refresh, so that what refreshData reports has
        // somewhere to go.
        controller->setSurface(&surface);
        controller->refreshData();
    }
    void TearDown() override
    {
        // The controller goes first, so that it no longer exists while the global state it works
        // on is emptied.
        controller.reset();
        resetMacroLibrary();
        MacroViewController::resetRunValues();
    }

    // Adds a macro straight to the library, past the editor's own New button and its limit. The
    // caller gets the library's shared pointer, so that changes the controller makes are visible
    // through it.
    std::shared_ptr<MacroInfo> addMacro(const QString &name, QList<MacroKeyInfo> steps = {}, bool hidden = false)
    {
        MacroInfo *added = OstrixAction::addMacorByName(name);
        added->keyInfoArr = std::move(steps);
        added->isNoDisplay = hidden;
        // The menu is refreshed only once steps and the hidden flag are in place, so that it is
        // not built from a half-filled macro.
        OstrixAction::refreshMenuList();
        // addMacorByName hands back a raw pointer, while the list holds the owner. The owner is
        // looked up by address, because a second shared_ptr made from the raw pointer would delete
        // the macro twice. If the list does not hold it, the result is null.
        for (const auto &m : macroListArrs)
            if (m.get() == added)
                return m;
        return nullptr;
    }
    void at(double ms) { now = ms; }
    // A key press or release at a time.
    void key(double ms, int code, bool down)
    {
        // The clock moves before the event is sent, so the event is taken at ms, and the
        // difference between two calls is the pause between them.
        now = ms;
        controller->keyEvent(code, down);
    }
    // Reads the names from the menu tree, not from macroListArrs, so it follows the order in the
    // menu and leaves out hidden macros.
    QStringList displayedNames() const
    {
        QStringList names;
        for (ZqTreeNode *n : macroNode->children())
            names << n->nodeDataAs<MenuInfo>()->macroInfo->nameStr;
        return names;
    }

    OstrixTest::TempHome home;
    Surface surface;
    std::unique_ptr<MacroViewController> controller;
    std::vector<QString> infos, questions;
    bool answer = true;
    QString savePath, openPath, proposed;
    double now = 1000;
};

// These are macOS virtual key codes. A is 0, so a zero code is a real key and not an empty step.
// F1 shares 122 with the middle mouse button, and only the step's flag separates them.
constexpr int A = 0, B = 11, F1 = 122, Shift = 56, RightShift = 60, Command = 55;

TEST_F(MacroLogic, PausesPerModeLandOnTheStepBeforeAndTheLastStepKeepsNone)
{
    struct Case {
        int mode;
        std::vector<int> delays;
    };
    // The four events come 120.9, 299.3 and 45.79 ms apart. Mode 1 stores them cut to 120, 299 and
    // 45, mode 2 stores the fixed value three times, and mode 3 stores zeros. The last step has no
    // successor and so stays at 0 in each mode.
    for (const Case &c : {Case{1, {120, 299, 45, 0}}, Case{2, {75, 75, 75, 0}}, Case{3, {0, 0, 0, 0}}}) {
        auto macro = addMacro(QStringLiteral("M%1").arg(c.mode));
        controller->setSelMacro(macro);
        controller->onSelectDelay(false, c.mode);
        // The fixed value is set in all three modes, which shows that modes 1 and 3 ignore it.
        controller->onDelayTextChange(false, 75);
        controller->buttonAction(Control::recordBtn);
        key(5000, A, true);
        key(5120.9, A, false);
        key(5420.2, B, true); // 299.3 ms: cut, not rounded
        key(5465.99, B, false);
        controller->buttonAction(Control::stopBtn);
        EXPECT_EQ(kinds(macro->keyInfoArr), (std::vector<std::pair<int, int>>{{A, 0}, {A, 1}, {B, 0}, {B, 1}})) << c.mode;
        EXPECT_EQ(delays(macro->keyInfoArr), c.delays) << "mode " << c.mode;
    }
}

TEST_F(MacroLogic, HeldKeysRecordOnceAndModifiersFollowTheirFlag)
{
    auto macro = addMacro("Held");
    controller->setSelMacro(macro);
    controller->buttonAction(Control::recordBtn);
    // Shift goes down at 0 and its repeat at 10 adds no step. The repeat does not restart the
    // measurement either: the first pause is 20 ms, up to the right shift, and not 10.
    key(0, Shift, true);
    key(10, Shift, true); // a repeat
    key(20, RightShift, true);
    key(30, Shift, false); // right shift still holds the flag: pressed again by this key
    key(40, RightShift, false);
    // Five presses at 50 to 54 ms give one step. Its pause is 40 ms, counted from the first press
    // to the release at 90; counted from the last repeat it would be 36.
    for (int n = 0; n < 5; ++n)
        key(50 + n, A, true);
    key(90, A, false);
    key(100, Command, true);
    key(110, Command, false);
    controller->modifierEvent(12, true); // not a modifier code: ignored
    EXPECT_EQ(kinds(macro->keyInfoArr), (std::vector<std::pair<int, int>>{
                                            {Shift, 0}, {RightShift, 0}, {Shift, 0}, {RightShift, 1}, {A, 0}, {A, 1}, {Command, 0}, {Command, 1}}));
    EXPECT_EQ(delays(macro->keyInfoArr), (std::vector<int>{20, 10, 10, 10, 40, 10, 10, 0}));
}

TEST_F(MacroLogic, WhileRecordingOnlyItsStopWorksAndClicksAreSteps)
{
    auto macro = addMacro("Clicks");
    // A second macro is there so that the count of two below would become three if New got through
    // during the recording.
    addMacro("Other");
    controller->setSelMacro(macro);
    controller->buttonAction(Control::recordBtn);
    EXPECT_TRUE(surface.capture);
    // Walks through all the controls, so one that wrongly stays enabled during a recording is
    // reported by its name.
    for (int c = 0; c < OstrixLayout::kMacroControlCount; ++c) {
        const auto id = static_cast<Control>(c);
        const bool expected = id == Control::stopBtn || id == Control::defDelayTxt || id == Control::insertDefDelayTxt ||
                              id == Control::keytbView || id == Control::insertMarkImgView;
        EXPECT_EQ(surface.on(id), expected) << OstrixLayout::macroViewControl(id).name;
    }
    // The handlers are called directly, past the disabled state of the buttons. This checks that
    // the controller itself refuses New, the insert panel's stop and a rename while it records.
    controller->buttonAction(Control::newMacroBtn);
    controller->buttonAction(Control::insertStopBtn);
    controller->onMacroNameTextChange("renamed while recording");
    EXPECT_TRUE(controller->isRecord());
    EXPECT_EQ(macroListArrs.size(), 2u);
    EXPECT_EQ(macro->nameStr, "Clicks");
    // Mouse events become steps with code 120 for left, 121 for right and 122 for other buttons,
    // so releasing button 7 gives {122, 4}. A press without its release, as with the right button
    // here, is still a step.
    controller->mouseEvent(MacroViewController::kLeftButton, true);
    controller->mouseEvent(MacroViewController::kLeftButton, false);
    controller->mouseEvent(MacroViewController::kRightButton, true);
    controller->mouseEvent(7, false); // any other button
    controller->buttonAction(Control::stopBtn);
    EXPECT_FALSE(controller->isRecord());
    EXPECT_FALSE(surface.capture);
    EXPECT_EQ(kinds(macro->keyInfoArr), (std::vector<std::pair<int, int>>{{120, 3}, {120, 4}, {121, 3}, {122, 4}}));
    // After a recording, events are no steps.
    controller->keyEvent(A, true);
    EXPECT_EQ(macro->keyInfoArr.size(), 4);
    EXPECT_TRUE(surface.on(Control::recordBtn));
    EXPECT_TRUE(surface.on(Control::newMacroBtn));
}

TEST_F(MacroLogic, FortyStepsAreTheLimitAndRecordingGoesOn)
{
    auto macro = addMacro("Long");
    controller->setSelMacro(macro);
    controller->buttonAction(Control::recordBtn);
    // Twenty keys with a press and a release each fill the macro to exactly 40 steps, the last at
    // 195 ms. Reaching the limit is not yet reported.
    for (int n = 0; n < 20; ++n) {
        key(n * 10, n, true);
        key(n * 10 + 5, n, false);
    }
    EXPECT_TRUE(infos.empty());
    // Steps 41 and 42 are dropped with one message each. The press at 500 comes 305 ms after the
    // last kept step, yet that step's pause must stay 0, because nothing follows it in the macro.
    key(500, 30, true);
    key(510, 30, false);
    EXPECT_EQ(macro->keyInfoArr.size(), 40);
    EXPECT_EQ(infos, (std::vector<QString>{"Maximum number of macros reached", "Maximum number of macros reached"}));
    EXPECT_TRUE(controller->isRecord());
    EXPECT_EQ(macro->keyInfoArr.last().delay, 0) << "a dropped event measures no pause";
}

TEST_F(MacroLogic, InsertRecordingBeforeOrAfterTheSelectedRow)
{
    const QList<MacroKeyInfo> five{{1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}};
    struct Case {
        int type;
        qint64 index;
    };
    // With row 2 selected, type 1 inserts before it at index 2 and type 2 after it at index 3.
    for (const Case &c : {Case{1, 2}, Case{2, 3}}) {
        auto macro = addMacro(QStringLiteral("Ins%1").arg(c.type), five);
        controller->setSelMacro(macro);
        controller->selectRow(2);
        controller->buttonAction(Control::insertRecordBtn);
        EXPECT_FALSE(controller->isRecord()) << "needs the open panel";
        controller->buttonAction(Control::insertKeyBtn);
        controller->setInsertType(c.type, "type");
        // The first argument picks the insert panel's own mode. Mode 3 keeps no pauses, so the 10
        // ms between the two events below do not appear in the inserted steps.
        controller->onSelectDelay(true, 3);
        controller->buttonAction(Control::insertRecordBtn);
        ASSERT_TRUE(controller->isRecord());
        EXPECT_EQ(controller->currInsertIndex(), c.index);
        EXPECT_TRUE(surface.on(Control::insertStopBtn));
        EXPECT_FALSE(surface.on(Control::stopBtn));
        controller->buttonAction(Control::stopBtn); // the other stop does nothing
        EXPECT_TRUE(controller->isRecord());
        key(0, 9, true);
        key(10, 9, false);
        controller->buttonAction(Control::insertStopBtn);
        EXPECT_TRUE(controller->isInsert()) << "the panel stays open after an insert recording";
        // Five steps plus the two recorded ones. The press sits at the insert index and the
        // release right behind it, so the position moves on with each recorded step and the pair
        // is not reversed.
        ASSERT_EQ(macro->keyInfoArr.size(), 7);
        EXPECT_EQ(macro->keyInfoArr.at(c.index), (MacroKeyInfo{9, 0, 0}));
        EXPECT_EQ(macro->keyInfoArr.at(c.index + 1), (MacroKeyInfo{9, 1, 0}));
        // The selection ends on the last inserted step: row 3 for type 1, row 4 for type 2.
        EXPECT_EQ(controller->selectedRow(), c.index + 1);
        // Closes the panel, since the next round starts by checking that an insert recording is
        // refused without it.
        controller->buttonAction(Control::insertCancelBtn);
    }
    // An ordinary recording closes the panel when it stops.
    controller->buttonAction(Control::insertKeyBtn);
    controller->buttonAction(Control::recordBtn);
    controller->buttonAction(Control::stopBtn);
    EXPECT_FALSE(controller->isInsert());
    EXPECT_FALSE(surface.on(Control::insertRecordBtn));
}

TEST_F(MacroLogic, PausesAtTheSelectedStepAndTheForcedFixedMode)
{
    auto macro = addMacro("Pause", {{1, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    controller->setSelMacro(macro);
    controller->buttonAction(Control::insertKeyBtn);
    // Type 3 sets a pause before the selected step. A pause that is typed in cannot be measured,
    // so the panel is switched to fixed mode 2 and mode 1 is refused until a recording type is
    // chosen again.
    controller->setInsertType(3, "before");
    EXPECT_EQ(surface.insertDelayMode, 2);
    EXPECT_FALSE(controller->shouldSelectInsertDelay(1));
    EXPECT_TRUE(controller->shouldSelectInsertDelay(2));
    controller->onDelayTextChange(true, 250);
    controller->selectRow(0);
    controller->buttonAction(Control::insertIntBtn);
    EXPECT_EQ(delays(macro->keyInfoArr), (std::vector<int>{250, 0, 0})) << "the first step's own pause";
    controller->onDelayTextChange(true, 30);
    controller->selectRow(2);
    // A pause before row 2 is stored on row 1, as a step carries the wait that follows it. Row 0
    // has no step before it, which is why the 250 above went on row 0 itself.
    controller->buttonAction(Control::insertIntBtn);
    EXPECT_EQ(delays(macro->keyInfoArr), (std::vector<int>{250, 30, 0}));
    controller->setInsertType(4, "after");
    // Type 4 means after the selected step, so the same 30 ms now go on row 2 itself, although it
    // is the last step.
    controller->buttonAction(Control::insertIntBtn);
    EXPECT_EQ(delays(macro->keyInfoArr), (std::vector<int>{250, 30, 30}));
    // Types 3 and 4 do not record.
    controller->buttonAction(Control::insertRecordBtn);
    EXPECT_FALSE(controller->isRecord());
    controller->setInsertType(1, "record");
    EXPECT_TRUE(controller->shouldSelectInsertDelay(1));
    EXPECT_EQ(MacroViewController::defDelayTime(), 30) << "the value lasts for the run";
}

TEST_F(MacroLogic, StepsMoveAndDeleteWithTheirButtonsState)
{
    auto macro = addMacro("Edit", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    controller->setSelMacro(macro);
    // Choosing a macro that has steps selects its first row, so Up is off and Down is on.
    EXPECT_EQ(controller->selectedRow(), 0);
    EXPECT_FALSE(surface.on(Control::keyUpBtn));
    EXPECT_TRUE(surface.on(Control::keyDownBtn));
    // Up on row 0 changes nothing. Down then swaps steps 1 and 2, and the selection follows the
    // moved step to row 1.
    controller->buttonAction(Control::keyUpBtn);
    controller->buttonAction(Control::keyDownBtn);
    EXPECT_EQ(kinds(macro->keyInfoArr), (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {3, 0}}));
    EXPECT_EQ(controller->selectedRow(), 1);
    controller->selectRow(2);
    EXPECT_FALSE(surface.on(Control::keyDownBtn));
    controller->buttonAction(Control::delKeyBtn);
    EXPECT_EQ(controller->selectedRow(), 1) << "the new last row";
    // Two steps are left here. Deleting row 0 keeps the selection on row 0, where the next step
    // has moved up, and the following delete empties the macro.
    controller->selectRow(0);
    controller->buttonAction(Control::delKeyBtn);
    EXPECT_EQ(controller->selectedRow(), 0);
    controller->buttonAction(Control::delKeyBtn);
    EXPECT_TRUE(macro->keyInfoArr.isEmpty());
    for (Control c : {Control::insertKeyBtn, Control::delKeyBtn, Control::keyUpBtn, Control::keyDownBtn})
        EXPECT_FALSE(surface.on(c));
    EXPECT_TRUE(surface.on(Control::recordBtn));
}

TEST_F(MacroLogic, NewCopyDeleteAndRename)
{
    EXPECT_FALSE(surface.on(Control::recordBtn)) << "nothing chosen at opening";
    controller->buttonAction(Control::newMacroBtn);
    ASSERT_NE(controller->currMacroInfo(), nullptr);
    EXPECT_EQ(surface.name, "NewMacro_1");
    controller->currMacroInfo()->keyInfoArr = {{4, 0, 7}};
    controller->currMacroInfo()->loopTime = 3;
    const auto first = controller->currMacroInfo();
    // The copy takes the next free NewMacro_ name and the next id, not a name made from its
    // source; loop count and steps are carried over.
    controller->buttonAction(Control::copyMacroBtn);
    const auto copy = controller->currMacroInfo();
    EXPECT_EQ(copy->nameStr, "NewMacro_2");
    EXPECT_EQ(copy->macroId, first->macroId + 1);
    EXPECT_EQ(copy->loopTime, 3);
    // Changes a step in the copy only. The source must still read 7, so the two macros may not
    // share their step list.
    copy->keyInfoArr[0].delay = 99;
    EXPECT_EQ(first->keyInfoArr[0].delay, 7) << "a deep copy";
    controller->buttonAction(Control::newMacroBtn);
    const auto third = controller->currMacroInfo();

    // Rename to a name another macro has: accepted.
    controller->onMacroNameTextChange("NewMacro_1");
    EXPECT_EQ(third->nameStr, "NewMacro_1");
    EXPECT_EQ(displayedNames(), (QStringList{"NewMacro_1", "NewMacro_2", "NewMacro_1"}));

    // Deleting the middle one chooses the one that followed; deleting the last chooses none.
    controller->setSelMacro(copy);
    // With the question answered by no, the delete button must leave all three macros in place.
    answer = false;
    controller->buttonAction(Control::delMacroBtn);
    EXPECT_EQ(macroListArrs.size(), 3u);
    answer = true;
    controller->buttonAction(Control::delMacroBtn);
    EXPECT_EQ(questions.back(), "Are you sure you want to delete this macro?");
    EXPECT_EQ(controller->currMacroInfo(), third);
    // The third macro is the last in the list, so nothing follows it to be chosen: the current
    // macro becomes null and the name field is cleared.
    controller->buttonAction(Control::delMacroBtn);
    EXPECT_EQ(controller->currMacroInfo(), nullptr);
    EXPECT_EQ(surface.name, "");
    EXPECT_EQ(displayedNames(), QStringList{"NewMacro_1"});
}

TEST_F(MacroLogic, AHundredDisplayedMacrosAreTheLimit)
{
    for (int n = 0; n < 99; ++n)
        addMacro(QStringLiteral("m%1").arg(n));
    // With this one the library holds 100 macros but displays 99. New is therefore still allowed,
    // and the limit is shown to count displayed macros only.
    addMacro("hidden", {}, true);
    controller->buttonAction(Control::newMacroBtn);
    EXPECT_TRUE(infos.empty());
    EXPECT_EQ(macroNode->numberOfChildren(), 100);
    // New has just chosen its macro, so Copy has a source and is refused by the limit alone. Both
    // refusals leave the library at 101: 100 displayed and one hidden.
    controller->buttonAction(Control::copyMacroBtn);
    controller->buttonAction(Control::newMacroBtn);
    EXPECT_EQ(infos, (std::vector<QString>{"Maximum number of macros reached", "Maximum number of macros reached"}));
    EXPECT_EQ(macroListArrs.size(), 101u);
}

TEST_F(MacroLogic, ExportAppendsTheExtensionOnlyWhenMissing)
{
    // The ending is compared without regard to case and only at the very end of the path, so
    // ".MAC" counts as present while ".mac.txt" gets another ".mac".
    EXPECT_EQ(MacroViewController::exportPath("/x/Combo"), "/x/Combo.mac");
    EXPECT_EQ(MacroViewController::exportPath("/x/Combo.mac"), "/x/Combo.mac");
    EXPECT_EQ(MacroViewController::exportPath("/x/Combo.MAC"), "/x/Combo.MAC");
    EXPECT_EQ(MacroViewController::exportPath("/x/Combo.mac.txt"), "/x/Combo.mac.txt.mac");

    auto macro = addMacro("Combo", {{A, 0, 12}, {A, 1, 0}});
    controller->setSelMacro(macro);
    savePath = home.root() + "/Combo.mac";
    controller->buttonAction(Control::exportMacroBtn);
    EXPECT_TRUE(proposed.endsWith("/Combo"));
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_FALSE(QFile::exists(savePath + ".mac"));
    // Reads the file back through the archive code, so that the steps are compared after a full
    // round trip and not just the file's existence.
    const std::optional<MacroInfo> back = ZqAction::CopyObject<MacroInfo>(savePath);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->keyInfoArr, macro->keyInfoArr);
    // A folder that cannot be written is said.
    savePath = home.root() + "/no/such/folder/Combo";
    controller->buttonAction(Control::exportMacroBtn);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_TRUE(infos[0].contains("could not be saved"));
}

TEST_F(MacroLogic, ImportNamesNumbersAndClashes)
{
    auto existing = addMacro("Combo", {{A, 0, 0}});
    // The highest id in use is 7, so the two imports below get 8 and 9. The free numbers below 7
    // are not filled.
    existing->macroId = 7;
    addMacro("Secret", {}, true)->macroId = 3;
    MacroInfo file;
    // The name and hidden flag stored in the file differ on purpose from what is expected: an
    // imported macro is named after its file and is always displayed.
    file.nameStr = "inside the file";
    file.keyInfoArr = {{B, 0, 5}, {B, 1, 0}};
    file.isNoDisplay = true;
    for (const char *name : {"Combo.mac", "Secret.mac", "Other.mac"})
        ASSERT_TRUE(ZqAction::SaveObject(file, home.root() + "/" + name));

    openPath = home.root() + "/Combo.mac";
    controller->buttonAction(Control::importMacroBtn);
    EXPECT_EQ(infos, std::vector<QString>{"A macro of this name already exists."});
    EXPECT_EQ(macroListArrs.size(), 2u);

    openPath = home.root() + "/Secret.mac"; // only a hidden macro has this name
    controller->buttonAction(Control::importMacroBtn);
    const auto secret = controller->currMacroInfo();
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->nameStr, "Secret");
    EXPECT_EQ(secret->macroId, 8);
    EXPECT_FALSE(secret->isNoDisplay);
    EXPECT_EQ(secret->keyInfoArr, file.keyInfoArr);
    openPath = home.root() + "/Other.mac";
    controller->buttonAction(Control::importMacroBtn);
    EXPECT_EQ(controller->currMacroInfo()->macroId, 9);
    EXPECT_EQ(displayedNames(), (QStringList{"Combo", "Secret", "Other"}));

    // Cancelled panels and files that are no macros change nothing.
    infos.clear();
    openPath = QString();
    controller->buttonAction(Control::importMacroBtn);
    EXPECT_TRUE(infos.empty());
    // Six kinds of content that must be refused: no JSON at all, an array at the top, wrong types
    // for the steps and for the name, a key code far beyond the range of int, and three megabytes
    // of opening braces.
    const QList<QByteArray> hostile{"not json at all", "[1, 2, 3]", R"({"keyInfoArr": "many"})",
                                    R"({"nameStr": 5})", R"({"keyInfoArr": [{"keyCode": 1e40}]})",
                                    QByteArray(3 * 1024 * 1024, '{')};
    for (qsizetype n = 0; n < hostile.size(); ++n) {
        openPath = home.root() + QStringLiteral("/hostile%1.mac").arg(n);
        QFile out(openPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(hostile[n]);
        out.close();
        controller->buttonAction(Control::importMacroBtn);
    }
    // One message per file, and the library still holds the two macros from the start plus the two
    // good imports.
    EXPECT_EQ(infos.size(), static_cast<std::size_t>(hostile.size()));
    for (const QString &text : infos)
        EXPECT_TRUE(text.contains("is not a macro file")) << text.toStdString();
    EXPECT_EQ(macroListArrs.size(), 4u);
}

TEST_F(MacroLogic, ApplyAndOkWriteTheCatalogCancelKeepsTheEditsInMemory)
{
    const QString path = OstrixAction::getMenuInfoPath();
    QDir().mkpath(QFileInfo(path).path());
    QFile catalog(path);
    ASSERT_TRUE(catalog.open(QIODevice::WriteOnly));
    // A minimal catalog with an empty macro list. Apply and OK write into a catalog that exists,
    // as the end of the test shows by removing it.
    catalog.write("<?xml version=\"1.0\"?>\n<Root>\n  <MacroList/>\n</Root>\n");
    catalog.close();
    auto macro = addMacro("Saved", {{A, 0, 40}, {A, 1, 0}});
    controller->setSelMacro(macro);
    controller->buttonAction(Control::cancelBtn);
    EXPECT_EQ(surface.closes, 1);
    // Reopens the file at each call, so that a check sees what is on disk at that moment and not
    // an earlier state.
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_FALSE(read().contains("Saved"));
    EXPECT_EQ(macro->keyInfoArr.size(), 2) << "Cancel keeps the edits in memory";
    // Apply writes the catalog but leaves the window open, so the count of closings stays at the
    // one from Cancel. OK writes and then closes.
    controller->buttonAction(Control::applyBtn);
    EXPECT_EQ(surface.closes, 1);
    EXPECT_TRUE(read().contains("title=\"Saved\""));
    EXPECT_TRUE(read().contains("delay=\"40\""));
    controller->buttonAction(Control::okBtn);
    EXPECT_EQ(surface.closes, 2);
    // A catalog that cannot be written is said and OK keeps the window.
    QFile::remove(path);
    controller->buttonAction(Control::okBtn);
    EXPECT_EQ(surface.closes, 2);
    ASSERT_EQ(infos.size(), 1u);
}

TEST(MacroStepText, KindsAndNames)
{
    // This test uses no fixture, so it empties the library and loads the catalog itself. The text
    // functions are static and need no controller.
    resetMacroLibrary();
    FirmwareTest::loadCatalog(FirmwareTest::testCatalogXml());
    struct Case {
        MacroKeyInfo step;
        const char *text;
    };
    // The flag is read before the code: 122 with flag 1 is the F1 key, with flag 3 the middle
    // button, and flag 2 takes the code as a command such as Copy.
    for (const Case &c : {Case{{A, 0, 0}, "Press A"}, Case{{F1, 1, 0}, "Release F1"}, Case{{120, 0, 0}, "Press F2"},
                          Case{{120, 3, 0}, "L Button Down"}, Case{{121, 4, 0}, "R Button Up"}, Case{{122, 3, 0}, "M Button Down"},
                          Case{{0x10, 2, 0}, "Copy"}, Case{{Command, 0, 0}, "Press Left Command"}}) {
        EXPECT_EQ(MacroViewController::stepText(c.step).toStdString(), c.text);
    }
    EXPECT_EQ(MacroViewController::delayText({A, 0, 250}), "250 ms");
}

} // namespace
