// Parsing the factory-profile source into records. Every field is checked, so a typo in the
// source fails the build with a sentence saying where, instead of shipping a wrong profile.
#include "FactoryProfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>

namespace FactoryProfiles {

namespace {

// Reads the JSON source into one record per slot, checking as it goes. parse first collects the
// named button maps, then builds each profile from a copy of one map plus that profile's own
// changes, levels, rates and colours. A Reader travels through the helpers with the current
// location and the caller's error string. Each helper returns false at its first fault and its
// callers stop at once, so the message describes the first fault found. factoryProfiles keeps the
// result for the compiled-in source.
constexpr int kDpiStep = 50;
// With the step of 50, the range 100 to 8200 gives codes 2 to 164, which fit the single byte per
// axis in the profile block.
constexpr int kDpiMin = 100;
constexpr int kDpiMax = 8200;
// Fits the five bits that ProfileBlockCodec::decode keeps of the lift byte (0 to 31).
constexpr int kLiftMax = 30;

// Location prefix and error target for the checks below. It is cheap to build anew, so a narrower
// place gets its own Reader with a longer prefix and the same error string.
struct Reader {
    QString where;
    QString *error;

    // The result is false in every case, so a check can report and leave in one return statement.
    // With a null error pointer the message is dropped but the failure still counts.
    bool fail(const QString &what) const
    {
        if (error)
            *error = where + QStringLiteral(": ") + what;
        return false;
    }

    // A number, or a "0x.." string.
    bool number(const QJsonValue &value, const QString &field, int min, int max, int &out) const
    {
        bool ok = false;
        long long n = 0;
        if (value.isDouble()) {
            const double d = value.toDouble();
            // JSON numbers arrive as doubles; the round trip through an integer rejects fractions,
            // as 2.5 becomes 2 and no longer matches.
            ok = d == static_cast<double>(static_cast<long long>(d));
            n = static_cast<long long>(d);
        } else if (value.isString() && value.toString().startsWith(QLatin1String("0x"))) {
            // The prefix is cut off before the conversion, so "0x1F" is read as 1F and gives 31.
            // Bad digits clear ok and end in the message below.
            n = value.toString().mid(2).toLongLong(&ok, 16);
        }
        if (!ok)
            return fail(QStringLiteral("%1 must be a whole number or a \"0x..\" string").arg(field));
        // The range is tested on the wide value, before the cast to int could cut it.
        if (n < min || n > max)
            return fail(QStringLiteral("%1 must lie between %2 and %3, not %4").arg(field).arg(min).arg(max).arg(n));
        out = static_cast<int>(n);
        return true;
    }

