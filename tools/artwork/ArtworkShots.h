// Screens put together from the generated pictures as the views will show them: the main view
// in each state with a mouse view, own-image buttons, sample captions and a line image laid on.
// For looking at the artwork only; the programs compose their views themselves.
#pragma once

#include <QString>

namespace Artwork {

// Writes the composed screens into `folder`; false (with `error`) when one cannot be written.
bool writeShots(const QString &folder, QString *error);

} // namespace Artwork
