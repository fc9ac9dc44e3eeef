/*
 * Converts profile records to fixed-size little-endian images and back, field by field at named
 * offsets, so neither the compiler's struct layout nor the host's byte order reaches the bytes.
 * The profile part is written and read by one pair of functions whose offsets count from the start
 * of the profile; a base in the writer or reader moves them to the profile's place inside the file
 * record. Encoding starts from a zeroed image, and decoding first extends short input to full
 * size, because the field accessors check no bounds. A field added on one side needs the same
 * offset on the other.
 */
#include "ProfileFileCodec.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace ProfileFileCodec {

using namespace ProfileFileLayout;

namespace {

// Writes into a fixed-size image at absolute offsets. The image is detached once, here, and
// not at every field.
class ImageWriter {
public:
    // Keeps only a raw pointer: the byte array must outlive the writer and must not be resized
    // while it is in use.
    explicit ImageWriter(QByteArray &image, int base = 0) : m_data(image.data() + base) {}
    void u8(int offset, std::uint8_t value) { m_data[offset] = static_cast<char>(value); }
    // Works at unaligned addresses too. The value 0x01020304 is stored as the bytes 04 03 02 01.
    void u32(int offset, std::uint32_t value) { qToLittleEndian(value, m_data + offset); }
    void u64(int offset, std::uint64_t value) { qToLittleEndian(value, m_data + offset); }
    // The length comes from the array type. All N bytes are copied, including those after a
    // terminating zero, so a text field survives a round trip unchanged.
    template <size_t N> void bytes(int offset, const std::array<char, N> &field)
    {
        std::memcpy(m_data + offset, field.data(), N);
    }
    template <size_t N> void bytes(int offset, const std::array<std::uint8_t, N> &field)
    {
        std::memcpy(m_data + offset, field.data(), N);
    }

private:
    char *m_data;
};

// Reads from a full-size image at absolute offsets.
class ImageReader {
public:
    // The image must reach past the last offset read, counted from base; the decode functions see
    // to that before they create a reader.
    explicit ImageReader(const char *image, int base = 0) : m_data(image + base) {}
    std::uint8_t u8(int offset) const { return static_cast<std::uint8_t>(m_data[offset]); }
    std::uint32_t u32(int offset) const { return qFromLittleEndian<std::uint32_t>(m_data + offset); }
    std::uint64_t u64(int offset) const { return qFromLittleEndian<std::uint64_t>(m_data + offset); }
    template <size_t N> void bytes(int offset, std::array<char, N> &field) const
    {
        std::memcpy(field.data(), m_data + offset, N);
    }
    template <size_t N> void bytes(int offset, std::array<std::uint8_t, N> &field) const
    {
        std::memcpy(field.data(), m_data + offset, N);
    }

private:
    const char *m_data;
};

// Input longer than size is cut, and empty input gives all zeros.
QByteArray zeroExtended(QByteArrayView bytes, int size)
{
    QByteArray image(size, '\0');
    const auto count = std::min<qsizetype>(bytes.size(), size);
    // An empty view may have a null pointer, which memcpy must not be given even for a length of
    // 0.
    if (count > 0)
        std::memcpy(image.data(), bytes.data(), static_cast<size_t>(count));
    return image;
}

// Elements are packed 4 bytes apart: element 3 lands at offset + 12.
template <size_t N>
void writeU32Array(ImageWriter &w, int offset, const std::array<std::uint32_t, N> &values)
{
    for (size_t i = 0; i < N; ++i)
        w.u32(offset + 4 * static_cast<int>(i), values[i]);
}

template <size_t N>
void readU32Array(const ImageReader &r, int offset, std::array<std::uint32_t, N> &values)
{
    for (size_t i = 0; i < N; ++i)
        values[i] = r.u32(offset + 4 * static_cast<int>(i));
}

// Offsets count from the start of the profile, so the same code serves the bare profile image and
// the one inside a file record.
void writeProfile(ImageWriter &w, const Ostrix_PROFILE &p)
{
    for (int i = 0; i < kButtonCount; ++i) {
        const BTN_INFO &b = p.btnInfo[static_cast<size_t>(i)];
        // Button records lie back to back from the start of the profile, so button 0 begins at 0
        // and button 2 at twice kButtonSize.
        const int at = kButtonSize * i;
        w.u32(at + kButtonFuncIdOffset, b.FuncID);
        w.u32(at + kButtonFuncTableIdOffset, b.FuncTableId);
        w.u32(at + kButtonTypeOffset, b.btnType);
        writeU32Array(w, at + kButtonKeyBitOffset, b.KeyBit);
        w.bytes(at + kButtonAppPathOffset, b.app_path);
        w.u32(at + kButtonMacroIdOffset, b.MacroID);
    }
    w.u32(kModeTypeOffset, p.modeType);
    writeU32Array(w, kIslightOnOffset, p.islightOnArr);
    for (int z = 0; z < kLedZoneCount; ++z) {
        const LightColorInfo &c = p.lightColorArr[static_cast<size_t>(z)];
        // A zone takes 12 bytes, three 32-bit values in the order red, green, blue: zone 2 has
        // them at 24, 28 and 32 past kLightColorOffset.
        w.u32(kLightColorOffset + 12 * z, c.cR);
        w.u32(kLightColorOffset + 12 * z + 4, c.cG);
        w.u32(kLightColorOffset + 12 * z + 8, c.cB);
    }
    w.u32(kDpiLevelOffset, p.dpiLevel);
    w.u32(kCurrSelectDpiOffset, p.currSelectDPI);
    writeU32Array(w, kXSensOffset, p.xSensArr);
    writeU32Array(w, kYSensOffset, p.ySensArr);
    w.u32(kLiftHeightOffset, p.liftHeight);
    w.u32(kPoRateOffset, p.poRate);
}

// Mirrors writeProfile field for field. Values are taken as they stand, with no range check: a
// btnType of 99 arrives in the record as 99.
void readProfile(const ImageReader &r, Ostrix_PROFILE &p)
{
    for (int i = 0; i < kButtonCount; ++i) {
        BTN_INFO &b = p.btnInfo[static_cast<size_t>(i)];
        const int at = kButtonSize * i;
        b.FuncID = r.u32(at + kButtonFuncIdOffset);
        b.FuncTableId = r.u32(at + kButtonFuncTableIdOffset);
        b.btnType = r.u32(at + kButtonTypeOffset);
        readU32Array(r, at + kButtonKeyBitOffset, b.KeyBit);
        // Copied without looking for a terminator: a field filled to its last byte has no closing
        // zero, so its readers must stop at kStringFieldSize.
        r.bytes(at + kButtonAppPathOffset, b.app_path);
        b.MacroID = r.u32(at + kButtonMacroIdOffset);
    }
    p.modeType = r.u32(kModeTypeOffset);
    readU32Array(r, kIslightOnOffset, p.islightOnArr);
    for (int z = 0; z < kLedZoneCount; ++z) {
        LightColorInfo &c = p.lightColorArr[static_cast<size_t>(z)];
        c.cR = r.u32(kLightColorOffset + 12 * z);
        c.cG = r.u32(kLightColorOffset + 12 * z + 4);
        c.cB = r.u32(kLightColorOffset + 12 * z + 8);
    }
    p.dpiLevel = r.u32(kDpiLevelOffset);
    p.currSelectDPI = r.u32(kCurrSelectDpiOffset);
    readU32Array(r, kXSensOffset, p.xSensArr);
    readU32Array(r, kYSensOffset, p.ySensArr);
    p.liftHeight = r.u32(kLiftHeightOffset);
    p.poRate = r.u32(kPoRateOffset);
}

} // namespace

