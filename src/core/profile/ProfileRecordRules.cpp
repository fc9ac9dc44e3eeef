/*
 * Checks a profile record and the texts around it one value at a time and stops at the first value
 * that is not allowed. Small helpers each judge one value and return nothing when it passes, or a
 * Fault naming the place and the allowed values; checkButton and checkProfile chain them with
 * early returns, so the order of the checks decides which fault a caller sees. The place text
 * grows from the outside in as it is passed down. checkProfileValue looks at the name and the
 * application path first, then hands the record to checkProfile. The values themselves are left
 * unchanged.
 */
#include "ProfileRecordRules.h"

#include "ProfileValue.h"
#include "Utf8Field.h"

#include <algorithm>

namespace ProfileRecordRules {

namespace {

QString at(const QString &place, const char *field) { return place + QLatin1Char('.') + QLatin1String(field); }
// The result can serve as the place of a nested field: "profile" with btnInfo and 3 gives
// "profile.btnInfo[3]", and that with KeyBit and 1 gives "profile.btnInfo[3].KeyBit[1]".
QString at(const QString &place, const char *field, std::size_t index)
{
    return at(place, field) + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

std::optional<Fault> range(std::uint32_t value, std::uint32_t min, std::uint32_t max, const QString &place,
                           const QString &meaning = {})
{
    if (value >= min && value <= max)
        return std::nullopt;
    QString reason = QStringLiteral("is %1; must be %2 to %3").arg(value).arg(min).arg(max);
    if (!meaning.isEmpty())
        reason += QStringLiteral(" (%1)").arg(meaning);
    return Fault{place, reason};
}

// A level in use needs a real code, for example 16 for 16 × 50 = 800 DPI. An unused level may also
// hold 0, or keep a valid code; 1 is refused in both cases.
std::optional<Fault> dpiCode(std::uint32_t code, bool inUse, const QString &place)
{
    if (code >= kDpiCodeMin && code <= kDpiCodeMax)
        return std::nullopt;
    if (!inUse && code == 0)
        return std::nullopt;
    const QString allowed = QStringLiteral("%1 to %2 (%3 to %4 DPI)")
                                .arg(kDpiCodeMin).arg(kDpiCodeMax).arg(kDpiCodeMin * kDpiPerCode).arg(kDpiCodeMax * kDpiPerCode);
    return Fault{place, inUse ? QStringLiteral("is %1; a level in use must be %2").arg(code).arg(allowed)
                              : QStringLiteral("is %1; must be 0 (unused) or %2").arg(code).arg(allowed)};
}

std::optional<Fault> textField(const std::array<char, kStringFieldSize> &field, const QString &place)
{
    // This has to come before the decoding: decode takes the whole field when there is no NUL, so
    // an unterminated field of valid text would pass there.
    if (std::find(field.begin(), field.end(), '\0') == field.end())
        return Fault{place, QStringLiteral("does not end inside its %1 bytes").arg(kStringFieldSize)};
    // Only invalid bytes decode to a null string; an empty field decodes to an empty one and
    // passes.
    if (Utf8Field::decode(field).isNull())
        return Fault{place, QStringLiteral("is not valid UTF-8")};
    return std::nullopt;
}

std::optional<Fault> text(const QString &value, bool mayBeAbsent, const QString &place)
{
    if (value.isNull())
        return mayBeAbsent ? std::nullopt : std::optional<Fault>(Fault{place, QStringLiteral("is not valid UTF-8")});
    // Utf8Field::encode stops at the first NUL, so such a text would be stored shortened.
    if (value.contains(QChar(0)))
        return Fault{place, QStringLiteral("must not contain a NUL character")};
    // The limit counts bytes, not characters: 200 letters "é" are 400 bytes and are refused. One
    // byte of the field is kept for the terminator.
    const qsizetype bytes = value.toUtf8().size();
    if (bytes > kStringFieldSize - 1)
        return Fault{place, QStringLiteral("is %1 bytes long in UTF-8; at most %2 fit").arg(bytes).arg(kStringFieldSize - 1)};
    return std::nullopt;
}

std::optional<Fault> checkButton(const BTN_INFO &b, const QString &place)
{
    // A button with nothing in it is the record's own empty state (a new record, a file of
    // zeros, a button JSON leaves out): it stays allowed.
    if (b == BTN_INFO{})
        return std::nullopt;
    // Type 0 gets this far only when some other field of the button is set, and is then refused
    // because the range starts at 1.
    if (auto f = range(b.btnType, kBtnTypeMin, kBtnTypeMax, at(place, "btnType"),
                       QStringLiteral("1 default, 2 macro, 3 mouse function or key, 4 sensitivity, 5 launch, 6 disabled; "
                                      "only a button with nothing in it may have 0")))
        return f;
    if (auto f = range(b.FuncTableId, 0, kByteMax, at(place, "FuncTableId"), QStringLiteral("the mouse's function code")))
        return f;
    for (std::size_t k = 0; k < b.KeyBit.size(); ++k)
        if (auto f = range(b.KeyBit[k], 0, kByteMax, at(place, "KeyBit", k), QStringLiteral("one byte in the mouse")))
            return f;
    return textField(b.app_path, at(place, "app_path"));
}

} // namespace

std::optional<Fault> checkProfile(const Ostrix_PROFILE &p, const QString &place)
{
    for (std::size_t i = 0; i < p.btnInfo.size(); ++i)
        if (auto f = checkButton(p.btnInfo[i], at(place, "btnInfo", i)))
            return f;
    if (auto f = range(p.modeType, 0, kModeTypeMax, at(place, "modeType"), QStringLiteral("0 normal, 1 battle LED mode")))
        return f;
    for (std::size_t z = 0; z < p.lightColorArr.size(); ++z) {
        const LightColorInfo &c = p.lightColorArr[z];
        const QString zone = at(place, "lightColorArr", z);
        if (auto f = range(c.cR, 0, kColorMax, at(zone, "cR")))
            return f;
        if (auto f = range(c.cG, 0, kColorMax, at(zone, "cG")))
            return f;
        if (auto f = range(c.cB, 0, kColorMax, at(zone, "cB")))
            return f;
    }
    // This check comes before those below because the active level and the levels in use are both
    // judged by dpiLevel.
    if (auto f = range(p.dpiLevel, 0, kDpiLevelMax, at(place, "dpiLevel"), QStringLiteral("the number of DPI levels in use")))
        return f;
    // Zero levels need their own case: 0 − 1 in unsigned arithmetic wraps to the largest value and
    // would let any active level pass. With 3 levels the highest index is 2.
    const std::uint32_t activeMax = p.dpiLevel == 0 ? 0 : p.dpiLevel - 1;
    if (auto f = range(p.currSelectDPI, 0, activeMax, at(place, "currSelectDPI"),
                       QStringLiteral("the active level, counted from 0, below dpiLevel %1").arg(p.dpiLevel)))
        return f;
    for (std::size_t n = 0; n < static_cast<std::size_t>(kDpiLevelMax); ++n) {
        // With dpiLevel 3, entries 0 to 2 need a real code on both axes, while entries 3 and 4 may
        // be 0.
        const bool inUse = n < p.dpiLevel;
        if (auto f = dpiCode(p.xSensArr[n], inUse, at(place, "xSensArr", n)))
            return f;
        if (auto f = dpiCode(p.ySensArr[n], inUse, at(place, "ySensArr", n)))
            return f;
    }
    if (auto f = range(p.liftHeight, 0, kLiftHeightMax, at(place, "liftHeight")))
        return f;
    return range(p.poRate, 0, kPoRateMax, at(place, "poRate"), QStringLiteral("0 125 Hz, 1 250 Hz, 2 500 Hz, 3 1000 Hz"));
}

std::optional<Fault> checkProfileValue(const ProfileValue &value)
{
    if (auto f = text(value.name, false, QStringLiteral("profileName")))
        return f;
    if (auto f = text(value.activeAppPath, true, QStringLiteral("activeAppPath")))
        return f;
    return checkProfile(value.profileData);
}

} // namespace ProfileRecordRules
