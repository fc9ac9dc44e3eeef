// The main window, its menu and the bus name.
#include "AppDelegate.h"

#include "AboutConnortller.h"
#include "MainView.h"
#include "MainViewLayout.h"
#include "OstrixActionMenus.h"
#include "OstrixBusNames.h"
#include "ZqButton.h"
#include "ZqNoTitleWindow.h"

#include "OstrixGlobals.h"
#include "TooltipManager.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr char kActivationPath[] = "/com/brafo/OstrixOption";
// Must match the D-Bus Interface class info in the header, or the call from a second start finds
// no such interface.
constexpr char kActivationInterface[] = "com.brafo.OstrixOption";

// A text of Tooltip.xml in the user's language; the English key where the file has none, as
// a menu item needs a word.
QString text(const char *key)
{
    const QString english = QString::fromLatin1(key);
    const QString shown = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return shown.isEmpty() ? english : shown;
}

} // namespace

AppDelegate::AppDelegate(MainViewEnvironment environment, QObject *parent)
    : QObject(parent), m_environment(std::move(environment))
{
}

// m_window is a QPointer, so if the window has gone already this deletes null, which does nothing.
AppDelegate::~AppDelegate() { delete m_window; }

bool AppDelegate::claimBusName(QString *why)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    // The request fails at once when the name is taken instead of waiting in the queue for it, and
    // a later instance cannot take the name from this one.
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

bool AppDelegate::raiseRunningInstance(QString *why)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface running(QString::fromLatin1(OstrixBus::optionServiceName), QString::fromLatin1(kActivationPath),
                           QString::fromLatin1(kActivationInterface), bus);
    // The call blocks, so a running instance that hangs costs the second start about three seconds
    // at most.
    running.setTimeout(3000);
    const QDBusMessage answer = running.call(QStringLiteral("Activate"));
    // Only an error reply counts as failure. When Activate returns early because its page is not
    // shown yet, that is still a normal reply, so the caller is told the instance answered.
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (why)
            *why = answer.errorMessage();
        return false;
    }
    return true;
}

void AppDelegate::exportActivation()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Exports just the slots marked Q_SCRIPTABLE, here Activate, under the path that
    // raiseRunningInstance calls.
    if (bus.isConnected())
        bus.registerObject(QString::fromLatin1(kActivationPath), this, QDBusConnection::ExportScriptableSlots);
}

void AppDelegate::Activate()
{
    // Before its page is read the window is on its way anyway.
    if (!m_window || !m_mainView->controller()->isPageShown())
        return;
    // show() leaves a minimised window minimised, so it is restored first.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The shared macro list follows the macro library from the start, before any sub-window
    // rebuilds it.
    OstrixAction::attachMacroMenuList();
    m_window = new ZqNoTitleWindow(OstrixLayout::kMainViewSize);
    m_window->setWindowTitle(QStringLiteral("Ostrix Option"));
    m_window->setObjectName(QStringLiteral("OstrixOptionWindow"));
    m_window->setWindowIcon(QIcon(QStringLiteral(":/ostrix/icons/ostrix-option.svg")));
    m_mainView = BrafoImageView::create<MainView>(QRect(QPoint(0, 0), OstrixLayout::kMainViewSize), m_environment);
    m_window->setContentView(m_mainView);
    m_window->setIsCanDrag(true);
    m_window->setDragHeight(OstrixLayout::kMainViewDragHeight);
    // Relaunch at login and state restoration have no counterpart here: nothing to switch off.

    m_window->center();
    // Registered without waiting for the page, so that a second start is answered even while the
    // window is still hidden.
    exportActivation();
    // The window appears with the mouse's own page, once it has been read; the menu's texts
    // are there by then.
    if (m_mainView->controller()->isPageShown())
        showWindow();
    else
        connect(m_mainView->controller(), &MainViewController::pageShown, this, &AppDelegate::showWindow, Qt::SingleShotConnection);
}

// Runs once, either directly at launch or through the single-shot connection, since a second run
// would build a second menu and button. The filter goes in after buildMenu because eventFilter
// opens m_menu.
void AppDelegate::showWindow()
{
    buildMenu();
    m_mainView->installEventFilter(this);
    m_window->show();
}

void AppDelegate::buildMenu()
{
    m_menu = new QMenu(m_mainView);
    m_menu->setObjectName(QStringLiteral("applicationMenu"));
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background: rgb(38,38,38); color: white; border: 1px solid rgb(12,12,12); padding: 3px 0; }"
        "QMenu::item { padding: 5px 22px; }"
        "QMenu::item:selected { background: rgb(125,6,8); }"
        "QMenu::separator { height: 1px; background: rgb(80,80,80); margin: 3px 8px; }"));
    m_menu->addAction(text("About Ostrix Option"), this, &AppDelegate::showAboutPro);
    // Created without a text; menuNeedsUpdate supplies the title and tag, once at the end of the
    // menu's setup and again before each opening.
    m_osdMenu = m_menu->addAction(QString(), this, &AppDelegate::osdClick);
    m_menu->addAction(text("Register your Ostrix"), this, [this] { m_mainView->controller()->connectKdnSite(); });
    m_menu->addSeparator();
    m_menu->addAction(text("Quit Ostrix Option"), this, [this] { m_mainView->controller()->closeWithoutSaving(); });
    connect(m_menu, &QMenu::aboutToShow, this, &AppDelegate::menuNeedsUpdate);
    menuNeedsUpdate();

    // A small button at the top-left corner of the band opens the same menu.
    m_menuButton = new ZqButton(m_mainView);
    m_menuButton->setObjectName(QStringLiteral("applicationMenuBtn"));
    m_menuButton->setGeometry(14, 10, 30, 22);
    m_menuButton->setText(QStringLiteral("\u2630"));
    m_menuButton->setTitleColor(Qt::white);
    m_menuButton->setToolTip(text("Menu"));
    m_menuButton->setAccessibleName(text("Menu"));
    // The point (0, height) is the button's lower left corner, so the menu drops down from under
    // it.
    m_menuButton->setAction([this](ZqButton *button) { m_menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    m_menuButton->show();
}

void AppDelegate::menuNeedsUpdate()
{
    const MainViewController *controller = m_mainView->controller();
    // The controller's title is itself a key for text(). The temporary byte array lives until the
    // end of the statement, so the pointer stays valid during the call.
    m_osdMenu->setText(text(controller->osdMenuTitle().toLatin1().constData()));
    m_osdMenu->setData(controller->osdMenuTag());
}

void AppDelegate::osdClick()
{
    // The tag is the one stored at the last update, so the click acts on the state the menu text
    // showed; the refresh then reads title and tag anew.
    m_mainView->controller()->osdClick(m_osdMenu->data().toInt());
    menuNeedsUpdate();
}

void AppDelegate::showAboutPro() { AboutConnortller::shareAboutController()->runModal(); }

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainView && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        // The position is relative to the main view, so only a right press above the drag height
        // opens the menu. That press is consumed, while the others go on to the view.
        if (press->button() == Qt::RightButton && press->position().y() < OstrixLayout::kMainViewDragHeight) {
            m_menu->popup(press->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
