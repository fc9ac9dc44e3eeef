// `ostrixctl show` and `ostrixctl pack`: profile files as text and JSON. No mouse involved.
#pragma once

#include "CtlOutput.h"

#include <QStringList>

namespace CtlProfileCommands {
Ctl::Status show(const QStringList &args);
Ctl::Status pack(const QStringList &args);
}
