// The application's owner of its one main window: builds it around the main view, makes it
// draggable by its top band, owns the session-bus name that says the application runs, and
// carries the application menu (About, the on-screen display switch, registration, Quit),
// opened by a right click on the top band or from the small menu button.
#pragma once

#include "MainViewEnvironment.h"

#include <QObject>
#include <QPointer>

#include "ZqNoTitleWindow.h"

class MainView;
class QMenu;
class QAction;
class ZqButton;


class AppDelegate : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brafo.OstrixOption")
public:
    explicit AppDelegate(MainViewEnvironment environment, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Takes the bus name; false when another instance holds it (no bus at all counts as true).
    static bool claimBusName(QString *why);
    // Asks the instance that holds the bus name to bring its window to the front; false when
    // it did not answer.
    static bool raiseRunningInstance(QString *why);
    // Answers raiseRunningInstance on the bus once the window exists.
    void exportActivation();

    // Builds the window; it is shown once the mouse's page has been read and shown in it.
    void applicationDidFinishLaunching();
    // Closing the main window quits.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }

    ZqNoTitleWindow *window() const { return m_window; }
    MainView *mainView() const { return m_mainView; }
    QMenu *applicationMenu() const { return m_menu; }

    void showAboutPro();
    void menuNeedsUpdate();
    void osdClick();

public slots:
    // The running window comes to the front (a second start asked for it on the bus).
    Q_SCRIPTABLE void Activate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void showWindow();

    MainViewEnvironment m_environment;
    QPointer<ZqNoTitleWindow> m_window;
    MainView *m_mainView = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_osdMenu = nullptr;
    ZqButton *m_menuButton = nullptr;
};
