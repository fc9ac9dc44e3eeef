// Reading codes and values out of a notification the way both receivers do.
#include "OstrixNotification.h"

#include <gtest/gtest.h>

#include <limits>

using namespace OstrixNotificationValues;

// Checks how a notification's object text and value map turn into integers. messageCode handles
// the object, userInfoFromValues builds the numbered map, and numberedValue and intValue read it
// with 0 as the fallback. checkedValue is the stricter reader: it gives nullopt for a number that
// does not fit, where intValue gives 0.
TEST(NotificationValues, ObjectTextBecomesCodeOrZero)
{
    // The whole text must be an integer: "12x" and "1.5" give 0, not 12 or 1.
    const std::pair<const char *, int> cases[] = {
        {"101", 101}, {"111", 111}, {"-3", -3}, {"", 0}, {"abc", 0}, {"12x", 0}, {"1.5", 0}};
    for (const auto &[object, code] : cases)
        EXPECT_EQ(messageCode(QString::fromLatin1(object)), code) << object;
}

TEST(NotificationValues, ValuesAreNumberedFromOneAndMissingReadAsZero)
{
    const QVariantMap info = userInfoFromValues({1, 0, 7});
    // The zero in the middle is stored as value2 rather than dropped, so later values keep their
    // numbers.
    EXPECT_EQ(info.size(), 3);
    EXPECT_EQ(numberedValue(info, 1), 1);
    EXPECT_EQ(numberedValue(info, 2), 0);
    EXPECT_EQ(numberedValue(info, 3), 7);
    // A missing value and a stored 0 read the same; only `contains` tells them apart.
    EXPECT_EQ(numberedValue(info, 4), 0);
    EXPECT_FALSE(info.contains("value0"));
}

TEST(NotificationValues, BooleansAndTextsReadAsNumbers)
{
    const QVariantMap info{{"a", true}, {"b", false}, {"c", QString("true")}, {"d", QString("7")},
                           {"e", 2.0}, {"f", QString("nonsense")}};
    EXPECT_EQ(intValue(info, "a"), 1);
    EXPECT_EQ(intValue(info, "b"), 0);
    EXPECT_EQ(intValue(info, "c"), 1);
    EXPECT_EQ(intValue(info, "d"), 7);
    EXPECT_EQ(intValue(info, "e"), 2);
    EXPECT_EQ(intValue(info, "f"), 0);
}

TEST(NotificationValues, NumbersAnIntCannotHoldAreRefusedNotConverted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The entries sit on both sides of the int limits. 2147483647.9 still fits because its
    // fraction is cut off, while 2147483648.0 is the first whole number too large. A plain
    // narrowing would turn 4294967295 into -1 and 1 << 40 into 0, which would look like real
    // values.
    const QVariantMap info{{"max", 2147483647},
                           {"min", qlonglong(-2147483647) - 1},
                           {"wide", qlonglong(1) << 40},
                           {"uwide", qulonglong(1) << 63},
                           {"u32", 4294967295u},
                           {"huge", 1e300},
                           {"text", QString("1e300")},
                           {"textWide", QString("99999999999")},
                           {"nan", nan},
                           {"inf", -inf},
                           {"edge", 2147483647.9},
                           {"past", 2147483648.0}};
    EXPECT_EQ(checkedValue(info, "max"), 2147483647);
    EXPECT_EQ(checkedValue(info, "min"), std::numeric_limits<int>::min());
    EXPECT_EQ(checkedValue(info, "edge"), 2147483647);
    // Absent is not refused: a missing key gives 0, not nullopt.
    EXPECT_EQ(checkedValue(info, "missing"), 0);
    for (const char *key : {"wide", "uwide", "u32", "huge", "text", "textWide", "nan", "inf", "past"}) {
        EXPECT_EQ(checkedValue(info, key), std::nullopt) << key;
        EXPECT_EQ(intValue(info, key), 0) << key;
    }
}
