// The button assignment dialog, its four pages, the X/Y part of the sensitivity page and the
// repeat-count window: sizes, picture names and every control with its tag, kind, frame, tooltip
// key and the words drawn for it. The views place their controls from these tables and
// tools/artwork draws the pictures from them. Leaves out behaviour (KeyAssignController).
#pragma once

#include "LayoutFrame.h"

#include <QSize>
#include <QStringView>

#include <span>

namespace OstrixLayout {

enum class AssignKind {
    PushButton,   // cut out of the view's pictures, label drawn into every state
    PopUpButton,  // cut out; the list's face with an arrow, the title is the view's
    RadioBox,     // cut out like a check box; its chosen look is the "Active" picture
    CheckBox,     // the same, for an on/off choice
    OwnImageButton, // pictures of its own: image + "_Normal.png", "_Over.png", ...
    ImageLabel,   // a picture of its own, image + ".png", shown as it is (drawn with the level views)
    Label,        // a dark field drawn in every picture; the text is the view's
    NumberField,  // the same, editable
    SubView,      // a child view with its own pictures; plain under it
};

struct AssignControl {
    const char *name;       // field name in the view
    int tag;                // 0 for labels, fields and sub-views
    AssignKind kind;
    TopOffsetFrame frame;
    const char *tooltipKey; // nullptr: no tooltip
    const char *image;      // own-image button or image label, else nullptr
    const char *caption;    // words painted on or beside the control, English, or nullptr
};

struct AssignViewLayout {
    const char *picture; // picture set: "<picture>_Normal.png", ...
    QSize size;
    int dragHeight;      // 0 for views that are not a window's content
    const char *heading; // painted at the top, or nullptr
    std::span<const AssignControl> controls;

    const AssignControl *control(QStringView name) const;
    const AssignControl *controlWithTag(int tag) const;
};

// Tags.
namespace AssignTag {
inline constexpr int comSelBtn = 400;
inline constexpr int applyBtn = 401;
inline constexpr int okBtn = 402;
inline constexpr int cancelBtn = 403;
inline constexpr int tkeySelBtn = 410;
inline constexpr int repeatSelBtn = 411;
inline constexpr int mouseFunChk = 420;
inline constexpr int keybordChk = 421;
inline constexpr int singleSelBtn = 422;
inline constexpr int sensitivitySelBtn = 430;
inline constexpr int levelSettingBtn = 431;
inline constexpr int enableXYChk = 440;
inline constexpr int launchProBtn = 450;
inline constexpr int repeatOkBtn = 460;
inline constexpr int repeatCancelBtn = 461;
} // namespace AssignTag

const AssignViewLayout &keyAssignLayout();        // the dialog, 548 x 359
const AssignViewLayout &tkeyPageLayout();         // macro page
const AssignViewLayout &singleKeyPageLayout();    // single function page
const AssignViewLayout &sensitivityPageLayout();  // sensitivity page
const AssignViewLayout &sensitivitySubLayout();   // its X/Y part
const AssignViewLayout &launchPageLayout();       // launch page
const AssignViewLayout &repeatCountLayout();      // the repeat-count window, 363 x 105

// Every layout of this file, for the artwork.
std::span<const AssignViewLayout *const> assignLayouts();

} // namespace OstrixLayout
