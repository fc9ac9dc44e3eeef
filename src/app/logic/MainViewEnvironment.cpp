// The program's own surroundings of the main window's logic.
#include "MainViewEnvironment.h"

#include "OstrixActionChannel.h"
#include "OstrixActionMessaging.h"
#include "ProfieController.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

// Fills only what needs no widget. showPopView and showInfoMessage stay empty here, and calling an
// empty std::function throws, so the owner of the window sets them or callers test them first.
MainViewEnvironment MainViewEnvironment::standard()
{
    MainViewEnvironment environment;
    environment.openDevice = [] { OstrixAction::startListenDev(); };
    environment.profileStore = [] { return ProfieController::getShareProCon(); };
    environment.readPageWhileBuilding = true;
    environment.quit = [] {
        // Queued, so a quit asked for before the event loop runs still ends the program.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    };
    // A missing path returns false without asking the desktop. fromLocalFile keeps characters such
    // as # or % as part of the path instead of reading them as URL syntax.
    environment.openFile = [](const QString &path) {
        return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    environment.openPage = [](const QString &url) { return !url.isEmpty() && QDesktopServices::openUrl(QUrl(url)); };
    environment.sendMessageToDaemon = [](int code) { OstrixAction::sendMessageToDaemon(code); };
    // The flag travels as a one-element argument list holding 1 or 0.
    environment.sendFlagToDaemon = [](int code, bool flag) { OstrixAction::sendMessageToDaemon(code, {flag ? 1 : 0}); };
    environment.sendProfileChangeToDaemon = [](int slot) { OstrixAction::sendProfileChangeToDaemon(slot); };
    environment.sendRelaunchDaemon = [] { OstrixAction::sendRelaunchDaemon(); };
    return environment;
}
