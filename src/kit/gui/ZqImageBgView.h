// A panel filled with one colour (a colour swatch) and optionally a background picture over it;
// also the base of small composite views. Clicking it reports the click.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class ZqImageBgView : public QWidget {
    Q_OBJECT
public:
    explicit ZqImageBgView(QWidget *parent = nullptr);
    ~ZqImageBgView() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // An invalid colour draws no fill.
    void setBgColor(const QColor &color);
    QColor bgColor() const { return m_color; }
    void setBgImage(const QPixmap &image);
    QPixmap bgImage() const { return m_image; }
    // An invalid colour draws no border.
    void setBorderColor(const QColor &color);
    QColor borderColor() const { return m_border; }

signals:
    void clicked(ZqImageBgView *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tag = 0;
    QColor m_color;
    QPixmap m_image;
    QColor m_border;
};
