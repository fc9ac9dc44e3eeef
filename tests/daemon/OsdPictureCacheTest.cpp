// The display's picture cache: a picture is decoded on its first request only while it is kept,
// no more than the capacity are kept (the least recently used goes), an unknown key is never
// kept, and a kept picture is handed out shared, never copied.
#include "OsdArtwork.h"
#include "OsdPictureCache.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A loader that counts its decodes; "unknown" has no picture.
struct CountingLoader {
    QStringList *loads;
    QImage operator()(const QString &key) const
    {
        loads->append(key);
        if (key == QLatin1String("unknown"))
            return QImage();
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(qRgb(int(key.size()), 0, 0));
        return image;
    }
};

TEST(OsdPictureCache, DecodesOnlyWhatIsNotKept)
{
    struct Case {
        int capacity;
        QStringList requests;
        QStringList decoded;
    };
    const Case cases[] = {
        {2, {"dpi1", "dpi2", "dpi1", "dpi2", "dpi1"}, {"dpi1", "dpi2"}}, // stepping between two levels
        {2, {"P1", "P2", "P3", "P1"}, {"P1", "P2", "P3", "P1"}},          // P3 pushed out P1
        {2, {"P1", "P2", "P1", "P3", "P1", "P2"}, {"P1", "P2", "P3", "P2"}}, // P2 was the oldest
        {1, {"lock", "lock", "unlock", "lock"}, {"lock", "unlock", "lock"}},
        {2, {"unknown", "unknown", "P1"}, {"unknown", "unknown", "P1"}}, // nothing kept for it
    };
    for (const Case &c : cases) {
        QStringList loads;
        OsdPictureCache cache(c.capacity, CountingLoader{&loads});
        for (const QString &key : c.requests) {
            const QImage picture = cache.picture(key);
            EXPECT_EQ(picture.isNull(), key == QLatin1String("unknown")) << key.toStdString();
            EXPECT_LE(cache.keptCount(), c.capacity);
        }
        EXPECT_EQ(loads, c.decoded) << c.requests.join(' ').toStdString();
    }
}

TEST(OsdPictureCache, KeptPicturesAreSharedAndClearLetsThemGo)
{
    QStringList loads;
    OsdPictureCache cache(2, CountingLoader{&loads});
    const QImage first = cache.picture("P1");
    EXPECT_EQ(cache.picture("P1").constBits(), first.constBits()) << "held once, not copied";
    cache.picture("P2");
    EXPECT_EQ(cache.keptCount(), 2);
    cache.clear();
    EXPECT_EQ(cache.keptCount(), 0);
    cache.picture("P1");
    EXPECT_EQ(loads, (QStringList{"P1", "P2", "P1"})) << "decoded again after the clear";
}

TEST(OsdPictureCache, TheDefaultLoaderGivesTheArtwork)
{
    OsdPictureCache cache;
    EXPECT_EQ(cache.picture("P3"), OsdArtwork::imageFor("P3"));
    EXPECT_TRUE(cache.picture("dpi5").isNull());
    EXPECT_EQ(cache.keptCount(), 1);
}

} // namespace
