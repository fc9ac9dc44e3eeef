/*
 * Keeps pictures in a vector ordered by last use: a hit moves to the front, a miss is loaded and
 * inserted there, so the back entry is the one to drop.
 */
#include "OsdPictureCache.h"

#include "OsdArtwork.h"

#include <algorithm>

// At least one place, so that pop_back in picture() never meets an empty vector.
OsdPictureCache::OsdPictureCache(int capacity, Loader loader)
    : m_capacity(std::max(1, capacity)), m_loader(loader ? std::move(loader) : Loader(&OsdArtwork::imageFor))
{
    m_kept.reserve(size_t(m_capacity));
}

QImage OsdPictureCache::picture(const QString &key)
{
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto &entry) { return entry.first == key; });
    if (found != m_kept.end()) {
        // Only the entries up to the hit shift: A B C with a hit on C becomes C A B.
        std::rotate(m_kept.begin(), found, found + 1);
        return m_kept.front().second;
    }
    QImage image = m_loader(key);
    if (image.isNull())
        return image;
    // The oldest goes before the new one is kept.
    if (int(m_kept.size()) >= m_capacity)
        m_kept.pop_back();
    m_kept.insert(m_kept.begin(), {key, image});
    return image;
}

void OsdPictureCache::clear()
{
    m_kept.clear();
}
