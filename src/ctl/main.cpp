// ostrixctl: the core from the command line. main only picks the command.
#include "CtlHelp.h"
#include "CtlLibraryCommands.h"
#include "CtlMouseCommands.h"
#include "CtlOutput.h"
#include "CtlProfileCommands.h"
#include "OstrixBuildConfig.h"
#include "ZqCommandLine.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <map>

namespace {

// The first argument that looks like an option and is not in the command's help, or null. The
// help is the list of a command's options, so the two cannot differ. "-" alone is a stream.
QString unknownOption(const QStringList &args, const QString &help)
{
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            break;
        if (a.size() < 2 || !a.startsWith(QLatin1Char('-')) || a.at(1).isDigit())
            continue;
        const QString option = a.section(QLatin1Char('='), 0, 0);
        const QRegularExpression word(QStringLiteral("(^|[^\\w-])%1($|[^\\w-])").arg(QRegularExpression::escape(option)));
        if (!help.contains(word))
            return option;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrixctl"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(OstrixBuild::version));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (const auto done = ZqCommandLine::takeCommonOptions(&args, QStringLiteral("ostrixctl"), CtlHelp::overview(),
                                                           ZqCommandLine::Scope::BeforeCommand))
        return *done;
    // A script wants results and errors, not the core's progress lines; --verbose (or
    // OSTRIX_DEBUG=1) shows them.
    if (!ZqCommandLine::verboseWanted())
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
    if (name == "help") {
        Ctl::out(CtlHelp::overview());
        return Ctl::kOk;
    }
    if (name.startsWith('-') && name != "-")
        return ZqCommandLine::unknownOption(QStringLiteral("ostrixctl"), name);
    const auto command = commands.find(name);
    if (command == commands.end())
        return Ctl::usageError(QStringLiteral("unknown command \"%1\"").arg(name), QString());
    if (args.contains("--help") || args.contains("-h")) {
        Ctl::out(CtlHelp::forCommand(name));
        return Ctl::kOk;
    }
    if (const QString option = unknownOption(args, CtlHelp::forCommand(name)); !option.isNull())
        return Ctl::usageError(QStringLiteral("unknown option \"%1\" for %2").arg(option, name), name);
    return command->second(args);
}
