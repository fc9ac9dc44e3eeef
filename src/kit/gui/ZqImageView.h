// Shows one picture at its top-left corner, or nothing. No scaling: artwork is drawn to size.
#pragma once

#include <QPixmap>
#include <QWidget>

class ZqImageView : public QWidget {
    Q_OBJECT
public:
    explicit ZqImageView(QWidget *parent = nullptr);
    ~ZqImageView() override;

    void setImage(const QPixmap &image);
    QPixmap image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
