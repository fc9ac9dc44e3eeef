// Which key a key event of the keyboard choice stores: the native scan code (the X11 keycode,
// evdev + 8, under both xcb and Wayland) through the core's evdev table to the Mac virtual key
// the record keeps. Presses count, modifiers included; releases never do. Qt's key enum is not
// used: it depends on the layout and has no codes for left and right modifiers.
#pragma once

#include <QtGlobal>

#include <optional>

namespace KeyCapture {

enum class Change { Press, Release };

// The virtual key to store, or nothing when the event changes nothing (a release, a key
// outside the table).
std::optional<int> capturedKey(quint32 nativeScanCode, Change change);

// Virtual keys 54-63 are the modifiers; they reach the page as flag changes, and count only
// when their flag is set afterwards, that is on the press.
constexpr bool isModifier(int virtualKey) { return virtualKey >= 54 && virtualKey <= 63; }

} // namespace KeyCapture
