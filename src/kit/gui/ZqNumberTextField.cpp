// Keeping an integer field within its limits: each edit is filtered (digits, one leading sign,
// length, maximum) and the minimum is applied when editing ends, since a smaller prefix is a
// normal step on the way to a valid number.
#include "ZqNumberTextField.h"

#include <algorithm>

// Edits arrive from two sides. Typing runs onEdited, which writes back what limited keeps and then
// reports; ending the edit runs finishEditing, which has resetFormat bring the text into range and
// reports only if that changed it. The typing path listens to textEdited, which setText does not
// emit, so corrections made here and setIntValue cause no second pass.
ZqNumberTextField::ZqNumberTextField(QWidget *parent) : ZqTextField(parent)
{
    connect(this, &QLineEdit::textEdited, this, &ZqNumberTextField::onEdited);
    connect(this, &QLineEdit::editingFinished, this, &ZqNumberTextField::finishEditing);
}

ZqNumberTextField::~ZqNumberTextField() = default;

// When the limits cross, the maximum wins: with m_min 10 and m_max 5, low becomes 5 and the result
// is 5. std::clamp requires low not to exceed high.
int ZqNumberTextField::clamp(long long value) const
{
    const long long low = std::min(m_min, m_max);
    return static_cast<int>(std::clamp(value, low, static_cast<long long>(m_max)));
}

QString ZqNumberTextField::limited(const QString &text) const
{
    QString out;
    int digits = 0;
    for (const QChar c : text) {
        // A refused minus falls through to the digit test and is dropped there, so "1-2a" becomes
        // "12".
        if (c == QLatin1Char('-') && out.isEmpty() && m_hasNegative)
            out.append(c);
        else if (c.isDigit() && c.unicode() < 128 && digits < std::max(m_maxLen, 1)) {
            out.append(c);
            ++digits;
        }
    }
    if (digits == 0)
        return out;
    bool ok = false;
    const long long value = out.toLongLong(&ok);
    if (ok && value > m_max)
        return QString::number(m_max);
    return out;
}

void ZqNumberTextField::onEdited(const QString &text)
{
    const QString kept = limited(text);
    if (kept != text) {
        // setText moves the cursor to the end, so its place is saved first, capped to the shorter
        // text.
        const int cursor = std::min(static_cast<int>(cursorPosition()), static_cast<int>(kept.size()));
        setText(kept);
        setCursorPosition(cursor);
    }
    if (m_action)
        m_action(this);
    emit onNumTextChange(this);
}

void ZqNumberTextField::finishEditing()
{
    const QString before = text();
    resetFormat();
    if (text() != before) {
        if (m_action)
            m_action(this);
        emit onNumTextChange(this);
    }
}

void ZqNumberTextField::resetFormat()
{
    const QString kept = limited(text());
    bool ok = false;
    const long long value = kept.toLongLong(&ok);
    const QString shown = QString::number(clamp(ok ? value : m_min));
    if (shown != text())
        setText(shown);
}

int ZqNumberTextField::intValue() const
{
    bool ok = false;
    const long long value = text().toLongLong(&ok);
    return ok ? clamp(value) : clamp(m_min);
}

void ZqNumberTextField::setIntValue(int value)
{
    setText(QString::number(clamp(value)));
}
