// The on-screen display: every picture exists and is drawn, the DPI numbers go into the right
// picture and places, the countdown closes six ticks after the last request, and the window
// never takes focus or the pointer.
#include "DaemonDesktopEnvironment.h"
#include "OsdArtwork.h"
#include "ShowMsgView.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Pixels of `rect` that differ between two pictures.
int changedPixels(const QImage &a, const QImage &b, const QRect &rect)
{
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops. Both pictures must cover `rect`. Whole 32-bit pixels are compared, so a change
    // in alpha alone counts as one changed pixel.
    int changed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return changed;
}

// Pixels that are neither transparent nor the panel's near-black.
int brightPixels(const QImage &image)
{
    // Both limits have to hold: gray above 150 leaves out the dark panel, and alpha above 200
    // leaves out faint pixels such as a light but see-through edge.
    int bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            bright += qGray(image.pixel(x, y)) > 150 && qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    return bright;
}

TEST(OsdArtwork, EveryKeyHasADistinctFinishedPicture)
{
    // Adding a picture means raising the sum below, now 28 keys. Level and rate keys count from 0
    // while their file names count from 1 or carry the rate itself, so "dpi2" belongs to
    // Level3.png; the P keys match their files directly.
    const QMap<QString, QString> files = OsdArtwork::fileNames();
    EXPECT_EQ(files.size(), 5 + 5 + 4 + 10 + 2 + 2);
    EXPECT_EQ(files.value("dpi2"), "Level3.png");
    EXPECT_EQ(files.value("dpixy0"), "LevelXY1.png");
    EXPECT_EQ(files.value("rate3"), "Rate_1000.png");
    EXPECT_EQ(files.value("P10"), "P10.png");
    EXPECT_EQ(files.value("unlock"), "UnLock.png");
    // Collects the pictures already visited, so that each new one is compared with its
    // predecessors; two keys pointing at the same artwork fail here even when their file names
    // differ.
    QList<QImage> seen;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QImage image = OsdArtwork::imageFor(it.key());
        // ASSERT rather than EXPECT, because the size and pixel checks below make no sense on a
        // null image.
        ASSERT_FALSE(image.isNull()) << it.key().toStdString();
        EXPECT_EQ(image.size(), QSize(OsdArtwork::width, OsdArtwork::height));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corners are see-through";
        EXPECT_GT(qAlpha(image.pixel(OsdArtwork::width / 2, OsdArtwork::height / 2)), 200);
        EXPECT_FALSE(seen.contains(image)) << it.key().toStdString() << " looks like another picture";
        seen.append(image);
    }
    EXPECT_TRUE(OsdArtwork::imageFor("dpi5").isNull());
    EXPECT_TRUE(OsdArtwork::imageFor("").isNull());
}

TEST(ShowMsgView, DpiNumbersGoIntoTheirPictureAndPlaces)
{
    ShowMsgView view;
    // Equal X and Y values select the "dpi2" picture with one number; 16 is drawn as 800. The bare
    // picture is fetched separately, so the difference between the two is the drawn number.
    const QImage equal = view.dpiPicture(2, 16, 16);
    const QImage base = view.picture("dpi2");
    EXPECT_GT(changedPixels(equal, base, OsdArtwork::equalAxesRect()), 200) << "800 drawn in the equal-axes place";
    // The strip ends 12 rows above the number's rectangle, which leaves room for glyphs that reach
    // slightly beyond it.
    EXPECT_EQ(changedPixels(equal, base, QRect(0, 0, OsdArtwork::width, OsdArtwork::equalAxesRect().top() - 12)), 0)
        << "nothing drawn above it";

    // Unequal values switch to the "dpixy2" picture, where both axes have a place of their own and
    // both must have changed.
    const QImage separate = view.dpiPicture(2, 32, 16);
    const QImage baseXY = view.picture("dpixy2");
    EXPECT_GT(changedPixels(separate, baseXY, OsdArtwork::xAxisRect()), 200);
    EXPECT_GT(changedPixels(separate, baseXY, OsdArtwork::yAxisRect()), 200);
    EXPECT_NE(view.dpiPicture(2, 32, 16), view.dpiPicture(2, 16, 32)) << "X and Y are not swapped";
    // QImage shares its pixels between copies, so the numbers must be painted on a detached
    // picture. Painting into the kept one would leave old numbers under the next request for this
    // level.
    EXPECT_EQ(view.picture("dpi2"), base) << "the stored picture is unchanged";
    EXPECT_TRUE(view.dpiPicture(5, 16, 16).isNull());
}

