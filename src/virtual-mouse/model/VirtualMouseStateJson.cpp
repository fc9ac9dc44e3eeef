// Writes and checks the JSON form of the memory image. Reading refuses anything that does not
// fit the mouse (wrong block sizes, slots out of range, bytes above 255) instead of guessing.
#include "VirtualMouseStateJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <cmath>

using namespace VirtualMouseLayout;

namespace VirtualMouseStateJson {
namespace {

// Turns the memory image into a JSON object and back. toBytes wraps toJson, while fromBytes parses
// the text and hands the object to fromJson, which does the checking. The reader fills a local
// image piece by piece and returns it only at the end, so a refusal midway gives nullopt and no
// half-filled image. Among the helpers, readBlock writes its own error sentence, whereas
// readInteger and readKey just return nullopt and leave the sentence to fromJson.
QJsonValue blockValue(const std::optional<QByteArray> &block)
{
    // An absent block becomes JSON null, which fromJson reads back as absent, so a round trip
    // keeps "never written" distinct from a written block.
    return block ? QJsonValue(QString::fromLatin1(block->toHex())) : QJsonValue(QJsonValue::Null);
}

// An empty string passes, because the pattern allows zero digits; the length test in readBlock is
// what turns it away.
bool isHex(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-fA-F]*$"));
    return re.match(s).hasMatch();
}

// `error` is written without a null test, so a caller must pass a real string; fromJson passes the
// address of its `why`, which is bound even when its own caller gave null.
std::optional<QByteArray> readBlock(const QJsonValue &v, int size, const QString &where, QString *error)
{
    if (!v.isString()) {
        *error = QStringLiteral("%1 must be a hex string of %2 bytes").arg(where).arg(size);
        return std::nullopt;
    }
    const QString s = v.toString();
    // Two digits stand for one byte, so a 70-byte name block needs exactly 140 characters. The
    // test has to come before fromHex, which skips characters that are not hex digits instead of
    // failing.
    if (!isHex(s) || s.size() != 2 * size) {
        *error = QStringLiteral("%1 must be %2 hex digits (%3 bytes); it has %4 characters%5")
                     .arg(where).arg(2 * size).arg(size).arg(s.size())
                     .arg(isHex(s) ? QString() : QStringLiteral(", not all hex digits"));
        return std::nullopt;
    }
    return QByteArray::fromHex(s.toLatin1());
}

// A JSON number that is a whole number in [low, high].
std::optional<int> readInteger(const QJsonValue &v, int low, int high)
{
    // A number in quotes is a JSON string, not a double, and is refused; so is a missing key,
    // whose value is undefined.
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // 3.0 equals its floor and passes, 3.5 does not. The range test also keeps the cast to int
    // below within what an int can hold.
    if (d != std::floor(d) || d < low || d > high)
        return std::nullopt;
    return int(d);
}

// JSON object keys are strings, so addresses and button slots arrive as text. Returns nullopt
// unless the whole key is a decimal number in [low, high].
std::optional<int> readKey(const QString &key, int low, int high)
{
    bool ok = false;
    const int n = key.toInt(&ok, 10);
    // toInt alone would accept a sign or leading blanks; asking for a digit in front refuses "+5"
    // and " 5". Leading zeros still pass, so "07" reads as 7.
    if (!ok || key.isEmpty() || !key.at(0).isDigit() || n < low || n > high)
        return std::nullopt;
    return n;
}

} // namespace

QJsonObject toJson(const VirtualMouseMemoryImage &image)
{
    QJsonObject memory;
    // Keys must be strings in JSON, so the address is written in decimal: 0x0019 becomes "25", the
    // form readKey expects.
    for (const auto &[address, value] : image.memory)
        memory.insert(QString::number(address), int(value));
    QJsonArray slotList;
    // The position in the list is the slot number; nothing else in the slot object tells it, so
    // the order must be kept.
    for (const VirtualMouseSlotImage &slot : image.slotImages) {
        QJsonObject macros;
        for (const auto &[k, block] : slot.macros)
            macros.insert(QString::number(k), QString::fromLatin1(block.toHex()));
        slotList.append(QJsonObject{{"name", blockValue(slot.name)},
                                 {"profile", blockValue(slot.profile)},
                                 {"macros", macros}});
    }
    return QJsonObject{{"activeSlot", image.activeSlot}, {"memory", memory}, {"slots", slotList}};
}

QByteArray toBytes(const VirtualMouseMemoryImage &image)
{
    return QJsonDocument(toJson(image)).toJson(QJsonDocument::Indented);
}

std::optional<VirtualMouseMemoryImage> fromBytes(const QByteArray &bytes, QString *error)
{
    QString ignored;
    // With a local string to fall back on, each failure path can write its sentence whether or not
    // the caller wants it.
    QString &why = error ? *error : ignored;
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        why = QStringLiteral("not valid JSON (%1 at byte %2)").arg(parse.errorString()).arg(parse.offset);
        return std::nullopt;
    }
    if (!doc.isObject()) {
        why = QStringLiteral("the state must be one JSON object");
        return std::nullopt;
    }
    return fromJson(doc.object(), &why);
}

