// The number field keeps what is typed within its digits, sign and range.
#include "ZqNumberTextField.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row of the table: the limits given to the field, the keys typed, and the content expected at
// two moments. The name also becomes part of the test's name, so it must stay unique once its
// punctuation is replaced.
struct Case {
    const char *name;
    int max, min, maxLen;
    bool negative;
    const char *typed;
    const char *whileTyping; // content right after typing
    const char *afterEditing; // content once editing ends
};

// The maximum applies at each key, the minimum only when editing ends. Typing "1500" passes
// through 1 and 15, which are below the minimum of 100 and must be left alone until then. The
// minus does not count as a digit: "-77" fits a length of 2 and becomes "-50" only at the end.
const Case kCases[] = {
    {"plain", 8200, 100, 4, false, "1500", "1500", "1500"},
    {"above the maximum is cut to it", 8200, 100, 4, false, "9999", "8200", "8200"},
    {"more digits than allowed", 8200, 100, 4, false, "123456", "1234", "1234"},
    {"letters and signs are dropped", 8200, 100, 4, false, "1a-2.3", "123", "123"},
    {"below the minimum becomes it when done", 8200, 100, 4, false, "5", "5", "100"},
    {"empty becomes the minimum", 8200, 100, 4, false, "", "", "100"},
    {"minus only where allowed", 50, -50, 2, true, "-42", "-42", "-42"},
    {"minus only in front", 50, -50, 2, true, "4-2", "42", "42"},
    {"negative below the minimum", 50, -50, 2, true, "-77", "-77", "-50"},
    {"a lone minus", 50, -50, 2, true, "-", "-", "-50"},
    {"no minus without negatives", 50, 0, 2, false, "-7", "7", "7"},
};

class ZqNumberTextFieldTable : public ::testing::TestWithParam<Case> {};

TEST_P(ZqNumberTextFieldTable, KeepsContentWithinLimits)
{
    const Case &c = GetParam();
    ZqNumberTextField field;
    field.setMaxNum(c.max);
    field.setMinNum(c.min);
    field.setMaxLenth(c.maxLen);
    field.setHasNegative(c.negative);
    // Starts from an empty field, so the expected content comes from the typed keys alone.
    field.setText(QString());
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, QString::fromLatin1(c.typed));
    EXPECT_EQ(field.text(), QString::fromLatin1(c.whileTyping));
    // Return ends the editing, which is when the minimum is applied.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QString::fromLatin1(c.afterEditing));
    EXPECT_EQ(field.intValue(), QString::fromLatin1(c.afterEditing).toInt());
}

INSTANTIATE_TEST_SUITE_P(Limits, ZqNumberTextFieldTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &param) {
                             std::string name = param.param.name;
                             // gtest allows only letters, digits and underscores in these names,
                             // so "a lone minus" becomes "a_lone_minus". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(ZqNumberTextField, ReportsEachKeptEditAndResetFormatAppliesTheLimits)
{
    ZqNumberTextField field;
    field.setMaxNum(164);
    field.setMinNum(2);
    field.setMaxLenth(3);
    int told = 0;
    field.setNumTextChangeAction([&told](ZqNumberTextField *) { ++told; });
    QSignalSpy spy(&field, &ZqNumberTextField::onNumTextChange);
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("12"));
    // Each of the two keys leaves a valid content, "1" and then "12", so the action and the signal
    // each report twice.
    EXPECT_EQ(told, 2);
    EXPECT_EQ(spy.count(), 2);

    // Set by the program, 999 is above the maximum and resetFormat brings it to 164; setIntValue
    // raises -3 to the minimum of 2. Neither change adds to the two reports from typing.
    field.setText(QStringLiteral("999"));
    field.resetFormat();
    EXPECT_EQ(field.text(), QStringLiteral("164"));
    field.setIntValue(-3);
    EXPECT_EQ(field.text(), QStringLiteral("2"));
    EXPECT_EQ(told, 2) << "program changes are not reported";
}

} // namespace
