// A one-line text field styled for dark artwork: border on or off, clear or coloured
// background, text colour, editable or a plain label. Text handling is QLineEdit's.
#pragma once

#include <QColor>
#include <QLineEdit>

class ZqTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit ZqTextField(QWidget *parent = nullptr);
    ~ZqTextField() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setBordered(bool bordered);
    bool isBordered() const { return m_bordered; }
    // Not editable: no caret, no focus, the text can still be set by the program.
    void setEditable(bool editable);
    bool isEditable() const { return !isReadOnly(); }
    // An invalid colour means a clear background.
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }

private:
    void applyStyle();

    int m_tag = 0;
    bool m_bordered = true;
    QColor m_background;
    QColor m_textColor = Qt::white;
};
