// The assignment dialog's logic against the in-process mouse with the shipped catalog: each
// page's fill and save as a table (record in, choices, record out), the two categories without
// a page, Apply, OK and Cancel (also after Apply), the key capture rules, the sensitivity values,
// the launch path limit and the desktop's applications.
#include "DesktopEntries.h"
#include "FirmwareLayout.h"
#include "ButtonEntryCodec.h"
#include "KeyAssignController.h"
#include "KeyAssignSurface.h"
#include "KeyCapture.h"
#include "MouseOnBus.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionChannel.h"
#include "OstrixActionMacros.h"
#include "OstrixActionSupportFolder.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixPreferences.h"
#include "ProfieController.h"
#include "QtGtestPrinters.h"
#include "TempHome.h"
#include "TooltipManager.h"
#include "Utf8Field.h"
#include "VirtualMouseLayout.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// X11 keycodes (evdev + 8) and the virtual keys they stand for.
constexpr quint32 kX11A = 38, kX11LeftShift = 50, kX11RightShift = 62, kX11LeftControl = 37, kX11CapsLock = 66, kX11Escape = 9;
// The key A is 0, so 0 cannot mean "no key"; the pages use -1 for that.
constexpr int kVkA = 0, kVkShift = 56, kVkRightShift = 60, kVkControl = 59, kVkCapsLock = 57, kVkEscape = 53;

// Stands in for the dialog's window and notes what the controller asks of it. shownPage starts at
// -1, so a page that was not shown can be told from a real one. The fixture shares one instance
// between its dialogs, so the values carry over from one open to the next.
struct RecordingDialog : KeyAssignSurface {
    void showCategoryTitle(const QString &title) override { category = title; }
    void showPage(int page) override { shownPage = page; }
    void refreshPage(int page) override { refreshed.push_back(page); }
    void closeWindow() override { ++closes; }
    QString category;
    int shownPage = -1;
    std::vector<int> refreshed;
    int closes = 0;
};

// Builds a record in the order function, table, category, key bits, macro.
BTN_INFO record(std::uint32_t funcId, std::uint32_t tableId, std::uint32_t type, std::array<std::uint32_t, 4> keyBits, std::uint32_t macroId = 0)
{
    BTN_INFO info;
    info.FuncID = funcId;
    info.FuncTableId = tableId;
    info.btnType = type;
    info.KeyBit = keyBits;
    info.MacroID = macroId;
    // Each record starts with an old program path, so a page that wrongly clears or rewrites the
    // field fails the comparison.
    Utf8Field::encode(info.app_path, QStringLiteral("/usr/bin/old-program"));
    return info;
}

const MenuInfo &entryOf(ZqTreeNode *menu, int functionId)
{
    const MenuInfo *entry = OstrixAction::getMenuInfoByFunId(functionId, menu);
    EXPECT_NE(entry, nullptr) << functionId;
    // A missing entry is reported but does not stop the test, so there has to be something to
    // refer to; being static, it outlives the call.
    static MenuInfo none;
    return entry ? *entry : none;
}

