// A borderless top-level window holding one content view, draggable by a band along its top,
// with an application-modal blocking run (runModal/stopModal) and a delegate told of closing.
// Closing a window in a modal run ends the run with code 0.
#pragma once

#include "ZqNoTitleWindowDelegate.h"

#include <QPointer>
#include <QWidget>

class QEventLoop;

class ZqNoTitleWindow : public QWidget {
    Q_OBJECT
public:
    // A window whose content area is contentSize.
    explicit ZqNoTitleWindow(const QSize &contentSize = QSize(), QWidget *parent = nullptr);
    ~ZqNoTitleWindow() override;

    // Takes ownership of view, sizes it to the window and shows it.
    void setContentView(QWidget *view);
    QWidget *contentView() const { return m_content; }

    void setIsCanDrag(bool canDrag) { m_canDrag = canDrag; }
    bool isCanDrag() const { return m_canDrag; }
    void setDragHeight(int height) { m_dragHeight = height; }
    int dragHeight() const { return m_dragHeight; }

    void setDelegate(ZqNoTitleWindowDelegate *delegate) { m_delegate = delegate; }
    ZqNoTitleWindowDelegate *delegate() const { return m_delegate; }

    // Centres the window on the screen it is on (the primary screen before it is shown).
    void center();

    // Shows the window application-modally and blocks until stopModal or closing; returns the
    // code given to stopModal (0 when closed). Hides the window at the end.
    int runModal();
    bool isInModalRun() const { return m_loop != nullptr; }
    // Ends the running modal run with code; nothing when none runs.
    void stopModal(int code);

    // A modal session that does not block the caller: the window is shown application-modal
    // (other windows take no input) and the event loop goes on. Ending it (or closing the
    // window) lifts the modality.
    void beginModalSession();
    void endModalSession();
    bool isInModalSession() const { return m_inSession; }

signals:
    void willClose(ZqNoTitleWindow *window);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Esc closes a window in a blocking run (the run ends with 0, as Cancel).
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool startDrag(const QPoint &globalPos);

    QPointer<QWidget> m_content;
    bool m_canDrag = true;
    int m_dragHeight = 0;
    bool m_dragging = false;
    QPoint m_dragOffset;
    ZqNoTitleWindowDelegate *m_delegate = nullptr;
    QEventLoop *m_loop = nullptr;
    bool m_inSession = false;
};
