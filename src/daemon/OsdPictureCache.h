// The display's pictures, decoded when asked for and only the most recently used kept: the
// display never holds all of its pictures decoded at once (each is some 450 KB, a decode some
// 2 ms), and a repeated request (the same level, the same profile) decodes nothing.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class OsdPictureCache {
public:
    using Loader = std::function<QImage(const QString &key)>;
    static constexpr int defaultCapacity = 2;

    // `loader` gives the picture for a key (a null image for an unknown key); by default the
    // display's artwork.
    explicit OsdPictureCache(int capacity = defaultCapacity, Loader loader = {});

    // The picture for `key`, decoded now if it is not kept; a null image for an unknown key
    // (never kept, so it costs nothing).
    QImage picture(const QString &key);
    // Lets go of every kept picture (the display has been hidden).
    void clear();

    int capacity() const { return m_capacity; }
    int keptCount() const { return int(m_kept.size()); }

private:
    int m_capacity;
    Loader m_loader;
    // Most recently used first.
    std::vector<std::pair<QString, QImage>> m_kept;
};
