// The pictures of the on-screen display, by key ("dpi0".."dpi4", "dpixy0".."dpixy4",
// "rate0".."rate3", "P1".."P10", "normal", "battle", "lock", "unlock"). A picture shipped in the
// resources under its file name wins; otherwise it is drawn here: a dark panel with a red accent,
// a caption and large text. The DPI numbers are not part of the pictures (ShowMsgView adds them).
#pragma once

#include <QFont>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QString>

namespace OsdArtwork {

inline constexpr int width = 613;
inline constexpr int height = 186;

// Every key with its image file name, in the order the display loads them.
QMap<QString, QString> fileNames();
// The picture for a key; a null image for an unknown key.
QImage imageFor(const QString &key);
// Drawn pictures only (what imageFor gives when no file is shipped).
QImage drawnImageFor(const QString &key);

// Where ShowMsgView writes the DPI numbers, in image coordinates (origin top left).
QRect equalAxesRect();
QRect xAxisRect();
QRect yAxisRect();

// The display's font at `pixelSize`: "BITSUMISHI" when shipped, else a bold sans face.
QFont displayFont(int pixelSize);

} // namespace OsdArtwork
