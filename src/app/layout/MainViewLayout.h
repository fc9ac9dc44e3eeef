// The main view's size, picture name and every control with its tag, kind, frame and tooltip key:
// one table that the main view places its controls from and the artwork is drawn from.
// Leaves out behaviour (what a tag does) and the button-map sub-views (ButtonMapLayout.h).
#pragma once

#include "LayoutFrame.h"

#include <QSize>
#include <QStringView>

#include <span>

namespace OstrixLayout {

// The frames of the controls are fixed relative to the top edge; the view's size is ours. It
// leaves a 16-point margin right of the widest control (MacroSettingBtn ends at x 844) and a
// footer below the Apply row (which ends 625 points below the top).
inline constexpr QSize kMainViewSize{870, 660};
// The window is dragged by this band at the top.
inline constexpr int kMainViewDragHeight = 130;
// Picture set of the view: "MainView_Normal.png", "MainView_Over.png", ...
inline constexpr const char *kMainViewPicture = "MainView";

enum class ControlKind {
    CutOutButton,   // images cut from the view's pictures at the frame
    OwnImageButton, // images of its own: ownImage + "_Normal.png", "_Over.png", "_Down.png", "_Disable.png"
    CheckBox,       // cut out like a button; its checked look is the "Active" picture
    TextField,      // no tag; drawn as an empty field in every picture, text comes from the view
    SubView,        // a child view with its own pictures; the main view's pictures are plain under it
};

struct MainViewControl {
    const char *name;       // the field name of the main view
    int tag;                // 0 for the text field and the sub-views, which have none
    ControlKind kind;
    TopOffsetFrame frame;
    const char *tooltipKey; // key for the tooltip manager; nullptr when the control has none
    const char *ownImage;   // base name of an own-image button's pictures, else nullptr
};

// Every control of the main view in table order (window buttons, pages, modes, profile column,
// settings, link, sub-views, view switch, Apply row).
std::span<const MainViewControl> mainViewControls();
// The control with this tag, or nullptr (0 and unknown tags).
const MainViewControl *mainViewControl(int tag);
// The control with this field name ("profileNameTxt", "subView1"), or nullptr.
const MainViewControl *mainViewControlNamed(QStringView name);

} // namespace OstrixLayout
