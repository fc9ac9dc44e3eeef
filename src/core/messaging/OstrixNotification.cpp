// Reading and building the parts of a notification; no transport here.
#include "OstrixNotification.h"

#include <cmath>
#include <limits>

namespace OstrixNotificationValues {

// Builds numbered user info and reads numbers back out of it. checkedValue does the reading: it
// picks a path by the type the sender used, then narrows the number to int through fromWide or
// fromReal, or gives nothing. The other readers only build the "value<n>" key or turn nothing into
// 0. For example, the values 4 and 9 are stored as value1 and value2, and numberedValue with n = 2
// returns 9.
QVariantMap userInfoFromValues(const QList<int> &values)
{
    QVariantMap info;
    for (qsizetype i = 0; i < values.size(); ++i)
        info.insert(QStringLiteral("value%1").arg(i + 1), values.at(i));
    return info;
}

// " 12 " gives 12, while "", "0x10", "3.5" and a number too large for int give 0, so the caller
// cannot tell these from a real "0".
int messageCode(const QString &object)
{
    bool ok = false;
    const int code = object.trimmed().toInt(&ok, 10);
    return ok ? code : 0;
}

namespace {

std::optional<int> fromWide(qlonglong number)
{
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

// The bounds lie one outside the int range because the cast cuts the fraction: 2147483647.9 is
// accepted and becomes 2147483647, 2147483648.0 is refused.
std::optional<int> fromReal(double real)
{
    // Compared before the cast: converting a double an int cannot hold is undefined.
    if (!std::isfinite(real) || real <= double(std::numeric_limits<int>::min()) - 1.0
        || real >= double(std::numeric_limits<int>::max()) + 1.0)
        return std::nullopt;
    return static_cast<int>(real);
}

} // namespace

std::optional<int> checkedValue(const QVariantMap &userInfo, const QString &key)
{
    const auto it = userInfo.constFind(key);
    if (it == userInfo.constEnd())
        return 0;
    const QVariant &value = it.value();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fromWide(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Unsigned types are compared unsigned. Read as a signed 64-bit number, 2^64 - 1 would
        // turn into -1 and pass fromWide.
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(number);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromReal(value.toDouble());
    default:
        break;
    }
    // A text such as "7", "2.0" or "true" still means something.
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Whole numbers are tried first. "2.0" fails here and is read as a real; so is
    // "99999999999999999999", which overflows 64 bits and is then refused by fromReal.
    const qlonglong whole = text.toLongLong(&ok, 10);
    if (ok)
        return fromWide(whole);
    const double real = text.toDouble(&ok);
    if (ok)
        return fromReal(real);
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

std::optional<int> checkedNumberedValue(const QVariantMap &userInfo, int n)
{
    return checkedValue(userInfo, QStringLiteral("value%1").arg(n));
}

int intValue(const QVariantMap &userInfo, const QString &key)
{
    return checkedValue(userInfo, key).value_or(0);
}

int numberedValue(const QVariantMap &userInfo, int n)
{
    return intValue(userInfo, QStringLiteral("value%1").arg(n));
}

} // namespace OstrixNotificationValues
