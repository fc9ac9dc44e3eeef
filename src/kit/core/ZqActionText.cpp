// Hex and decimal helpers of the kit; parsing is done by hand so that the accepted forms are
// exactly the documented ones (no signs, no inner blanks, no octal).
#include "ZqActionText.h"

#include <limits>

namespace ZqAction {

int getIntValueByHex(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    if (digits.isEmpty())
        return 0;

    qint64 value = 0;
    for (const QChar c : digits) {
        int digit = -1;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return 0;
        value = value * 16 + digit;
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}

QString getStrFromInt(qint64 value)
{
    return QString::number(value);
}

QString getNonullStr(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace ZqAction
