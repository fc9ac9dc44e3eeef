// The feature-report command channel: request framing of short commands (interface 0) and long
// blocks (interface 1), the short commands themselves with their fixed waits, and opening and
// resetting the mouse. Knows nothing of what the blocks hold; goes through sysDeviceReq.
#pragma once

#include <cstdint>
#include <functional>

class OstrixPacedSteps;

namespace OstrixAction {

inline constexpr int commandWaitMs = 30;  // after every short command and every block write
inline constexpr int resetWaitMs = 500;   // after a bus reset and re-enumeration
inline constexpr int shortCommandLength = 8;
inline constexpr std::uint16_t activeSlotAddress = 0x0019;

// Framings. YES when the transfer succeeded; NO with no mouse selected or a bus error, in which
// case a GET buffer keeps what the caller put in it. `bytes` must hold `length` bytes; the
// second pair takes the report ID from bytes[0].
bool SetCommand(const std::uint8_t *bytes, int length);
bool GetCommand(std::uint8_t *bytes, int length);
bool SetCommand2(const std::uint8_t *bytes, int length);
bool GetCommand2(std::uint8_t *bytes, int length);

// Transfers that failed since the program started (no mouse, a bus error, a refusal). Windows
// compare it around a write to tell the user the mouse did not take it; the writers themselves
// go on as the protocol does.
std::uint64_t failedTransferCount();

// Short commands; each waits commandWaitMs after sending.
void refreshDeviceData();
void setReadyPro(int slot, int SetCom);   // [C4, SetCom, slot, 0]: select for the next read
void setReadyPro2(int slot, int SetCom);  // [C4, SetCom, slot, 1]: select for the next write
// setReadyPro as a step with its wait (see OstrixPacedSteps).
void addReadyPro(OstrixPacedSteps &steps, int slot, int SetCom);
void setSettingToDevicePro(std::uint8_t a, std::uint8_t Com2, std::uint8_t Com3);
void setSettingToDevicePro2(std::uint8_t a, std::uint8_t Com2, std::uint8_t Com3);
void setAdrrData(std::uint8_t data, std::uint16_t Addr);
// One byte of the mouse's memory; 0 without a mouse.
std::uint8_t getAdrrDataWithAddr(std::uint16_t addr);
// The same read as steps (see OstrixPacedSteps); take gets the byte.
void addAdrrDataRead(OstrixPacedSteps &steps, std::uint16_t addr, std::function<void(std::uint8_t data)> take);

// The shared requester into sysDeviceReq, console messages on, listening for the mouse.
void startListenDev();
bool checkListenDev();
void setProfileIndexToDevice(int slot);
int getProfileIndexByDevice();
// The same read as steps, for a caller that goes on while the mouse is asked; take gets the slot.
void addProfileIndexRead(OstrixPacedSteps &steps, std::function<void(int slot)> take);
// Reset and re-enumeration, the reset wait, then the active slot is activated again. Only with
// a mouse present. The slot activated again; -1 without a mouse, or when the slot read after
// the reset failed or names no slot (then nothing is activated).
int resetDevPro();

} // namespace OstrixAction

// Two's complement of the 8-bit byte sum: the bytes plus the result sum to 0 modulo 256.
std::uint8_t GetChecksum(const std::uint8_t *bytes, int count);
