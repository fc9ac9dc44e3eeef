// The view builders of OstrixAction: controls cut out of a view's pictures, the picture lookup,
// the one conversion from the artwork's bottom-left coordinates, and the message dialog.
// Frames given to the builders are Qt frames (top-left origin, in the parent's coordinates).
#pragma once

#include "ZqButton.h"
#include "ZqNumberTextField.h"
#include "ZqProgressBar.h"
#include "ZqTextField.h"

#include <QPixmap>
#include <QRect>
#include <QString>

class BrafoImageView;
class QWidget;

namespace OstrixAction {

// A rectangle given as (x, y from the bottom, width, height) in a parent parentHeight high,
// as a Qt frame. Layout tables that give an offset from the top edge: the artwork's y is
// parentHeight - offset, so flippedRect(QRect(x, h0 - offset, w, h), h0) = QRect(x, offset - h, w, h).
QRect flippedRect(const QRect &rect, int parentHeight);

// The program's picture of that file name (":/ostrix/<name>", else the "ostrix:" search path);
// on a high-density screen its "<name>@2x" drawing when there is one. Null when there is none.
QPixmap imageNamed(const QString &name);
// Starts decoding these pictures on worker threads, so a window's first frame does not wait for
// them one after the other while the mouse is being read; imageNamed then takes each from there
// (waiting for one still being decoded). Names as for imageNamed.
void prefetchImages(const QStringList &names);
// Drops a picture (and its double-size drawing) from the cache: it is held where it is used.
void forgetImage(const QString &name);
// Empties the picture cache, for when a window has closed: the pictures other windows show stay
// with them, the closed window's go (decoded again when it opens again).
void forgetUnusedImages();
// Hands memory freed by closed windows back to the system, and the pages of the resource bytes
// read meanwhile.
void releaseFreedMemory();
// The same kReleaseSoonMs later from the event loop, once for any number of calls meanwhile: for
// pictures dropped while a window stays open.
inline constexpr int kReleaseSoonMs = 250;
void releaseFreedMemorySoon();

// Text field: bordered, editable, no focus frame, clear background, white text, left-aligned,
// "Arial" 12, long text clipped. The parent owns it.
ZqTextField *AddTextField(const QRect &frame, QWidget *ParView);
// The same, then neither editable nor bordered: a label.
ZqTextField *AddLabTextField(const QRect &frame, QWidget *ParView);
// Number field without border, reporting to ParView->onNumTextChange, within the limits.
ZqNumberTextField *AddNumTextField(const QRect &frame, BrafoImageView *ParView, int MaxNum,
                                   int MinNum, int MaxLen, bool HasNeg);

// Button whose normal, hover, pressed and disabled pictures are the parent's pictures cut at
// frame; centred title in the small system font. An empty action means the parent's
// buttonAction / buttonRightAction.
ZqButton *AddButton(const QRect &frame, ZqButton::Action setAction,
                    ZqButton::Action setRightAction, BrafoImageView *ParView);
// The same in check-box mode.
ZqButton *AddCheckBox(const QRect &frame, ZqButton::Action setAction,
                      ZqButton::Action setRightAction, BrafoImageView *ParView);
// Horizontal image slider from MinV to MaxV: background and hover pictures cut from the
// parent's bgImage at frame, SliderImg as knob. An empty action means ParView->onProgressChange.
ZqProgressBar *AddProBar(const QRect &frame, ZqProgressBar::Action setAction,
                         BrafoImageView *ParView, const QPixmap &SliderImg, int MaxV, int MinV);
// Gives btn the pictures "<ImageName>_Normal/Over/Down/Disable.png" as its own; nothing for an
// empty name.
void setBtnNoanomaly(ZqButton *btn, const QString &ImageName, BrafoImageView *ParView);

// The part of image inside SrcRect (Qt coordinates, in points: a double-size picture is cut at
// twice the pixels), as a new picture of the rectangle's size; what lies outside the image
// stays transparent. Null for a null image or an empty rectangle.
QPixmap GetImageFromRect(const QPixmap &image, const QRect &SrcRect);

// The message dialog of key name (OK, or OK and Cancel when IsChoose), run application-
// modally; true unless Cancel ended it (or it was closed another way).
bool showPopView(const QString &name, bool IsChoose);
// The window a dialog belongs to (the active one, else the visible main window), or nullptr.
QWidget *dialogOwner();
// A dialog's title for people: its key's text in the user's language, else the artwork's heading.
QString dialogTitle(const QString &key);

} // namespace OstrixAction