    bool field(const QJsonObject &object, const char *name, int min, int max, int &out) const
    {
        const QString key = QString::fromLatin1(name);
        if (!object.contains(key))
            return fail(QStringLiteral("%1 is missing").arg(key));
        return number(object.value(key), key, min, max, out);
    }
};

// Fills button only after the fixed fields and the size of KeyBit have passed. index is set first,
// because the later messages name it.
bool readButton(const QJsonValue &value, const Reader &reader, int &index, BTN_INFO &button)
{
    if (!value.isObject())
        return reader.fail(QStringLiteral("a button must be an object"));
    const QJsonObject object = value.toObject();
    int btnType = 0, funcId = 0, funcTableId = 0, macroId = 0;
    if (!reader.field(object, "button", 0, kButtonCount - 1, index))
        return false;
    // Extends the location, so a fault reads like "profile 3, button 5: FuncID is missing".
    const Reader at{reader.where + QStringLiteral(", button %1").arg(index), reader.error};
    if (!at.field(object, "btnType", 1, 6, btnType) || !at.field(object, "FuncID", 0, 255, funcId)
        || !at.field(object, "FuncTableId", 0, 255, funcTableId) || !at.field(object, "MacroID", 0, 0xFFFF, macroId))
        return false;
    // A missing or wrongly typed KeyBit turns into an empty array, so the size check catches that
    // too.
    const QJsonArray keyBit = object.value(QStringLiteral("KeyBit")).toArray();
    if (keyBit.size() != 4)
        return at.fail(QStringLiteral("KeyBit must list four parameter bytes"));
    button = BTN_INFO{};
    for (qsizetype p = 0; p < 4; ++p) {
        int byte = 0;
        if (!at.number(keyBit.at(p), QStringLiteral("KeyBit[%1]").arg(p), 0, 255, byte))
            return false;
        button.KeyBit[static_cast<std::size_t>(p)] = static_cast<std::uint32_t>(byte);
    }
    button.btnType = static_cast<std::uint32_t>(btnType);
    button.FuncID = static_cast<std::uint32_t>(funcId);
    button.FuncTableId = static_cast<std::uint32_t>(funcTableId);
    button.MacroID = static_cast<std::uint32_t>(macroId);
    return true;
}

// Serves both full maps and change lists. With complete set, each button must appear; without it,
// entries replace those already in buttons and the rest stay. After a failure buttons may be
// partly filled, so callers must discard it.
bool readButtonList(const QJsonArray &list, const Reader &reader, bool complete,
                    std::array<BTN_INFO, kButtonCount> &buttons)
{
    // Covers this list only: a change may replace a button that came from the map, but one list
    // cannot name the same button twice.
    std::array<bool, kButtonCount> seen{};
    for (const QJsonValue &value : list) {
        int index = 0;
        BTN_INFO button;
        if (!readButton(value, reader, index, button))
            return false;
        if (seen[static_cast<std::size_t>(index)])
            return reader.fail(QStringLiteral("button %1 is given twice").arg(index));
        seen[static_cast<std::size_t>(index)] = true;
        buttons[static_cast<std::size_t>(index)] = button;
    }
    if (complete) {
        for (int i = 0; i < kButtonCount; ++i)
            if (!seen[static_cast<std::size_t>(i)])
                return reader.fail(QStringLiteral("button %1 is missing").arg(i));
    }
    return true;
}

// Stores the DPI as a count of 50 DPI steps: 1600 becomes 32, while 1625 is refused rather than
// rounded.
bool readDpi(const QJsonValue &value, const Reader &reader, const QString &field, std::uint32_t &code)
{
    int dpi = 0;
    if (!reader.number(value, field, kDpiMin, kDpiMax, dpi))
        return false;
    if (dpi % kDpiStep != 0)
        return reader.fail(QStringLiteral("%1 must be a multiple of %2, not %3").arg(field).arg(kDpiStep).arg(dpi));
    code = static_cast<std::uint32_t>(dpi / kDpiStep);
    return true;
}

bool readColour(const QJsonValue &value, const Reader &reader, int zone, LightColorInfo &colour)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$"));
    // A value that is not a string becomes an empty string here and fails the match.
    const QRegularExpressionMatch match = hex.match(value.toString());
    if (!match.hasMatch())
        return reader.fail(QStringLiteral("zone %1 must be a colour \"#RRGGBB\"").arg(zone));
    // The pattern has already ensured two hex digits per group, so these conversions need no
    // check: "#FF8000" gives 255, 128, 0.
    colour.cR = match.captured(1).toUInt(nullptr, 16);
    colour.cG = match.captured(2).toUInt(nullptr, 16);
    colour.cB = match.captured(3).toUInt(nullptr, 16);
    return true;
}

// The order of steps matters: the map is copied before the changes go over it, and the levels are
// read before activeLevel, whose upper limit is their count.
bool readProfile(const QJsonObject &object, const Reader &reader,
                 const std::map<QString, std::array<BTN_INFO, kButtonCount>> &maps, FactoryProfile &out)
{
    out.name = object.value(QStringLiteral("name")).toString();
    if (out.name.isEmpty())
        return reader.fail(QStringLiteral("name is missing or empty (a nameless slot holds no profile)"));
    for (const QChar c : out.name)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return reader.fail(QStringLiteral("name must be plain ASCII, the mouse keeps no other"));
    if (out.name.size() > 65)
        return reader.fail(QStringLiteral("name is longer than the 65 characters the mouse keeps"));

    Ostrix_PROFILE &p = out.profile;
    const QString mapName = object.value(QStringLiteral("buttons")).toString();
    const auto map = maps.find(mapName);
    if (map == maps.end())
        return reader.fail(QStringLiteral("buttons names no button map (\"%1\")").arg(mapName));
    // A copy, so this profile's changes do not reach other profiles that use the same map.
    p.btnInfo = map->second;
    // buttonChanges may be left out; the empty list then leaves the map as it is.
    if (!readButtonList(object.value(QStringLiteral("buttonChanges")).toArray(), reader, false, p.btnInfo))
        return false;

    const QJsonArray levels = object.value(QStringLiteral("dpiLevels")).toArray();
    if (levels.isEmpty() || levels.size() > kDpiLevelMax)
        return reader.fail(QStringLiteral("dpiLevels must list 1 to %1 levels").arg(kDpiLevelMax));
    p.dpiLevel = static_cast<std::uint32_t>(levels.size());
    for (qsizetype n = 0; n < levels.size(); ++n) {
        const auto i = static_cast<std::size_t>(n);
        const QJsonValue level = levels.at(n);
        const QString field = QStringLiteral("dpiLevels[%1]").arg(n);
        // A pair is given as [x, y]; a single number sets both axes.
        if (level.isArray()) {
            const QJsonArray axes = level.toArray();
            if (axes.size() != 2)
                return reader.fail(field + QStringLiteral(" must be a DPI or [x, y]"));
            if (!readDpi(axes.at(0), reader, field, p.xSensArr[i]) || !readDpi(axes.at(1), reader, field, p.ySensArr[i]))
                return false;
        } else {
            if (!readDpi(level, reader, field, p.xSensArr[i]))
                return false;
            p.ySensArr[i] = p.xSensArr[i];
        }
    }
    int active = 0, lift = 0, rate = 0;
    if (!reader.field(object, "activeLevel", 1, static_cast<int>(p.dpiLevel), active)
        || !reader.field(object, "liftHeight", 0, kLiftMax, lift) || !reader.field(object, "reportRateHz", 125, 1000, rate))
        return false;
    // The source counts levels from 1, the record from 0.
    p.currSelectDPI = static_cast<std::uint32_t>(active - 1);
    p.liftHeight = static_cast<std::uint32_t>(lift);
    const std::map<int, std::uint32_t> rates{{125, 0}, {250, 1}, {500, 2}, {1000, 3}};
    // The range check above lets values such as 300 through; only the four rates in the table are
    // accepted.
    if (!rates.count(rate))
        return reader.fail(QStringLiteral("reportRateHz must be 125, 250, 500 or 1000, not %1").arg(rate));
    p.poRate = rates.at(rate);

    const QString mode = object.value(QStringLiteral("ledMode")).toString();
    if (mode != QLatin1String("normal") && mode != QLatin1String("battle"))
        return reader.fail(QStringLiteral("ledMode must be \"normal\" or \"battle\""));
    p.modeType = mode == QLatin1String("battle") ? 1 : 0;

    const QJsonArray zones = object.value(QStringLiteral("zones")).toArray();
    if (zones.size() != kLedZoneCount)
        return reader.fail(QStringLiteral("zones must list the colours of the %1 LED zones").arg(kLedZoneCount));
    for (int z = 0; z < kLedZoneCount; ++z)
        if (!readColour(zones.at(z), reader, z, p.lightColorArr[static_cast<std::size_t>(z)]))
            return false;
    return true;
}

} // namespace