TEST(ShowMsgView, LevelWithoutPictureKeepsThePreviousOne)
{
    // Two different rules meet here: a DPI level without a picture leaves the earlier image in
    // place, while an empty or unknown image tag replaces it with a null one.
    ShowMsgView view;
    view.showWithImageTag("lock");
    const QImage lock = view.showImage();
    view.showDpi(5, 16, 16);
    EXPECT_EQ(view.showImage(), lock);
    view.showWithImageTag(QString());
    EXPECT_TRUE(view.showImage().isNull()) << "no key: an empty picture";
    view.showWithImageTag("no-such-key");
    EXPECT_TRUE(view.showImage().isNull());
}

TEST(ShowMsgView, CountdownClosesSixTicksAfterTheLastRequest)
{
    QWidget window;
    // The window owns the view and deletes it, so the raw pointer needs no delete.
    auto *view = new ShowMsgView(&window);
    window.show();
    EXPECT_TRUE(view->isStop());
    view->showWithImageTag("P1");
    EXPECT_FALSE(view->isStop());
    // The ticks are made by hand and no event loop runs meanwhile, so a real timer cannot add any.
    // Three ticks bring the count from 6 to 3, the second request puts it back to 6, five more
    // leave 1, and the sixth stops it.
    for (int tick = 0; tick < 3; ++tick)
        view->timerPro();
    view->showWithImageTag("P2"); // a second request only resets the count
    for (int tick = 0; tick < ShowMsgView::ticks - 1; ++tick)
        view->timerPro();
    EXPECT_FALSE(view->isStop());
    EXPECT_EQ(view->timeSetp(), 1);
    view->timerPro();
    EXPECT_TRUE(view->isStop());
    EXPECT_TRUE(window.isVisible()) << "the close is queued";
    // Delivers the queued close; until this call the countdown has ended but the window is still
    // up.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

TEST(ShowMsgView, RealTimerClosesBetweenTwoAndAHalfAndThreeSeconds)
{
    QWidget window;
    auto *view = new ShowMsgView(&window);
    window.show();
    bool closed = false;
    QObject::connect(view, &ShowMsgView::closed, [&] { closed = true; });
    QElapsedTimer clock;
    view->showWithImageTag("P1");
    // The second request comes one second into the first countdown. If it did not reset the count,
    // the close would come about a second early by `clock`, below the lower limit of 2400 ms.
    QTest::qWait(1000);
    view->showWithImageTag("P2");
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 4000));
    // The close may come anywhere from five to six half-second tick intervals after the request,
    // depending on where between two ticks it lands. The limits add some slack on both sides for
    // scheduling.
    EXPECT_GE(clock.elapsed(), 2400);
    EXPECT_LE(clock.elapsed(), 3200);
    EXPECT_EQ(view->showImage(), view->picture("P2"));
}

// Largest difference of one channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    // One common premultiplied format removes differences that cannot be seen: storage format, and
    // colour left under fully transparent pixels. The loops run over the size of `a`, so `b` must
    // not be smaller.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            // The maximum is kept instead of a sum, so a single wrong pixel shows up: channels 200
            // and 203 give 3, however well the rest agrees.
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