// Sets up the program's globals (sysProCon, selProfile, currSetProfile, isNeedSave) around an
// in-process mouse, since the controller works on them and not on values handed to it. Tests open
// a dialog with open, make choices on its pages, and compare the record, the page and the mouse's
// bytes.
class KeyAssignLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mouse comes first, because later steps such as setProfileIndexToDevice already talk
        // to it.
        mouse = std::make_unique<FirmwareTest::MouseOnBus>();
        OstrixAction::getSysPath();
        sysTooltip = TooltipManager::shareTooltipManager();
        OstrixAction::initMenuList();
        store = std::make_unique<ProfieController>();
        // The global merely borrows the store, which the fixture owns.
        sysProCon = store.get();
        store->setCurrFWProfileIndex(0);
        OstrixAction::setProfileIndexToDevice(0);
        selProfile = store->currDefProfile()->profileData;
        currSetProfile = selProfile;
        isNeedSave = false;
        // The macro is added before the menus are refreshed, so that the refreshed lists can
        // include it.
        reload = OstrixAction::addMacorByName(QStringLiteral("Reload"));
        OstrixAction::refreshMenuList();
        // Drops what the setup itself sent, so that a test sees just its own traffic.
        mouse->clear();
    }
    void TearDown() override
    {
        // The global is cleared before the store behind it is destroyed, and the mouse goes last.
        sysProCon = nullptr;
        store.reset();
        mouse.reset();
    }

    // A dialog on button `index` of the page holding `info` there.
    KeyAssignController &open(int index, const BTN_INFO &info)
    {
        // The record goes into the page as well as the dialog, as it would be when the main window
        // opens one. Opening again replaces the dialog, so a reference from an earlier call is no
        // longer valid after the next one.
        selProfile.btnInfo[static_cast<std::size_t>(index)] = info;
        dialog = std::make_unique<KeyAssignController>();
        dialog->setSurface(&surface);
        dialog->setBtnIndex(index);
        dialog->setTmpBtnInfo(info);
        // This picks the page from the record, so the surface, the index and the record have to be
        // set before it.
        dialog->fillSettingData();
        return *dialog;
    }

    ButtonEntryCodec::ButtonEntry entryInMouse(int index) const
    {
        const QByteArray block = mouse->profileBlock(0);
        ButtonEntryCodec::ButtonEntry entry{};
        // Each button takes five bytes, and its place comes from buttonSlot, not from the index
        // itself: slot 2 starts 10 bytes after the first.
        const int at = VirtualMouseLayout::profileButtonsByte + 5 * FirmwareLayout::buttonSlot(index);
        for (int i = 0; i < 5; ++i)
            entry[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block.at(at + i));
        return entry;
    }

public:
    // These members are public because the table's functions get the fixture as a plain reference
    // and could not reach protected ones. The home folder is declared first, so it exists before
    // the others are made and outlasts them.
    OstrixTest::TempHome home;
    std::unique_ptr<FirmwareTest::MouseOnBus> mouse;
    std::unique_ptr<ProfieController> store;
    std::unique_ptr<KeyAssignController> dialog;
    RecordingDialog surface;
    MacroInfo *reload = nullptr;
};

// ---- Each page: record in, the user's choices, record out ----

struct PageCase {
    // One row of the table. expected gets the record that went in and changes just the fields the
    // page should write; whatever it leaves alone must come out as it was.
    const char *name;
    BTN_INFO in;
    int category;  // chosen in the category list; 0 keeps the one the record opens with
    std::function<void(KeyAssignController &, KeyAssignLogic &)> choose;
    std::function<BTN_INFO(const BTN_INFO &in, KeyAssignLogic &)> expected;
};

