// The macro editor's size, pictures and every control with its tag, kind, frame and tooltip key:
// read by the view to place its controls and by the artwork to draw the pictures under them.
// Leaves out behaviour, which is MacroViewController's.
#pragma once

#include "LayoutFrame.h"

#include <QSize>
#include <QStringView>

#include <span>

namespace OstrixLayout {

inline constexpr QSize kMacroViewSize{1048, 633};
inline constexpr int kMacroViewDragHeight = 70;
// "MacroView_Normal.png", "_Over", "_Down", "_Disable", "_Active".
inline constexpr const char *kMacroViewPicture = "MacroView";
// The insert panel's pictures for insert types 1-2 and 3-4.
inline constexpr const char *kMacroInsertPicture1 = "MacroViewInsertView_Normal1.png";
inline constexpr const char *kMacroInsertPicture2 = "MacroViewInsertView_Normal2.png";
// Step table: rows and its fixed columns.
inline constexpr int kMacroRowHeight = 20;
inline constexpr int kMacroIconColumnWidth = 19;
inline constexpr int kMacroTextColumnWidth = 156;

// Every control in table order; the id is its position, its tag kMacroFirstTag + id.
enum class MacroControl {
    macroNameBtn, newMacroBtn, copyMacroBtn, delMacroBtn, importMacroBtn, exportMacroBtn, macroNameTxt,
    recordBtn, stopBtn, autoDelayChk, defDelayChk, lgnoreDelayChk, defDelayTxt,
    keytbView, keyUpBtn, keyDownBtn, delKeyBtn, insertKeyBtn,
    insertMarkImgView, insertBtn, insertAutoDelayChk, insertDefDelayChk, insertLgnoreDelayChk, insertDefDelayTxt,
    insertRecordBtn, insertStopBtn, insertIntBtn, insertCancelBtn,
    applyBtn, cancelBtn, okBtn,
    Count
};
inline constexpr int kMacroControlCount = static_cast<int>(MacroControl::Count);
inline constexpr int kMacroFirstTag = 400;

enum class MacroControlKind {
    Button,      // cut out of the view's pictures
    PopUpButton, // cut out, its title the chosen entry's
    RadioItem,   // cut out; its selected look is the pressed picture
    TextField,
    NumberField,
    StepTable,
    PanelImage,  // the insert panel's picture
};

struct MacroViewControl {
    const char *name;
    MacroControl id;
    MacroControlKind kind;
    TopOffsetFrame frame;
    const char *tooltipKey; // nullptr when it has none
    const char *label;      // the words drawn on its face, English; nullptr for none
};

std::span<const MacroViewControl> macroViewControls();
const MacroViewControl &macroViewControl(MacroControl id);
constexpr int macroTag(MacroControl id) { return kMacroFirstTag + static_cast<int>(id); }

} // namespace OstrixLayout