TEST(ShowMsgView, PaintsWhatItShowsWithTheNumbersOverTheLevelPicture)
{
    // The numbers are drawn when the view paints; the window must look as the composed picture.
    struct Case {
        const char *key; // null: a DPI picture
        int level, x, y;
    };
    // The two DPI cases cover separate axes (64 and 32) and equal axes (16 and 16); the keyed
    // cases have no numbers to draw, and their level and values go unused.
    for (const Case &c : {Case{nullptr, 1, 64, 32}, Case{nullptr, 3, 16, 16}, Case{"P7", 0, 0, 0}, Case{"lock", 0, 0, 0}}) {
        ShowMsgView view;
        // The widget gets exactly the artwork's size, so the grabbed picture can be compared pixel
        // by pixel.
        view.resize(OsdArtwork::width, OsdArtwork::height);
        const QImage expected = c.key ? view.picture(c.key) : view.dpiPicture(c.level, c.x, c.y);
        if (c.key)
            view.showWithImageTag(c.key);
        else
            view.showDpi(c.level, c.x, c.y);
        EXPECT_EQ(view.showImage(), expected);
        // grab() renders the widget through its paint event without showing it, which puts the
        // drawing code itself under test rather than the image returned by showImage().
        const QImage shot = view.grab().toImage();
        ASSERT_EQ(shot.size(), expected.size());
        // One step per channel is allowed for rounding, since blending straight onto the widget
        // and composing in an image first can round differently.
        EXPECT_LE(largestDifference(shot, expected), 1) << (c.key ? c.key : "dpi");
    }
}

TEST(ShowMsgView, KeepsFewPicturesDecodedAndNoneOnceClosed)
{
    QWidget window;
    auto *view = new ShowMsgView(&window);
    window.show();
    const QMap<QString, QString> files = OsdArtwork::fileNames();
    // Walking through more keys than the cache may hold forces evictions, and the limit is checked
    // after every request, not just at the end.
    for (auto it = files.begin(); it != files.end(); ++it) {
        view->showWithImageTag(it.key());
        EXPECT_LE(view->pictures().keptCount(), view->pictures().capacity());
    }
    view->showDpi(2, 20, 20);
    const QImage shown = view->showImage();
    // Closing empties the cache, yet the composed DPI picture must survive, so the view has to
    // hold what it shows independently of the cache.
    view->closeViewPro();
    EXPECT_EQ(view->pictures().keptCount(), 0);
    EXPECT_EQ(view->showImage(), shown) << "what was shown stays for a level without a picture";
}

TEST(OsdWindow, NeverTakesFocusOrThePointerAndSitsAboveTheBottom)
{
    // The window is created by the first presentDisplay(), not by the environment's constructor;
    // later calls return the same display.
    DaemonDesktopEnvironment environment;
    EXPECT_EQ(environment.showMsgFrm(), nullptr) << "no window before the first display";
    OsdDisplay *view = environment.presentDisplay();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(environment.presentDisplay(), view) << "one window for the agent's life";
    QWidget *window = environment.showMsgFrm();
    const Qt::WindowFlags flags = window->windowFlags();
    for (Qt::WindowType flag : {Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus,
                                Qt::WindowStaysOnTopHint, Qt::FramelessWindowHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(OsdArtwork::width, OsdArtwork::height));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->x(), screen.x() + (screen.width() - OsdArtwork::width) / 2);
    // QRect::bottom() is one less than top plus height, so adding 1 on both sides compares true
    // edges.
    EXPECT_EQ(window->geometry().bottom() + 1, screen.bottom() + 1 - DaemonDesktopEnvironment::displayBottomMargin);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    // Unequal values draw two numbers, and their white pixels must exceed what brightPixels()
    // would find on a bare dark panel.
    view->showDpi(1, 64, 32);
    const QImage shot = environment.view()->grab().toImage();
    EXPECT_GT(brightPixels(shot), 1500) << "large white numbers on the panel";
}

} // namespace
