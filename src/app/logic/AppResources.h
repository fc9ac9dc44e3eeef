// Where the application's installed files are: the help page, looked up beside the program
// (build tree or install prefix) before the configured install folder.
#pragma once

#include <QString>
#include <QStringList>

namespace AppResources {

inline constexpr char kHelpPageName[] = "UserInterfaceSetupGuide_en.html";

// "<data>/Help/UserInterfaceSetupGuide_en.html" for each data folder searched, in order.
QStringList helpPageCandidates();
// The first candidate that exists; the installed location when none does (opening it then
// fails and says so).
QString helpPagePath();

} // namespace AppResources