TEST_F(KeyAssignLogic, EachPageSavesWhatItsTableSays)
{
    const BTN_INFO rightClick = record(3, 1, 3, {2, 0, 0, 0}, 1);
    const PageCase cases[] = {
        {"macro page keeps a macro record as it was", record(6, 6, 2, {2, 5, 0, 0}, 0), 0,
         [](KeyAssignController &d, KeyAssignLogic &t) {
             // The shared pointer would delete what it holds, so it gets a copy and not the macro
             // that reload points at.
             d.tkeyPage().chooseMacro(*MenuInfo::initWithMacroData(std::shared_ptr<MacroInfo>(new MacroInfo(*t.reload))));
         },
         [](const BTN_INFO &in, KeyAssignLogic &t) { BTN_INFO out = in; out.MacroID = static_cast<std::uint32_t>(t.reload->macroId); return out; }},
        {"choosing a macro without a repeat mode plays it once", rightClick, 2,
         [](KeyAssignController &d, KeyAssignLogic &t) {
             d.tkeyPage().chooseMacro(*MenuInfo::initWithMacroData(std::shared_ptr<MacroInfo>(new MacroInfo(*t.reload))));
         },
         [](const BTN_INFO &in, KeyAssignLogic &t) {
             // The old record's KeyBit[0] is 2, which as a repeat mode would mean "a number of
             // times". The page has to write 1 over it, or the right click's number would turn
             // into a repeat setting.
             BTN_INFO out = in;
             out.FuncID = 6; out.FuncTableId = 6; out.btnType = 2; out.KeyBit[0] = 1; out.KeyBit[1] = 0;
             out.MacroID = static_cast<std::uint32_t>(t.reload->macroId);
             return out;
         }},
        {"a repeat count is stored for its mode", rightClick, 2,
         [](KeyAssignController &d, KeyAssignLogic &) {
             // The mode goes to KeyBit[0] and the count to KeyBit[1]. No macro is chosen here, so
             // MacroID becomes 0 and the old 1 does not stay.
             EXPECT_TRUE(d.tkeyPage().chooseRepeat(entryOf(repeatMenuNode.get(), 2)));
             d.tkeyPage().setMacroCount(37);
         },
         [](const BTN_INFO &in, KeyAssignLogic &) {
             BTN_INFO out = in;
             out.FuncID = 6; out.FuncTableId = 6; out.btnType = 2; out.KeyBit[0] = 2; out.KeyBit[1] = 37; out.MacroID = 0;
             return out;
         }},
        {"a mouse function takes the entry's numbers", record(10, 0, 3, {1, 0, 0, 0}, 1), 0,
         [](KeyAssignController &d, KeyAssignLogic &) { d.singlePage().chooseEntry(entryOf(singleMenuNode.get(), 7)); },
         [](const BTN_INFO &in, KeyAssignLogic &) { BTN_INFO out = in; out.FuncID = 7; out.FuncTableId = 1; out.KeyBit = {8, 0, 0, 0}; out.MacroID = 1; return out; }},
        {"the mouse choice without an entry stores zeros", record(255, 255, 6, {9, 9, 9, 9}), 3,
         [](KeyAssignController &, KeyAssignLogic &) {},
         [](const BTN_INFO &in, KeyAssignLogic &) { BTN_INFO out = in; out.FuncID = 0; out.FuncTableId = 0; out.KeyBit = {0, 0, 0, 0}; out.MacroID = 1; out.btnType = 3; return out; }},
        {"the keyboard choice without a key stores -1", rightClick, 0,
         [](KeyAssignController &d, KeyAssignLogic &) { d.singlePage().setChoice(SingleKeyPageModel::KeyboardKey); },
         [](const BTN_INFO &in, KeyAssignLogic &) { BTN_INFO out = in; out.FuncID = 2; out.FuncTableId = 2; out.KeyBit[0] = 0xFFFFFFFFu; out.MacroID = 2; return out; }},
        {"a sensitivity function with separate X and Y", rightClick, 4,
         [](KeyAssignController &d, KeyAssignLogic &) {
             d.sensitivityPage().chooseEntry(entryOf(sensitivityMenuNode.get(), 1));
             // This has to come before the two values: turning the separate sliders on sets Y to
             // the common value, and a Y given earlier would be lost.
             d.sensitivityPage().setEnableXY(true);
             d.sensitivityPage().setXValue(40);
             d.sensitivityPage().setYValue(80);
         },
         [](const BTN_INFO &in, KeyAssignLogic &) { BTN_INFO out = in; out.FuncID = 1; out.FuncTableId = 0x10; out.KeyBit[0] = 40; out.KeyBit[1] = 80; out.btnType = 4; return out; }},
        {"the launch page without a program only sets the category", rightClick, 5,
         [](KeyAssignController &, KeyAssignLogic &) {},
         [](const BTN_INFO &in, KeyAssignLogic &) { BTN_INFO out = in; out.btnType = 5; return out; }},
        {"default function restores the factory record", record(6, 6, 2, {1, 0, 0, 0}, 4), 1,
         [](KeyAssignController &, KeyAssignLogic &) {},
         [](const BTN_INFO &, KeyAssignLogic &t) { return t.store->getDefBtnInfoByIndex(7); }},
        {"disable keeps everything but the function codes", record(6, 6, 2, {3, 4, 5, 6}, 9), 6,
         [](KeyAssignController &, KeyAssignLogic &) {},
         [](const BTN_INFO &in, KeyAssignLogic &) { BTN_INFO out = in; out.FuncID = 255; out.FuncTableId = 255; out.btnType = 6; return out; }},
        {"a category the list lacks keeps the record", record(3, 1, 9, {2, 0, 0, 0}, 1), 0,
         [](KeyAssignController &, KeyAssignLogic &) {},
         [](const BTN_INFO &in, KeyAssignLogic &) { return in; }},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        KeyAssignController &d = open(7, c.in);
        // 0 leaves the page that fillSettingData opened; another number acts like a choice in the
        // category list.
        if (c.category != 0)
            d.setCurrMenuData(entryOf(keyAssignMenuNode.get(), c.category));
        c.choose(d, *this);
        d.saveData();
        // Whole records are compared, so a page that touches a field it does not own fails as
        // well.
        EXPECT_EQ(d.tmpBtnInfo(), c.expected(c.in, *this));
    }
}

