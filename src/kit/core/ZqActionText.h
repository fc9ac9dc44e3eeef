// Small text conversions the catalog and profile code rely on: hexadecimal fields, decimal
// numbers and the null/empty distinction. No locale handling: these are file formats, not UI.
#pragma once

#include <QString>

namespace ZqAction {

// The value of a hexadecimal field: "1A", "0x1A", "0X1a", blanks around allowed. Nothing (a null
// or empty text) and anything that is not a hexadecimal number fitting an int give 0.
int getIntValueByHex(const QString &text);

// Decimal text of the value, "-" for negatives, no grouping.
QString getStrFromInt(qint64 value);

// The text itself, or an empty (not null) string for nothing.
QString getNonullStr(const QString &text);

} // namespace ZqAction
