// Key names: exactly the Mac key codes a PC key delivers have a name, each name is distinct,
// and the PC-specific wordings are the ones users expect.
#include "OstrixActionEvdevKeys.h"
#include "OstrixKeyTables.h"
#include "ZqKey.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(ZqKey, NamesExactlyTheKeysOfAPcKeyboardEachDistinctly)
{
    // Keeps the first code seen for each name, so a duplicate can be reported with both codes.
    std::map<QString, int> codeOfName;
    // Negative codes and codes above 255 are included, so the name lookup and the evdev lookup
    // must also agree outside the range of a byte.
    for (int code = -2; code < 300; ++code) {
        const QString name = ZqKey::getStrByKeycode(code);
        const bool pcKey = OstrixAction::evdevFromMacKeyCode(code).has_value();
        EXPECT_EQ(!name.isNull(), pcKey) << "key code " << code;
        // Unnamed codes stop here; going on, their null names would fail the empty check and count
        // as duplicates of one another.
        if (name.isNull())
            continue;
        // An empty QString need not be null, so a blank name for a PC key would pass the check
        // above.
        EXPECT_FALSE(name.isEmpty()) << "key code " << code;
        const auto [it, fresh] = codeOfName.emplace(name, code);
        EXPECT_TRUE(fresh) << qPrintable(name) << " names " << it->second << " and " << code;
    }
}

TEST(ZqKey, EveryKeyOfTheMouseTablesHasAName)
{
    // isEmpty() is also true for a null string, so this catches a missing name as well as a blank
    // one.
    for (const auto &pair : OstrixAction::UsageID_MacVk)
        EXPECT_FALSE(ZqKey::getStrByKeycode(pair.macKeyCode).isEmpty()) << pair.macKeyCode;
    for (const auto &modifier : OstrixAction::ModifierBitsRead)
        EXPECT_FALSE(ZqKey::getStrByKeycode(modifier.macKeyCode).isEmpty())
            << modifier.macKeyCode;
}

TEST(ZqKey, PcWordings)
{
    // A code entered twice would keep just one of its entries, so the other wording would go
    // unchecked.
    const std::map<int, const char *> expected = {
        {0, "A"},            {6, "Z"},           {29, "0"},           {25, "9"},
        {36, "Return"},      {48, "Tab"},        {49, "Space"},       {53, "Escape"},
        {51, "Backspace"},   {117, "Delete"},    {114, "Insert"},     {122, "F1"},
        {111, "F12"},        {105, "Print Screen"}, {107, "Scroll Lock"}, {113, "Pause"},
        {116, "Page Up"},    {121, "Page Down"}, {115, "Home"},       {119, "End"},
        {123, "Left"},       {124, "Right"},     {126, "Up"},         {125, "Down"},
        {56, "Left Shift"},  {60, "Right Shift"}, {59, "Left Control"}, {62, "Right Control"},
        {58, "Left Option"}, {61, "Right Option"}, {55, "Left Command"}, {54, "Right Command"},
        {57, "Caps Lock"},   {42, "\\"},         {50, "`"},           {39, "'"},
        {83, "Num 1"},       {82, "Num 0"},      {69, "Num +"},       {76, "Num Enter"},
        {71, "Num Lock"},    {65, "Num ."},      {110, "Menu"},
    };
    for (const auto &[code, name] : expected)
        EXPECT_EQ(ZqKey::getStrByKeycode(code), QString::fromLatin1(name)) << "key code " << code;
}

} // namespace
