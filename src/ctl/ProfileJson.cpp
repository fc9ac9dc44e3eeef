/*
 * Turns a profile record into JSON and back. Writing is a direct copy of the fields; reading goes
 * through one Reader, which checks type, range and length and remembers the first fault together
 * with its path. The reading functions do not stop at a fault but carry on with zero or null
 * values, and fromJson() asks failed() at the end and then drops the whole record. The key names
 * are spelled out on both sides and must stay the same, or the output of toJson() is refused as
 * having an unknown field.
 */
#include "ProfileJson.h"

#include "ProfileIdRange.h"
#include "Utf8Field.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <cstring>
#include <limits>

namespace ProfileJson {

namespace {

// Keeps "no text" (null) apart from an empty string, which is printed as "".
QJsonValue textOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Widened to qint64 because QJsonValue has no unsigned type; 4294967295 thus stays positive
// instead of turning into -1.
template <size_t N> QJsonArray u32Array(const std::array<std::uint32_t, N> &values)
{
    QJsonArray array;
    for (std::uint32_t v : values)
        array.append(static_cast<qint64>(v));
    return array;
}

QJsonObject buttonToJson(const BTN_INFO &b)
{
    return {{"FuncID", static_cast<qint64>(b.FuncID)},
            {"FuncTableId", static_cast<qint64>(b.FuncTableId)},
            {"btnType", static_cast<qint64>(b.btnType)},
            {"KeyBit", u32Array(b.KeyBit)},
            {"app_path", textOrNull(Utf8Field::decode(b.app_path))},
            {"MacroID", static_cast<qint64>(b.MacroID)}};
}

// Every key written here must also be in the onlyKeys() list of readProfile() or readButton(),
// otherwise JSON printed by this code could not be read back.
QJsonObject profileToJson(const Ostrix_PROFILE &p)
{
    QJsonArray buttons;
    for (const BTN_INFO &b : p.btnInfo)
        buttons.append(buttonToJson(b));
    QJsonArray colors;
    for (const LightColorInfo &c : p.lightColorArr)
        colors.append(QJsonObject{{"cR", static_cast<qint64>(c.cR)},
                                  {"cG", static_cast<qint64>(c.cG)},
                                  {"cB", static_cast<qint64>(c.cB)}});
    return {{"btnInfo", buttons},
            {"modeType", static_cast<qint64>(p.modeType)},
            {"islightOnArr", u32Array(p.islightOnArr)},
            {"lightColorArr", colors},
            {"dpiLevel", static_cast<qint64>(p.dpiLevel)},
            {"currSelectDPI", static_cast<qint64>(p.currSelectDPI)},
            {"xSensArr", u32Array(p.xSensArr)},
            {"ySensArr", u32Array(p.ySensArr)},
            {"liftHeight", static_cast<qint64>(p.liftHeight)},
            {"poRate", static_cast<qint64>(p.poRate)}};
}

// Walks the object with a path for messages; the first error wins and stops further reads.
class Reader {
public:
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Does not end the walk. Later calls may find more faults, but those are mostly of less use
    // than the first, so they are not kept.
    void fail(const QString &place, const QString &reason)
    {
        if (m_error.isEmpty())
            m_error = place + ": " + reason;
    }

    // Every key present must be one the record has.
    void onlyKeys(const QJsonObject &object, const QString &place, std::initializer_list<const char *> keys)
    {
        // Catches misspelled keys, which would otherwise count as absent and silently become 0. An
        // unknown "foo" in the third button is reported as "profile.btnInfo[2].foo: unknown
        // field".
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char *k : keys)
                known = known || it.key() == QLatin1String(k);
            if (!known)
                fail(join(place, it.key()), "unknown field");
        }
    }

    std::optional<double> integer(const QJsonValue &value, const QString &place, double min, double max)
    {
        // An absent number is 0, and this comes before the range check, so it holds even where
        // `min` is above 0.
        if (value.isUndefined())
            return 0.0;
        if (!value.isDouble()) {
            fail(place, "must be a number");
            return std::nullopt;
        }
        // JSON numbers arrive as doubles, so 3.0 passes as the whole number 3 while 1.5 is
        // refused.
        const double d = value.toDouble();
        if (std::floor(d) != d) {
            fail(place, "must be a whole number");
            return std::nullopt;
        }
        if (d < min || d > max) {
            // Format 'f' without decimals prints the limits in full, such as 4294967295, not in
            // exponent form.
            fail(place, QStringLiteral("must be between %1 and %2").arg(min, 0, 'f', 0).arg(max, 0, 'f', 0));
            return std::nullopt;
        }
        return d;
    }

    // The range given here keeps the cast within 32 bits. A refused value yields 0, with the fault
    // already recorded.
    std::uint32_t u32(const QJsonValue &value, const QString &place)
    {
        return static_cast<std::uint32_t>(integer(value, place, 0, 4294967295.0).value_or(0));
    }

