// ostrix-virtual-mouse: runs a virtual mouse ("run") or tells a running one what to do.
// Wiring only: the model, the sockets and the client do the work.
#include "VirtualMouseCommandLine.h"
#include "VirtualMouseControlClient.h"
#include "VirtualMouseInstance.h"
#include "VirtualMouseSignalBridge.h"
#include "VirtualMouseStateJson.h"
#include "VirtualMouseWire.h"
#include "ZqCommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {

// Turns the command line into either a long-running mouse or a single request to one. main()
// handles the common options, parses the rest and picks the runtime folder; "run" goes to
// runMouse(), which stays in the event loop until a signal or a "quit" command, and other commands
// go to the control client. Messages go to stderr, so stdout carries only what was asked for.
void printError(const QString &text)
{
    std::fprintf(stderr, "ostrix-virtual-mouse: %s\n", qPrintable(text));
}

int runMouse(const VirtualMouseOptions &options, const QString &folder)
{
    VirtualMouseFirmware firmware;
    // Without a state file the default-constructed firmware is used. A file that cannot be read or
    // decoded ends the run before any socket is opened.
    if (!options.stateFile.isNull()) {
        QFile file(options.stateFile);
        if (!file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("cannot read the state file %1: %2").arg(options.stateFile, file.errorString()));
            return 1;
        }
        QString why;
        const auto image = VirtualMouseStateJson::fromBytes(file.readAll(), &why);
        if (!image) {
            printError(QStringLiteral("the state file %1 is not a virtual mouse state: %2").arg(options.stateFile, why));
            return 1;
        }
        firmware = VirtualMouseFirmware(*image);
    }
    VirtualMouseInstance::Settings settings;
    settings.folder = folder;
    // Process 4321 becomes "mouse-4321", so mice started without --id can share a folder.
    settings.id = options.id.isNull() ? QStringLiteral("mouse-%1").arg(::getpid()) : options.id;
    settings.logFile = options.logFile;
    settings.strict = options.strict;
    VirtualMouseInstance mouse(settings, firmware);
    // Set up before start(): a signal that comes while the sockets are being opened waits in the
    // pipe until exec() runs the notifier, and the cleanup below still happens.
    VirtualMouseSignalBridge signalBridge;
    QObject::connect(&signalBridge, &VirtualMouseSignalBridge::terminationRequested, qApp, &QCoreApplication::quit);
    QObject::connect(&mouse, &VirtualMouseInstance::quitRequested, qApp, &QCoreApplication::quit);
    QString error;
    if (!mouse.start(&error)) {
        printError(error);
        return 1;
    }
    std::fprintf(stderr, "ostrix-virtual-mouse: \"%s\" plugged in at %s\n", qPrintable(settings.id),
                 qPrintable(VirtualMouseWire::deviceSocketPath(folder, settings.id)));
    QCoreApplication::exec();
    mouse.stop();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // A value means the common options have settled the matter, and it is the exit code. Otherwise
    // parsing goes on with `arguments` as that call left it.
    if (const auto done = ZqCommandLine::takeCommonOptions(&arguments, QStringLiteral("ostrix-virtual-mouse"),
                                                           VirtualMouseCommandLine::usage()))
        return *done;
    QString error;
    const auto options = VirtualMouseCommandLine::parse(arguments, &error);
    if (!options) {
        printError(error);
        std::fputs(qPrintable(VirtualMouseCommandLine::usage()), stderr);
        // Bad usage ends with 2, the same code the control client returns for it; asking for help
        // prints the same text to stdout and ends with 0.
        return 2;
    }
    if (options->command == QLatin1String("help")) {
        std::fputs(qPrintable(VirtualMouseCommandLine::usage()), stdout);
        return 0;
    }
    const QString folder = options->dir.isNull() ? VirtualMouseWire::defaultRuntimeFolder() : options->dir;
    if (options->command == QLatin1String("run"))
        return runMouse(*options, folder);
    QStringList words{options->command};
    // "press 3" is sent as two words and "dump" as one. The receiver checks the word count, so an
    // absent argument must not be sent as an empty word.
    if (!options->argument.isNull())
        words.append(options->argument);
    return VirtualMouseControlClient::run(folder, options->id, words);
}
