// The drawn artwork keeps the documented places of the DPI numbers (given there with the origin
// at the bottom left, flipped here) and puts the caption and the level, rate or slot beside them.
#include "OsdArtwork.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <utility>

namespace OsdArtwork {

namespace {

// The fourth number is alpha: 238 of 255 lets a little of the desktop show through the panel.
const QColor kPanelTop(0x26, 0x28, 0x2e, 238);
const QColor kPanelBottom(0x10, 0x11, 0x14, 238);
const QColor kAccent(0xe1, 0x1d, 0x30);
const QColor kMuted(0x9a, 0x9e, 0xa8);
const QColor kTrack(0x3a, 0x3d, 0x45);
constexpr int kDivider = 360;
// Works out as x 378 to 586 and y 22 to 163, which is 209 by 142 pixels. The value, the pills and
// the padlock are all placed from it, so moving the divider moves them along.
const QRect kRightArea(kDivider + 18, 22, width - kDivider - 44, height - 44);

// A rectangle given with its origin at the bottom left of the picture.
QRect flipped(int x, int y, int w, int h)
{
    // For equalAxesRect, y is 186 - 12 - 71 = 103, measured from the top.
    return QRect(x, height - y - h, w, h);
}

QFont captionFont()
{
    QFont font = displayFont(22);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    return font;
}

void drawPanel(QPainter &p)
{
    // The inset leaves room for the 1.5 pixel outline and its antialiasing inside the picture.
    const QRectF panel(3.5, 3.5, width - 7, height - 7);
    QPainterPath shape;
    shape.addRoundedRect(panel, 22, 22);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, kPanelTop);
    fill.setColorAt(1, kPanelBottom);
    p.fillPath(shape, fill);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1.5));
    p.drawPath(shape);
    // The red accent: a bar along the left edge, clipped to the panel's corners.
    p.save();
    // The clip holds until restore(), so it covers the bar and the glow but not the divider drawn
    // afterwards.
    p.setClipPath(shape);
    p.fillRect(QRectF(panel.left(), panel.top(), 10, panel.height()), kAccent);
    QLinearGradient glow(QPointF(0, height - 14), QPointF(0, height));
    glow.setColorAt(0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
    glow.setColorAt(1, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 120));
    // The clip ends at the panel's bottom, 182.5, so the glow is cut at about three quarters of
    // its ramp, near alpha 90.
    p.fillRect(QRectF(panel.left(), height - 14, panel.width(), 14), glow);
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    p.drawLine(kDivider, 30, kDivider, height - 30);
}

