// Dragging: a press in the top band of the window (on the window or on a child that does not
// take the press, such as a picture) moves the window with the pointer. The blocking modal run
// is a local event loop on an application-modal window.
#include "ZqNoTitleWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

ZqNoTitleWindow::ZqNoTitleWindow(const QSize &contentSize, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (contentSize.isValid())
        resize(contentSize);
}

ZqNoTitleWindow::~ZqNoTitleWindow()
{
    if (m_loop)
        m_loop->exit(0);
}

void ZqNoTitleWindow::setContentView(QWidget *view)
{
    if (m_content == view)
        return;
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->hide();
    }
    m_content = view;
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(QRect(QPoint(0, 0), size()));
    view->installEventFilter(this);
    view->show();
}

void ZqNoTitleWindow::resizeEvent(QResizeEvent *event)
{
    if (m_content)
        m_content->setGeometry(QRect(QPoint(0, 0), size()));
    QWidget::resizeEvent(event);
}

void ZqNoTitleWindow::center()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

int ZqNoTitleWindow::runModal()
{
    if (m_loop)
        return 0; // one run at a time
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    const QPointer<ZqNoTitleWindow> self(this);
    const int code = loop.exec(QEventLoop::DialogExec);
    if (!self)
        return code;
    m_loop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return code;
}

void ZqNoTitleWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_loop && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZqNoTitleWindow::stopModal(int code)
{
    if (m_loop)
        m_loop->exit(code);
}

void ZqNoTitleWindow::beginModalSession()
{
    if (m_loop || m_inSession)
        return;
    m_inSession = true;
    // Qt applies a modality change only while the window is hidden.
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void ZqNoTitleWindow::endModalSession()
{
    if (!m_inSession)
        return;
    m_inSession = false;
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    setWindowModality(Qt::NonModal);
    if (wasVisible)
        show();
}

void ZqNoTitleWindow::closeEvent(QCloseEvent *event)
{
    if (m_delegate)
        m_delegate->windowWillClose(this);
    emit willClose(this);
    stopModal(0);
    QWidget::closeEvent(event);
}

void ZqNoTitleWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Once hidden the window has left the modal stack; shown again it is an ordinary window.
    if (m_inSession) {
        m_inSession = false;
        setWindowModality(Qt::NonModal);
    }
}

bool ZqNoTitleWindow::startDrag(const QPoint &globalPos)
{
    if (!m_canDrag || m_dragHeight <= 0)
        return false;
    const QPoint local = mapFromGlobal(globalPos);
    if (local.y() < 0 || local.y() >= m_dragHeight)
        return false;
    m_dragging = true;
    m_dragOffset = globalPos - frameGeometry().topLeft();
    return true;
}

void ZqNoTitleWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && startDrag(event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZqNoTitleWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ZqNoTitleWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool ZqNoTitleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The content view covers the whole window: presses on its background reach us here.
    if (watched == m_content) {
        // Only mouse events may be taken as QMouseEvent: any other cast is undefined.
        const auto mouseEvent = [event] { return static_cast<QMouseEvent *>(event); };
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QMouseEvent *mouse = mouseEvent();
            if (mouse->button() == Qt::LeftButton && startDrag(mouse->globalPosition().toPoint()))
                return true;
            break;
        }
        case QEvent::MouseMove: {
            const QMouseEvent *mouse = mouseEvent();
            if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
                move(mouse->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (m_dragging && mouseEvent()->button() == Qt::LeftButton) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
