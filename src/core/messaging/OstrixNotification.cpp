// Reading and building the parts of a notification; no transport here.
#include "OstrixNotification.h"

namespace OstrixNotificationValues {

QVariantMap userInfoFromValues(const QList<int> &values)
{
    QVariantMap info;
    for (qsizetype i = 0; i < values.size(); ++i)
        info.insert(QStringLiteral("value%1").arg(i + 1), values.at(i));
    return info;
}

int messageCode(const QString &object)
{
    bool ok = false;
    const int code = object.trimmed().toInt(&ok, 10);
    return ok ? code : 0;
}

int intValue(const QVariantMap &userInfo, const QString &key)
{
    const auto it = userInfo.constFind(key);
    if (it == userInfo.constEnd())
        return 0;
    const QVariant &value = it.value();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        return number;
    // A double such as 2.0 or a text such as "true" still means something.
    const double real = value.toDouble(&ok);
    if (ok)
        return static_cast<int>(real);
    return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

int numberedValue(const QVariantMap &userInfo, int n)
{
    return intValue(userInfo, QStringLiteral("value%1").arg(n));
}

} // namespace OstrixNotificationValues
