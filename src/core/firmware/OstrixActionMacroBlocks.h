// Writing a button's macro into its macro block and reading it back into the macro library,
// with the repeat-mode mapping. The byte form is MacroBlockCodec's; the profile block that
// refers to the macro is OstrixActionFirmware's.
#pragma once

#include "MacroBlockCodec.h"
#include "OstrixRecords.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class MacroInfo;
class OstrixPacedSteps;

namespace OstrixAction {

inline constexpr int kSelectMacroBlock = 0x0B;

// Writes the macro of button BtnIndex (0-15) of currFWProfile into its block of the slot: the
// select command, then the block. NO, after the select command and without a block, when the
// button's MacroID names no macro of the library (or slot or button are out of range; then
// nothing is sent).
bool setFWMacroData(int slot, int BtnIndex);

// Reads the block of button BtnIndex of the slot into the library (by name; nameless blocks get
// a generated, hidden name) and into that button of currFWProfile (repeat mode, count, MacroID).
// A block without a macro changes nothing.
void getFWMacroData(int slot, int BtnIndex);
// The same read as steps (see OstrixPacedSteps).
void addFWMacroDataRead(OstrixPacedSteps &steps, int slot, int BtnIndex);

void getMacroRepeatType(std::uint8_t *type, std::uint8_t *Count, BTN_INFO BtnInfo);
int getMacroRepeatTypeFromFW(int type, int Count);

// The Mac key codes of a command step's keys ("MacroInsertMenu" KeyBit1-4 up to the first 255).
std::vector<int> getMacroCommandKeys(int commandNumber);
// The command of the catalog played by exactly these keys, in this order.
std::optional<int> getMacroCommandByKeys(const std::vector<int> &keys);
// What writing the macro into the mouse leaves out or changes, one sentence per step (the
// log's and ostrixctl's words); empty when every step reads back as written.
std::vector<QString> describeMacroWriteIssues(const MacroInfo &macro);
std::vector<QString> describeMacroWriteIssues(const MacroBlockCodec::EncodedMacro &encoded);
// A library macro as the block carries it (name and steps; the repeat bytes stay 0).
MacroBlockCodec::MacroBlockContent macroBlockContent(const MacroInfo &macro);

} // namespace OstrixAction
