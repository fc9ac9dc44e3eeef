// Hand-written so that overflow is defined (held at the limits) and only ASCII digits count.
#include "CatalogNumber.h"

#include <limits>

namespace CatalogNumber {

namespace {
// Reads a decimal number by hand: blanks are skipped, one sign is taken, then ASCII digits are
// accumulated in 64 bits up to the first other character.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}
} // namespace

int readLeadingDecimal(const QString &text)
{
    qsizetype i = 0;
    const qsizetype length = text.size();
    while (i < length && isBlank(text.at(i).unicode()))
        ++i;
    bool negative = false;
    if (i < length && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // One above the int maximum, the magnitude of the int minimum. Clamping after each digit keeps
    // the next multiplication within 64 bits: "-99999999999" gives -2147483648, "99999999999"
    // gives 2147483647.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < length; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<int>(-value);
    return value >= kLimit ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

} // namespace CatalogNumber
