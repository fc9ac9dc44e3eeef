// Pictures drawn by the tests into a temporary folder that the view kit finds through the
// "ostrix" search path, standing in for the program's artwork.
#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ViewKitTest {

class TestPictures {
public:
    TestPictures() { QDir::setSearchPaths(QStringLiteral("ostrix"), {m_dir.path()}); }
    ~TestPictures() { QDir::setSearchPaths(QStringLiteral("ostrix"), {}); }

    void solid(const QString &name, const QColor &color, QSize size = QSize(60, 40))
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        save(name, image);
    }
    // Each pixel tells where it is: red = x, green = y (both modulo 256), blue = the given tone.
    void coordinates(const QString &name, QSize size, int tone)
    {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, QColor(x % 256, y % 256, tone));
        save(name, image);
    }

private:
    void save(const QString &name, const QImage &image) { ASSERT_TRUE(image.save(m_dir.filePath(name), "PNG")); }
    QTemporaryDir m_dir;
};

inline QColor pixel(const QPixmap &image, QPoint at = QPoint(1, 1))
{
    return image.toImage().pixelColor(at);
}

} // namespace ViewKitTest
