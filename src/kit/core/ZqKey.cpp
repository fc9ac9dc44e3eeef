// The key-name table: one entry per Mac key code that a key of a PC keyboard delivers.
// Mac-only keys (fn, F16 and above, volume, keypad =) are left out on purpose.
#include "ZqKey.h"

#include <array>

namespace {

struct KeyName
{
    int keycode;
    const char *name;
};

constexpr auto keyNames = std::to_array<KeyName>({
    {0, "A"},   {11, "B"},  {8, "C"},   {2, "D"},   {14, "E"},  {3, "F"},   {5, "G"},
    {4, "H"},   {34, "I"},  {38, "J"},  {40, "K"},  {37, "L"},  {46, "M"},  {45, "N"},
    {31, "O"},  {35, "P"},  {12, "Q"},  {15, "R"},  {1, "S"},   {17, "T"},  {32, "U"},
    {9, "V"},   {13, "W"},  {7, "X"},   {16, "Y"},  {6, "Z"},
    {18, "1"},  {19, "2"},  {20, "3"},  {21, "4"},  {23, "5"},  {22, "6"},  {26, "7"},
    {28, "8"},  {25, "9"},  {29, "0"},
    {36, "Return"},      {53, "Escape"},      {51, "Backspace"},   {48, "Tab"},
    {49, "Space"},       {27, "-"},           {24, "="},           {33, "["},
    {30, "]"},           {42, "\\"},          {41, ";"},           {39, "'"},
    {50, "`"},           {43, ","},           {47, "."},           {44, "/"},
    {57, "Caps Lock"},
    // The ISO key beside left Shift: its printed character differs by country.
    {10, "Non-US \\"},
    {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},  {96, "F5"},   {97, "F6"},
    {98, "F7"},   {100, "F8"},  {101, "F9"},  {109, "F10"}, {103, "F11"}, {111, "F12"},
    // F13, F14, F15 sit where a PC keyboard has these three.
    {105, "Print Screen"}, {107, "Scroll Lock"}, {113, "Pause"},
    {114, "Insert"},    {115, "Home"},      {116, "Page Up"},  {117, "Delete"},
    {119, "End"},       {121, "Page Down"}, {123, "Left"},     {124, "Right"},
    {125, "Down"},      {126, "Up"},
    {71, "Num Lock"},   {75, "Num /"},      {67, "Num *"},     {78, "Num -"},
    {69, "Num +"},      {76, "Num Enter"},  {65, "Num ."},
    {82, "Num 0"},      {83, "Num 1"},      {84, "Num 2"},     {85, "Num 3"},
    {86, "Num 4"},      {87, "Num 5"},      {88, "Num 6"},     {89, "Num 7"},
    {91, "Num 8"},      {92, "Num 9"},
    {110, "Menu"},
    {56, "Left Shift"},   {60, "Right Shift"},
    {59, "Left Control"}, {62, "Right Control"},
    {58, "Left Option"},  {61, "Right Option"},
    {55, "Left Command"}, {54, "Right Command"},
});

} // namespace

QString ZqKey::getStrByKeycode(int keycode)
{
    for (const auto &key : keyNames)
        if (key.keycode == keycode)
            return QString::fromLatin1(key.name);
    return QString();
}
