// `ostrixctl library ...`: the profile library that ostrix-option keeps, through the same store.
#pragma once

#include "CtlOutput.h"

#include <QStringList>

namespace CtlLibraryCommands {
Ctl::Status run(const QStringList &args); // args after "library"
}
