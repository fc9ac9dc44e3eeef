// The logging category of the mouse-memory transfers ("ostrix.firmware").
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixFirmware)
