// Hex fields of the data files, and the null/empty distinction of the text helpers.
#include "ZqActionText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct HexCase {
    const char *text;
    int expected;
};

TEST(ZqActionText, HexFieldsAcceptTheDocumentedFormsOnly)
{
    // 7FFFFFFF is the largest int, 2147483647; 80000000 is one more and gives 0 instead of
    // wrapping to a negative number. The last entry holds Arabic-Indic digits, which Unicode
    // counts as digits but the parser refuses. As "0" also gives 0, a caller cannot tell a refused
    // field from a real zero.
    const HexCase cases[] = {
        {"1A", 0x1A},       {"0x1A", 0x1A},    {"0X1a", 0x1A},    {"  ff\t", 0xFF},
        {" 0x00ff ", 0xFF}, {"0", 0},          {"7FFFFFFF", std::numeric_limits<int>::max()},
        {"80000000", 0},    {"1FFFFFFFF", 0},  {"", 0},           {"   ", 0},
        {"0x", 0},          {"G1", 0},         {"1A h", 0},       {"-1", 0},
        {"+1", 0},          {"1 A", 0},        {"0x0x1", 0},      {"١٢", 0},
    };
    for (const HexCase &c : cases)
        EXPECT_EQ(ZqAction::getIntValueByHex(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(ZqAction::getIntValueByHex(QString()), 0);
}

TEST(ZqActionText, DecimalTextAndNonNullStrings)
{
    EXPECT_EQ(ZqAction::getStrFromInt(0), QStringLiteral("0"));
    EXPECT_EQ(ZqAction::getStrFromInt(-42), QStringLiteral("-42"));
    // The largest 64-bit value would be cut if the parameter were a plain int.
    EXPECT_EQ(ZqAction::getStrFromInt(std::numeric_limits<qint64>::max()),
              QStringLiteral("9223372036854775807"));

    const QString fromNull = ZqAction::getNonullStr(QString());
    EXPECT_FALSE(fromNull.isNull());
    EXPECT_TRUE(fromNull.isEmpty());
    EXPECT_EQ(ZqAction::getNonullStr(QStringLiteral("x")), QStringLiteral("x"));
}

} // namespace
