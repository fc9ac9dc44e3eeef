// A sub-window is a child of the main window for the window manager (it stays above it and
// shares its task-bar entry) and is deleted once it has closed; the next one is made afresh.
#include "MainSubWindows.h"

#include "MainViewController.h"
#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "ZqNoTitleWindow.h"

#include <QLoggingCategory>
#include <QWidget>

// Opens one sub-window at a time, keeps a slot for it by kind and reports its end to the main
// controller. open() fills the slot, tells the controller and starts the modal session; whatever
// then closes the window arrives in windowWillClose, which ends the slot's session, collects the
// key-assignment record and passes it on. The window itself is deleted later through
// WA_DeleteOnClose, so "open" is judged by inSession together with the guarded pointer and not by
// the pointer alone.
Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

MainSubWindows::MainSubWindows(QWidget *mainWindowView, MainViewController *controller)
    : QObject(mainWindowView), m_mainWindowView(mainWindowView), m_controller(controller)
{
}

MainSubWindows::~MainSubWindows()
{
    // The windows are children of the main window, not of this object, so one may still exist now;
    // without a delegate its closing cannot call back into a destroyed object.
    for (Open &open : m_windows) {
        if (open.window)
            open.window->setDelegate(nullptr);
    }
}

QRect MainSubWindows::viewFrame(Kind kind) { return QRect(QPoint(0, 0), OstrixLayout::subWindowFrame(kind).contentSize); }

ZqNoTitleWindow *MainSubWindows::open(Kind kind, QWidget *view, KeyAssignResult keyAssignResult)
{
    if (view == nullptr)
        return nullptr;
    // open() owns view from the call on: a refused view is deleted here, so the caller must check
    // the result before touching it again.
    if (isAnyOpen()) {
        qCDebug(lcOstrixApp) << "A sub-window is open already; the next one waits for it.";
        delete view;
        return nullptr;
    }
    const OstrixLayout::SubWindowFrame &frame = OstrixLayout::subWindowFrame(kind);
    QWidget *mainWindow = m_mainWindowView->window();
    auto *window = new ZqNoTitleWindow(frame.contentSize, mainWindow);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->setObjectName(QString::fromLatin1(frame.viewName) + QStringLiteral("Window"));
    window->setWindowTitle(view->accessibleName().isEmpty() ? QString::fromLatin1(frame.viewName) : view->accessibleName());
    window->move(mainWindow->geometry().topLeft());
    window->setContentView(view);
    window->setIsCanDrag(true);
    window->setDragHeight(frame.dragHeight);
    window->setDelegate(this);
    window->center();
    // Its pictures and views are freed with it (its pictures from the cache too): give that
    // memory back.
    connect(window, &QObject::destroyed, this, [] {
        OstrixAction::forgetUnusedImages();
        OstrixAction::releaseFreedMemory();
    });

    // The slot must be filled before the session begins, since windowWillClose finds its entry by
    // window and inSession.
    Open &slot = m_windows[static_cast<std::size_t>(kind)];
    slot.window = window;
    slot.keyAssignResult = std::move(keyAssignResult);
    slot.inSession = true;
    m_controller->subWindowOpened();
    window->beginModalSession();
    view->setFocus(Qt::OtherFocusReason);
    emit opened(kind);
    return window;
}

ZqNoTitleWindow *MainSubWindows::window(Kind kind) const { return m_windows[static_cast<std::size_t>(kind)].window; }

bool MainSubWindows::isAnyOpen() const
{
    for (const Open &open : m_windows) {
        if (open.window && open.inSession)
            return true;
    }
    return false;
}

void MainSubWindows::closeSubWindow(QWidget *view, bool pageChanged)
{
    if (pageChanged)
        isNeedSave = true;
    // A view that is its own top level sits in no sub-window, so there is nothing to close.
    if (view != nullptr && view->window() != view)
        view->window()->close();
}

void MainSubWindows::windowWillClose(ZqNoTitleWindow *window)
{
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        Open &open = m_windows[i];
        if (open.window != window || !open.inSession)
            continue;
        // Closing hides the window, which ends its modal session.
        open.inSession = false;
        std::optional<BTN_INFO> result;
        if (static_cast<Kind>(i) == Kind::KeyAssign && open.keyAssignResult)
            result = open.keyAssignResult();
        open.keyAssignResult = {};
        m_controller->windowWillClose(result);
        emit closed(static_cast<Kind>(i));
        return;
    }
}
