// The countdown timer is only started when none runs; a later request only resets the count, so
// the display closes 2.5-3 s after the last request. The close is queued to the event loop.
#include "ShowMsgView.h"

#include "OsdArtwork.h"

#include <QFontMetrics>
#include <QPainter>

ShowMsgView::ShowMsgView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QMap<QString, QString> files = OsdArtwork::fileNames();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QImage image = OsdArtwork::imageFor(it.key());
        if (!image.isNull())
            m_imageArr.insert(it.key(), image);
    }
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &ShowMsgView::timerPro);
}

void ShowMsgView::showWithImageTag(const QString &key)
{
    m_showImage = key.isNull() ? QImage() : m_imageArr.value(key);
    showImagePro();
}

QImage ShowMsgView::dpiPicture(int level, int X, int Y) const
{
    const bool equal = X == Y;
    const TextAttributes att = getStrAtt(Qt::white, equal ? 90 : 70);
    const QString key = QStringLiteral("%1%2").arg(equal ? QStringLiteral("dpi") : QStringLiteral("dpixy")).arg(level);
    if (!m_imageArr.contains(key))
        return QImage();
    QImage copy = m_imageArr.value(key).copy();
    QPainter painter(&copy);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (equal) {
        drawStringCenteredIn(painter, OsdArtwork::equalAxesRect(), att, QString::number(qint64(X) * 50));
    } else {
        drawStringCenteredIn(painter, OsdArtwork::xAxisRect(), att, QString::number(qint64(X) * 50));
        drawStringCenteredIn(painter, OsdArtwork::yAxisRect(), att, QString::number(qint64(Y) * 50));
    }
    return copy;
}

void ShowMsgView::showDpi(int level, int X, int Y)
{
    const QImage picture = dpiPicture(level, X, Y);
    if (picture.isNull())
        return; // no picture for that level: the previous one stays
    m_showImage = picture;
    showImagePro();
}

void ShowMsgView::showImagePro()
{
    m_timeSetp = ticks;
    if (m_stop) {
        m_timer.start();
        m_stop = false;
    }
    update();
    if (QWidget *frame = window())
        frame->setWindowOpacity(1.0);
}

void ShowMsgView::timerPro()
{
    m_timeSetp -= 1;
    if (m_timeSetp > 0)
        return;
    QMetaObject::invokeMethod(this, &ShowMsgView::closeViewPro, Qt::QueuedConnection);
    m_timer.stop();
    m_stop = true;
}

void ShowMsgView::closeViewPro()
{
    if (QWidget *frame = window())
        frame->hide();
    emit closed();
}

ShowMsgView::TextAttributes ShowMsgView::getStrAtt(const QColor &colour, int size)
{
    return {OsdArtwork::displayFont(size), colour};
}

void ShowMsgView::drawStringCenteredIn(QPainter &painter, const QRect &rect, const TextAttributes &att,
                                       const QString &text)
{
    if (text.isEmpty())
        return;
    QFont font = att.font;
    // The measured text is centred; a number too wide for its place is made smaller, not cut.
    while (QFontMetrics(font).horizontalAdvance(text) > rect.width() && font.pixelSize() > 12)
        font.setPixelSize(font.pixelSize() - 2);
    // Centred by the ink of the digits, not the line box, so big numbers sit in their place.
    const QRect ink = QFontMetrics(font).tightBoundingRect(text);
    const QPointF baseline(rect.x() + (rect.width() - ink.width()) / 2.0 - ink.left(),
                           rect.y() + (rect.height() - ink.height()) / 2.0 - ink.top());
    painter.save();
    painter.setFont(font);
    painter.setPen(att.colour);
    painter.drawText(baseline, text);
    painter.restore();
}

void ShowMsgView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawImage(painter, rect());
}

void ShowMsgView::drawImage(QPainter &painter, const QRect &rect)
{
    if (m_showImage.isNull())
        return;
    const QPoint at(rect.x() + (rect.width() - m_showImage.width()) / 2,
                    rect.y() + (rect.height() - m_showImage.height()) / 2);
    painter.drawImage(at, m_showImage);
}
