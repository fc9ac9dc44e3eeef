// The assignment dialog's tables. Frames are (x, offset from the top to the bottom edge, w, h).
#include "KeyAssignLayout.h"

namespace OstrixLayout {
namespace {

using K = AssignKind;
namespace T = AssignTag;

// The second number of a frame is the bottom edge, so the top is that number minus the height:
// keyAssignSetp runs from 302 - 206 = 96 to 302. Its 508 x 206 is the size of the four pages in
// kLayouts and has to change together with them.
constexpr AssignControl kDialog[] = {
    {"comSelBtn", T::comSelBtn, K::PopUpButton, {150, 84, 214, 25}, "NoTooltip", nullptr, "FUNCTION"},
    {"keyAssignSetp", 0, K::SubView, {20, 302, 508, 206}, nullptr, nullptr, nullptr},
    {"applyBtn", T::applyBtn, K::PushButton, {318, 343, 64, 25}, "Apply", nullptr, "APPLY"},
    {"cancelBtn", T::cancelBtn, K::PushButton, {392, 343, 64, 25}, "Cancel", nullptr, "CANCEL"},
    {"okBtn", T::okBtn, K::PushButton, {466, 343, 60, 25}, "Close", nullptr, "OK"},
};

constexpr AssignControl kTKey[] = {
    {"tkeySelBtn", T::tkeySelBtn, K::PopUpButton, {130, 62, 214, 25}, "Select a macro", nullptr, "MACRO"},
    {"repeatSelBtn", T::repeatSelBtn, K::PopUpButton, {130, 112, 214, 25}, "NoTooltip", nullptr, "REPEAT"},
};

// Field names are unique only within one view: selBtn is also in kSensitivity, and okBtn and
// cancelBtn are in both kDialog and kRepeat. The tags differ (422 against 430), so a tag tells
// such controls apart where a name cannot.
constexpr AssignControl kSingle[] = {
    {"mouseFunChk", T::mouseFunChk, K::RadioBox, {24, 50, 20, 20}, "Assign mouse function", nullptr, "MOUSE FUNCTION"},
    {"selBtn", T::singleSelBtn, K::PopUpButton, {200, 52, 214, 25}, "NoTooltip", nullptr, nullptr},
    {"keybordChk", T::keybordChk, K::RadioBox, {24, 100, 20, 20}, "Assign keyboard function", nullptr, "KEYBOARD KEY"},
    {"oldKeyEdt", 0, K::Label, {200, 134, 214, 24}, nullptr, nullptr, "CURRENT"},
    {"newKeyEdt", 0, K::Label, {200, 170, 214, 24}, nullptr, nullptr, "NEW KEY"},
};

// subView covers 56 to 206 from the top, a band that also contains levelSettingBtn (73 to 100), so
// the two overlap when both are shown. Its 508 x 150 matches the size of SubSensitivityView2.
constexpr AssignControl kSensitivity[] = {
    {"selBtn", T::sensitivitySelBtn, K::PopUpButton, {130, 46, 214, 25}, "NoTooltip", nullptr, "SENSITIVITY"},
    {"levelSettingBtn", T::levelSettingBtn, K::OwnImageButton, {130, 100, 160, 27}, "NoTooltip", "LevelSettingBtn", "LEVEL SETTINGS"},
    {"subView", 0, K::SubView, {0, 206, 508, 150}, nullptr, nullptr, nullptr},
};

// The check box has no caption because its words come from the EnableXYText picture beside it.
constexpr AssignControl kSensitivitySub[] = {
    {"dpiSliderView", 0, K::SubView, {5, 100, 497, 96}, nullptr, nullptr, nullptr},
    {"enableXYChk", T::enableXYChk, K::CheckBox, {24, 134, 20, 20}, "Enable X-Y Axis", nullptr, nullptr},
    {"enableXYLab", 0, K::ImageLabel, {50, 135, 150, 22}, nullptr, "EnableXYText", nullptr},
};

constexpr AssignControl kLaunch[] = {
    {"launchProBtn", T::launchProBtn, K::PopUpButton, {130, 72, 300, 25}, "NoTooltip", nullptr, "PROGRAM"},
    {"launchPathLab", 0, K::Label, {130, 108, 350, 22}, nullptr, nullptr, nullptr},
};

// The controls start at 58 or lower from the top, which keeps them clear of the 50-high drag area.
constexpr AssignControl kRepeat[] = {
    {"countTxt", 0, K::NumberField, {24, 86, 96, 28}, nullptr, nullptr, "TIMES"},
    {"cancelBtn", T::repeatCancelBtn, K::PushButton, {205, 86, 66, 26}, "NO", nullptr, "CANCEL"},
    {"okBtn", T::repeatOkBtn, K::PushButton, {281, 86, 66, 26}, "YES", nullptr, "OK"},
};

// The accessors below and kAll pick rows by position, so a row inserted in the middle would make
// them return the wrong layouts; add new ones at the end. The pages and the X/Y part have drag
// height 0 because they sit inside the dialog.
constexpr AssignViewLayout kLayouts[] = {
    {"KeyAssign", {548, 359}, 45, "BUTTON ASSIGNMENT", kDialog},
    {"SubTKeyView", {508, 206}, 0, "Play a macro from the macro editor", kTKey},
    {"SubSingleKeyView", {508, 206}, 0, "A mouse function or one key of the keyboard", kSingle},
    {"SubSensitivityView", {508, 206}, 0, "Change the sensitivity while playing", kSensitivity},
    {"SubSensitivityView2", {508, 150}, 0, nullptr, kSensitivitySub},
    {"SubLaunchProgramView", {508, 206}, 0, "Start a program or open a file", kLaunch},
    {"RepeatCount", {363, 105}, 50, "REPEAT COUNT", kRepeat},
};

// Filled by hand: a layout added to kLayouts reaches assignLayouts() only once its address is
// listed here too.
constexpr const AssignViewLayout *kAll[] = {&kLayouts[0], &kLayouts[1], &kLayouts[2], &kLayouts[3],
                                            &kLayouts[4], &kLayouts[5], &kLayouts[6]};

} // namespace

// Exact, case-sensitive match on the field name within this view; an unknown name gives nullptr.
const AssignControl *AssignViewLayout::control(QStringView name) const
{
    for (const AssignControl &c : controls) {
        if (name == QLatin1StringView(c.name))
            return &c;
    }
    return nullptr;
}

// Tag 0 marks controls without a tag and several can share it, so it is refused first. Otherwise
// asking the dialog for 0 would return keyAssignSetp, merely the first such row.
const AssignControl *AssignViewLayout::controlWithTag(int tag) const
{
    if (tag == 0)
        return nullptr;
    for (const AssignControl &c : controls) {
        if (c.tag == tag)
            return &c;
    }
    return nullptr;
}

// These return references to constant static data, so callers may keep them, and pointers to the
// controls, for the whole run.
const AssignViewLayout &keyAssignLayout() { return kLayouts[0]; }
const AssignViewLayout &tkeyPageLayout() { return kLayouts[1]; }
const AssignViewLayout &singleKeyPageLayout() { return kLayouts[2]; }
const AssignViewLayout &sensitivityPageLayout() { return kLayouts[3]; }
const AssignViewLayout &sensitivitySubLayout() { return kLayouts[4]; }
const AssignViewLayout &launchPageLayout() { return kLayouts[5]; }
const AssignViewLayout &repeatCountLayout() { return kLayouts[6]; }

std::span<const AssignViewLayout *const> assignLayouts() { return kAll; }

} // namespace OstrixLayout
