// Main of the widget test programs: a full Qt application (offscreen unless the environment
// names a platform) inside a temporary home, so widget tests never touch the user's folders.
#include "TempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    OstrixTest::TempHome home;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
