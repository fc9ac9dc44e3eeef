// The icon is drawn here rather than shipped: it carries the running slot's number, which a
// fixed picture cannot.
#include "AgentTrayIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// Draws the picture anew at six sizes so that the desktop need not scale one. A negative slot
// leaves the body without a number, and an absent mouse gets grey colours.
QIcon slotIcon(int slot, bool present)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF body(size * 0.16, size * 0.04, size * 0.68, size * 0.92);
        QPainterPath shape;
        shape.addRoundedRect(body, size * 0.32, size * 0.32);
        painter.fillPath(shape, present ? QColor(24, 24, 28) : QColor(60, 60, 66));
        painter.setPen(QPen(present ? QColor(216, 30, 38) : QColor(120, 120, 128), qMax(1.0, size / 16.0)));
        painter.drawPath(shape);
        if (slot >= 0) {
            QFont font;
            font.setBold(true);
            // Slot 9 is labelled "10", and two digits need a smaller font to fit the body: at size
            // 64 that is 26 pixels instead of 35.
            font.setPixelSize(int(size * (slot == 9 ? 0.42 : 0.56)));
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(body, Qt::AlignCenter, QString::number(slot + 1));
        }
        // Painting has to be finished before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The menu is held by a unique_ptr because a QMenu can only have a widget as parent, and this
// object is not one. The model must already be constructed, as refresh() at the end reads it.
AgentTrayIcon::AgentTrayIcon(AgentTrayModel *model, QObject *parent)
    : QObject(parent), m_model(model), m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("OstrixTrayMenu"));
    m_profileGroup = new QActionGroup(this);
    m_profileGroup->setExclusive(true);
    for (int slot = 0; slot < AgentTrayModel::slotCount; ++slot) {
        QAction *action = m_menu->addAction(QString());
        action->setCheckable(true);
        m_profileGroup->addAction(action);
        // triggered comes from a user's choice and not from setChecked(), so refresh() can move
        // the check mark without asking for a slot switch.
        connect(action, &QAction::triggered, this, [this, slot] { emit profileChosen(slot); });
        m_profiles[size_t(slot)] = action;
    }
    m_menu->addSeparator();
    m_option = m_menu->addAction(QString(), this, [this] { emit optionRequested(); });
    m_osd = m_menu->addAction(QString());
    m_osd->setCheckable(true);
    connect(m_osd, &QAction::triggered, this, [this](bool on) { emit osdToggled(on); });
    m_menu->addSeparator();
    m_quit = m_menu->addAction(QString(), this, [this] { emit quitRequested(); });

    m_icon = new QSystemTrayIcon(this);
    m_icon->setContextMenu(m_menu.get());
    refresh();
}

// m_icon is a child object, deleted only in the QObject base destructor, while m_menu goes earlier
// with the members. Without this step the icon would outlive a menu it still points to.
AgentTrayIcon::~AgentTrayIcon()
{
    // The icon lets go of its menu before the menu goes.
    if (m_icon != nullptr)
        m_icon->setContextMenu(nullptr);
}

void AgentTrayIcon::start()
{
    // A status-notifier host that starts after the agent (a panel restarted, a late session
    // start) announces itself through the watcher's name.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The null test keeps a second start() from adding another watcher. Without a session bus, the
    // single attempt below is all there is.
    if (bus.isConnected() && m_trayWatcher == nullptr) {
        m_trayWatcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
                                                QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_trayWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { showIfTrayAvailable(); });
    }
    showIfTrayAvailable();
}

void AgentTrayIcon::showIfTrayAvailable()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // show() does nothing on an icon already marked visible, so hiding it first makes it register
    // again with a tray that has just appeared.
    m_icon->hide();
    m_icon->show();
}

void AgentTrayIcon::setOsdOn(bool on)
{
    // setChecked() does not emit triggered, so a state coming from the handler is not sent back as
    // osdToggled.
    m_osd->setChecked(on);
}

void AgentTrayIcon::refresh()
{
    const bool present = m_model->present();
    for (int slot = 0; slot < AgentTrayModel::slotCount; ++slot) {
        QAction *action = m_profiles[size_t(slot)];
        action->setText(m_model->slotTitle(slot));
        // Without a mouse the entries cannot be chosen, but the last known slot keeps its check
        // mark.
        action->setEnabled(present);
        action->setChecked(slot == m_model->activeSlot());
    }
    // No slot checked while it is unknown.
    if (m_model->activeSlot() < 0 && m_profileGroup->checkedAction() != nullptr) {
        m_profileGroup->setExclusive(false);
        m_profileGroup->checkedAction()->setChecked(false);
        // Exclusivity is restored at once, so the next known slot is again the only one checked.
        m_profileGroup->setExclusive(true);
    }
    m_option->setText(m_model->text("Open Ostrix Option"));
    m_osd->setText(m_model->text("On-screen display"));
    m_quit->setText(m_model->text("Quit the Ostrix agent"));
    m_icon->setIcon(slotIcon(m_model->activeSlot(), present));
    m_icon->setToolTip(m_model->toolTip());
}