void drawCaption(QPainter &p, const QRect &area, const QString &text)
{
    p.setFont(captionFont());
    p.setPen(kAccent);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void drawBigText(QPainter &p, const QRect &area, const QString &text, int pixelSize, const QColor &colour = Qt::white)
{
    // The shrinking below relies on displayFont setting a size in pixels; pixelSize() is -1 for a
    // font sized in points. It goes down in steps of 2 and stops at 12 even if the text is still
    // too wide.
    QFont font = displayFont(pixelSize);
    // Shrink until it fits: long words must not run out of the panel.
    while (QFontMetrics(font).horizontalAdvance(text) > area.width() && font.pixelSize() > 12)
        font.setPixelSize(font.pixelSize() - 2);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A row of `count` pills, the first `lit` of them red.
void drawPills(QPainter &p, int count, int lit, int y)
{
    const int gap = 7;
    // The count must not be zero. Five pills come out as (209 - 28) / 5 = 36 pixels wide and ten
    // as (209 - 63) / 10 = 14; the remainder stays free at the right end.
    const int pill = (kRightArea.width() - gap * (count - 1)) / count;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        p.setBrush(i < lit ? kAccent : kTrack);
        p.drawRoundedRect(QRectF(kRightArea.left() + i * (pill + gap), y, pill, 9), 4.5, 4.5);
    }
}

void drawRightValue(QPainter &p, const QString &caption, const QString &value)
{
    p.setFont(displayFont(18));
    p.setPen(kMuted);
    p.drawText(QRect(kRightArea.left(), kRightArea.top(), kRightArea.width(), 28), Qt::AlignLeft | Qt::AlignVCenter,
               caption);
    // The value's box spans y 48 to 127, which keeps it clear of the pills that callers put at y
    // 151.
    drawBigText(p, QRect(kRightArea.left(), kRightArea.top() + 26, kRightArea.width(), 80), value, 64);
}

void drawPadlock(QPainter &p, const QRect &area, bool closed)
{
    const QRectF body(area.left() + 30, area.top() + 62, 110, 78);
    p.setPen(QPen(Qt::white, 13, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Only the upper half of this ellipse is drawn. Its middle lies at y 82, just above the body's
    // top at 84, so the thick ends of the closed shackle run under the body, which must therefore
    // be painted after it.
    const QRectF shackle(body.left() + 18, body.top() - 52, body.width() - 36, 100);
    if (closed) {
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this is the top half.
        p.drawArc(shackle, 0, 180 * 16);
    } else {
        // Open: lifted by 14 pixels, and the right end stops 20 degrees short, so the shackle no
        // longer touches the body.
        p.drawArc(shackle.translated(0, -14), 20 * 16, 160 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(closed ? kAccent : kTrack);
    p.drawRoundedRect(body, 12, 12);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawEllipse(QPointF(body.center().x(), body.center().y() - 6), 9, 9);
    p.drawRect(QRectF(body.center().x() - 4, body.center().y() - 4, 8, 22));
}

// The index is the number in the key, for the file name and the drawn text alike: rate2 is
// Rate_500.png and shows 500. The loop in fileNames and the four pills count on there being four
// entries.
const int kRates[] = {125, 250, 500, 1000};

} // namespace

// The left edges and widths end these boxes at x 329 and 343, short of the divider at 360. From
// the top, the X box starts at y 62 and the Y box at y 127.
QRect equalAxesRect() { return flipped(56, 12, 273, 71); }
QRect xAxisRect() { return flipped(121, 74, 222, 50); }
QRect yAxisRect() { return flipped(121, 9, 222, 50); }

QFont displayFont(int pixelSize)
{
    // Runs once, on the first call, and the family name is kept for later ones. The font database
    // needs the application object, so no font may be asked for before that exists.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/ostrix/BITSUMISHI.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QString() : families.constFirst();
    }();
    QFont font;
    if (!family.isEmpty()) {
        font.setFamily(family);
    } else {
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Sans Serif")});
        font.setWeight(QFont::Bold);
    }
    // Pixels rather than points, because the picture has a fixed size and its text must not grow
    // with the screen's resolution setting.
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Also the list of valid keys: imageFor and drawnImageFor both refuse what is not in it. A new key
// needs an entry here and a branch in drawnImageFor, or its drawn picture is only the bare panel.
QMap<QString, QString> fileNames()
{
    QMap<QString, QString> names;
    for (int i = 0; i < 5; ++i) {
        // Level keys count from 0 but file names from 1: dpi0 is Level1.png. Profile keys count
        // from 1 in both.
        names.insert(QStringLiteral("dpi%1").arg(i), QStringLiteral("Level%1.png").arg(i + 1));
        names.insert(QStringLiteral("dpixy%1").arg(i), QStringLiteral("LevelXY%1.png").arg(i + 1));
    }
    for (int i = 0; i < 4; ++i)
        names.insert(QStringLiteral("rate%1").arg(i), QStringLiteral("Rate_%1.png").arg(kRates[i]));
    for (int i = 1; i <= 10; ++i)
        names.insert(QStringLiteral("P%1").arg(i), QStringLiteral("P%1.png").arg(i));
    names.insert(QStringLiteral("normal"), QStringLiteral("Normal.png"));
    names.insert(QStringLiteral("battle"), QStringLiteral("Battle.png"));
    names.insert(QStringLiteral("lock"), QStringLiteral("Lock.png"));
    names.insert(QStringLiteral("unlock"), QStringLiteral("UnLock.png"));
    return names;
}

QImage imageFor(const QString &key)
{
    const QString file = fileNames().value(key);
    if (file.isEmpty())
        return QImage();
    // Said to be PNG: left to guess, the reader loads every image plugin (SVG, JPEG, ...) to
    // ask each whether it knows the file, and they stay loaded.
    QImageReader reader(QStringLiteral(":/ostrix/") + file, "png");
    reader.setAutoDetectImageFormat(false);
    QImage shipped = reader.read();
    // Converted in place: one picture's worth of memory, not two.
    if (!shipped.isNull())
        return std::move(shipped).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Reached when the resource is missing and also when it cannot be decoded.
    return drawnImageFor(key);
}

QImage drawnImageFor(const QString &key)
{
    // This check also bounds the number parsed below: the pattern alone would accept rate9 and
    // read past the end of kRates.
    if (!fileNames().contains(key))
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the area outside the rounded corners is not
    // painted over.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawPanel(p);
    const QRect leftCaption(56, 22, 290, 34);

    static const QRegularExpression pattern(QStringLiteral("^(dpixy|dpi|rate|P)(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(key);
    // dpixy3 gives kind dpixy and n 3; a key without a number, such as battle, is its own kind
    // with n 0.
    const QString kind = match.hasMatch() ? match.captured(1) : key;
    const int n = match.hasMatch() ? match.captured(2).toInt() : 0;

    if (kind == QLatin1String("dpi") || kind == QLatin1String("dpixy")) {
        // With two numbers the X box already starts at y 62, so the caption moves up from y 40 to
        // 14 to stay above it.
        drawCaption(p, kind == QLatin1String("dpi") ? QRect(56, 40, 273, 40) : QRect(56, 14, 273, 40),
                    QStringLiteral("SENSITIVITY  DPI"));
        if (kind == QLatin1String("dpixy")) {
            p.setFont(displayFont(30));
            p.setPen(kAccent);
            p.drawText(QRect(60, xAxisRect().top(), 50, xAxisRect().height()), Qt::AlignCenter, QStringLiteral("X"));
            p.drawText(QRect(60, yAxisRect().top(), 50, yAxisRect().height()), Qt::AlignCenter, QStringLiteral("Y"));
        }
        drawRightValue(p, QStringLiteral("LEVEL"), QString::number(n + 1));
        // n counts from 0 here, so dpi2 reads LEVEL 3 with three of five pills lit.
        drawPills(p, 5, n + 1, kRightArea.bottom() - 12);
    } else if (kind == QLatin1String("rate")) {
        drawCaption(p, leftCaption, QStringLiteral("REPORT RATE"));
        drawBigText(p, QRect(56, 62, 290, 96), QString::number(kRates[n]), 88);
        drawRightValue(p, QStringLiteral("POLLING"), QStringLiteral("Hz"));
        drawPills(p, 4, n + 1, kRightArea.bottom() - 12);
    } else if (kind == QLatin1String("P")) {
        drawCaption(p, leftCaption, QStringLiteral("PROFILE"));
        drawBigText(p, QRect(56, 58, 290, 104), QString::number(n), 100);
        drawRightValue(p, QStringLiteral("SLOT"), QStringLiteral("%1 / 10").arg(n));
        // Profile numbers count from 1, so n is used as it is: P3 lights three of ten.
        drawPills(p, 10, n, kRightArea.bottom() - 12);
    } else if (kind == QLatin1String("normal") || kind == QLatin1String("battle")) {
        const bool battle = kind == QLatin1String("battle");
        drawCaption(p, leftCaption, QStringLiteral("LIGHTING MODE"));
        drawBigText(p, QRect(56, 62, 290, 96), battle ? QStringLiteral("BATTLE") : QStringLiteral("NORMAL"), 72,
                    battle ? kAccent.lighter(115) : Qt::white);
        drawRightValue(p, QStringLiteral("LED"), battle ? QStringLiteral("ON") : QStringLiteral("STD"));
        drawPills(p, 2, battle ? 2 : 1, kRightArea.bottom() - 12);
    } else if (kind == QLatin1String("lock") || kind == QLatin1String("unlock")) {
        const bool locked = kind == QLatin1String("lock");
        drawCaption(p, leftCaption, QStringLiteral("SENSITIVITY"));
        drawBigText(p, QRect(56, 62, 290, 96), locked ? QStringLiteral("LOCKED") : QStringLiteral("UNLOCKED"), 68);
        drawPadlock(p, kRightArea, locked);
    }
    // The painter has to let go of the image before it is handed to the caller.
    p.end();
    return image;
}

} // namespace OsdArtwork
