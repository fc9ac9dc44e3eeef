/*
 * Turns a key press into a Mac virtual key code and ignores releases.
 */
#include "KeyCapture.h"

#include "OstrixActionEvdevKeys.h"

namespace KeyCapture {

std::optional<int> capturedKey(quint32 nativeScanCode, Change change)
{
    if (change == Change::Release)
        return std::nullopt;
    return OstrixAction::macKeyCodeFromX11Keycode(nativeScanCode);
}

} // namespace KeyCapture
