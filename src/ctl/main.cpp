// ostrixctl: the core from the command line. main only picks the command.
#include "CtlHelp.h"
#include "CtlLibraryCommands.h"
#include "CtlMouseCommands.h"
#include "CtlOutput.h"
#include "CtlProfileCommands.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>

#include <functional>
#include <map>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrixctl"));
    QStringList args = QCoreApplication::arguments().mid(1);
    // A script wants results and errors, not the core's progress lines; OSTRIX_DEBUG=1 shows them.
    if (qEnvironmentVariableIntValue("OSTRIX_DEBUG") != 1)
        QLoggingCategory::setFilterRules(QStringLiteral("ostrix.*.debug=false\nostrix.*.info=false"));

    using Command = std::function<Ctl::Status(const QStringList &)>;
    const std::map<QString, Command> commands = {
        {"status", CtlMouseCommands::status},   {"activate", CtlMouseCommands::activate},
        {"read", CtlMouseCommands::read},       {"write", CtlMouseCommands::write},
        {"reset", CtlMouseCommands::reset},     {"show", CtlProfileCommands::show},
        {"pack", CtlProfileCommands::pack},     {"library", CtlLibraryCommands::run},
    };
    Ctl::installLogEscaping();

    if (args.isEmpty())
        return Ctl::usageError(QStringLiteral("a command is needed"), QString());
    const QString name = args.takeFirst();
    if (name == "--help" || name == "-h" || name == "help") {
        Ctl::out(CtlHelp::overview());
        return Ctl::kOk;
    }
    const auto command = commands.find(name);
    if (command == commands.end())
        return Ctl::usageError(QStringLiteral("unknown command \"%1\"").arg(name), QString());
    if (args.contains("--help") || args.contains("-h")) {
        Ctl::out(CtlHelp::forCommand(name));
        return Ctl::kOk;
    }
    return command->second(args);
}
