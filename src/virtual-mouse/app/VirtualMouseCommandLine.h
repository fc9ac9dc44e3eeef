// The command line of ostrix-virtual-mouse: which command, its argument and options. Parsing
// only; nothing here touches sockets or files.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct VirtualMouseOptions {
    QString command;   // run, press, unplug, replug, fail, dump, quit, help
    QString argument;  // press: button index, fail: count
    QString dir;       // runtime folder, null for the default
    QString id;        // instance id, null for "the only one" (commands) or "mouse-<pid>" (run)
    QString stateFile; // run only
    QString logFile;   // run only
    bool strict = false;
};

namespace VirtualMouseCommandLine {

// nullopt and a sentence in `error` for bad usage.
std::optional<VirtualMouseOptions> parse(const QStringList &arguments, QString *error);
QString usage();

} // namespace VirtualMouseCommandLine
