// The readable form of a profile for `ostrixctl show`: what a user wants to see at a glance
// (buttons, sensitivity levels, rate, lift height, lighting), not every raw byte.
#pragma once

#include "ProfileValue.h"

#include <QString>
#include <functional>

namespace ProfileText {
// The caption a user sees for a button (index given), or a null string when there is none.
using CaptionOf = std::function<QString(const BTN_INFO &, int)>;
QString describe(const ProfileValue &profile, const CaptionOf &captionOf = {});
} // namespace ProfileText