QString fileNameOfSlot(int slot) { return QStringLiteral("Profile#%1.pro").arg(slot + 1); }

// Returns all profiles or none: a fault in any map or profile discards what was read so far.
std::optional<std::vector<FactoryProfile>> parse(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const Reader top{QStringLiteral("factory profiles"), error};
    if (document.isNull()) {
        top.fail(QStringLiteral("not valid JSON at byte %1: %2").arg(parseError.offset).arg(parseError.errorString()));
        return std::nullopt;
    }
    // Valid JSON whose top level is not an object gives an empty object here, which then fails at
    // the profile count.
    const QJsonObject root = document.object();

    // All maps are read and checked before the first profile, so a fault in a map is reported even
    // if no profile uses it.
    std::map<QString, std::array<BTN_INFO, kButtonCount>> maps;
    const QJsonObject mapObjects = root.value(QStringLiteral("buttonMaps")).toObject();
    for (auto it = mapObjects.begin(); it != mapObjects.end(); ++it) {
        std::array<BTN_INFO, kButtonCount> buttons{};
        if (!readButtonList(it.value().toArray(), Reader{QStringLiteral("button map \"%1\"").arg(it.key()), error}, true,
                            buttons))
            return std::nullopt;
        maps[it.key()] = buttons;
    }

    const QJsonArray list = root.value(QStringLiteral("profiles")).toArray();
    if (list.size() != kSlotCount) {
        top.fail(QStringLiteral("profiles must list %1 profiles, one per slot, not %2").arg(kSlotCount).arg(list.size()));
        return std::nullopt;
    }
    std::vector<FactoryProfile> profiles;
    for (int s = 0; s < kSlotCount; ++s) {
        // An entry that is not an object becomes an empty one and is reported as missing its slot.
        const QJsonObject object = list.at(s).toObject();
        const Reader reader{QStringLiteral("profile %1").arg(s + 1), error};
        int slot = -1;
        if (!reader.field(object, "slot", 0, kSlotCount - 1, slot))
            return std::nullopt;
        // Keeps the position in the result equal to the slot number, so the list can be indexed by
        // slot.
        if (slot != s) {
            reader.fail(QStringLiteral("slot must be %1: the profiles are listed in slot order").arg(s));
            return std::nullopt;
        }
        FactoryProfile profile;
        profile.slot = slot;
        if (!readProfile(object, reader, maps, profile))
            return std::nullopt;
        profiles.push_back(profile);
    }
    return profiles;
}

const std::vector<FactoryProfile> &factoryProfiles()
{
    // Parsed once, on the first call; later calls return the same list, and the reference stays
    // valid until the program's static objects are destroyed. A failed parse would give an empty
    // list here, without a message.
    static const std::vector<FactoryProfile> profiles = parse(compiledSource()).value_or(std::vector<FactoryProfile>{});
    return profiles;
}

} // namespace FactoryProfiles
