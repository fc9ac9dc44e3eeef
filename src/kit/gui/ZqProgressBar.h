// An image slider: a background picture (another while hovered) with a knob picture moved along
// it; bar style 1 is horizontal (minimum at the left), style 2 vertical (minimum at the bottom).
// Dragging, clicking, the wheel and the arrow keys change the value.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class ZqProgressBar : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(ZqProgressBar *sender)>;

    explicit ZqProgressBar(QWidget *parent = nullptr);
    ~ZqProgressBar() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setBarStyle(int style);
    int barStyle() const { return m_style; }
    void setBgImage(const QPixmap &image);
    void setOverImage(const QPixmap &image);
    void setIndicatorImage(const QPixmap &image);
    QPixmap bgImage() const { return m_bg; }
    QPixmap overImage() const { return m_over; }
    QPixmap indicatorImage() const { return m_knob; }

    void setMaxValue(int maxValue);
    void setMinValue(int minValue);
    int maxValue() const { return m_max; }
    int minValue() const { return m_min; }
    // Set by the program: clamped, no change reported.
    void setIntValue(int value);
    int intValue() const { return m_value; }

    // Where the knob is drawn, in the bar's coordinates (labels follow it).
    QRect indicatorRect() const;

    // Called after each change the user makes.
    void setAction(Action action) { m_action = std::move(action); }

signals:
    void valueChanged(ZqProgressBar *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QSize knobSize() const;
    int valueAt(const QPoint &pos) const;
    void userSet(int value);

    int m_tag = 0;
    int m_style = 1;
    QPixmap m_bg, m_over, m_knob;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_hovered = false;
    bool m_dragging = false;
    Action m_action;
};
