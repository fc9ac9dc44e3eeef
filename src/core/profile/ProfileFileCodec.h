// The byte image of a profile file: Ostrix_CONFIG as 5264 little-endian bytes with natural
// alignment. Pure functions; reading and writing files is ProfileValue's job.
#pragma once

#include "OstrixRecords.h"

#include <QByteArray>
#include <QByteArrayView>

namespace ProfileFileLayout {
inline constexpr int kFileSize = 5264;
inline constexpr int kProfileIdOffset = 0;
inline constexpr int kIsDefaultOffset = 8;
inline constexpr int kProfileNameOffset = 9;
inline constexpr int kPaddingAfterNameOffset = 265;
inline constexpr int kProfileOffset = 268;
inline constexpr int kIsActiveAppOffset = 5000;
inline constexpr int kActiveAppPathOffset = 5001;
inline constexpr int kPaddingAtEndOffset = 5257;

// Offsets inside the profile record.
inline constexpr int kProfileSize = 4732;
inline constexpr int kButtonSize = 288;
inline constexpr int kButtonFuncIdOffset = 0;
inline constexpr int kButtonFuncTableIdOffset = 4;
inline constexpr int kButtonTypeOffset = 8;
inline constexpr int kButtonKeyBitOffset = 12;
inline constexpr int kButtonAppPathOffset = 28;
inline constexpr int kButtonMacroIdOffset = 284;
inline constexpr int kModeTypeOffset = 4608;
inline constexpr int kIslightOnOffset = 4612;
inline constexpr int kLightColorOffset = 4628;
inline constexpr int kDpiLevelOffset = 4676;
inline constexpr int kCurrSelectDpiOffset = 4680;
inline constexpr int kXSensOffset = 4684;
inline constexpr int kYSensOffset = 4704;
inline constexpr int kLiftHeightOffset = 4724;
inline constexpr int kPoRateOffset = 4728;
} // namespace ProfileFileLayout

namespace ProfileFileCodec {

// Exactly kFileSize bytes.
QByteArray encodeConfig(const Ostrix_CONFIG &config);
// Bytes beyond kFileSize are ignored; missing bytes read as zero.
Ostrix_CONFIG decodeConfig(QByteArrayView bytes);

// Exactly kProfileSize bytes.
QByteArray encodeProfile(const Ostrix_PROFILE &profile);
Ostrix_PROFILE decodeProfile(QByteArrayView bytes);

} // namespace ProfileFileCodec
