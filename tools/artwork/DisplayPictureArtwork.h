// The agent's on-screen display pictures ("Level1.png", "P10.png", "Lock.png", ...), drawn from
// one table in the look of the application. The DPI numbers are not drawn: the agent writes
// them into the empty places the pictures leave for them.
#pragma once

#include <QRect>
#include <QSize>

#include <span>

class QPainter;

namespace Artwork {

inline constexpr QSize kDisplaySize{613, 186};

struct DisplayPicture {
    enum class Kind { Dpi, DpiXY, Value, Lock };
    const char *file;    // file name without ".png"
    Kind kind;
    const char *caption; // small red heading
    const char *value;   // large text (nullptr for the DPI pictures, whose number the agent adds)
    const char *detailLabel; // small grey heading on the right, and the text under it
    const char *detail;      // nullptr: the level number (DPI pictures) or nothing
    int meterCount;          // pills on the right: how many, and how many lit
    int meterLit;
};

std::span<const DisplayPicture> displayPictures();
// Where the agent writes the DPI numbers, in the picture's top-left coordinates.
QRect displayEqualAxesRect();
QRect displayXAxisRect();
QRect displayYAxisRect();

void paintDisplayPicture(QPainter &painter, const DisplayPicture &picture);

} // namespace Artwork
