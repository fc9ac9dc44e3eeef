// `ostrixctl status | activate | read | write | reset`: the mouse's slots through the same
// channel, codecs and store the application uses.
#pragma once

#include "CtlOutput.h"

#include <QStringList>

namespace CtlMouseCommands {
Ctl::Status status(const QStringList &args);
Ctl::Status activate(const QStringList &args);
Ctl::Status read(const QStringList &args);
Ctl::Status write(const QStringList &args);
Ctl::Status reset(const QStringList &args);
} // namespace CtlMouseCommands
