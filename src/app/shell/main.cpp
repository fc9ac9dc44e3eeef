// ostrix-option: the configuration application. Wires the program's surroundings into the main
// window and runs the event loop until the window closes or the user quits.
#include "AppDelegate.h"
#include "BusyDeviceWrite.h"
#include "MainViewEnvironment.h"
#include "OstrixActionViews.h"
#include "OstrixBuildConfig.h"
#include "ZqActionGui.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "ostrix-option: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                             "is set); start it from your desktop session, or under Xvfb.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ostrix-option"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ostrix Option"));
    QApplication::setApplicationVersion(QString::fromLatin1(OstrixBuild::version));
    QApplication::setDesktopFileName(QStringLiteral("ostrix-option"));
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());

    QString why;
    if (!AppDelegate::claimBusName(&why)) {
        QString notRaised;
        if (AppDelegate::raiseRunningInstance(&notRaised)) {
            std::fprintf(stderr, "ostrix-option: %s; its window was brought to the front.\n", qPrintable(why));
            return 0;
        }
        std::fprintf(stderr, "ostrix-option: %s, but it did not answer (%s); this one ends.\n", qPrintable(why),
                     qPrintable(notRaised));
        return 1;
    }
    ZqAction::applyDarkLook();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ostrix/icons/ostrix-option.svg")));

    MainViewEnvironment environment = MainViewEnvironment::standard();
    environment.showPopView = [](const QString &key, bool choose) { return OstrixAction::showPopView(key, choose); };
    environment.showInfoMessage = [](const QString &text) { ZqAction::showInfoMessage(text); };
    environment.openFile = [](const QString &path) { return ZqAction::openFile(path); };
    environment.openPage = [](const QString &url) { return ZqAction::openPage(url); };
    environment.runDeviceWrite = BusyDeviceWrite::run;

    AppDelegate delegate(environment);
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
