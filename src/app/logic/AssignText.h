// The localized text of a tooltip key for the assignment dialog's logic: the English key when
// no language has it, the empty text of a key that is deliberately empty ("NoTooltip").
#pragma once

#include <QString>

namespace AssignText {
QString localized(const char *key);
}
