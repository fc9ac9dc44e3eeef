// The readable form of a profile for `ostrixctl show`: what a user wants to see at a glance
// (buttons, sensitivity levels, rate, lift height, lighting), not every raw byte.
#pragma once

#include "ProfileValue.h"

#include <QString>

namespace ProfileText {
QString describe(const ProfileValue &profile);
}
