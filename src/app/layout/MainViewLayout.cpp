// The main view's control table. Frames are (x, offset from the top to the bottom edge, w, h).
#include "MainViewLayout.h"

namespace OstrixLayout {
namespace {

using K = ControlKind;

// Tags are neither contiguous nor in row order (116 is absent, and okBtn's 129 follows cancelBtn's
// 130), so rows are found by searching, never by computing an index. Non-zero tags and names must
// stay unique, because both lookups return the first match. subView1 and subView2 have the same
// frame, from 200 to 605 points below the top, and goLeftBtn and goRightBtn lie inside that area.
// An OwnImageButton row needs its last field filled with the picture base name; the other kinds
// leave it nullptr.
constexpr MainViewControl kControls[] = {
    {"reDefBtn", 100, K::CutOutButton, {677, 36, 34, 34}, "Reset this profile to system default.", nullptr},
    {"homeBtn", 101, K::CutOutButton, {715, 36, 35, 34}, "Go to the Kordane OSTRIX register web site.", nullptr},
    {"helpBtn", 102, K::CutOutButton, {755, 36, 35, 34}, "Open the help docuement.", nullptr},
    {"closeBtn", 103, K::CutOutButton, {794, 36, 35, 34}, "Close without saving", nullptr},
    {"profile1Btn", 104, K::CutOutButton, {370, 86, 84, 19}, "Switch to profile 1 page.", nullptr},
    {"profile2Btn", 105, K::CutOutButton, {466, 86, 84, 19}, "Switch to profile 2 page.", nullptr},
    {"profile3Btn", 106, K::CutOutButton, {562, 86, 84, 19}, "Switch to profile 3 page.", nullptr},
    {"profile4Btn", 107, K::CutOutButton, {658, 86, 84, 19}, "Switch to profile 4 page.", nullptr},
    {"profile5Btn", 108, K::CutOutButton, {754, 86, 84, 19}, "Switch to profile 5 page.", nullptr},
    {"profile6Btn", 109, K::CutOutButton, {370, 122, 84, 19}, "Switch to profile 6 page.", nullptr},
    {"profile7Btn", 110, K::CutOutButton, {466, 122, 84, 19}, "Switch to profile 7 page.", nullptr},
    {"profile8Btn", 111, K::CutOutButton, {562, 122, 84, 19}, "Switch to profile 8 page.", nullptr},
    {"profile9Btn", 112, K::CutOutButton, {658, 122, 84, 19}, "Switch to profile 9 page.", nullptr},
    {"profile10Btn", 113, K::CutOutButton, {754, 122, 84, 19}, "Switch to profile 10 page.", nullptr},
    {"normalModeBtn", 114, K::CutOutButton, {209, 175, 113, 27}, "Switch to Normal LED Control Mode", nullptr},
    {"battleModeBtn", 115, K::CutOutButton, {337, 175, 113, 27}, "Switch to Battle LED Mode", nullptr},
    {"MacroSettingBtn", 117, K::OwnImageButton, {720, 193, 124, 31}, "Open Macro editor", "MacroSettingBtn"},
    {"profileNameTxt", 0, K::TextField, {697, 228, 118, 23}, nullptr, nullptr},
    {"currProfileBtn", 118, K::CutOutButton, {641, 261, 188, 25}, "Select one profile.", nullptr},
    {"profileNewBtn", 119, K::OwnImageButton, {623, 316, 47, 27}, "Create a new profile", "ProfileAdd"},
    {"profileDelBtn", 120, K::OwnImageButton, {661, 316, 47, 27}, "Delete a profile", "ProfileDel"},
    {"profileSaveBtn", 121, K::OwnImageButton, {699, 316, 47, 27}, "Save as file", "ProfileSave"},
    {"profileImportBtn", 122, K::OwnImageButton, {737, 316, 47, 27}, "Import profile", "ProfileImport"},
    {"profileExportBtn", 123, K::OwnImageButton, {774, 316, 47, 27}, "export profile", "ProfileExport"},
    {"preformanceBtn", 124, K::CutOutButton, {651, 388, 160, 27}, "Advanced mouse configuration.", nullptr},
    {"lightOptionBtn", 125, K::CutOutButton, {651, 423, 160, 27}, "LED configuration.", nullptr},
    {"linkProChk", 126, K::CheckBox, {618, 468, 22, 22}, "Enable link to program", nullptr},
    {"linkProBtn", 127, K::CutOutButton, {651, 470, 160, 27}, "Link this profile to the program you selected.", nullptr},
    {"subView1", 0, K::SubView, {119, 605, 420, 405}, nullptr, nullptr},
    {"subView2", 0, K::SubView, {119, 605, 420, 405}, nullptr, nullptr},
    {"goLeftBtn", 131, K::OwnImageButton, {130, 592, 41, 27}, "Top View", "MainGoLeft"},
    {"goRightBtn", 132, K::OwnImageButton, {172, 592, 39, 27}, "Side View", "MainGoRight"},
    {"applyBtn", 128, K::CutOutButton, {641, 625, 56, 25}, "Apply", nullptr},
    {"cancelBtn", 130, K::CutOutButton, {711, 625, 60, 25}, "Cancel", nullptr},
    {"okBtn", 129, K::CutOutButton, {789, 625, 34, 25}, "Apply and close", nullptr},
    // Caption buttons 140-155 live in the button-map views (ButtonMapLayout.h).
};

} // namespace

// Hands out a view of the static table, not a copy; the pointers returned by the two lookups below
// point into these same rows and stay valid as long as the program runs.
std::span<const MainViewControl> mainViewControls()
{
    return kControls;
}

const MainViewControl *mainViewControl(int tag)
{
    // Tag 0 means "no tag" and is shared by profileNameTxt, subView1 and subView2. Without this
    // test the loop would return profileNameTxt, the first of them, as if it had been asked for.
    if (tag == 0)
        return nullptr;
    for (const MainViewControl &control : kControls) {
        if (control.tag == tag)
            return &control;
    }
    // Reached for a tag that has no row, such as 116, or 140 to 155, which belong to the
    // button-map views; callers have to test for nullptr.
    return nullptr;
}

// The way to reach a single row whose tag is 0, since mainViewControl() refuses that value.
const MainViewControl *mainViewControlNamed(QStringView name)
{
    for (const MainViewControl &control : kControls) {
        // The match is exact and case-sensitive: "MacroSettingBtn" is found, "macroSettingBtn" is
        // not. An empty name equals no row and ends in nullptr.
        if (name == QLatin1StringView(control.name))
            return &control;
    }
    return nullptr;
}

} // namespace OstrixLayout
