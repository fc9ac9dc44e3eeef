// The macro editor's pictures: the view in its five states (section labels, the insert panel's
// place, every cut-out face), the insert panel for recording and for pauses, and the six step
// icons of the table. Leaves out texts the widgets show themselves.
#pragma once

#include "ArtworkStyle.h"

#include <QString>

class QPainter;

namespace Artwork {

void paintMacroView(QPainter &painter, State state);
// The pause button's own pictures ("MacroViewIntBtn_<state>.png"), which share the record row.
inline constexpr const char *kMacroIntButtonPicture = "MacroViewIntBtn";
void paintMacroOwnButton(QPainter &painter, State state);
// Insert panel picture 1 (insert types 1-2) or 2 (types 3-4).
void paintMacroInsertPanel(QPainter &painter, int variant);

enum class StepIcon { KeyDown, KeyUp, Command, Delay, MouseDown, MouseUp };
// "MacroList_KeyDown.jpg", ..., "MacroList_Command.png".
QString stepIconFile(StepIcon icon);
void paintStepIcon(QPainter &painter, StepIcon icon);

} // namespace Artwork
