// Building the controls of an assignment view from its layout table: cut-out and own-image
// buttons, check boxes, labels and number fields, each named, with its tooltip and its name for
// screen readers, and reachable by Tab. Views keep the pointers they need by name.
#pragma once

#include "KeyAssignLayout.h"

#include <QString>

class BrafoImageView;
class ZqButton;
class ZqNumberTextField;
class ZqTextField;

namespace AssignViewControls {

// The tooltip text of a key ("" for "NoTooltip"), in the user's language.
QString tooltip(const char *key);

ZqButton *addButton(BrafoImageView *view, const OstrixLayout::AssignControl &control);
ZqTextField *addLabel(BrafoImageView *view, const OstrixLayout::AssignControl &control);
ZqNumberTextField *addNumberField(BrafoImageView *view, const OstrixLayout::AssignControl &control);
// The button of the named control of the layout (which must exist and be a button).
ZqButton *addButton(BrafoImageView *view, const OstrixLayout::AssignViewLayout &layout, const char *name);
ZqTextField *addLabel(BrafoImageView *view, const OstrixLayout::AssignViewLayout &layout, const char *name);
// The control's frame in the view (Qt's top-left origin).
QRect frameOf(const OstrixLayout::AssignViewLayout &layout, const char *name);

// The look of a list-opening button with the suite's style.
void styleListButton(ZqButton *button);

} // namespace AssignViewControls
