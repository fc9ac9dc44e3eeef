// The values a profile record may hold, field by field, as the mouse and the application take
// them. One set of rules for every way a record comes in (a file made elsewhere, JSON, a
// fuzzed image), so a record that passes can be written to the mouse and shown as it is.
#pragma once

#include "OstrixRecords.h"

#include <QString>
#include <optional>

class ProfileValue;

namespace ProfileRecordRules {

inline constexpr std::uint32_t kPoRateMax = 3;        // 125, 250, 500, 1000 Hz
inline constexpr std::uint32_t kLiftHeightMax = 30;
inline constexpr std::uint32_t kModeTypeMax = 1;      // normal, battle
inline constexpr std::uint32_t kColorMax = 255;
inline constexpr std::uint32_t kByteMax = 255;        // key bits and function codes are one byte in the mouse
inline constexpr std::uint32_t kDpiCodeMin = 2;       // 100 DPI
inline constexpr std::uint32_t kDpiCodeMax = 164;     // 8200 DPI
inline constexpr int kDpiPerCode = 50;
inline constexpr std::uint32_t kBtnTypeMin = kBtnTypeDefault;
inline constexpr std::uint32_t kBtnTypeMax = kBtnTypeDisabled;

// The first value out of range: where (the record's field names, "profile.btnInfo[3].KeyBit[1]")
// and what is allowed.
struct Fault {
    QString place;
    QString reason;
    QString text() const { return place + QStringLiteral(": ") + reason; }
};

// Report rate 0-3; 0-5 DPI levels, the active one below their number (0 when there is none);
// DPI codes 2-164 for the levels in use, 0 or 2-164 for the others; lift height 0-30; LED mode
// 0-1; colours 0-255; per button a type 1-6, a one-byte function code and one-byte key bits,
// and a program path that ends inside its field as valid UTF-8 (a button that is all zeros,
// the record's empty state, passes as it is).
std::optional<Fault> checkProfile(const Ostrix_PROFILE &profile, const QString &place = QStringLiteral("profile"));

// The record and the texts around it: a name and an application path that are valid UTF-8 and
// fit their 256-byte fields with the terminator, without NUL characters.
std::optional<Fault> checkProfileValue(const ProfileValue &value);

} // namespace ProfileRecordRules
