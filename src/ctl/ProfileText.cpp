/*
 * Turns a profile into plain text, one labelled line per fact. describe() gathers the lines in a
 * fixed order, from name and number through rate, DPI levels and zone colours to the buttons, then
 * joins them, while buttonKind() and rateText() put single stored codes into words. Nothing is
 * kept between calls, and a rate or button type outside the known ones still gets its line instead
 * of an error.
 */
#include "ProfileText.h"

#include "ProfileIdRange.h"
#include "Utf8Field.h"

#include <QStringList>

namespace ProfileText {

namespace {

QString buttonKind(const BTN_INFO &b)
{
    // btnType decides which other fields count: a macro uses MacroID and the first two KeyBit
    // entries, a launch only app_path.
    switch (b.btnType) {
    case kBtnTypeDefault: return QStringLiteral("default function (code 0x%1)").arg(b.FuncTableId, 2, 16, QChar('0'));
    case kBtnTypeMacro: return QStringLiteral("macro %1, repeat mode %2, count %3").arg(b.MacroID).arg(b.KeyBit[0]).arg(b.KeyBit[1]);
    case kBtnTypeSingle:
        // Within this type MacroID picks the reading: 2 makes KeyBit[0] a key code, anything else
        // is shown through FuncID and FuncTableId.
        if (b.MacroID == 2)
            return QStringLiteral("key (key code %1)").arg(b.KeyBit[0]);
        return QStringLiteral("mouse function %1 (code 0x%2)").arg(b.FuncID).arg(b.FuncTableId, 2, 16, QChar('0'));
    case kBtnTypeSensitivity: return QStringLiteral("sensitivity function %1").arg(b.FuncID);
    case kBtnTypeLaunch: {
        const QString path = Utf8Field::decode(b.app_path);
        return QStringLiteral("launch %1").arg(path.isEmpty() ? QStringLiteral("(no program)") : path);
    }
    case kBtnTypeDisabled: return QStringLiteral("disabled");
    default: return QStringLiteral("unassigned (type %1)").arg(b.btnType);
    }
}

const char *rateText(std::uint32_t poRate)
{
    static const char *const rates[] = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
    return poRate < 4 ? rates[poRate] : "unknown";
}

} // namespace

QString describe(const ProfileValue &profile, const CaptionOf &captionOf)
{
    const Ostrix_PROFILE &p = profile.profileData;
    QStringList lines;
    // Null and empty differ: a null name is reported as unreadable, an empty one leaves the value
    // blank.
    lines << QStringLiteral("Profile:     %1").arg(profile.name.isNull() ? QStringLiteral("(unreadable name)") : profile.name);
    if (ProfileIdRange::contains(profile.profileId))
        lines << QStringLiteral("Number:      %1%2").arg(profile.profileId).arg(profile.isDefault ? " (default profile)" : "");
    else
        lines << QStringLiteral("Number:      none (the file holds %1, outside %2-%3; the library gives it a new number)%4")
                     .arg(static_cast<quint64>(profile.profileId))
                     .arg(ProfileIdRange::kMin)
                     .arg(ProfileIdRange::kMax)
                     .arg(profile.isDefault ? " (default profile)" : "");
    if (!profile.activeAppPath.isEmpty())
        lines << QStringLiteral("Linked to:   %1 (%2)").arg(profile.activeAppPath, profile.isActiveApp ? "on" : "off");
    lines << QStringLiteral("Report rate: %1").arg(QLatin1String(rateText(p.poRate)));
    lines << QStringLiteral("Lift height: %1").arg(p.liftHeight);
    lines << QStringLiteral("LED mode:    %1").arg(p.modeType == 1 ? "battle" : "normal");
    lines << QStringLiteral("DPI levels:  %1 (active: %2)").arg(p.dpiLevel).arg(p.currSelectDPI + 1);
    // The stored count is printed as it is above, but the second bound stops the rows at
    // kDpiLevelMax however large that count is.
    for (std::uint32_t n = 0; n < p.dpiLevel && n < kDpiLevelMax; ++n) {
        // One code step is 50 DPI: 16 on both axes prints 800 DPI, 16 and 32 print 800 x 1600 DPI.
        const std::uint32_t x = p.xSensArr[n] * 50, y = p.ySensArr[n] * 50;
        lines << (x == y ? QStringLiteral("  level %1:   %2 DPI").arg(n + 1).arg(x)
                         : QStringLiteral("  level %1:   %2 x %3 DPI").arg(n + 1).arg(x).arg(y));
    }
    lines << QStringLiteral("Zones:");
    for (int z = 0; z < kLedZoneCount; ++z) {
        const LightColorInfo &c = p.lightColorArr[static_cast<size_t>(z)];
        // Each channel is cut to its low byte and padded to two digits, so 10, 0, 255 prints
        // #0a00ff.
        lines << QStringLiteral("  zone %1:    #%2%3%4").arg(z + 1)
                     .arg(c.cR & 0xFF, 2, 16, QChar('0')).arg(c.cG & 0xFF, 2, 16, QChar('0')).arg(c.cB & 0xFF, 2, 16, QChar('0'));
    }
    lines << QStringLiteral("Buttons:");
    // Buttons are numbered from 0 here, unlike levels and zones, which start at 1.
    for (int i = 0; i < kButtonCount; ++i) {
        const BTN_INFO &b = p.btnInfo[static_cast<size_t>(i)];
        // Calling an empty std::function throws, and the default argument is empty, hence the
        // test.
        const QString caption = captionOf ? captionOf(b, i) : QString();
        lines << (caption.isEmpty() ? QStringLiteral("  %1: %2").arg(i, 2).arg(buttonKind(b))
                                    : QStringLiteral("  %1: %2 - %3").arg(i, 2).arg(caption, buttonKind(b)));
    }
    return lines.join('\n') + '\n';
}

} // namespace ProfileText
