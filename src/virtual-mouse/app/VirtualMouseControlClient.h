// The short-lived side of the control socket: finds the running virtual mouse in a runtime
// folder (the one given by --id, or the only one there), sends one command, prints the reply.
#pragma once

#include <QString>
#include <QStringList>

namespace VirtualMouseControlClient {

// Returns the exit code: 0 done, 1 refused or no mouse to talk to, 2 bad usage.
int run(const QString &folder, const QString &id, const QStringList &words);

} // namespace VirtualMouseControlClient
