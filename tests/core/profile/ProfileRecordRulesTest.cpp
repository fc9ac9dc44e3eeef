// The record rules at their edges: each field's last allowed value passes and the next one is
// refused at its place; the record's empty state passes; texts must end inside their fields.
#include "ProfileRecordRules.h"
#include "ProfileValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using ProfileRecordRules::checkProfile;
using ProfileRecordRules::checkProfileValue;

// Checks the record rules by starting from a valid record and spoiling one thing at a time. good()
// places many fields on their last allowed value, such as poRate 3, liftHeight 30 and sensitivity
// codes 2 and 164, so a small step is enough to break a rule. checkProfile and checkProfileValue
// return nothing for an accepted record; otherwise they return a fault whose `place` names the
// field and whose text joins place and reason.
Ostrix_PROFILE good()
{
    Ostrix_PROFILE p;
    for (BTN_INFO &b : p.btnInfo) {
        b.btnType = kBtnTypeDisabled;
        b.FuncID = b.FuncTableId = 255;
    }
    p.dpiLevel = 3;
    p.currSelectDPI = 2;
    p.xSensArr = {2, 164, 16, 0, 164};
    p.ySensArr = {2, 164, 16, 2, 0};
    p.liftHeight = 30;
    p.poRate = 3;
    p.modeType = 1;
    p.lightColorArr[3] = {255, 255, 255};
    p.btnInfo[4].KeyBit = {255, 255, 255, 255};
    return p;
}

TEST(ProfileRecordRules, EveryFieldIsRefusedJustPastItsRange)
{
    // The streamed text is evaluated only if the assertion fails, so the fault is dereferenced
    // only when there is one.
    ASSERT_FALSE(checkProfile(good())) << checkProfile(good())->text().toStdString();
    ASSERT_FALSE(checkProfile(Ostrix_PROFILE{})) << "the empty record (a file of zeros) passes";

    // `spoil` changes a fresh copy of good(), and `place` is the field that must be blamed for it.
    struct Case {
        const char *place;
        std::function<void(Ostrix_PROFILE &)> spoil;
    };
    // Some limits depend on other fields. With dpiLevel 3 the selection may be 0 to 2, so 3 is
    // refused. Sensitivity codes are 2 to 164, and 0 is accepted only for levels not in use: the
    // third y code may not be 0, while the fifth one is. Type 0 is refused on a button here
    // although a record of zeros passes. The path cases are a field with no terminator and a lone
    // UTF-8 lead byte.
    const Case cases[] = {
        {"profile.poRate", [](Ostrix_PROFILE &p) { p.poRate = 4; }},
        {"profile.liftHeight", [](Ostrix_PROFILE &p) { p.liftHeight = 31; }},
        {"profile.modeType", [](Ostrix_PROFILE &p) { p.modeType = 2; }},
        {"profile.dpiLevel", [](Ostrix_PROFILE &p) { p.dpiLevel = 6; }},
        {"profile.dpiLevel", [](Ostrix_PROFILE &p) { p.dpiLevel = 0xFFFFFFFF; }},
        {"profile.currSelectDPI", [](Ostrix_PROFILE &p) { p.currSelectDPI = 3; }},
        {"profile.currSelectDPI", [](Ostrix_PROFILE &p) { p.dpiLevel = 0; p.currSelectDPI = 1; p.xSensArr = {}; p.ySensArr = {}; }},
        {"profile.xSensArr[0]", [](Ostrix_PROFILE &p) { p.xSensArr[0] = 1; }},
        {"profile.xSensArr[1]", [](Ostrix_PROFILE &p) { p.xSensArr[1] = 165; }},
        {"profile.ySensArr[2]", [](Ostrix_PROFILE &p) { p.ySensArr[2] = 0; }}, // a level in use needs a code
        {"profile.xSensArr[3]", [](Ostrix_PROFILE &p) { p.xSensArr[3] = 99999; }}, // unused levels too
        {"profile.ySensArr[4]", [](Ostrix_PROFILE &p) { p.ySensArr[4] = 1; }},
        {"profile.lightColorArr[3].cG", [](Ostrix_PROFILE &p) { p.lightColorArr[3].cG = 256; }},
        {"profile.btnInfo[4].KeyBit[3]", [](Ostrix_PROFILE &p) { p.btnInfo[4].KeyBit[3] = 256; }},
        {"profile.btnInfo[15].btnType", [](Ostrix_PROFILE &p) { p.btnInfo[15].btnType = 7; }},
        {"profile.btnInfo[0].btnType", [](Ostrix_PROFILE &p) { p.btnInfo[0].btnType = 0; }},
        {"profile.btnInfo[9].FuncTableId", [](Ostrix_PROFILE &p) { p.btnInfo[9].FuncTableId = 256; }},
        {"profile.btnInfo[2].app_path", [](Ostrix_PROFILE &p) { p.btnInfo[2].app_path.fill('a'); }},
        {"profile.btnInfo[2].app_path", [](Ostrix_PROFILE &p) { p.btnInfo[2].app_path[0] = '\xC3'; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        Ostrix_PROFILE p = good();
        c.spoil(p);
        const auto fault = checkProfile(p);
        ASSERT_TRUE(fault);
        // Comparing the place, not just the presence of a fault, makes sure that the intended rule
        // fired.
        EXPECT_EQ(fault->place, QString::fromLatin1(c.place));
        EXPECT_TRUE(fault->text().startsWith(QString::fromLatin1(c.place) + ": ")) << fault->text().toStdString();
    }

    Ostrix_PROFILE p = good();
    p.poRate = 9;
    EXPECT_EQ(checkProfile(p)->text(), "profile.poRate: is 9; must be 0 to 3 (0 125 Hz, 1 250 Hz, 2 500 Hz, 3 1000 Hz)");
    p = good();
    // Level 0 is in use, so the message gives the range without 0. One code step is 50 DPI: 2 is
    // 100 and 164 is 8200.
    p.xSensArr[0] = 99999;
    EXPECT_EQ(checkProfile(p)->reason, "is 99999; a level in use must be 2 to 164 (100 to 8200 DPI)");
}

TEST(ProfileRecordRules, NamesAndPathsFitTheirFields)
{
    ProfileValue v;
    v.name = QStringLiteral("Fine");
    v.profileData = good();
    EXPECT_FALSE(checkProfileValue(v));
    // 255 bytes is the longest text that leaves room for the terminator in a 256-byte field.
    v.activeAppPath = QString(255, QLatin1Char('p'));
    EXPECT_FALSE(checkProfileValue(v));

    // Length is counted in UTF-8 bytes, not characters: 128 letters of two bytes make 256, one too
    // many. A zero inside the name is refused because a reader would stop there. A null name is
    // refused, whereas an empty one is a different state.
    const struct {
        QString name, path;
        const char *place;
    } cases[] = {
        {QString(), QString(), "profileName"}, // not valid UTF-8 in the file
        {QString(256, QLatin1Char('n')), QString(), "profileName"},
        {QString(128, QChar(0x00E9)), QString(), "profileName"}, // 256 bytes in UTF-8
        {QString::fromUtf8("a\0b", 3), QString(), "profileName"},
        {QStringLiteral("Fine"), QString(256, QLatin1Char('p')), "activeAppPath"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        v.name = c.name;
        v.activeAppPath = c.path;
        const auto fault = checkProfileValue(v);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->place, QString::fromLatin1(c.place));
    }
}

} // namespace
