// Shared main of the test programs: a headless Qt application inside a temporary home, so a
// test never touches the real user's folders even when it forgets its own TempHome.
#include "TempHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    OstrixTest::TempHome home;
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
