// The on-screen display's content: the current picture centred on a clear background, the DPI
// numbers drawn into a copy of the level picture, and the close countdown (six ticks of 0.5 s
// after the last request). The window around it belongs to whoever created the view.
#pragma once

#include "OsdDisplay.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QTimer>
#include <QWidget>

class ShowMsgView : public QWidget, public OsdDisplay {
    Q_OBJECT
public:
    static constexpr int tickMs = 500;
    static constexpr int ticks = 6;

    struct TextAttributes {
        QFont font;
        QColor colour;
    };

    explicit ShowMsgView(QWidget *parent = nullptr);

    void showWithImageTag(const QString &key) override;
    void showDpi(int level, int X, int Y) override;

    void showImagePro();
    void timerPro();
    void closeViewPro();

    QImage showImage() const { return m_showImage; }
    void setShowImage(const QImage &image) { m_showImage = image; }
    bool isStop() const { return m_stop; }
    int timeSetp() const { return m_timeSetp; }
    const QMap<QString, QImage> &imageArr() const { return m_imageArr; }

    static TextAttributes getStrAtt(const QColor &colour, int size);
    static void drawStringCenteredIn(QPainter &painter, const QRect &rect, const TextAttributes &att,
                                     const QString &text);
    // The DPI picture as showDpi draws it; a null image when the level has no picture.
    QImage dpiPicture(int level, int X, int Y) const;

signals:
    // The countdown ran out and the window was asked to close.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawImage(QPainter &painter, const QRect &rect);

    QImage m_showImage;
    QMap<QString, QImage> m_imageArr;
    QTimer m_timer;
    int m_timeSetp = 0;
    bool m_stop = true;
};
