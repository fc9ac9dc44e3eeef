// A text field holding an integer: at most maxLenth digits, a leading minus only when
// negatives are allowed, and a value kept within minimum and maximum (too large is cut to the
// maximum while typing; too small becomes the minimum when editing ends or on resetFormat).
#pragma once

#include "ZqTextField.h"

#include <functional>

class ZqNumberTextField : public ZqTextField {
    Q_OBJECT
public:
    using Action = std::function<void(ZqNumberTextField *sender)>;

    explicit ZqNumberTextField(QWidget *parent = nullptr);
    ~ZqNumberTextField() override;

    void setMaxNum(int maxNum) { m_max = maxNum; }
    void setMinNum(int minNum) { m_min = minNum; }
    void setMaxLenth(int maxLen) { m_maxLen = maxLen; }
    void setHasNegative(bool hasNegative) { m_hasNegative = hasNegative; }
    int maxNum() const { return m_max; }
    int minNum() const { return m_min; }
    int maxLenth() const { return m_maxLen; }
    bool hasNegative() const { return m_hasNegative; }
    // Applies the limits to the current content (and to every later edit).
    void resetFormat();

    // The value shown; the minimum while the field is empty or holds only a sign.
    int intValue() const;
    // Shows value, clamped to the limits; does not report a change.
    void setIntValue(int value);

    // Called after every change the user makes that the field keeps (onNumTextChange).
    void setNumTextChangeAction(Action action) { m_action = std::move(action); }

signals:
    void onNumTextChange(ZqNumberTextField *sender);

private:
    void onEdited(const QString &text);
    void finishEditing();
    QString limited(const QString &text) const;
    int clamp(long long value) const;

    int m_max = 2147483647;
    int m_min = 0;
    int m_maxLen = 10;
    bool m_hasNegative = false;
    Action m_action;
};
