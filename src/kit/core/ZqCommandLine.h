// The options every program of the suite shares: -h/--help and --version print to standard
// output and end the program with status 0; --verbose turns the suite's debug lines on, as
// OSTRIX_DEBUG=1 in the environment does. Each program keeps its own further options; an option
// it does not know is bad usage (status 2) and named in the message.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ZqCommandLine {

enum class Scope {
    Anywhere,      // programs without commands: every argument before "--"
    BeforeCommand, // programs with commands: only the options before the first word, so
                   // `ostrixctl show --help` stays the command's own help
};

// Takes the shared options out of `arguments` (the program's arguments without its name).
// Returns the status to end with when help or the version was printed, nullopt to go on.
std::optional<int> takeCommonOptions(QStringList *arguments, const QString &program, const QString &help,
                                     Scope scope = Scope::Anywhere);

// "PROGRAM VERSION", the line --version prints.
QString versionLine(const QString &program);

// Debug and info lines of the "ostrix.*" categories on, for this process and the programs it
// starts (OSTRIX_DEBUG=1).
void setVerbose();
bool verboseWanted();

// Prints "PROGRAM: unknown option "OPTION"; 'PROGRAM --help' lists the options" to standard
// error and returns 2, the bad-usage status.
int unknownOption(const QString &program, const QString &option);
// The same for any other usage mistake: "PROGRAM: WHY".
int usageError(const QString &program, const QString &why);

} // namespace ZqCommandLine
