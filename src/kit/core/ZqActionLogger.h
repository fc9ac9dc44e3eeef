// Logger set-up a program does at start: which debug lines show, and the optional log file.
// The logger itself is ZqLogger.h.
#pragma once

#include <QString>

namespace ZqAction {

// Also writes the log into folder/"ostrix.log" (default folder: the support folder
// $XDG_DATA_HOME/com.brafo.OstrixOption, created when missing); false turns the file off.
void setLoggerHasFile(bool hasFile, const QString &folder = QString());

// Debug lines of the "ostrix.*" categories on when OSTRIX_DEBUG=1, off otherwise (in debug
// builds too); every line on standard error gets a timestamp. QT_LOGGING_RULES still wins.
void setLoggerTempLevel();

// The support folder the kit falls back to: $XDG_DATA_HOME/com.brafo.OstrixOption.
QString defaultSupportFolder();

} // namespace ZqAction
