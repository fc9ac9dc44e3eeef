// The non-template readers of archived values; each one answers nothing rather than guessing.
#include "ZqArchive.h"

namespace ZqArchive {

bool hasExactKeys(const QJsonObject &coder, std::initializer_list<const char *> keys)
{
    // Equal counts plus the presence of each listed key rule out extra keys, provided the list
    // repeats none: "a", "a" would accept an object holding a and b.
    if (coder.size() != static_cast<qsizetype>(keys.size()))
        return false;
    for (const char *key : keys) {
        if (!coder.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

std::optional<double> readDouble(const QJsonObject &coder, const QString &key, double min, double max)
{
    // An absent key yields an Undefined value, so the type test also refuses missing keys; the
    // readers below rely on the same behaviour.
    const QJsonValue value = coder.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // NaN compares false with both bounds and would pass the range test, hence isfinite. The
    // bounds themselves are accepted.
    if (!std::isfinite(number) || number < min || number > max)
        return std::nullopt;
    return number;
}

std::optional<bool> readBool(const QJsonObject &coder, const QString &key)
{
    const QJsonValue value = coder.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> readString(const QJsonObject &coder, const QString &key, qsizetype maxLength)
{
    const QJsonValue value = coder.value(key);
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString();
    // The length counts UTF-16 units; longer text is refused, not cut.
    if (text.size() > maxLength)
        return std::nullopt;
    return text;
}

std::optional<QJsonObject> readObject(const QJsonObject &coder, const QString &key)
{
    const QJsonValue value = coder.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QJsonArray> readArray(const QJsonObject &coder, const QString &key, qsizetype maxCount)
{
    const QJsonValue value = coder.value(key);
    if (!value.isArray())
        return std::nullopt;
    QJsonArray array = value.toArray();
    // Refusing here keeps readArrayOf from reserving and decoding an oversized list.
    if (array.size() > maxCount)
        return std::nullopt;
    return array;
}

} // namespace ZqArchive
