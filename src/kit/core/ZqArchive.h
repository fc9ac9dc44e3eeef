// Typed keyed archives: a class encodes itself as a JSON object and decodes from one, checking
// every key's presence, type and range. Reading and writing files is ZqActionArchive.h.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <optional>

// A class with an archive:
//     QJsonObject encodeWithCoder() const;
//     static std::optional<T> initWithCoder(const QJsonObject &coder);   // nothing when invalid
template <typename T>
concept ZqArchivable = std::copy_constructible<T> && requires(const T &object, const QJsonObject &coder) {
    { object.encodeWithCoder() } -> std::same_as<QJsonObject>;
    { T::initWithCoder(coder) } -> std::same_as<std::optional<T>>;
};

namespace ZqArchive {

// Limits that keep a hostile archive from costing much; a class may pass tighter ones.
inline constexpr qsizetype kMaxStringLength = 64 * 1024;
inline constexpr qsizetype kMaxArrayCount = 100000;

// True when the object has exactly these keys, no more, no fewer.
bool hasExactKeys(const QJsonObject &coder, std::initializer_list<const char *> keys);

// An integral number within [min, max]; nothing when absent, not a number, fractional or out of
// range. Use e.g. readInt(coder, "delay", 0, 65535) or readInt<quint8>(coder, "keyCode").
template <std::integral I = int>
std::optional<I> readInt(const QJsonObject &coder, const QString &key,
                         I min = std::numeric_limits<I>::min(), I max = std::numeric_limits<I>::max())
{
    const QJsonValue value = coder.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Beyond 2^53 a double no longer holds every integer exactly.
    constexpr double kExactLimit = 9007199254740992.0;
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > kExactLimit)
        return std::nullopt;
    if (number < static_cast<double>(min) || number > static_cast<double>(max))
        return std::nullopt;
    return static_cast<I>(number);
}

std::optional<double> readDouble(const QJsonObject &coder, const QString &key,
                                 double min = -std::numeric_limits<double>::max(),
                                 double max = std::numeric_limits<double>::max());
std::optional<bool> readBool(const QJsonObject &coder, const QString &key);
std::optional<QString> readString(const QJsonObject &coder, const QString &key,
                                  qsizetype maxLength = kMaxStringLength);
std::optional<QJsonObject> readObject(const QJsonObject &coder, const QString &key);
std::optional<QJsonArray> readArray(const QJsonObject &coder, const QString &key,
                                    qsizetype maxCount = kMaxArrayCount);

// A nested archived object.
template <ZqArchivable T>
std::optional<T> readObjectOf(const QJsonObject &coder, const QString &key)
{
    const std::optional<QJsonObject> object = readObject(coder, key);
    if (!object)
        return std::nullopt;
    return T::initWithCoder(*object);
}

// An array of archived objects; nothing when the array or any element is invalid.
template <ZqArchivable T>
std::optional<QList<T>> readArrayOf(const QJsonObject &coder, const QString &key,
                                    qsizetype maxCount = kMaxArrayCount)
{
    const std::optional<QJsonArray> array = readArray(coder, key, maxCount);
    if (!array)
        return std::nullopt;
    QList<T> items;
    items.reserve(array->size());
    for (const QJsonValue &element : *array) {
        if (!element.isObject())
            return std::nullopt;
        std::optional<T> item = T::initWithCoder(element.toObject());
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

template <ZqArchivable T>
QJsonArray encodeArray(const QList<T> &items)
{
    QJsonArray array;
    for (const T &item : items)
        array.append(item.encodeWithCoder());
    return array;
}

} // namespace ZqArchive
