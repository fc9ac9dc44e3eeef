/*
 * Supplies the help texts of the command line program, one general text and one for each command
 * name, as finished strings that already end in a newline. The two functions share no data: the
 * general text is a single literal, the others sit in a table searched by command name. Ranges,
 * exit codes and option names appear here as plain words, so a change to a command's behaviour has
 * to be carried into both places by hand.
 */
#include "CtlHelp.h"

#include <QHash>

namespace CtlHelp {

QString overview()
{
    // The adjacent literals are joined into one string at compile time, so each piece has to carry
    // its own \n; without it two lines run together. Command and option descriptions start after
    // 28 characters, for example 2 + 13 + 13 for "activate SLOT", and a new line needs the same
    // padding to stay in the column.
    return QStringLiteral(
        "Usage: ostrixctl [OPTIONS] COMMAND [ARGUMENTS]\n"
        "\n"
        "The Ostrix mouse and its profiles from the command line. Slots are the mouse's\n"
        "memory slots 0-9 (shown as pages 1-10 in ostrix-option). A FILE of - is standard\n"
        "input, or standard output where a file is written.\n"
        "\n"
        "Mouse:\n"
        "  status [--json]           whether a mouse is present, its active slot, every slot's name\n"
        "  activate SLOT             make SLOT the mouse's running profile\n"
        "  read SLOT FILE.pro        save the whole slot into a profile file\n"
        "  write SLOT FILE.pro       write a profile file into the slot\n"
        "  reset                     reset the mouse and activate its running slot again\n"
        "Profile files:\n"
        "  show [--json] FILE.pro    print a profile as text or JSON\n"
        "  pack FILE.json FILE.pro   make a profile file from JSON (the form show --json prints)\n"
        "Profile library (the profiles ostrix-option keeps):\n"
        "  library list [--json|--porcelain] | import FILE.pro | export NAME FILE.pro\n"
        "          | delete NAME | rename OLD NEW\n"
        "\n"
        "Options:\n"
        "  -h, --help                this text\n"
        "  --version                 the version of the suite\n"
        "  --verbose                 the core's progress lines on standard error (as OSTRIX_DEBUG=1)\n"
        "\n"
        "'ostrixctl COMMAND --help' explains one command.\n"
        "Exit status: 0 success, 1 the operation failed (including a refused file or value,\n"
        "or a save that did not happen), 2 bad usage.\n");
}

// The name is matched whole and by case, and only the command word is a key: "library" finds the
// one text that covers its five subcommands, while "library import" or "Library" finds nothing.
QString forCommand(const QString &command)
{
    // Built on the first call and constant afterwards, so later calls only look up. A repeated key
    // would silently replace the earlier text. The hash has no dependable order, so it cannot
    // serve to list the commands; overview() keeps its own order, and a new command needs an entry
    // here as well as a line there.
    static const QHash<QString, QString> texts = {
        {"status", "Usage: ostrixctl status [--json]\n\nPrints whether a mouse is present, the active slot and the name of every\nslot. With --json: one object with \"present\", \"activeSlot\" (null when the mouse\nnames no slot), \"slots\" (slot, name, holdsProfile) and \"device\". Exits 1 when\nno mouse is present.\n"},
        {"activate", "Usage: ostrixctl activate SLOT\n\nMakes SLOT (0-9) the mouse's running profile.\n"},
        {"read", "Usage: ostrixctl read SLOT FILE.pro\n\nReads the whole slot (buttons, macros, sensitivity, rate, lighting, name) into\nFILE.pro, named as the slot is. The macros of its macro buttons join the macro\nlibrary, so writing the file back later writes them too. Exits 1 when the slot\nholds no profile. FILE.pro may be - for standard output.\n"},
        {"write", "Usage: ostrixctl write SLOT FILE.pro\n\nWrites FILE.pro into SLOT with its name and the macros of its macro buttons from\nthe macro library, and binds the slot to that profile in the profile library as\nostrix-option's Apply does. The file is checked first: a file that is no profile\nfile, a value out of range, or a name the mouse cannot keep (empty, not ASCII,\ncontrol characters, more than 65 characters) is refused and nothing is sent.\nMacro steps the mouse cannot hold are named and left out. Exits 1 when the\nlibrary or the preferences could not be saved. FILE.pro may be - for standard\ninput.\n"},
        {"reset", "Usage: ostrixctl reset\n\nResets the mouse, waits for it to come back and activates its running slot again.\n"},
        {"show", "Usage: ostrixctl show [--json] FILE.pro\n\nPrints the profile in FILE.pro as readable text, or with --json as one JSON\nobject with the profile file's fields under their record names. The text gives\nunits (Hz, ms, DPI, #RRGGBB) beside the codes. A file that is no profile file is\nrefused. FILE.pro may be - for standard input.\n"},
        {"pack", "Usage: ostrixctl pack FILE.json FILE.pro\n\nMakes FILE.pro from JSON in the form 'show --json' prints. Fields missing from\nthe JSON are zero. Bad JSON, a wrong type, an unknown field or an out-of-range\nvalue (poRate 0-3, dpiLevel 0-5, DPI codes 2-164, liftHeight 0-30, modeType 0-1,\ncolours 0-255, btnType 1-6, one-byte KeyBit and FuncTableId, texts within 255\nbytes) is refused with its place and the range, and no file is written. Either\nfile may be -.\n"},
        {"library", "Usage: ostrixctl library list [--json|--porcelain]\n       ostrixctl library import FILE.pro\n       ostrixctl library export NAME FILE.pro\n       ostrixctl library delete NAME\n       ostrixctl library rename OLD NEW\n\nThe profile library ostrix-option keeps. list prints a header, then number, name\nand the slots bound to each profile, one per line, tab-separated (--porcelain:\nwithout the header; --json: an array). import refuses a file that is no profile\nfile or holds a value out of range. import adds a profile file,\nrenaming it NAME_1, NAME_2 ... when its name is taken, and prints the name it\ngot. rename refuses the reserved names Profile#1 ... Profile#10 (in any case)\nand names already in the library.\n"},
    };
    // An unlisted command gives a null string and adds nothing to the table. As each listed text
    // is non-empty, a caller can use an empty result to recognise an unknown command.
    return texts.value(command);
}

} // namespace CtlHelp
