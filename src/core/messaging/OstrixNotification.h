// One notification as both programs see it (name, object text, user info) and the small rules
// for reading it: the message code from the object, numbered values from the user info.
// Transport lives in OstrixDistributedCenter; what a code means lives with its receiver.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

struct OstrixNotification {
    QString name;
    QString object;        // "" when the sender gave none
    QVariantMap userInfo;  // empty when the sender gave none
    QString sender;        // the sender's unique bus name (":1.42"); empty when not from a bus
};

namespace OstrixNotificationValues {

// {"value1": values[0], "value2": values[1], ...}
QVariantMap userInfoFromValues(const QList<int> &values);
// The object as a decimal message code; anything that is not a decimal number counts as 0.
int messageCode(const QString &object);
// The number under key; a missing or non-numeric entry reads as 0 (booleans as 0 or 1, a
// fraction is cut towards 0). A number an int cannot hold (2^40, 1e300, NaN, "1e300") gives
// nothing: the message carrying it is not what any sender means.
std::optional<int> checkedValue(const QVariantMap &userInfo, const QString &key);
// checkedValue of "value<n>", n counted from 1.
std::optional<int> checkedNumberedValue(const QVariantMap &userInfo, int n);
// checkedValue, with 0 for a number an int cannot hold.
int intValue(const QVariantMap &userInfo, const QString &key);
// intValue of "value<n>", n counted from 1.
int numberedValue(const QVariantMap &userInfo, int n);

} // namespace OstrixNotificationValues
