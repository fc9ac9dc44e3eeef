// Lookups over the evdev key table; the X11 forms only shift by the fixed offset of 8.
#include "OstrixActionEvdevKeys.h"

#include "OstrixEvdevKeyTable.h"

namespace OstrixAction {

namespace {
constexpr quint32 x11KeycodeOffset = 8;
}

std::optional<int> macKeyCodeFromEvdev(int evdevCode)
{
    for (const auto &key : EvdevMacKeys)
        if (key.evdevCode == evdevCode)
            return key.macKeyCode;
    return std::nullopt;
}

std::optional<int> evdevFromMacKeyCode(int macKeyCode)
{
    for (const auto &key : EvdevMacKeys)
        if (key.macKeyCode == macKeyCode)
            return key.evdevCode;
    return std::nullopt;
}

std::optional<int> macKeyCodeFromX11Keycode(quint32 nativeScanCode)
{
    // X11 keycodes are 8..255; anything else (0 = "no scan code" in Qt) is no key.
    if (nativeScanCode < x11KeycodeOffset || nativeScanCode > 255)
        return std::nullopt;
    return macKeyCodeFromEvdev(static_cast<int>(nativeScanCode - x11KeycodeOffset));
}

std::optional<quint32> x11KeycodeFromMacKeyCode(int macKeyCode)
{
    const auto evdev = evdevFromMacKeyCode(macKeyCode);
    if (!evdev)
        return std::nullopt;
    return static_cast<quint32>(*evdev) + x11KeycodeOffset;
}

} // namespace OstrixAction
