// Reading codes and values out of a notification the way both receivers do.
#include "OstrixNotification.h"

#include <gtest/gtest.h>

using namespace OstrixNotificationValues;

TEST(NotificationValues, ObjectTextBecomesCodeOrZero)
{
    const std::pair<const char *, int> cases[] = {
        {"101", 101}, {"111", 111}, {"-3", -3}, {"", 0}, {"abc", 0}, {"12x", 0}, {"1.5", 0}};
    for (const auto &[object, code] : cases)
        EXPECT_EQ(messageCode(QString::fromLatin1(object)), code) << object;
}

TEST(NotificationValues, ValuesAreNumberedFromOneAndMissingReadAsZero)
{
    const QVariantMap info = userInfoFromValues({1, 0, 7});
    EXPECT_EQ(info.size(), 3);
    EXPECT_EQ(numberedValue(info, 1), 1);
    EXPECT_EQ(numberedValue(info, 2), 0);
    EXPECT_EQ(numberedValue(info, 3), 7);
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
