#include "ProfileText.h"

#include "ProfileIdRange.h"
#include "Utf8Field.h"
#include "CtlOutput.h"
#include "ProfileRecordRules.h"

#include <QStringList>

namespace ProfileText {

namespace {

QString buttonKind(const BTN_INFO &b)
{
    switch (b.btnType) {
    case kBtnTypeDefault: return QStringLiteral("default function (code 0x%1)").arg(b.FuncTableId, 2, 16, QChar('0'));
    case kBtnTypeMacro: return QStringLiteral("macro %1, repeat mode %2, count %3").arg(b.MacroID).arg(b.KeyBit[0]).arg(b.KeyBit[1]);
    case kBtnTypeSingle:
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

QString rateText(std::uint32_t poRate)
{
    if (poRate > ProfileRecordRules::kPoRateMax)
        return QStringLiteral("unknown (poRate %1, out of the range 0-3)").arg(poRate);
    const int interval = 1 << (3 - poRate);
    return QStringLiteral("%1 Hz, a report every %2 ms (poRate %3)").arg(1000 / interval).arg(interval).arg(poRate);
}

QString dpiText(std::uint32_t code)
{
    return QStringLiteral("%1 DPI").arg(static_cast<quint64>(code) * ProfileRecordRules::kDpiPerCode);
}

QString hexByte(std::uint32_t value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QChar('0')).toUpper(); }

} // namespace

QString describe(const ProfileValue &profile, const CaptionOf &captionOf)
{
    const Ostrix_PROFILE &p = profile.profileData;
    QStringList lines;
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
    lines << QStringLiteral("Report rate: %1").arg(rateText(p.poRate));
    lines << QStringLiteral("Lift height: %1 of 0-30 (liftHeight %1)").arg(p.liftHeight);
    lines << QStringLiteral("LED mode:    %1 (modeType %2)")
                 .arg(p.modeType == 0 ? "normal" : p.modeType == 1 ? "battle" : "unknown").arg(p.modeType);
    lines << QStringLiteral("DPI levels:  %1, active level %2 (dpiLevel %1, currSelectDPI %3)")
                 .arg(p.dpiLevel).arg(static_cast<quint64>(p.currSelectDPI) + 1).arg(p.currSelectDPI);
    for (std::uint32_t n = 0; n < p.dpiLevel && n < kDpiLevelMax; ++n) {
        const std::uint32_t x = p.xSensArr[n], y = p.ySensArr[n];
        lines << (x == y ? QStringLiteral("  level %1:   %2 (code %3)").arg(n + 1).arg(dpiText(x)).arg(x)
                         : QStringLiteral("  level %1:   X %2, Y %3 (X code %4, Y code %5)")
                               .arg(n + 1).arg(dpiText(x), dpiText(y)).arg(x).arg(y));
    }
    lines << QStringLiteral("Zones:");
    for (int z = 0; z < kLedZoneCount; ++z) {
        const LightColorInfo &c = p.lightColorArr[static_cast<size_t>(z)];
        const bool fits = c.cR <= 255 && c.cG <= 255 && c.cB <= 255;
        lines << QStringLiteral("  zone %1:    %2 (cR %3, cG %4, cB %5)").arg(z + 1)
                     .arg(fits ? QStringLiteral("#") + hexByte(c.cR) + hexByte(c.cG) + hexByte(c.cB) : QStringLiteral("out of range"))
                     .arg(c.cR).arg(c.cG).arg(c.cB);
    }
    lines << QStringLiteral("Buttons:");
    for (int i = 0; i < kButtonCount; ++i) {
        const BTN_INFO &b = p.btnInfo[static_cast<size_t>(i)];
        const QString caption = captionOf ? captionOf(b, i) : QString();
        lines << (caption.isEmpty() ? QStringLiteral("  %1: %2").arg(i, 2).arg(buttonKind(b))
                                    : QStringLiteral("  %1: %2 - %3").arg(i, 2).arg(caption, buttonKind(b)));
    }
    // Names, paths and captions come from files: each line is escaped on its own, so none can
    // break the layout or reach the terminal as a control sequence.
    for (QString &line : lines)
        line = Ctl::escaped(line);
    return lines.join('\n') + '\n';
}

} // namespace ProfileText
