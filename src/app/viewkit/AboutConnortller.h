// The About window's controller, one per process: a borderless window with the program's name,
// version, licence and project address, shown in an application-modal run that its closing
// ends. The window is built on first use.
#pragma once

#include "ZqNoTitleWindowDelegate.h"

#include <QObject>
#include <QPointer>

class ZqNoTitleWindow;

class AboutConnortller : public QObject, public ZqNoTitleWindowDelegate {
    Q_OBJECT
public:
    // Build settings OSTRIX_PROJECT_URL and OSTRIX_LICENCE.
    static QString projectAddress();
    static QString licence();

    static AboutConnortller *shareAboutController();

    // The window, built when first asked for.
    ZqNoTitleWindow *window();
    // Shows the window application-modally until it is closed.
    void runModal();
    void windowWillClose(ZqNoTitleWindow *window) override;

private:
    AboutConnortller();
    void buildWindow();

    QPointer<ZqNoTitleWindow> m_window;
};
