// The field's look is one style sheet rebuilt from its few settings.
#include "ZqTextField.h"

// Each setter that affects the look stores its value and calls applyStyle, which writes the whole
// sheet again from the stored fields. A setting therefore survives changes to the others, while a
// sheet set from outside is replaced at the next such call.
ZqTextField::ZqTextField(QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    applyStyle();
}

ZqTextField::~ZqTextField() = default;

void ZqTextField::setBordered(bool bordered)
{
    m_bordered = bordered;
    applyStyle();
}

void ZqTextField::setEditable(bool editable)
{
    setReadOnly(!editable);
    // Read-only alone would still let the field take focus by click or Tab.
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    applyStyle();
}

void ZqTextField::setBackgroundColor(const QColor &color)
{
    m_background = color;
    applyStyle();
}

void ZqTextField::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyStyle();
}

void ZqTextField::applyStyle()
{
    // An invalid colour would otherwise read as opaque black; transparent gives rgba(0,0,0,0).
    const QColor bg = m_background.isValid() ? m_background : QColor(Qt::transparent);
    const QString color = [](const QColor &c) {
        return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    }(m_textColor);
    const QString bgText = QStringLiteral("rgba(%1,%2,%3,%4)").arg(bg.red()).arg(bg.green()).arg(bg.blue()).arg(bg.alpha());
    const QString border = m_bordered ? QStringLiteral("1px solid rgba(140,140,140,160)") : QStringLiteral("none");
    // The keyboard focus shows as a red border (no platform focus frame on the artwork).
    const QString focusBorder = m_bordered ? QStringLiteral("1px solid rgb(200,16,20)") : QStringLiteral("none");
    // The four texts go in through one arg call, which does not search inserted text for further
    // place markers.
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: %3; padding: 0 2px;"
                                 " selection-background-color: rgb(125,6,8); selection-color: white; }"
                                 "QLineEdit:focus { border: %4; }")
                      .arg(bgText, color, border, focusBorder));
}