TEST_F(KeyAssignLogic, PagesOpenOnWhatTheRecordHolds)
{
    // KeyBit[0] = 2 is the repeat mode and KeyBit[1] = 12 its count, the same layout the saving
    // cases write.
    KeyAssignController &macro = open(7, record(6, 6, 2, {2, 12, 0, 0}, static_cast<std::uint32_t>(reload->macroId)));
    EXPECT_EQ(surface.shownPage, KeyAssignController::kMacroPage);
    EXPECT_EQ(surface.category, "Macro");
    EXPECT_EQ(macro.tkeyPage().macroTitle(), "Reload");
    EXPECT_EQ(macro.tkeyPage().repeatTitle(), "Repeat a number of times");
    EXPECT_EQ(macro.tkeyPage().macroCount(), 12);

    // A macro read from the mouse without a name.
    MacroInfo *nameless = OstrixAction::addMacorByName(QStringLiteral("brf_fw_macro_tag_3"));
    KeyAssignController &fromMouse = open(7, record(6, 6, 2, {1, 0, 0, 0}, static_cast<std::uint32_t>(nameless->macroId)));
    EXPECT_EQ(fromMouse.tkeyPage().macroTitle(), "Macro") << "the localized MACRO KEY";

    // A's code is 0, so this record also checks that a zero key is shown as a key and not taken
    // for an empty one.
    KeyAssignController &key = open(7, record(2, 2, 3, {kVkA, 0, 0, 0}, 2));
    EXPECT_EQ(surface.shownPage, KeyAssignController::kSinglePage);
    EXPECT_EQ(key.singlePage().choice(), SingleKeyPageModel::KeyboardKey);
    EXPECT_EQ(key.singlePage().selKeyCode(), kVkA);
    EXPECT_EQ(key.singlePage().oldKeyText(), "A");

    KeyAssignController &mouseFunction = open(7, record(3, 1, 3, {2, 0, 0, 0}, 1));
    EXPECT_EQ(mouseFunction.singlePage().choice(), SingleKeyPageModel::MouseFunction);
    // KeyBit[0] is 2 in this record, yet it is no key code: for a mouse function the page has to
    // keep "no key".
    EXPECT_EQ(mouseFunction.singlePage().selKeyCode(), -1);
    EXPECT_EQ(mouseFunction.singlePage().selTitle(), "Right click");

    KeyAssignController &disabled = open(7, record(255, 255, 6, {0, 0, 0, 0}));
    EXPECT_EQ(surface.shownPage, KeyAssignController::kNoPage);
    // A disabled button opens without a page, so a category has to be chosen before the single key
    // page has anything to show.
    disabled.setCurrMenuData(entryOf(keyAssignMenuNode.get(), 3));
    EXPECT_EQ(disabled.singlePage().oldKeyText(), "") << "a disabled button shows no current assignment";
}

TEST_F(KeyAssignLogic, SensitivityValuesOpenAsTheRulesSay)
{
    // Going by these rows, 2 to 163 are taken as they are and other values become 64. The sliders
    // count as separate if the two differ after that: 0/64 becomes 64/64 and stays common, while
    // 2/164 becomes 2/64 and is separate.
    struct Case {
        std::uint32_t x, y;
        bool separate;
        int shownX, shownY;
    } const cases[] = {
        {40, 40, false, 40, 40}, {40, 80, true, 40, 80}, {200, 200, false, 64, 64},
        {1, 163, true, 64, 163}, {2, 164, true, 2, 64}, {0, 64, false, 64, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "/" << c.y);
        KeyAssignController &d = open(3, record(1, 0x10, 4, {c.x, c.y, 0, 0}));
        const SensitivityPageModel &page = d.sensitivityPage();
        EXPECT_EQ(page.enableXY(), c.separate);
        EXPECT_EQ(page.xValue(), c.shownX);
        EXPECT_EQ(page.yValue(), c.shownY);
        // Function 1 needs the sliders and no level button; the end of this test chooses functions
        // 4 and 2, which need neither or the button.
        EXPECT_TRUE(page.showsXYPart());
        EXPECT_FALSE(page.showsLevelSettingBtn());
    }
    SensitivityPageModel &page = open(3, record(1, 0x10, 4, {40, 80, 0, 0})).sensitivityPage();
    // Going back to one slider drops the old Y of 80. Turning the separate sliders on again later
    // therefore gives 90 and 90, not 90 and 80.
    page.setEnableXY(false);
    EXPECT_EQ(page.yValue(), 40) << "one slider takes the X value";
    page.setXValue(90);
    page.setEnableXY(true);
    EXPECT_EQ(page.xValue(), 90);
    EXPECT_EQ(page.yValue(), 90) << "separate sliders start from the common value";
    page.chooseEntry(entryOf(sensitivityMenuNode.get(), 4));
    EXPECT_FALSE(page.showsXYPart());
    EXPECT_FALSE(page.showsLevelSettingBtn()) << "DPI lock needs nothing more";
    page.chooseEntry(entryOf(sensitivityMenuNode.get(), 2));
    EXPECT_FALSE(page.showsXYPart());
    EXPECT_TRUE(page.showsLevelSettingBtn());
}

