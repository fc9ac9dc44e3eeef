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
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &ShowMsgView::timerPro);
}

void ShowMsgView::showWithImageTag(const QString &key)
{
    m_showImage = key.isNull() ? QImage() : m_pictures.picture(key);
    m_numbers.reset();
    showImagePro();
}

QString ShowMsgView::dpiKey(int level, int X, int Y)
{
    return QStringLiteral("%1%2").arg(X == Y ? QStringLiteral("dpi") : QStringLiteral("dpixy")).arg(level);
}

void ShowMsgView::drawDpiNumbers(QPainter &painter, const QPoint &origin, int X, int Y)
{
    const bool equal = X == Y;
    const TextAttributes att = getStrAtt(Qt::white, equal ? 90 : 70);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (equal) {
        drawStringCenteredIn(painter, OsdArtwork::equalAxesRect().translated(origin), att, QString::number(qint64(X) * 50));
    } else {
        drawStringCenteredIn(painter, OsdArtwork::xAxisRect().translated(origin), att, QString::number(qint64(X) * 50));
        drawStringCenteredIn(painter, OsdArtwork::yAxisRect().translated(origin), att, QString::number(qint64(Y) * 50));
    }
}

QImage ShowMsgView::dpiPicture(int level, int X, int Y)
{
    const QImage base = m_pictures.picture(dpiKey(level, X, Y));
    if (base.isNull())
        return QImage();
    QImage copy = base.copy();
    QPainter painter(&copy);
    drawDpiNumbers(painter, QPoint(0, 0), X, Y);
    return copy;
}

QImage ShowMsgView::showImage() const
{
    if (!m_numbers || m_showImage.isNull())
        return m_showImage;
    QImage copy = m_showImage.copy();
    QPainter painter(&copy);
    drawDpiNumbers(painter, QPoint(0, 0), m_numbers->x, m_numbers->y);
    return copy;
}

void ShowMsgView::setShowImage(const QImage &image)
{
    m_showImage = image;
    m_numbers.reset();
}

void ShowMsgView::showDpi(int level, int X, int Y)
{
    // The numbers are drawn over the level's picture when it is painted: no copy of it is kept.
    const QImage base = m_pictures.picture(dpiKey(level, X, Y));
    if (base.isNull())
        return; // no picture for that level: the previous one stays
    m_showImage = base;
    m_numbers = DpiNumbers{X, Y};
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
    // Hidden most of the time: no decoded picture waits for the next display.
    m_pictures.clear();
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
    if (m_numbers)
        drawDpiNumbers(painter, at, m_numbers->x, m_numbers->y);
}
