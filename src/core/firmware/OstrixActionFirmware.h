// Whole-slot transfers of the mouse's memory: name block, profile block with the macros of its
// macro buttons, and the sequences that write and read a slot through currFWProfile. Live
// single-setting writes are OstrixActionLive's; the bytes are the codecs'.
#pragma once

#include "OstrixRecords.h"

#include <QString>

namespace OstrixAction {

inline constexpr int kSelectProfileSlot = 0x0C;

// Reads slot 0-9 into currFWProfile (cleared first): name, profile block, macros. NO, with
// currFWProfile all zero, when the slot holds no profile (empty or unreadable name). Binds the
// store's fwProfileID entry of the slot to the stored profile of that exact name (-1: none)
// and sets the store's currFWProfileName.
bool getFWProfileData(int slot);

// Writes the store's currFWProfileName and currFWProfile into slot 0-9: name block, update end,
// the macro blocks of the macro buttons, the profile block, update end.
void setFWProfileData(int slot);

// The slot's name, or a null QString when it is not ASCII.
QString getFWProfileName(int slot);
// Writes the name block, then the update end. A name without ASCII form sends nothing at all.
void setFWProfileName(int slot, const QString &Name);

// The profile block into currFWProfile, then the macro of every macro button.
void getFWProfileDataPro(int slot);
// The macros of currFWProfile's macro buttons (index order), then its profile block.
void setFWProfileDataPro(int slot);

// The function code of the record's entry: its FuncTableId.
int getFunIdByBtn(BTN_INFO btnInfo);
// Turns a record holding a raw entry (code in FuncID, parameter bytes in KeyBit) into a decoded
// record, naming mouse functions from the catalog's "SingleMenu".
void setFunIDAndBtnType(BTN_INFO *btnInfo);

} // namespace OstrixAction
