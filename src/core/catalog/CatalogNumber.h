// The decimal fields of the catalog file ("type", "NeedSepretor", macro numbers and steps) are
// read the forgiving way the file has always been read: leading digits count, the rest not.
#pragma once

#include <QString>

namespace CatalogNumber {

// Leading blanks and one sign allowed; reading stops at the first non-digit; no digits give 0.
// Values beyond the int range are held at its limits.
int readLeadingDecimal(const QString &text);

} // namespace CatalogNumber
