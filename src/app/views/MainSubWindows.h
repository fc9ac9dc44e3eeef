// How the main window opens its sub-windows (key assignment, macro editor, performance,
// lighting): a borderless window of the kind's size, centred on the screen, draggable by its top
// band, application-modal without blocking the caller; the main view ignores its own buttons
// until it closes. A sub-window's view hands its result back by closing its window: with
// closeSubWindow(view, true) the page counts as changed and the main window's Apply and OK come on.
#pragma once

#include "OstrixRecords.h"
#include "SubWindowLayout.h"
#include "ZqNoTitleWindowDelegate.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class MainViewController;
class QWidget;
class ZqNoTitleWindow;

class MainSubWindows : public QObject, public ZqNoTitleWindowDelegate {
    Q_OBJECT
public:
    using Kind = OstrixLayout::SubWindowKind;
    // Asked as the key-assignment window closes: the record for the controller's selBtnIndex.
    using KeyAssignResult = std::function<std::optional<BTN_INFO>()>;

    MainSubWindows(QWidget *mainWindowView, MainViewController *controller);
    ~MainSubWindows() override;

    // The frame a sub-window's view is created with: (0, 0) and the kind's content size.
    static QRect viewFrame(Kind kind);

    // Puts view (created with viewFrame(kind)) into a new sub-window and opens it. Refused
    // (nullptr, view deleted) while another sub-window is open.
    ZqNoTitleWindow *open(Kind kind, QWidget *view, KeyAssignResult keyAssignResult = {});

    // The sub-window of that kind last opened, while it exists.
    ZqNoTitleWindow *window(Kind kind) const;
    bool isAnyOpen() const;

    // For a sub-window's OK and Cancel: pageChanged marks the main window's page unsaved; then
    // the window holding view closes, which hands control back to the main window.
    static void closeSubWindow(QWidget *view, bool pageChanged);

    void windowWillClose(ZqNoTitleWindow *window) override;

signals:
    void opened(OstrixLayout::SubWindowKind kind);
    void closed(OstrixLayout::SubWindowKind kind);

private:
    struct Open {
        QPointer<ZqNoTitleWindow> window;
        KeyAssignResult keyAssignResult;
        bool inSession = false;
    };

    QWidget *m_mainWindowView;
    MainViewController *m_controller;
    std::array<Open, OstrixLayout::kSubWindowFrames.size()> m_windows;
};