    // Accepts true and false as well as 1 and 0; an absent flag is 0.
    std::uint8_t flag(const QJsonValue &value, const QString &place)
    {
        if (value.isBool())
            return value.toBool() ? 1 : 0;
        return static_cast<std::uint8_t>(integer(value, place, 0, 1).value_or(0));
    }

    // Null and absent are both "no text"; text must fit its 255 bytes whole.
    QString text(const QJsonValue &value, const QString &place)
    {
        if (value.isUndefined() || value.isNull())
            return QString();
        if (!value.isString()) {
            fail(place, "must be a string");
            return QString();
        }
        // The limit counts UTF-8 bytes, not characters: 127 letters "é" take 254 bytes and fit,
        // 128 take 256 and are refused. The text is returned even when it is refused, since the
        // recorded fault already condemns the record.
        const QString s = value.toString();
        if (s.contains(QChar(0)))
            fail(place, "must not contain a NUL character");
        else if (QString::fromUtf8(s.toUtf8()) != s)
            fail(place, "holds a lone surrogate (a \\uD800-\\uDFFF escape without its pair), which UTF-8 cannot carry");
        else if (s.toUtf8().size() > kStringFieldSize - 1)
            fail(place, QStringLiteral("is %1 bytes long in UTF-8; at most %2 fit")
                            .arg(s.toUtf8().size()).arg(kStringFieldSize - 1));
        return s;
    }

    // An absent object is read as an empty one, so each of its fields gets the treatment of an
    // absent field.
    std::optional<QJsonObject> object(const QJsonValue &value, const QString &place)
    {
        if (value.isUndefined())
            return QJsonObject();
        if (!value.isObject()) {
            fail(place, "must be an object");
            return std::nullopt;
        }
        return value.toObject();
    }

    // A shorter array is accepted and an absent one counts as empty; only more than maxCount
    // entries are refused. Callers rely on this limit when they index their fixed arrays.
    std::optional<QJsonArray> array(const QJsonValue &value, const QString &place, qsizetype maxCount)
    {
        if (value.isUndefined())
            return QJsonArray();
        if (!value.isArray()) {
            fail(place, "must be an array");
            return std::nullopt;
        }
        const QJsonArray a = value.toArray();
        if (a.size() > maxCount) {
            fail(place, QStringLiteral("has %1 entries; at most %2").arg(a.size()).arg(maxCount));
            return std::nullopt;
        }
        return a;
    }

    // Entries beyond the end of a shorter JSON array are left as they are in `out`. The size check
    // in array() keeps the index below N.
    template <size_t N> void u32Array(const QJsonValue &value, const QString &place, std::array<std::uint32_t, N> &out)
    {
        const auto a = array(value, place, static_cast<qsizetype>(N));
        if (!a)
            return;
        for (qsizetype i = 0; i < a->size(); ++i)
            out[static_cast<size_t>(i)] = u32(a->at(i), index(place, i));
    }

    // At the top level `place` is empty, so the path is "profileId" and not ".profileId".
    static QString join(const QString &place, const QString &key)
    {
        return place.isEmpty() ? key : place + '.' + key;
    }
    static QString index(const QString &place, qsizetype i)
    {
        return place + '[' + QString::number(i) + ']';
    }

private:
    // Empty as long as nothing failed; failed() depends on that.
    QString m_error;
};

// o.value() gives an undefined value for an absent key, which the Reader turns into 0 or a null
// text, so a button may list just the fields it needs.
void readButton(Reader &r, const QJsonObject &o, const QString &place, BTN_INFO &b)
{
    r.onlyKeys(o, place, {"FuncID", "FuncTableId", "btnType", "KeyBit", "app_path", "MacroID"});
    b.FuncID = r.u32(o.value("FuncID"), place + ".FuncID");
    b.FuncTableId = r.u32(o.value("FuncTableId"), place + ".FuncTableId");
    b.btnType = r.u32(o.value("btnType"), place + ".btnType");
    r.u32Array(o.value("KeyBit"), place + ".KeyBit", b.KeyBit);
    Utf8Field::encode(b.app_path, r.text(o.value("app_path"), place + ".app_path"));
    b.MacroID = r.u32(o.value("MacroID"), place + ".MacroID");
}

