// The message dialogs' pictures: heading, message and the OK (and Cancel) buttons drawn in, in
// the states the dialog uses. Leaves out the dialog's window and its buttons' behaviour.
#pragma once

#include "ArtworkStyle.h"
#include "MessageDialogLayout.h"

class QPainter;

namespace Artwork {

void paintMessageDialog(QPainter &painter, const OstrixLayout::MessageDialog &dialog, State state);

} // namespace Artwork
