// The support folder both programs keep their data files in ($XDG_DATA_HOME/com.brafo.OstrixOption,
// by default ~/.local/share/com.brafo.OstrixOption). What lives inside is each owner's business.
#pragma once

#include <QString>

namespace OstrixAction {

inline constexpr char kBundleIdentifier[] = "com.brafo.OstrixOption";

// The support folder, computed on the first call and kept in sysPath; created when missing.
QString getSysPath();

} // namespace OstrixAction
