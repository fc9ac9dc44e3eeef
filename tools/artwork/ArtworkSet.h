// Every picture the application's views name, each with its size and its painter, and the
// writer that renders one at 1x and 2x. Adding a picture is one entry in pictures().
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace Artwork {

struct Picture {
    QString name; // file name without ".png"
    QSize size;   // points; the @2x file has twice the pixels
    std::function<void(QPainter &)> paint;
};

std::vector<Picture> pictures();
// The picture at `scale` pixels per point, transparent where nothing is painted.
QImage render(const Picture &picture, int scale);

} // namespace Artwork
