// Left column: the macro and its recording; middle: the step table with the step tools; right:
// the insert panel; bottom: Apply, Cancel, OK. Frames as (x, offset of the bottom edge from the
// top, width, height).
#include "MacroViewLayout.h"

#include <array>

namespace OstrixLayout {
namespace {

using C = MacroControl;
using K = MacroControlKind;

// Row order is a contract: macroViewControl() uses the enum value as the index, so each row has to
// stand at its id's place in MacroControl. keyUpBtn, for instance, is row 14 and gets tag 414 from
// macroTag(). A surplus row does not compile, but a missing one does, leaving a zeroed last row
// with a null name. insertIntBtn spans x 786 to 1012 at the same height as insertRecordBtn and
// insertStopBtn, so it covers both. Offsets point at bottom edges: applyBtn (offset 615, height
// 25) starts 590 points below the top.
constexpr std::array<MacroViewControl, kMacroControlCount> kControls{{
    {"macroNameBtn", C::macroNameBtn, K::PopUpButton, {24, 122, 220, 26}, "Select a macro", nullptr},
    {"newMacroBtn", C::newMacroBtn, K::Button, {24, 162, 38, 30}, "Create New Macro", nullptr},
    {"copyMacroBtn", C::copyMacroBtn, K::Button, {69, 162, 38, 30}, "copy a macro", nullptr},
    {"delMacroBtn", C::delMacroBtn, K::Button, {114, 162, 38, 30}, "Delete a macro", nullptr},
    {"importMacroBtn", C::importMacroBtn, K::Button, {159, 162, 38, 30}, "Import macro", nullptr},
    {"exportMacroBtn", C::exportMacroBtn, K::Button, {204, 162, 38, 30}, "export macro", nullptr},
    {"macroNameTxt", C::macroNameTxt, K::TextField, {24, 222, 220, 26}, nullptr, nullptr},
    {"recordBtn", C::recordBtn, K::Button, {24, 292, 106, 30}, "RECORD", "RECORD"},
    {"stopBtn", C::stopBtn, K::Button, {138, 292, 106, 30}, "STOP", "STOP"},
    {"autoDelayChk", C::autoDelayChk, K::RadioItem, {24, 346, 220, 24}, "Delay time Auto-Dectecting", "Measured pauses"},
    {"defDelayChk", C::defDelayChk, K::RadioItem, {24, 376, 150, 24}, "NoTooltip", "Fixed pause"},
    {"lgnoreDelayChk", C::lgnoreDelayChk, K::RadioItem, {24, 406, 220, 24}, "Without any delay", "No pauses"},
    {"defDelayTxt", C::defDelayTxt, K::NumberField, {176, 376, 44, 24}, nullptr, nullptr},
    {"keytbView", C::keytbView, K::StepTable, {282, 566, 420, 470}, nullptr, nullptr},
    {"keyUpBtn", C::keyUpBtn, K::Button, {712, 132, 40, 36}, "Move instruction line up", nullptr},
    {"keyDownBtn", C::keyDownBtn, K::Button, {712, 174, 40, 36}, "Move instruction line down", nullptr},
    {"delKeyBtn", C::delKeyBtn, K::Button, {712, 216, 40, 36}, "DELETE", nullptr},
    {"insertKeyBtn", C::insertKeyBtn, K::Button, {712, 258, 40, 36}, "Insert instructions in macro", nullptr},
    {"insertMarkImgView", C::insertMarkImgView, K::PanelImage, {772, 396, 254, 300}, nullptr, nullptr},
    {"insertBtn", C::insertBtn, K::PopUpButton, {786, 152, 226, 26}, "NoTooltip", nullptr},
    {"insertAutoDelayChk", C::insertAutoDelayChk, K::RadioItem, {786, 194, 226, 24}, "Delay time Auto-Dectecting", "Measured pauses"},
    {"insertDefDelayChk", C::insertDefDelayChk, K::RadioItem, {786, 224, 150, 24}, "NoTooltip", "Fixed pause"},
    {"insertLgnoreDelayChk", C::insertLgnoreDelayChk, K::RadioItem, {786, 254, 226, 24}, "Without any delay", "No pauses"},
    {"insertDefDelayTxt", C::insertDefDelayTxt, K::NumberField, {938, 224, 44, 24}, nullptr, nullptr},
    {"insertRecordBtn", C::insertRecordBtn, K::Button, {786, 306, 110, 30}, "RECORD", "RECORD"},
    {"insertStopBtn", C::insertStopBtn, K::Button, {902, 306, 110, 30}, "STOP", "STOP"},
    {"insertIntBtn", C::insertIntBtn, K::Button, {786, 306, 226, 30}, "Insert instructions in macro", "SET PAUSE"},
    {"insertCancelBtn", C::insertCancelBtn, K::Button, {786, 376, 226, 30}, "Cancel", "CLOSE"},
    {"applyBtn", C::applyBtn, K::Button, {636, 615, 118, 25}, "Apply", "APPLY"},
    {"cancelBtn", C::cancelBtn, K::Button, {772, 615, 118, 25}, "Cancel", "CANCEL"},
    {"okBtn", C::okBtn, K::Button, {908, 615, 118, 25}, "Close", "OK"},
}};

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and nothing is
// copied. Index i in it is the control with tag kMacroFirstTag + i.
std::span<const MacroViewControl> macroViewControls() { return kControls; }

// Indexes the table directly instead of searching it, so the id stored in the row is not compared
// with the one asked for. The id must name a real control: MacroControl::Count is 31, one past the
// last row, and the index is not checked.
const MacroViewControl &macroViewControl(MacroControl id) { return kControls[static_cast<std::size_t>(id)]; }

} // namespace OstrixLayout