QByteArray encodeProfile(const Ostrix_PROFILE &profile)
{
    // Bytes that no field covers stay zero, so equal profiles give equal images.
    QByteArray image(kProfileSize, '\0');
    ImageWriter w(image);
    writeProfile(w, profile);
    return image;
}

Ostrix_PROFILE decodeProfile(QByteArrayView bytes)
{
    // A whole image is read where it lies; a short one through a zero-extended copy.
    const QByteArray padded = bytes.size() < kProfileSize ? zeroExtended(bytes, kProfileSize) : QByteArray();
    Ostrix_PROFILE profile;
    // isNull tells the two cases apart: a zero-extended copy is never null, even for empty input,
    // while the default QByteArray is. Bytes beyond kProfileSize are ignored.
    readProfile(ImageReader(padded.isNull() ? bytes.data() : padded.constData()), profile);
    return profile;
}

QByteArray encodeConfig(const Ostrix_CONFIG &config)
{
    QByteArray image(kFileSize, '\0');
    ImageWriter w(image);
    w.u64(kProfileIdOffset, config.profileId);
    w.u8(kIsDefaultOffset, config.isDefault);
    w.bytes(kProfileNameOffset, config.profileName);
    w.bytes(kPaddingAfterNameOffset, config.paddingAfterName);
    // A second writer on the same image is fine here: the array is not shared or resized in
    // between, so both writers point into the same buffer.
    ImageWriter profileWriter(image, kProfileOffset);
    writeProfile(profileWriter, config.profile);
    w.u8(kIsActiveAppOffset, config.isActiveApp);
    w.bytes(kActiveAppPathOffset, config.activeAppPath);
    w.bytes(kPaddingAtEndOffset, config.paddingAtEnd);
    return image;
}

// Short input decodes as if zeros followed it, so a file that ends after the name yields an
// all-zero profile. The result does not show that anything was missing.
Ostrix_CONFIG decodeConfig(QByteArrayView bytes)
{
    const QByteArray padded = bytes.size() < kFileSize ? zeroExtended(bytes, kFileSize) : QByteArray();
    // Points into either the caller's bytes or the local copy; both must stay alive until the last
    // field is read.
    const char *image = padded.isNull() ? bytes.data() : padded.constData();
    ImageReader r(image);
    Ostrix_CONFIG config;
    config.profileId = r.u64(kProfileIdOffset);
    config.isDefault = r.u8(kIsDefaultOffset);
    r.bytes(kProfileNameOffset, config.profileName);
    r.bytes(kPaddingAfterNameOffset, config.paddingAfterName);
    // The base shifts every profile offset: the FuncID of button 1 is read at kProfileOffset +
    // kButtonSize + kButtonFuncIdOffset.
    readProfile(ImageReader(image, kProfileOffset), config.profile);
    config.isActiveApp = r.u8(kIsActiveAppOffset);
    r.bytes(kActiveAppPathOffset, config.activeAppPath);
    r.bytes(kPaddingAtEndOffset, config.paddingAtEnd);
    return config;
}

} // namespace ProfileFileCodec
