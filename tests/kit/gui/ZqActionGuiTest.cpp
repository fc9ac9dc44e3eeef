// The kit's message boxes answer as the user clicks; opening refuses what it must not hand to
// the desktop; fonts from missing resources are nothing.
#include "ZqActionGui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Clicks the box's button of that role once the box is up.
void answerSoon(QMessageBox::StandardButton which, QString *seenText = nullptr)
{
    QTimer::singleShot(0, [which, seenText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seenText)
            *seenText = box->text();
        box->button(which)->click();
    });
}

TEST(ZqActionGui, ChooseInfoMessageIsTrueOnlyForYes)
{
    QString seen;
    answerSoon(QMessageBox::Yes, &seen);
    EXPECT_TRUE(ZqAction::ChooseInfoMessage(QStringLiteral("Delete the macro?")));
    EXPECT_EQ(seen, QStringLiteral("Delete the macro?"));
    answerSoon(QMessageBox::No);
    EXPECT_FALSE(ZqAction::ChooseInfoMessage(QStringLiteral("Delete the macro?")));
}

TEST(ZqActionGui, ShowInfoMessageWaitsForOk)
{
    QString seen;
    answerSoon(QMessageBox::Ok, &seen);
    ZqAction::showInfoMessage(QStringLiteral("Saved."));
    EXPECT_EQ(seen, QStringLiteral("Saved."));
}

TEST(ZqActionGui, OpeningRefusesMissingFilesAndNonWebAddresses)
{
    EXPECT_FALSE(ZqAction::openFile(QString()));
    EXPECT_FALSE(ZqAction::openFile(QStringLiteral("/nonexistent/help.html")));
    for (const char *address : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x",
                                "not an address", "http://"})
        EXPECT_FALSE(ZqAction::openPage(QString::fromLatin1(address))) << address;
}

TEST(ZqActionGui, MissingResourceFontIsNothing)
{
    EXPECT_FALSE(ZqAction::customTTFFontWithName(QStringLiteral("NoSuchFont"), 12).has_value());
    EXPECT_FALSE(ZqAction::customTTFFontWithName(QStringLiteral("../etc/x"), 12).has_value());
    EXPECT_FALSE(ZqAction::customTTFFontWithName(QString(), 12).has_value());
}

} // namespace
