// The message dialogs' words. Each key's picture carries its text, so the texts are kept short
// enough for two lines of the 545-point dialog.
#include "MessageDialogLayout.h"

namespace OstrixLayout {
namespace {

// Keys must stay unique, since messageDialog() returns the first match. Adjacent string literals
// are joined without a separator, so a message split over two lines needs the space at the end of
// its first piece; "before switching, " and "or Cancel" would otherwise run together.
constexpr MessageDialog kDialogs[] = {
    {"WarningNoDevice", "No mouse found",
     "The Ostrix mouse is not connected. Plug it in and press OK, or press Cancel to quit.", true},
    {"WarningNeedSave", "Unsaved changes",
     "This page has changes that are not applied yet. Press OK to apply them before switching, "
     "or Cancel to stay on this page.", true},
    {"WarningReset", "Reset profile",
     "Reset this profile to its factory default? The current settings of this page will be lost.",
     true},
    {"WarningBattle", "Battle LED mode",
     "Battle LED mode is on: the mouse now lights up in its battle colours.", false},
    {"WarningNoItem", "No saved profile",
     "This page is not bound to a saved profile yet. Press Apply first, then try again.", false},
    {"WarningNeedLeft", "Left click needed",
     "At least one button must keep the left click. Assign left click to another button first.",
     true},
    {"WarningLongPath", "Path too long",
     "The path of this program is longer than the mouse's record can hold (255 bytes). Move or "
     "rename it, or choose another program.", false},
};

} // namespace

std::span<const MessageDialog> messageDialogs()
{
    return kDialogs;
}

// Walks the table from the top and returns a pointer into it, so the result needs no freeing and
// outlives the call.
const MessageDialog *messageDialog(QStringView key)
{
    for (const MessageDialog &dialog : kDialogs) {
        // Compares the whole key with case, without any picture suffix: "WarningReset" matches,
        // "WarningReset_Normal.png" gives nullptr.
        if (key == QLatin1StringView(dialog.key))
            return &dialog;
    }
    return nullptr;
}

} // namespace OstrixLayout
