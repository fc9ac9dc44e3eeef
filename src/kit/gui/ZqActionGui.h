// The kit's GUI operations of the ZqAction namespace: modal message boxes, opening files and
// web pages with the desktop's default applications, and fonts from the program's resources.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace ZqAction {

// Modal message with one OK button.
void showInfoMessage(const QString &message);
// Modal yes/no question; true for yes (closing the box counts as no).
bool ChooseInfoMessage(const QString &message);

// Opens an existing local file with its default application; false (nothing started) for an
// empty path, a path that does not exist, or when the desktop refuses.
bool openFile(const QString &path);
// Opens an http or https address in the default browser; false for anything else.
bool openPage(const QString &address);

// The font of ":/ostrix/fonts/<name>.ttf" at fontSize (artwork points, i.e. pixels); nothing
// when the file is missing or not a font. Each file is added to the font database once.
std::optional<QFont> customTTFFontWithName(const QString &name, double fontSize);

// The suite's dark look for the platform widgets a program shows besides its pictures (file
// panels, menus, message boxes, scroll bars): the Fusion style with a dark palette.
void applyDarkLook();

} // namespace ZqAction