// ---- Apply, OK, Cancel ----

TEST_F(KeyAssignLogic, ApplyWritesTheButtonLiveAndCancelWritesThePagesRecordBack)
{
    // Copied before anything is chosen, as it is the value that the page, the dialog and the mouse
    // are held against.
    const BTN_INFO before = selProfile.btnInfo[7];
    KeyAssignController &d = open(7, before);
    d.setCurrMenuData(entryOf(keyAssignMenuNode.get(), 3));
    d.singlePage().setChoice(SingleKeyPageModel::KeyboardKey);
    d.singlePage().keyEvent(kX11A, KeyCapture::Change::Press);
    d.apply();
    // The mouse gets the USB keyboard usage for A, 0x04, and not the virtual key, which is 0.
    EXPECT_EQ(entryInMouse(7), (ButtonEntryCodec::ButtonEntry{0x02, 0x00, 0x04, 0x00, 0x00})) << "keyboard entry for A";
    EXPECT_EQ(selProfile.btnInfo[7], before) << "Apply leaves the page alone";
    EXPECT_FALSE(isNeedSave);
    EXPECT_EQ(d.singlePage().oldKeyText(), "A") << "the current assignment follows Apply";
    EXPECT_EQ(surface.closes, 0);

    // Apply has already changed the mouse, so closing is not enough: the old record has to be
    // written back.
    d.cancel();
    // The expected bytes come from the encoder, so this holds whatever the page had on button 7.
    EXPECT_EQ(entryInMouse(7), ButtonEntryCodec::encodeLive(before));
    EXPECT_EQ(d.tmpBtnInfo(), before) << "what the main window copies back";
    EXPECT_EQ(selProfile.btnInfo[7], before);
    EXPECT_FALSE(isNeedSave);
    EXPECT_EQ(surface.closes, 1);
    EXPECT_TRUE(mouse->allAccepted());
}

TEST_F(KeyAssignLogic, OkKeepsTheRecordForThePageWithoutWritingTheMouse)
{
    const BTN_INFO before = selProfile.btnInfo[4];
    KeyAssignController &d = open(4, before);
    // Cleared once more after opening, so that anything in the timeline would come from the choice
    // or from OK.
    mouse->clear();
    d.setCurrMenuData(entryOf(keyAssignMenuNode.get(), 6));
    d.ok();
    EXPECT_TRUE(mouse->timeline().empty()) << "OK writes nothing; the main window's Apply does";
    EXPECT_TRUE(isNeedSave);
    EXPECT_EQ(selProfile.btnInfo[4].FuncID, 255u);
    EXPECT_EQ(selProfile.btnInfo[4].btnType, 6u);
    // Disabling changes the function codes and the category; the key bits stay with the record.
    EXPECT_EQ(selProfile.btnInfo[4].KeyBit, before.KeyBit);
    EXPECT_EQ(surface.closes, 1);
}

