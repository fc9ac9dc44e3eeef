// The borderless window: the blocking modal run and its codes, the delegate on closing, and
// dragging by the top band only.
#include "ZqNoTitleWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the notices, so the tests can check that one closing is told exactly once.
struct CloseDelegate : ZqNoTitleWindowDelegate {
    int calls = 0;
    void windowWillClose(ZqNoTitleWindow *) override { ++calls; }
};

TEST(ZqNoTitleWindow, ModalRunReturnsTheStopCodeAndBlocksOtherWindows)
{
    ZqNoTitleWindow window(QSize(300, 120));
    bool wasModal = false;
    // Has to be queued before runModal, which blocks until the run ends; the zero timer then fires
    // inside the run's own event loop. Without it nothing would ever stop the run.
    QTimer::singleShot(0, &window, [&] {
        // Noted inside the run, because the window is no longer the active modal widget once
        // runModal has returned.
        wasModal = QApplication::activeModalWidget() == &window;
        window.stopModal(7);
    });
    EXPECT_EQ(window.runModal(), 7);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isInModalRun());
    window.stopModal(3); // no run: nothing happens
}

TEST(ZqNoTitleWindow, ClosingEndsTheRunWithZeroAndTellsTheDelegate)
{
    ZqNoTitleWindow window(QSize(300, 120));
    CloseDelegate delegate;
    window.setDelegate(&delegate);
    QTimer::singleShot(0, &window, [&] { window.close(); });
    // Closing gives no code of its own, so the run returns 0, unlike the 7 passed to stopModal in
    // the test above.
    EXPECT_EQ(window.runModal(), 0);
    EXPECT_EQ(delegate.calls, 1);
}

TEST(ZqNoTitleWindow, ModalSessionBlocksOtherWindowsWithoutBlockingTheCaller)
{
    QWidget main;
    main.show();
    ZqNoTitleWindow window(QSize(200, 100));
    CloseDelegate delegate;
    window.setDelegate(&delegate);
    window.beginModalSession(); // returns at once
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isInModalSession());
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    // Closing is enough to end the session: the delegate is told once and no modal widget remains
    // to block the main window.
    window.close();
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_FALSE(window.isInModalSession());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ZqNoTitleWindow, ContentFillsTheWindowAndIsOwnedByIt)
{
    ZqNoTitleWindow window(QSize(320, 140));
    // Made without a parent; setContentView takes it over, so the test does not delete it.
    QPointer<QWidget> content = new QWidget;
    window.setContentView(content);
    EXPECT_EQ(content->parentWidget(), &window);
    // The content already has the full window size here, although the window has not been shown.
    EXPECT_EQ(content->geometry(), QRect(0, 0, 320, 140));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
}

TEST(ZqNoTitleWindow, DragsByTheTopBandOnly)
{
    ZqNoTitleWindow window(QSize(300, 200));
    auto *content = new QWidget;
    window.setContentView(content);
    window.setIsCanDrag(true);
    window.setDragHeight(50);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read back instead of assuming (100, 100), since the window system may place the window
    // elsewhere.
    const QPoint start = window.pos();

    // The events go to the content, which covers the window, so dragging has to work through it.
    // The press at y 20 is inside the 50 pixel band, and moving from (150, 20) to (190, 50) shifts
    // the window by (40, 30).
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(150, 20));
    QTest::mouseMove(content, QPoint(190, 50));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(190, 50));
    EXPECT_EQ(window.pos(), start + QPoint(40, 30));

    const QPoint moved = window.pos();
    // The same movement, but pressed at y 120, below the band, so the window must stay.
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(150, 120));
    QTest::mouseMove(content, QPoint(190, 150));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(190, 150));
    EXPECT_EQ(window.pos(), moved) << "below the band";

    window.setIsCanDrag(false);
    // Repeats the press that dragged the window before; only the switch differs.
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(150, 20));
    QTest::mouseMove(content, QPoint(190, 50));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(190, 50));
    EXPECT_EQ(window.pos(), moved) << "dragging switched off";
}

} // namespace