// Checks "activeSlot", then "memory", then the slots, and stops at the first problem, so `error`
// names one fault even when there are several. "activeSlot" and "slots" are required. Keys it does
// not know are ignored.
std::optional<VirtualMouseMemoryImage> fromJson(const QJsonObject &o, QString *error)
{
    QString ignored;
    QString &why = error ? *error : ignored;
    VirtualMouseMemoryImage image;

    const auto active = readInteger(o.value("activeSlot"), 0, slotCount - 1);
    if (!active) {
        why = QStringLiteral("\"activeSlot\" must be a slot number 0-9");
        return std::nullopt;
    }
    image.activeSlot = *active;

    // A hand-written state may leave out what it does not care about: no "memory" means only
    // the active-slot register, set for "activeSlot"; a slot without "name" or "profile" never
    // had that block, one without "macros" has none. What is there must be right.
    if (o.value("memory").isUndefined())
        image.memory[activeSlotAddress] = std::uint8_t(activeSlotBase + image.activeSlot);
    else if (!o.value("memory").isObject()) {
        why = QStringLiteral("\"memory\" must be an object of \"address\": byte");
        return std::nullopt;
    }
    // An undefined value converts to an empty object, so without "memory" the loop does nothing
    // and the register set above stands: activeSlot 3 gives 0xA3 at address 0x0019. When "memory"
    // is present, only its own entries are stored.
    const QJsonObject memory = o.value("memory").toObject();
    for (auto it = memory.begin(); it != memory.end(); ++it) {
        const auto address = readKey(it.key(), 0, 0xFFFF);
        if (!address) {
            why = QStringLiteral("\"memory\" key \"%1\" is not a decimal address 0-65535").arg(it.key());
            return std::nullopt;
        }
        const auto value = readInteger(it.value(), 0, 255);
        if (!value) {
            why = QStringLiteral("\"memory\" address %1 must hold a byte 0-255").arg(*address);
            return std::nullopt;
        }
        image.memory[std::uint16_t(*address)] = std::uint8_t(*value);
    }

    // The list must have all ten entries even if most slots are empty; an empty object {} is
    // enough for such a slot.
    if (!o.value("slots").isArray() || o.value("slots").toArray().size() != slotCount) {
        why = QStringLiteral("\"slots\" must be a list of ten slot objects, slot 0 first");
        return std::nullopt;
    }
    const QJsonArray slotList = o.value("slots").toArray();
    for (int s = 0; s < slotCount; ++s) {
        const QString where = QStringLiteral("slot %1").arg(s);
        if (!slotList.at(s).isObject()) {
            why = where + QStringLiteral(" must be an object with \"name\", \"profile\" and \"macros\"");
            return std::nullopt;
        }
        const QJsonObject slot = slotList.at(s).toObject();
        VirtualMouseSlotImage &out = image.slotImages[std::size_t(s)];
        // Pairs each key with its block size and the field it fills, so both blocks go through the
        // same checks. The targets point into `image`, which outlives the loop.
        const struct {
            const char *key;
            int size;
            std::optional<QByteArray> *target;
        } blocks[] = {{"name", nameBlockSize, &out.name}, {"profile", profileBlockSize, &out.profile}};
        for (const auto &b : blocks) {
            const QJsonValue v = slot.value(QLatin1String(b.key));
            if (v.isUndefined() || v.isNull())
                continue;
            *b.target = readBlock(v, b.size, QStringLiteral("%1 \"%2\"").arg(where, b.key), &why);
            if (!*b.target)
                return std::nullopt;
        }
        // A null is refused here, unlike for "name" and "profile": a slot without macros has an
        // empty object or no "macros" key.
        if (!slot.value("macros").isUndefined() && !slot.value("macros").isObject()) {
            why = where + QStringLiteral(" \"macros\" must be an object from button slot to block");
            return std::nullopt;
        }
        const QJsonObject macros = slot.value("macros").toObject();
        for (auto it = macros.begin(); it != macros.end(); ++it) {
            const auto k = readKey(it.key(), 0, buttonSlotCount - 1);
            if (!k) {
                why = QStringLiteral("%1 macro key \"%2\" is not a button slot 0-18").arg(where, it.key());
                return std::nullopt;
            }
            const auto block = readBlock(it.value(), macroBlockSize,
                                         QStringLiteral("%1 macro %2").arg(where).arg(*k), &why);
            // readBlock has already put the reason into `why`, including the slot and button slot.
            if (!block)
                return std::nullopt;
            out.macros[*k] = *block;
        }
    }
    return image;
}

} // namespace VirtualMouseStateJson
