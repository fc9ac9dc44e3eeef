// ostrix-option: the configuration application. Wires the program's surroundings into the main
// window and runs the event loop until the window closes or the user quits.
#include "AppDelegate.h"
#include "BusyDeviceWrite.h"
#include "MainViewEnvironment.h"
#include "OstrixActionViews.h"
#include "OstrixBuildConfig.h"
#include "ZqActionGui.h"
#include "ZqCommandLine.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

namespace {

const char *const kHelp =
    "Usage: ostrix-option [OPTIONS]\n"
    "\n"
    "The configuration application of the Ostrix mouse: the ten profiles in the mouse's memory\n"
    "(buttons, macros, sensitivity, report rate, lighting) and the library of named profiles.\n"
    "One instance runs per session (it owns com.brafo.OstrixOption on the session bus).\n"
    "\n"
    "Options:\n"
    "  --verbose     debug lines on standard error (as OSTRIX_DEBUG=1)\n"
    "  -h, --help    this text\n"
    "  --version     the version of the suite\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n"
    "\n"
    "Exit status: 0 closed, 1 no display or another instance runs, 2 bad usage.\n";

} // namespace

int main(int argc, char **argv)
{
    // The common options are handled on a copy of the arguments before QApplication exists, so the
    // help text can be printed without a display.
    QStringList early;
    for (int i = 1; i < argc; ++i)
        early << QString::fromLocal8Bit(argv[i]);
    if (const auto done = ZqCommandLine::takeCommonOptions(&early, QStringLiteral("ostrix-option"), QString::fromLatin1(kHelp)))
        return *done;
    // Qt ends the process itself when it cannot open a display, so this check comes first to give
    // a clear message and status 1. A set QT_QPA_PLATFORM skips it, since a platform such as
    // offscreen needs no display.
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
    // What Qt left of the arguments (it takes its own, such as -platform).
    QStringList rest = QApplication::arguments().mid(1);
    // The earlier handling worked on the copy, so --verbose is still in Qt's list and would be
    // refused below as unknown.
    rest.removeAll(QStringLiteral("--verbose"));
    if (!rest.isEmpty()) {
        // For example "-x" is reported as an unknown option and "file" as an unexpected argument;
        // only the first leftover is named.
        return rest.first().startsWith(QLatin1Char('-'))
                   ? ZqCommandLine::unknownOption(QStringLiteral("ostrix-option"), rest.first())
                   : ZqCommandLine::usageError(QStringLiteral("ostrix-option"),
                                               QStringLiteral("takes no arguments, got \"%1\"").arg(rest.first()));
    }
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());

    QString why;
    // The name is claimed before any window is built. When that fails, the exit status is 0 if the
    // running instance answered and 1 if not.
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

    // The callbacks must be set before the delegate is constructed, because it takes the
    // environment by value and later changes here would not reach it.
    MainViewEnvironment environment = MainViewEnvironment::standard();
    environment.showPopView = [](const QString &key, bool choose) { return OstrixAction::showPopView(key, choose); };
    environment.showInfoMessage = [](const QString &text) { ZqAction::showInfoMessage(text); };
    environment.openFile = [](const QString &path) { return ZqAction::openFile(path); };
    environment.openPage = [](const QString &url) { return ZqAction::openPage(url); };
    environment.runDeviceWrite = BusyDeviceWrite::run;

    // Declared after app, so it is destroyed first and its window goes while the QApplication
    // still exists, as Qt widgets require.
    AppDelegate delegate(environment);
    // May return with the window still hidden; the pageShown signal then shows it from the event
    // loop.
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
