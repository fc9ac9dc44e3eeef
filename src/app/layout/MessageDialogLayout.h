// The six message dialogs: their keys, the words drawn into their pictures, whether they offer
// Cancel, and the size and button rectangles every dialog shares.
// Leaves out showing and running the dialog, which is the view kit's.
#pragma once

#include "LayoutFrame.h"

#include <QRect>
#include <QSize>
#include <QStringView>

#include <span>

namespace OstrixLayout {

inline constexpr QSize kMessageDialogSize{545, 155};
inline constexpr int kMessageDialogDragHeight = 50;
// Origin bottom-left (x, y from the bottom, width, height), as the dialog view keeps them;
// flippedRect(rect, kMessageDialogSize.height()) gives Qt's top-left rectangle.
inline constexpr QRect kMessageDialogOkRect{395, 12, 120, 27};
inline constexpr QRect kMessageDialogCancelRect{259, 12, 120, 27};
inline constexpr int kMessageDialogOkTag = 6000;
inline constexpr int kMessageDialogCancelTag = 6001;
// Tooltip keys of the two buttons.
inline constexpr const char *kMessageDialogOkTooltipKey = "YES";
inline constexpr const char *kMessageDialogCancelTooltipKey = "NO";

struct MessageDialog {
    const char *key;     // picture set base: "WarningNoDevice" -> "WarningNoDevice_Normal.png"
    const char *title;   // heading drawn in the picture
    const char *message; // text drawn in the picture, English
    bool hasCancel;      // shown with OK and Cancel; the Cancel button is drawn only then
};

std::span<const MessageDialog> messageDialogs();
// The dialog of this key, or nullptr.
const MessageDialog *messageDialog(QStringView key);

} // namespace OstrixLayout
