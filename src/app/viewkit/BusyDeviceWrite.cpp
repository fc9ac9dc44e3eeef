// Input that the window system delivers while the thread is blocked is only read afterwards:
// one pass of the event loop with the filter still in place takes it and drops it.
#include "BusyDeviceWrite.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

namespace {

class InputDropper : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

int depth = 0;

} // namespace

namespace BusyDeviceWrite {

void run(const std::function<void()> &write)
{
    if (!write)
        return;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app == nullptr || depth > 0) {
        write();
        return;
    }
    ++depth;
    InputDropper dropper;
    app->installEventFilter(&dropper);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the cursor reach the screen before the thread blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    write();
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    app->removeEventFilter(&dropper);
    --depth;
}

bool isBusy() { return depth > 0; }

} // namespace BusyDeviceWrite
