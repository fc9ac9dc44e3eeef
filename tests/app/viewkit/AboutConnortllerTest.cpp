// The About window: one controller per process, the version and licence on show, and closing
// the window ends its modal run.
#include "AboutConnortller.h"
#include "OstrixBuildConfig.h"
#include "ZqNoTitleWindow.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList labelTexts(QWidget *window)
{
    QStringList texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

TEST(AboutConnortller, OneControllerWhoseWindowClosingEndsTheModalRun)
{
    AboutConnortller *about = AboutConnortller::shareAboutController();
    EXPECT_EQ(about, AboutConnortller::shareAboutController());
    ZqNoTitleWindow *window = about->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(about->window(), window) << "built once";

    const QStringList texts = labelTexts(window);
    EXPECT_TRUE(texts.contains(QStringLiteral("Version %1").arg(QString::fromLatin1(OstrixBuild::version))))
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.filter(AboutConnortller::licence()).size() == 1);
    EXPECT_TRUE(texts.filter(AboutConnortller::projectAddress()).size() == 1);

    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == window;
        window->close();
    });
    about->runModal(); // returns only because closing stopped the run
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(window->isVisible());

    // Shown again later, the same window runs again.
    QTimer::singleShot(0, [&] { window->close(); });
    about->runModal();
    EXPECT_EQ(about->window(), window);
}

} // namespace
