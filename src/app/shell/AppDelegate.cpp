// The main window, its menu and the bus name.
#include "AppDelegate.h"

#include "AboutConnortller.h"
#include "MainView.h"
#include "MainViewLayout.h"
#include "OstrixActionMenus.h"
#include "OstrixBusNames.h"
#include "ZqButton.h"
#include "ZqNoTitleWindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QMouseEvent>

AppDelegate::AppDelegate(MainViewEnvironment environment, QObject *parent)
    : QObject(parent), m_environment(std::move(environment))
{
}

AppDelegate::~AppDelegate() { delete m_window; }

bool AppDelegate::claimBusName(QString *why)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    const auto owned = bus.interface()->registerService(QString::fromLatin1(OstrixBus::optionServiceName),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (owned.isValid() && owned.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    if (why)
        *why = QStringLiteral("another Ostrix configuration application already runs in this session (it owns %1)")
                   .arg(QString::fromLatin1(OstrixBus::optionServiceName));
    return false;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The shared macro list follows the macro library from the start, before any sub-window
    // rebuilds it.
    OstrixAction::attachMacroMenuList();
    m_window = new ZqNoTitleWindow(OstrixLayout::kMainViewSize);
    m_window->setWindowTitle(QStringLiteral("Ostrix Option"));
    m_window->setObjectName(QStringLiteral("OstrixOptionWindow"));
    m_mainView = BrafoImageView::create<MainView>(QRect(QPoint(0, 0), OstrixLayout::kMainViewSize), m_environment);
    m_window->setContentView(m_mainView);
    m_window->setIsCanDrag(true);
    m_window->setDragHeight(OstrixLayout::kMainViewDragHeight);
    // Relaunch at login and state restoration have no counterpart here: nothing to switch off.

    buildMenu();
    m_mainView->installEventFilter(this);
    m_window->center();
    m_window->show();
}

void AppDelegate::buildMenu()
{
    m_menu = new QMenu(m_mainView);
    m_menu->setObjectName(QStringLiteral("applicationMenu"));
    m_menu->addAction(QStringLiteral("About Ostrix Option"), this, &AppDelegate::showAboutPro);
    m_osdMenu = m_menu->addAction(QString(), this, &AppDelegate::osdClick);
    m_menu->addAction(QStringLiteral("Register your Ostrix"), this, [this] { m_mainView->controller()->connectKdnSite(); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Quit Ostrix Option"), this, [this] { m_mainView->controller()->closeWithoutSaving(); });
    connect(m_menu, &QMenu::aboutToShow, this, &AppDelegate::menuNeedsUpdate);
    menuNeedsUpdate();

    // A small button at the top-left corner of the band opens the same menu.
    m_menuButton = new ZqButton(m_mainView);
    m_menuButton->setObjectName(QStringLiteral("applicationMenuBtn"));
    m_menuButton->setGeometry(14, 10, 30, 22);
    m_menuButton->setText(QStringLiteral("\u2630"));
    m_menuButton->setTitleColor(Qt::white);
    m_menuButton->setToolTip(QStringLiteral("Menu"));
    m_menuButton->setAction([this](ZqButton *button) { m_menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    m_menuButton->show();
}

void AppDelegate::menuNeedsUpdate()
{
    const MainViewController *controller = m_mainView->controller();
    m_osdMenu->setText(controller->osdMenuTitle());
    m_osdMenu->setData(controller->osdMenuTag());
}

void AppDelegate::osdClick()
{
    m_mainView->controller()->osdClick(m_osdMenu->data().toInt());
    menuNeedsUpdate();
}

void AppDelegate::showAboutPro() { AboutConnortller::shareAboutController()->runModal(); }

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainView && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::RightButton && press->position().y() < OstrixLayout::kMainViewDragHeight) {
            m_menu->popup(press->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
