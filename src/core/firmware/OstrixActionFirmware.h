// Whole-slot transfers of the mouse's memory: name block, profile block with the macros of its
// macro buttons, and the sequences that write and read a slot through currFWProfile. Live
// single-setting writes are OstrixActionLive's; the bytes are the codecs'.
#pragma once

#include "OstrixRecords.h"

#include <QString>

#include <functional>

class OstrixPacedSteps;

namespace OstrixAction {

inline constexpr int kSelectProfileSlot = 0x0C;

// Reads slot 0-9 into currFWProfile (cleared first): name, profile block, macros. NO, with
// currFWProfile all zero, when the slot holds no profile (empty or unreadable name). Binds the
// store's fwProfileID entry of the slot to the stored profile of that exact name (-1: none)
// and sets the store's currFWProfileName.
bool getFWProfileData(int slot);
// The same read as steps (see OstrixPacedSteps), for a caller that goes on meanwhile; take gets
// the result once the slot is read or known not to hold a profile. The steps must outlive it.
void addFWProfileDataRead(OstrixPacedSteps &steps, int slot, std::function<void(bool read)> take);

// Writes the store's currFWProfileName and currFWProfile into slot 0-9: name block, update end,
// the macro blocks of the macro buttons, the profile block, update end.
void setFWProfileData(int slot);

// The slot's name, or a null QString when it is not ASCII.
QString getFWProfileName(int slot);
void addFWProfileNameRead(OstrixPacedSteps &steps, int slot, std::function<void(const QString &name)> take);
// Writes the name block, then the update end. A name without ASCII form sends nothing at all.
void setFWProfileName(int slot, const QString &Name);

// The profile block into currFWProfile, then the macro of every macro button.
void getFWProfileDataPro(int slot);
void addFWProfileDataProRead(OstrixPacedSteps &steps, int slot);
// The macros of currFWProfile's macro buttons (index order), then its profile block.
void setFWProfileDataPro(int slot);

// The function code of the record's entry: its FuncTableId.
int getFunIdByBtn(BTN_INFO btnInfo);
// Turns a record holding a raw entry (code in FuncID, parameter bytes in KeyBit) into a decoded
// record, naming mouse functions from the catalog's "SingleMenu".
void setFunIDAndBtnType(BTN_INFO *btnInfo);

} // namespace OstrixAction