TEST_F(KeyAssignLogic, AFailedApplyIsToldAndLeavesThePageAlone)
{
    std::vector<QString> told;
    KeyAssignController &d = open(7, selProfile.btnInfo[7]);
    d.setShowInfoMessage([&told](const QString &text) { told.push_back(text); });
    // The replaced writer takes the device away and then sends a command, so the failure comes up
    // through SetCommand as it would in a real write.
    d.setButtonWriter([](int, const BTN_INFO &) {
        // The mouse went away under the write.
        std::uint8_t command[8] = {0xC4, 0x0E};
        sysDeviceReq = nullptr;
        OstrixAction::SetCommand(command, 8);
    });
    // Kept aside because the writer clears the global.
    ZqDeviceRequester *requester = sysDeviceReq;
    d.setCurrMenuData(entryOf(keyAssignMenuNode.get(), 6));
    d.apply();
    // Put back before the first ASSERT, which would leave the test at once and the global null for
    // the fixture and later tests.
    sysDeviceReq = requester;
    // Exactly one message: the user is told, and not twice.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].contains("did not take")) << told[0].toStdString();
    EXPECT_FALSE(isNeedSave);
}

// ---- Key capture ----

TEST(KeyCapture, PressesCountModifiersIncludedAndReleasesNever)
{
    struct Event {
        quint32 code;
        KeyCapture::Change change;
    };
    using C = KeyCapture::Change;
    // stored is the key held after all the events. The latest press wins, modifier or not, and
    // since A is 0 the value for "none" has to be -1.
    struct Case {
        const char *name;
        std::vector<Event> events;
        int stored; // -1: none
    } const cases[] = {
        {"Shift then A stores A", {{kX11LeftShift, C::Press}, {kX11A, C::Press}, {kX11A, C::Release}, {kX11LeftShift, C::Release}}, kVkA},
        {"Shift alone stores Shift", {{kX11LeftShift, C::Press}, {kX11LeftShift, C::Release}}, kVkShift},
        {"the right Shift is its own key", {{kX11RightShift, C::Press}}, kVkRightShift},
        {"A then Control stores Control", {{kX11A, C::Press}, {kX11LeftControl, C::Press}}, kVkControl},
        {"Caps Lock counts on its press", {{kX11CapsLock, C::Press}, {kX11CapsLock, C::Release}}, kVkCapsLock},
        {"Escape is a key like any other", {{kX11Escape, C::Press}}, kVkEscape},
        {"a release alone changes nothing", {{kX11A, C::Release}}, -1},
        {"a code outside the table changes nothing", {{400, C::Press}}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, so that no key is carried over from the one before.
        SingleKeyPageModel page;
        page.setChoice(SingleKeyPageModel::KeyboardKey);
        for (const Event &e : c.events)
            EXPECT_TRUE(page.keyEvent(e.code, e.change)) << "the keyboard choice takes every key event";
        EXPECT_EQ(page.selKeyCode(), c.stored);
    }
    // Left as constructed: a new page starts on the mouse choice.
    SingleKeyPageModel mouseChoice;
    EXPECT_FALSE(mouseChoice.keyEvent(kX11A, C::Press)) << "the mouse choice lets keys go on";
    EXPECT_EQ(mouseChoice.selKeyCode(), -1);
    // The modifiers are one unbroken run of codes, Caps Lock at 57 among them; 53, Escape, lies
    // just outside.
    for (int vk = 54; vk <= 63; ++vk)
        EXPECT_TRUE(KeyCapture::isModifier(vk));
    EXPECT_FALSE(KeyCapture::isModifier(53));
}

// ---- Launch page ----

TEST_F(KeyAssignLogic, ALaunchPathIsStoredWholeOrRefused)
{
    KeyAssignController &d = open(9, selProfile.btnInfo[9]);
    d.setCurrMenuData(entryOf(keyAssignMenuNode.get(), 5));
    LaunchPageModel &page = d.launchPage();
    // 255 bytes fit; one more, or a character across the limit, does not.
    const QString fits = "/" + QString(254, 'a');
    // The slash and 255 letters make 256 bytes, one more than fits.
    const QString tooLong = "/" + QString(255, 'a');
    // The last character takes three bytes in UTF-8: 1 + 252 + 3 = 256. That is just 254
    // characters, so a limit counted in characters would let it through.
    const QString acrossTheLimit = "/" + QString(252, 'a') + QChar(0x20AC); // 256 bytes
    EXPECT_FALSE(page.setLaunchPath(tooLong));
    EXPECT_FALSE(page.setLaunchPath(acrossTheLimit));
    // Checked before a good path is set, while a refused one could still show.
    EXPECT_TRUE(page.currLaunchPath().isEmpty()) << "a refused path chooses nothing";
    ASSERT_TRUE(page.setLaunchPath(fits));
    d.saveData();
    EXPECT_EQ(d.tmpBtnInfo().FuncID, 15u);
    EXPECT_EQ(d.tmpBtnInfo().FuncTableId, 15u);
    EXPECT_EQ(d.tmpBtnInfo().btnType, 5u);
    EXPECT_EQ(Utf8Field::decode(d.tmpBtnInfo().app_path), fits);
    // Saving also puts the path into the preferences under the profile slot and the button; a new
    // preferences object reads it back.
    EXPECT_EQ(OstrixPreferences().launchPath(0, 9), fits) << "the agent finds the program for slot 0, button 9";

    const QString desktop = QStringLiteral("/usr/share/applications/") + QChar(0xE9) + QStringLiteral("diteur.desktop");
    ASSERT_TRUE(page.setLaunchPath(desktop));
    // Saves a shorter path over the 255 byte one, so bytes left from the longer path would show
    // up. It also has a two-byte character, which must come back whole.
    d.saveData();
    EXPECT_EQ(Utf8Field::decode(d.tmpBtnInfo().app_path), desktop);
}

// ---- The desktop's applications ----

void writeFile(const QString &path, const QByteArray &text)
{
    // Creates the folders above the file as well, such as kde inside the system folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(DesktopEntries, ShownApplicationsOfAllFoldersEarlierFoldersWinning)
{
    OstrixTest::TempHome home;
    const QString user = home.root() + "/user/applications";
    const QString system = home.root() + "/system/applications";
    // The plain and the German name differ, so the result shows which was read: "de_DE" has no
    // line of its own and has to fall back to "de".
    writeFile(user + "/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nIcon=text-editor\nExec=ed\n");
    // The same file name as in the user's folder, so this entry must not be listed a second time.
    writeFile(system + "/editor.desktop", "[Desktop Entry]\nType=Application\nName=System Editor\nExec=ed\n");
    // Hidden in the user's folder hides the system's entry too.
    writeFile(user + "/game.desktop", "[Desktop Entry]\nType=Application\nName=Game\nHidden=true\n");
    writeFile(system + "/game.desktop", "[Desktop Entry]\nType=Application\nName=Game\nExec=game\n");
    // NoDisplay keeps an entry out of the list although its type and name are in order.
    writeFile(system + "/settings.desktop", "[Desktop Entry]\nType=Application\nName=Settings panel\nNoDisplay=true\n");
    // This entry checks several rules at once: it lies in a subfolder, its name has the escape \s
    // for a space, and a later group has a Name that must not replace the first.
    writeFile(system + "/kde/browser.desktop", "[Desktop Entry]\nName=Browser\\sPlus\nType=Application\nIcon=/opt/b.png\n[Desktop Action New]\nName=New window\n");
    // Not an application, so it is left out.
    writeFile(system + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://kordane.com\n");
    // A key before any group belongs to nothing, so this file gives no entry.
    writeFile(system + "/broken.desktop", "no group at all\nName=Broken\n");

    // The user's folder comes first and therefore wins. The folder in the middle does not exist
    // and has to be passed over.
    const std::vector<DesktopApplication> apps = DesktopEntries::applications({user, home.root() + "/missing", system}, "de_DE");
    // Stops the test if the count is wrong, as the lines below index both entries.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "Bearbeiter");
    EXPECT_EQ(apps[0].icon, "text-editor");
    EXPECT_EQ(apps[0].path, user + "/editor.desktop");
    EXPECT_EQ(apps[1].name, "Browser Plus") << "escapes are read, later groups ignored";
    EXPECT_EQ(apps[1].icon, "/opt/b.png");
    EXPECT_EQ(apps[1].path, system + "/kde/browser.desktop");

    // The second folder ends in a slash on purpose: it must not become "/b//applications".
    qputenv("XDG_DATA_DIRS", "/a:/b/");
    const QStringList folders = DesktopEntries::applicationFolders();
    // The first folder is not taken from this variable, so it is skipped here and checked just by
    // its ending.
    EXPECT_EQ(folders.mid(1), (QStringList{"/a/applications", "/b/applications"}));
    EXPECT_TRUE(folders.at(0).endsWith("/applications"));
}

} // namespace
