/*
 * Scans a program's arguments for the shared options, removing --verbose and answering help or
 * version requests on standard output. The whole list up to "--" is read before anything is
 * printed, so a late --verbose still counts and help wins over version. setVerbose leaves its
 * choice in the environment, where verboseWanted and started programs find it. Mistakes in usage
 * end in usageError, which supplies status 2.
 */
#include "ZqCommandLine.h"

#include "OstrixBuildConfig.h"

#include <QLoggingCategory>
#include <cstdio>

namespace ZqCommandLine {

std::optional<int> takeCommonOptions(QStringList *arguments, const QString &program, const QString &help, Scope scope)
{
    bool wantHelp = false;
    bool wantVersion = false;
    bool inOptions = true;
    // The index moves on only past an argument that stays: in {"--verbose", "x"}, removing index 0
    // puts "x" there to be looked at next.
    for (qsizetype i = 0; i < arguments->size();) {
        const QString &a = arguments->at(i);
        if (a == QLatin1String("--"))
            break;
        if (!a.startsWith(QLatin1Char('-')))
            inOptions = false; // a command or a value; --verbose may still follow
        if (a == QLatin1String("--verbose")) {
            // The reference a is no longer valid after this removal, so the loop must restart
            // without reading it.
            arguments->removeAt(i);
            setVerbose();
            continue;
        }
        if (inOptions || scope == Scope::Anywhere) {
            if (a == QLatin1String("-h") || a == QLatin1String("--help"))
                wantHelp = true;
            else if (a == QLatin1String("--version"))
                wantVersion = true;
        }
        ++i;
    }
    if (wantHelp) {
        std::fputs(qPrintable(help), stdout);
        return 0;
    }
    if (wantVersion) {
        std::printf("%s\n", qPrintable(versionLine(program)));
        return 0;
    }
    return std::nullopt;
}

QString versionLine(const QString &program)
{
    return program + QLatin1Char(' ') + QLatin1String(OstrixBuild::version);
}

void setVerbose()
{
    qputenv("OSTRIX_DEBUG", "1");
    QLoggingCategory::setFilterRules(QStringLiteral("ostrix.*.debug=true\nostrix.*.info=true"));
}

bool verboseWanted()
{
    return qgetenv("OSTRIX_DEBUG").trimmed() == "1";
}

int unknownOption(const QString &program, const QString &option)
{
    return usageError(program, QStringLiteral("unknown option \"%1\"; '%2 --help' lists the options").arg(option, program));
}

int usageError(const QString &program, const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(why));
    return 2;
}

} // namespace ZqCommandLine
