// The on-screen display's content: the current picture centred on a clear background, the DPI
// numbers drawn over the level picture, and the close countdown (six ticks of 0.5 s
// after the last request). Pictures are decoded when first shown; the kept ones are let go
// when the display closes. The window around it belongs to whoever created the view.
#pragma once

#include "OsdDisplay.h"
#include "OsdPictureCache.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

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

    // What the display shows: the picture, with the DPI numbers drawn in when it is a level's.
    QImage showImage() const;
    void setShowImage(const QImage &image);
    bool isStop() const { return m_stop; }
    int timeSetp() const { return m_timeSetp; }
    // The picture for a key as the display shows it (decoded now unless recently used).
    QImage picture(const QString &key) { return m_pictures.picture(key); }
    const OsdPictureCache &pictures() const { return m_pictures; }

    static TextAttributes getStrAtt(const QColor &colour, int size);
    static void drawStringCenteredIn(QPainter &painter, const QRect &rect, const TextAttributes &att,
                                     const QString &text);
    // The DPI picture as showDpi shows it; a null image when the level has no picture.
    QImage dpiPicture(int level, int X, int Y);
    // The key of a level's picture: "dpi<level>" when X and Y are equal, else "dpixy<level>".
    static QString dpiKey(int level, int X, int Y);
    // The numbers of the DPI picture whose top left corner is at `origin`.
    static void drawDpiNumbers(QPainter &painter, const QPoint &origin, int X, int Y);

signals:
    // The countdown ran out and the window was asked to close.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawImage(QPainter &painter, const QRect &rect);

    struct DpiNumbers {
        int x;
        int y;
    };

    QImage m_showImage;
    std::optional<DpiNumbers> m_numbers;
    OsdPictureCache m_pictures;
    QTimer m_timer;
    int m_timeSetp = 0;
    bool m_stop = true;
};
