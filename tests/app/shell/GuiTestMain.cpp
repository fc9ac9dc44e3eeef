// Main of the view tests: a widgets application on the offscreen platform inside a temporary
// home.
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
