// Hand-written parser: options may stand before or after the command's argument, and every
// mistake is bad usage with a sentence saying what was wrong.
#include "VirtualMouseCommandLine.h"

namespace VirtualMouseCommandLine {

// Turns the program's arguments into a VirtualMouseOptions, or into nothing plus one sentence
// naming the mistake. parse() takes the first word as the command, sorts the rest into options and
// positional words, and checks the positional ones last, when all options are known. The help text
// is separate from these checks, so a changed option or range, such as the button limits 15 and
// 17, has to be edited in both places.
QString usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  ostrix-virtual-mouse run [--dir DIR] [--id ID] [--state FILE] [--log FILE] [--strict]\n"
        "  ostrix-virtual-mouse press BUTTON [--dir DIR] [--id ID]   (BUTTON 0-15; 16, 17: profile next, previous)\n"
        "  ostrix-virtual-mouse unplug|replug|dump|quit [--dir DIR] [--id ID]\n"
        "  ostrix-virtual-mouse fail N [--dir DIR] [--id ID]        (the next N transfers fail)\n"
        "  ostrix-virtual-mouse -h|--help|--version\n"
        "\n"
        "A software model of the Ostrix mouse's firmware, plugged in for the suite's programs.\n"
        "\n"
        "Options:\n"
        "  --dir DIR     the runtime folder (default: $XDG_RUNTIME_DIR/ostrix-virtual)\n"
        "  --id ID       the instance (default: the only one running; run: mouse-PID)\n"
        "  --state FILE  run: start with this memory image (JSON, as dump prints it)\n"
        "  --log FILE    run: one JSON line per transfer\n"
        "  --strict      run: refuse a transfer less than 30 ms after the previous SET_REPORT\n"
        "  --verbose     debug lines on standard error (as OSTRIX_DEBUG=1)\n"
        "  -h, --help    this text\n"
        "  --version     the version of the suite\n"
        "\n"
        "Exit status: 0 done, 1 refused or no instance found, 2 bad usage.\n");
}

// Stops at the first mistake, so the error describes only that one; on success the error string is
// left untouched.
std::optional<VirtualMouseOptions> parse(const QStringList &arguments, QString *error)
{
    QString ignored;
    // Lets the code below write the reason without testing for a null pointer each time.
    QString &why = error ? *error : ignored;
    VirtualMouseOptions o;
    if (arguments.isEmpty()) {
        why = QStringLiteral("no command given");
        return std::nullopt;
    }
    o.command = arguments.first();
    // Returns at once, so whatever follows a help request is not checked; the three spellings
    // become one command for the caller.
    if (o.command == QLatin1String("--help") || o.command == QLatin1String("-h") || o.command == QLatin1String("help")) {
        o.command = QStringLiteral("help");
        return o;
    }
    static const QStringList commands{"run", "press", "unplug", "replug", "fail", "dump", "quit"};
    if (!commands.contains(o.command)) {
        why = o.command.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option \"%1\"").arg(o.command)
                                                     : QStringLiteral("unknown command \"%1\"").arg(o.command);
        return std::nullopt;
    }
    const bool isRun = o.command == QLatin1String("run");
    const bool takesArgument = o.command == QLatin1String("press") || o.command == QLatin1String("fail");
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Takes the word after the current option and moves the loop index past it, so the value
        // is not read again as an option or argument. An empty value counts as missing.
        auto value = [&](QString *target) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                why = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            *target = arguments.at(++i);
            return true;
        };
        if (a == QLatin1String("--dir")) {
            if (!value(&o.dir))
                return std::nullopt;
        } else if (a == QLatin1String("--id")) {
            if (!value(&o.id))
                return std::nullopt;
            // The id names the instance's socket file in the runtime folder, so a slash would
            // point into another folder.
            if (o.id.contains(QLatin1Char('/'))) {
                why = QStringLiteral("--id must not contain \"/\"");
                return std::nullopt;
            }
        } else if (isRun && a == QLatin1String("--state")) {
            if (!value(&o.stateFile))
                return std::nullopt;
        } else if (isRun && a == QLatin1String("--log")) {
            if (!value(&o.logFile))
                return std::nullopt;
        } else if (isRun && a == QLatin1String("--strict")) {
            o.strict = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            // Options of "run" given to another command end up here too, as in "press 3 --strict".
            // Only a double dash counts, so the -1 of "fail -1" becomes a positional word and gets
            // the clearer message about N.
            why = QStringLiteral("%1 is not an option of \"%2\"").arg(a, o.command);
            return std::nullopt;
        } else {
            positional.append(a);
        }
    }
    if (takesArgument) {
        if (positional.size() != 1) {
            why = QStringLiteral("\"%1\" takes exactly one %2").arg(o.command, o.command == QLatin1String("press") ? "button index 0-17" : "count N");
            return std::nullopt;
        }
        bool ok = false;
        const int n = positional.first().toInt(&ok);
        // A failed toInt() yields 0, which lies in both ranges, so the test below needs ok as
        // well.
        const bool inRange = o.command == QLatin1String("press") ? (n >= 0 && n <= 17) : (n >= 0);
        if (!ok || !inRange) {
            why = o.command == QLatin1String("press")
                      ? QStringLiteral("BUTTON must be a button index 0-15 or a profile button 16-17, not \"%1\"").arg(positional.first())
                      : QStringLiteral("N must be a count 0 or more, not \"%1\"").arg(positional.first());
            return std::nullopt;
        }
        // Stores the number in plain form, so "007" is passed on as "7".
        o.argument = QString::number(n);
    } else if (!positional.isEmpty()) {
        why = QStringLiteral("\"%1\" takes no argument, got \"%2\"").arg(o.command, positional.first());
        return std::nullopt;
    }
    return o;
}

} // namespace VirtualMouseCommandLine
