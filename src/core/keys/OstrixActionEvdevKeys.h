// Linux key codes to and from the Mac virtual key codes that records and macros store, for the
// macro recorder and the key dialogs. Absent (std::nullopt) for keys outside OstrixEvdevKeyTable.h.
#pragma once

#include <QtGlobal>

#include <optional>

namespace OstrixAction {

// Kernel evdev code (KEY_*).
std::optional<int> macKeyCodeFromEvdev(int evdevCode);
std::optional<int> evdevFromMacKeyCode(int macKeyCode);

// X11 keycode, which is also what QKeyEvent::nativeScanCode() reports under xcb and Wayland:
// the evdev code plus 8.
std::optional<int> macKeyCodeFromX11Keycode(quint32 nativeScanCode);
std::optional<quint32> x11KeycodeFromMacKeyCode(int macKeyCode);

} // namespace OstrixAction
