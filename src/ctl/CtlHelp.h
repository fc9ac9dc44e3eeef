// The help texts of ostrixctl and each of its commands.
#pragma once

#include <QString>

namespace CtlHelp {
QString overview();
// The help of one command ("status", "library", ...), or a null string for an unknown one.
QString forCommand(const QString &command);
} // namespace CtlHelp