void readProfile(Reader &r, const QJsonObject &o, const QString &place, Ostrix_PROFILE &p)
{
    r.onlyKeys(o, place, {"btnInfo", "modeType", "islightOnArr", "lightColorArr", "dpiLevel",
                          "currSelectDPI", "xSensArr", "ySensArr", "liftHeight", "poRate"});
    // At most kButtonCount entries come back, so the index into p.btnInfo stays in range. Buttons
    // that are not listed keep what `p` already held.
    if (const auto buttons = r.array(o.value("btnInfo"), place + ".btnInfo", kButtonCount)) {
        for (qsizetype i = 0; i < buttons->size(); ++i) {
            const QString at = Reader::index(place + ".btnInfo", i);
            if (const auto b = r.object(buttons->at(i), at))
                readButton(r, *b, at, p.btnInfo[static_cast<size_t>(i)]);
        }
    }
    p.modeType = r.u32(o.value("modeType"), place + ".modeType");
    r.u32Array(o.value("islightOnArr"), place + ".islightOnArr", p.islightOnArr);
    if (const auto colors = r.array(o.value("lightColorArr"), place + ".lightColorArr", kLedZoneCount)) {
        for (qsizetype z = 0; z < colors->size(); ++z) {
            const QString at = Reader::index(place + ".lightColorArr", z);
            const auto c = r.object(colors->at(z), at);
            // The fault is already recorded by object(); going on to the next zone only avoids
            // using an object that is not there.
            if (!c)
                continue;
            r.onlyKeys(*c, at, {"cR", "cG", "cB"});
            LightColorInfo &color = p.lightColorArr[static_cast<size_t>(z)];
            color.cR = r.u32(c->value("cR"), at + ".cR");
            color.cG = r.u32(c->value("cG"), at + ".cG");
            color.cB = r.u32(c->value("cB"), at + ".cB");
        }
    }
    // These numbers are held to the 32-bit range only, with no narrower limit per field.
    p.dpiLevel = r.u32(o.value("dpiLevel"), place + ".dpiLevel");
    p.currSelectDPI = r.u32(o.value("currSelectDPI"), place + ".currSelectDPI");
    r.u32Array(o.value("xSensArr"), place + ".xSensArr", p.xSensArr);
    r.u32Array(o.value("ySensArr"), place + ".ySensArr", p.ySensArr);
    p.liftHeight = r.u32(o.value("liftHeight"), place + ".liftHeight");
    p.poRate = r.u32(o.value("poRate"), place + ".poRate");
}

} // namespace

// Writes all six top-level keys each time, with null for a number or text that is not there, and
// fromJson() reads those nulls back as absent.
QJsonObject toJson(const ProfileValue &profile)
{
    // A number outside the range no profile may carry is printed as null ("none").
    const QJsonValue id = ProfileIdRange::contains(profile.profileId) ? QJsonValue(profile.profileId)
                                                                     : QJsonValue(QJsonValue::Null);
    return {{"profileId", id},
            {"isDefault", profile.isDefault},
            {"profileName", textOrNull(profile.name)},
            {"isActiveApp", profile.isActiveApp},
            {"activeAppPath", textOrNull(profile.activeAppPath)},
            {"profile", profileToJson(profile.profileData)}};
}

ParseResult fromJson(const QJsonObject &object)
{
    Reader r;
    ProfileValue p;
    // The empty place marks the top level, so faults name the bare key.
    r.onlyKeys(object, QString(), {"profileId", "isDefault", "profileName", "isActiveApp", "activeAppPath", "profile"});
    // Numbers from 2^53 on do not survive JSON exactly (2^53 + 1 reads as 2^53), so they are
    // refused rather than rounded; null is "no number", as show --json prints it.
    const QJsonValue id = object.value("profileId");
    // Null has to be picked out first, because integer() would refuse it as not being a number. An
    // absent key goes through integer() and comes out as 0 too, while a written 0 must pass the
    // range check like any other number.
    p.profileId = id.isNull() ? 0
                              : static_cast<qint64>(r.integer(id, "profileId", double(ProfileIdRange::kMin),
                                                              double(ProfileIdRange::kMax))
                                                        .value_or(0));
    p.isDefault = r.flag(object.value("isDefault"), "isDefault") != 0;
    p.name = r.text(object.value("profileName"), "profileName");
    // The name never leaves here null, whereas activeAppPath below may.
    if (p.name.isNull())
        p.name = QLatin1String("");
    p.isActiveApp = r.flag(object.value("isActiveApp"), "isActiveApp") != 0;
    p.activeAppPath = r.text(object.value("activeAppPath"), "activeAppPath");
    if (const auto profile = r.object(object.value("profile"), "profile"))
        readProfile(r, *profile, "profile", p.profileData);
    // The single place where faults take effect: whatever was read into `p` is discarded and the
    // caller gets only the message.
    if (r.failed())
        return {std::nullopt, r.error()};
    return {std::move(p), QString()};
}

// Syntax faults are reported by byte offset, as there is no field path yet; faults in the content
// are reported by path from fromJson().
ParseResult fromJsonText(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("offset %1: %2").arg(error.offset).arg(error.errorString())};
    // A top-level array is valid JSON and passes the parser, so it has to be refused here.
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("top level: must be an object")};
    return fromJson(document.object());
}

} // namespace ProfileJson
