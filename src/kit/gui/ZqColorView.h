// A colour wheel (hue round the circle, saturation outwards, full brightness) with a marker on
// the current colour; pressing or dragging picks a colour and reports it. Brightness is not
// offered: the mouse's LEDs take full colours.
#pragma once

#include "ZqColorViewDelegate.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class ZqColorView : public QWidget {
    Q_OBJECT
public:
    explicit ZqColorView(QWidget *parent = nullptr);
    ~ZqColorView() override;

    void setDelegate(ZqColorViewDelegate *delegate) { m_delegate = delegate; }
    ZqColorViewDelegate *delegate() const { return m_delegate; }

    // Moves the marker; not reported.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    void setBackgroundColor(const QColor &color);
    void setBorderColor(const QColor &color);

    // The colour of the wheel at a point of the view, or an invalid colour outside the wheel.
    QColor colorAt(const QPoint &pos) const;
    // The point of the wheel showing a colour (its hue and saturation).
    QPoint pointOf(const QColor &color) const;

signals:
    void colorPicked(ZqColorView *sender, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRectF wheelRect() const;
    void pick(const QPoint &pos, bool clampToWheel);
    void renderWheel();

    ZqColorViewDelegate *m_delegate = nullptr;
    QColor m_color = Qt::red;
    QColor m_background = Qt::black;
    QColor m_border;
    QImage m_wheel;
};
