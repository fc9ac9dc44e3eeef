// The main window's behaviour: start-up, radio groups, Apply/OK/Reset, presence, sub-windows.
#include "MainViewController.h"

#include "ButtonMapTable.h"
#include "DeviceWrite.h"
#include "MainViewSurface.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionChannel.h"
#include "OstrixActionFirmware.h"
#include "OstrixActionLive.h"
#include "OstrixActionSupportFolder.h"
#include "OstrixBusNames.h"
#include "OstrixDistributedCenter.h"
#include "OstrixGlobals.h"
#include "OstrixNotification.h"
#include "OstrixPacedSteps.h"
#include "ProfieController.h"
#include "TooltipManager.h"
#include "ZqActionLogger.h"
#include "ZqLogger.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

// Drives the main window by turning radio choices, button tags and bus messages into changes of
// one page of mouse settings. A selection passes through selectindex, which asks
// shouldSelectIndex, stores the new position and lets onSelectIndex act on it. The page being
// edited lives in the shared selProfile; currFWProfile carries what is read from or written to a
// slot, and currSetProfile carries the live mode change. Choosing a slot reads it into selProfile
// and refills the widgets, while Apply, OK and Reset write selProfile back inside
// DeviceWrite::run. sysProCon must be loaded before a slot can be selected, so initData comes
// before refreshData.
Q_LOGGING_CATEGORY(lcOstrixApp, "ostrix.app")

namespace {

// The kDevStatus values are compared with the "type" entry of a bus notification in devReportPro.
constexpr int kDevStatusProfile = 1;
constexpr int kDevStatusDpi = 2;
constexpr int kDevStatusRemoved = 100;
constexpr int kDevStatusPresent = 101;
// Shares the number 101 with kDevStatusPresent without conflict: this one goes out through
// sendMessageToDaemon, the other arrives as a notification type.
constexpr int kMessageProfileWritten = 101;
constexpr int kMessageOsd = 110;

} // namespace

// A debug line tagged with the place it comes from.
#define logLine(text) ZqLogger::getLogger().debug(lcOstrixApp(), (text), __FILE__, __LINE__)

namespace {
// What a user may need to act on.
void tellUser(const QString &text) { ZqLogger::getLogger().warning(text, lcOstrixApp()); }
} // namespace

MainViewController::MainViewController(MainViewEnvironment environment, QObject *parent)
    : QObject(parent), m_environment(std::move(environment))
{
}

MainViewController::~MainViewController() = default;

// ---- Life cycle ----

void MainViewController::initData()
{
    // The logger is set up first so that the steps below already log with these settings.
    ZqAction::setLoggerTempLevel();
    ZqAction::setLoggerHasFile(true);
    m_isOutPlus = false;
    OstrixAction::getSysPath();
    if (m_environment.readPageWhileBuilding) {
        // The mouse is asked first: the texts, the catalog and the store are made during the
        // read's waits, before the read needs them.
        if (m_environment.openDevice)
            m_environment.openDevice();
        // Returns with the read still under way; a refreshData call made before it ends is held
        // back and run when it finishes.
        startPageRead();
        return;
    }
    // Without the early read nothing runs in parallel, so texts, catalog and store are complete
    // before the device is opened.
    loadTextsCatalogAndStore();
    if (m_environment.openDevice)
        m_environment.openDevice();
}

void MainViewController::loadTextsCatalogAndStore()
{
    sysTooltip = TooltipManager::shareTooltipManager();
    loadCatalogAndStore();
}

void MainViewController::loadCatalogAndStore()
{
    OstrixAction::initMenuList();
    // A profileStore supplied by the environment takes the place of the shared controller, so
    // every later use of sysProCon in this class goes to that store.
    sysProCon = m_environment.profileStore ? m_environment.profileStore() : ProfieController::getShareProCon();
}

void MainViewController::startPageRead()
{
    // The same transfers and waits refreshData's selection makes, ahead of it.
    auto steps = std::make_shared<OstrixPacedSteps>();
    // A non-null m_pageRead is the mark that a read is running; refreshData tests it.
    m_pageRead = steps;
    isHaveNewName = false;
    // The steps capture this plain pointer rather than the shared one: a step list holding a
    // shared pointer to itself would never be freed.
    OstrixPacedSteps *read = steps.get();
    OstrixAction::addProfileIndexRead(*steps, [this, read](int slot) {
        // Kept for showPage, which then needs no second question to the mouse about the running
        // slot.
        m_readSlot = slot;
        // Between the answer and the next request, before the name is looked up in the store.
        read->add([this, read] {
            loadCatalogAndStore();
            // Read in the wait after the next request, while the window has nothing to do.
            read->addIdle([] { sysTooltip = TooltipManager::shareTooltipManager(); });
            return 0;
        });
        // An answer outside 0-9 adds no page read. showPage then hands selectindex a position
        // outside 1-10, for example -1 + 1 = 0, and no slot is selected.
        if (slot >= 0 && slot < kSlotCount) {
            // Queued after the step that loads the store, because sysProCon is set there.
            read->add([this, slot] {
                sysProCon->setCurrFWProfileIndex(slot);
                return 0;
            });
            // Remembers both the slot and whether its read succeeded, so getFwProfileDataPro can
            // use the result for that slot instead of reading again.
            OstrixAction::addFWProfileDataRead(*read, slot, [this, slot](bool held) { m_readPage = {slot, held}; });
        }
    });
    OstrixPacedSteps::start(steps, this, [this] {
        // Cleared before refreshData is called; otherwise refreshData would see a running read and
        // merely set the waiting flag again.
        m_pageRead.reset();
        if (std::exchange(m_refreshWaiting, false))
            refreshData();
    });
}

void MainViewController::refreshData()
{
    if (m_pageRead) {
        // Several calls during the read collapse into this one flag, so the page is refreshed once
        // when the read ends.
        m_refreshWaiting = true;
        return;
    }
    showPage();
    // The flag is set after showPage has run, because showPage uses it to recognise the first
    // showing. pageShown is therefore emitted once per controller.
    if (!std::exchange(m_pageShown, true))
        emit pageShown();
}

void MainViewController::showPage()
{
    if (m_surface && !m_pageShown)
        m_surface->showTexts();
    // The slot read at start-up is taken out as it is used, so a later refresh asks the mouse
    // again.
    const int slot = m_readSlot ? *std::exchange(m_readSlot, std::nullopt) : OstrixAction::getProfileIndexByDevice();
    // Slots count from 0 and radio positions from 1: slot 3 selects position 4. This selection
    // also loads the slot's data into selProfile, which the mode line below reads.
    selectindex(Step::Profile, slot + 1);
    selectindex(Step::Mode, static_cast<int>(selProfile.modeType) + 1);
    if (m_surface)
        m_surface->refreshProfileMenu();
    // Cleared last, after the selections above have filled the page from the mouse.
    isNeedSave = false;
    refreshApplyBtn();
}

void MainViewController::initNotify()
{
    if (m_isAddNotify)
        return;
    // Set before checkDevPro at the end, and tested by the observer, which ignores notifications
    // while it is false.
    m_isAddNotify = true;
    m_isDevOnTag = false;
    static bool observing = false; // the centre keeps observers for the process
    // The observer outlives any one controller, so it captures nothing and finds its target here.
    // The QPointer turns null when the controller is destroyed, and a newer controller calling
    // initNotify replaces it.
    static QPointer<MainViewController> current;
    current = this;
    if (!observing) {
        // The result is stored, so a registration that failed is tried again at the next
        // initNotify, while a successful one is not repeated.
        observing = OstrixDistributedCenter::defaultCenter()->addObserver(
            QString::fromLatin1(OstrixBus::devStatusName), [](const OstrixNotification &notification) {
                MainViewController *observer = current.data();
                if (observer != nullptr && observer->m_isAddNotify)
                    observer->devReportPro(notification.userInfo);
            });
    }
    // Runs after the observer is in place, since it may ask the user about a missing mouse and the
    // answer is judged by m_isDevOnTag, which the observer updates.
    checkDevPro();
}

// The observer itself stays registered; clearing the flag silences it, and initNotify can switch
// it on again without adding a second one.
void MainViewController::deallocNotify() { m_isAddNotify = false; }

// ---- Buttons ----

void MainViewController::buttonAction(int tag)
{
    // A click that reaches us while the mouse is being written is not a second write.
    if (m_isModalSeron > 0 || DeviceWrite::isRunning())
        return;
    switch (tag) {
    case kReDefBtn:
        resetPage();
        return;
    case kHomeBtn:
        connectKdnSite();
        return;
    case kHelpBtn:
        openHelp();
        return;
    case kCloseBtn:
    case kCancelBtn:
        closeWithoutSaving();
        return;
    case kApplyBtn:
        apply(false);
        return;
    case kOkBtn:
        apply(true);
        return;
    case kGoLeftBtn:
        selectindex(Step::SubView, 1);
        return;
    case kGoRightBtn:
        selectindex(Step::SubView, 2);
        return;
    case kMacroSettingBtn:
    case kPreformanceBtn:
    case kLightOptionBtn:
        emit subWindowRequested(tag);
        return;
    default:
        break;
    }
    // Tags not handled by the switch reach this range test; a tag outside the caption range does
    // nothing.
    if (tag >= kFirstCaptionTag && tag <= kLastCaptionTag) {
        // The caption's position in btnArrs is its BTN_INFO index.
        m_selBtnIndex = ButtonMap::indexOfCaptionTag(tag).value_or(-1);
        // Replacing the last left click would leave the mouse without one, so the assignment
        // window is not requested in that case.
        if (checkOnlyLeftPro())
            emit keyAssignRequested(m_selBtnIndex);
    }
}

void MainViewController::closeWithoutSaving()
{
    if (m_environment.quit)
        m_environment.quit();
}

// ---- Radio groups ----

int MainViewController::selectedIndex(Step step) const
{
    switch (step) {
    case Step::Profile:
        return m_profileIndex;
    case Step::Mode:
        return m_modeIndex;
    case Step::SubView:
        return m_subViewIndex;
    }
    return 0;
}

void MainViewController::resetSetp(Step step)
{
    // Position 0 means nothing chosen. The next selection then passes shouldSelectIndex without
    // questions, and for a profile onSelectIndex neither sends the slot to the mouse nor tells the
    // daemon.
    if (step == Step::Profile)
        m_profileIndex = 0;
    else if (step == Step::Mode)
        m_modeIndex = 0;
    else
        m_subViewIndex = 0;
}

void MainViewController::selectindex(Step step, int index)
{
    // Ten profile slots, two modes and two sub-views; a position outside 1 to the count is ignored
    // without touching the widgets.
    const int count = step == Step::Profile ? 10 : 2;
    if (index < 1 || index > count)
        return;
    // Choosing the position already held is not filtered out. fillSettingData and showPage depend
    // on that to show the mode again after the page data has changed.
    const int old = selectedIndex(step);
    if (!shouldSelectIndex(step, index, old)) {
        // The radio group shows the item it keeps.
        if (m_surface && step == Step::Profile)
            m_surface->showProfileStep(old);
        if (m_surface && step == Step::Mode)
            m_surface->showModeStep(old);
        return;
    }
    // Stored before onSelectIndex runs, so code called from there sees the new position through
    // selectedIndex.
    if (step == Step::Profile)
        m_profileIndex = index;
    else if (step == Step::Mode)
        m_modeIndex = index;
    else
        m_subViewIndex = index;
    onSelectIndex(step, index, old);
}

void MainViewController::clickStep(Step step, int index)
{
    // A profile or mode change during a write would alter the data or slot in use, so the widget
    // is set back to the stored position. The sub-view touches neither and stays available.
    if (DeviceWrite::isRunning() && step != Step::SubView) {
        if (m_surface && step == Step::Profile)
            m_surface->showProfileStep(m_profileIndex);
        if (m_surface && step == Step::Mode)
            m_surface->showModeStep(m_modeIndex);
        return;
    }
    if (m_isModalSeron > 0 && step != Step::SubView) {
        // The radio group keeps showing its item.
        selectindex(step, index);
        return;
    }
    // Marks the choice as the user's own for the length of this call, so the battle mode warning
    // is not raised by selections the program makes.
    m_userModeChoice = true;
    selectindex(step, index);
    m_userModeChoice = false;
}

bool MainViewController::shouldSelectIndex(Step step, int newIndex, int OldIndex)
{
    // The first selection after start-up or resetSetp has no earlier page to protect.
    if (OldIndex < 1)
        return true;
    // An open sub-window blocks changes, except the mode selection that fillSettingData makes
    // while filling the page.
    if (m_isModalSeron > 0 && !m_isFillSetting)
        return false;
    // Refusing here keeps the old slot selected. On yes, apply still writes to the old slot,
    // because neither m_profileIndex nor the store's current slot has moved yet.
    if (step == Step::Profile && !m_isFWChangeProfile && isNeedSave) {
        if (!ask(QStringLiteral("WarningNeedSave"), true))
            return false;
        // A page the mouse did not take stays shown, so its edits are not lost.
        return apply(false);
    }
    // A notice rather than a question: ask with choose false returns true, and its result is not
    // used. Position 2 stands for modeType 1.
    if (step == Step::Mode && newIndex == 2 && m_userModeChoice && !m_isFillSetting && !m_isFWChangeProfile)
        ask(QStringLiteral("WarningBattle"), false);
    return true;
}

void MainViewController::onSelectIndex(Step step, int newIndex, int OldIndex)
{
    // The order matters: the pending mode goes out first, then the mouse changes slot, then the
    // store follows, and then the new slot's data is read and its linked application looked up
    // before the page is filled from both.
    if (step == Step::Profile) {
        if (m_surface)
            m_surface->showProfileStep(newIndex);
        // A mode still to be written belongs to the slot running now.
        flushLiveWrites();
        const int slot = newIndex - 1;
        // With no earlier position the slot came from the mouse itself, so it is not sent back.
        if (OldIndex > 0)
            OstrixAction::setProfileIndexToDevice(slot);
        sysProCon->setCurrFWProfileIndex(slot);
        getFwProfileDataPro(slot);
        bool isActive = false;
        const QString path = sysProCon->getLinkAppPath(slot, &isActive);
        sysProCon->setCurrActivePath(path);
        sysProCon->setCurrIsActive(isActive);
        fillSettingData();
        if (OldIndex > 0 && m_environment.sendProfileChangeToDaemon)
            m_environment.sendProfileChangeToDaemon(slot);
    } else if (step == Step::Mode) {
        if (m_surface)
            m_surface->showModeStep(newIndex);
        // The mode is stored in the page as position minus one, so position 2 becomes modeType 1.
        // The whole page is copied to currSetProfile because flushLiveWrites sends from there.
        selProfile.modeType = static_cast<std::uint32_t>(newIndex - 1);
        currSetProfile = selProfile;
        writeModeToDevice(newIndex - 1);
    } else {
        emit subViewChanged(newIndex);
    }
}

void MainViewController::writeModeToDevice(int modeType)
{
    // Slot and mode together identify a live write. Selecting mode 1 twice on slot 3 gives {3, 1}
    // both times and sends once, whereas mode 1 on slot 4 is a new pair. showPage selects the mode
    // again after fillSettingData and relies on this.
    const std::pair<int, int> written{sysProCon ? sysProCon->currFWProfileIndex() : 0, modeType};
    if (m_liveMode == written && !m_liveModePending)
        return;
    m_liveMode = written;
    m_liveModePending = true;
    // While writes are deferred the pending flag stays set. Several mode changes then end in one
    // write of the latest mode, made by whichever caller flushes first.
    if (!m_deferLiveWrites)
        flushLiveWrites();
}

void MainViewController::flushLiveWrites()
{
    if (!m_liveModePending)
        return;
    // Cleared before the write, so a nested or repeated flush does not send the same mode twice.
    m_liveModePending = false;
    // currSetProfile holds the mode selected last.
    OstrixAction::setModelToDevice();
}

// ---- Page data ----

void MainViewController::getFwProfileDataPro(int slot)
{
    flushLiveWrites();
    // What was sent before says nothing about the page about to be read, so the next mode
    // selection is written even if the pair is the same.
    m_liveMode.reset();
    bool held = false;
    // With {2, true} stored, a call for slot 2 skips the read; a call for slot 3 reads from the
    // mouse.
    if (m_readPage && m_readPage->first == slot) {
        // Read at start-up, while the window was built.
        held = m_readPage->second;
    } else {
        isHaveNewName = false;
        held = OstrixAction::getFWProfileData(slot);
    }
    // Dropped whether it matched or not, so a result from start-up cannot stand in for a later
    // read.
    m_readPage.reset();
    // selProfile is left untouched on failure, so the caller fills the widgets from the earlier
    // values.
    if (!held) {
        logLine(QStringLiteral("Slot %1 could not be read from the mouse; the page keeps what it showed.").arg(slot));
        return;
    }
    selProfile = currFWProfile;
    // -1 means that no stored profile is bound to this slot. That case and an id the store does
    // not know both clear the title but keep the data just read.
    const qint64 bound = sysProCon->fwProfileID[static_cast<std::size_t>(slot)];
    const ProfileValuePtr stored = bound == -1 ? nullptr : sysProCon->getProValueByProid(bound);
    if (!stored) {
        if (m_surface)
            m_surface->setCurrProfileTitle(QString());
        return;
    }
    sysProCon->setCurrProfile(stored);
    sysProCon->saveSelProfileToData();
    if (m_surface)
        m_surface->setCurrProfileTitle(stored->name);
}

bool MainViewController::setFwProfileDataPro(int slot)
{
    // A mode still pending is sent within the same guarded run, and selProfile is copied to
    // currFWProfile before setFWProfileData is called. Forgetting m_liveMode afterwards lets the
    // next mode selection go out again.
    const bool written = DeviceWrite::run(m_environment.runDeviceWrite, [this, slot] {
        flushLiveWrites();
        currFWProfile = selProfile;
        OstrixAction::setFWProfileData(slot);
        m_liveMode.reset();
    });
    // The failure is reported here, in the log and in the message window when there is one, so
    // callers just restore their unsaved state.
    if (!written) {
        const QString text = DeviceWrite::failureText(QStringLiteral("profile %1").arg(slot + 1))
                             + QStringLiteral(" The page keeps its changes and stays unsaved.");
        tellUser(text);
        if (m_environment.showInfoMessage)
            m_environment.showInfoMessage(text);
    }
    return written;
}

void MainViewController::fillSettingData()
{
    // While this is set, the mode selection below passes an open sub-window and raises no warning.
    // It must be cleared at the end, or later mode changes would skip those checks too.
    m_isFillSetting = true;
    for (int i = 0; i < kButtonCount; ++i)
        fillBtnCaption(i);
    if (m_surface)
        m_surface->setProfileNameText(sysProCon->currFWProfileName());
    selectindex(Step::Mode, static_cast<int>(selProfile.modeType) + 1);
    if (m_surface)
        m_surface->setLinkChecked(sysProCon->currIsActive());
    m_isFillSetting = false;
}

void MainViewController::fillBtnCaption(int index)
{
    // windowWillClose passes m_selBtnIndex, which can be -1 when no button is chosen, so the index
    // is checked before the array is used.
    if (index < 0 || index >= kButtonCount)
        return;
    const QString caption = OstrixAction::getBtnCaption(selProfile.btnInfo[static_cast<std::size_t>(index)], index);
    if (m_surface)
        m_surface->setCaption(index, caption.isNull() ? QStringLiteral("") : caption);
}

void MainViewController::refreshApplyBtn()
{
    if (m_surface)
        m_surface->setApplyEnabled(isNeedSave);
}

// ---- Apply, OK, Reset ----

void MainViewController::saveLinkApp()
{
    const int slot = sysProCon->currFWProfileIndex();
    // The link is kept in two places: in the current stored profile, if there is one, and by slot,
    // which onSelectIndex reads back through getLinkAppPath.
    if (const ProfileValuePtr current = sysProCon->currProfile()) {
        current->isActiveApp = sysProCon->currIsActive();
        current->activeAppPath = sysProCon->currActivePath();
    }
    sysProCon->setLinkAppPath(sysProCon->currActivePath(), slot, sysProCon->currIsActive());
}

bool MainViewController::apply(bool thenQuit)
{
    // Returns false, so a profile change waiting on this save is refused too.
    if (DeviceWrite::isRunning())
        return false;
    saveLinkApp();
    // The application link has been recorded by now even if this fails. The page is marked unsaved
    // again so that Apply stays enabled for another try.
    if (!setFwProfileDataPro(sysProCon->currFWProfileIndex())) {
        isNeedSave = true;
        refreshApplyBtn();
        return false;
    }
    // The stored list is updated and the daemon told after the mouse has taken the page, so
    // neither gets ahead of the device.
    sysProCon->saveCurrFWProfileToList();
    if (m_environment.sendMessageToDaemon)
        m_environment.sendMessageToDaemon(kMessageProfileWritten);
    // OK leaves here; the titles, the menu and the unsaved mark are refreshed just for a window
    // that stays open.
    if (thenQuit) {
        closeWithoutSaving();
        return true;
    }
    if (m_surface) {
        m_surface->setCurrProfileTitle(sysProCon->currFWProfileName());
        m_surface->refreshProfileMenu();
    }
    isNeedSave = false;
    refreshApplyBtn();
    return true;
}

void MainViewController::resetPage()
{
    if (DeviceWrite::isRunning())
        return;
    const int slot = sysProCon->currFWProfileIndex();
    if (slot < 0 || slot > 4)
        return;
    if (!ask(QStringLiteral("WarningReset"), true))
        return;
    const ProfileValuePtr defaults = sysProCon->currDefProfile();
    if (!defaults) {
        logLine(QStringLiteral("Slot %1 has no default profile; Reset does nothing.").arg(slot));
        return;
    }
    sysProCon->setCurrFWProfileName(defaults->name);
    // The page is replaced before the write, because setFwProfileDataPro sends selProfile.
    selProfile = defaults->profileData;
    if (!setFwProfileDataPro(slot)) {
        // The page shows the defaults the mouse does not hold yet: Apply can try again.
        fillSettingData();
        isNeedSave = true;
        refreshApplyBtn();
        return;
    }
    sysProCon->saveCurrFWProfileToList();
    if (m_environment.sendMessageToDaemon)
        m_environment.sendMessageToDaemon(kMessageProfileWritten);
    // Refilled after the store was updated, since the name shown comes from the store.
    fillSettingData();
    if (m_surface)
        m_surface->setCurrProfileTitle(sysProCon->fwProfileID[static_cast<std::size_t>(slot)] == -1
                                           ? QString()
                                           : sysProCon->currFWProfileName());
    isNeedSave = false;
    refreshApplyBtn();
}

// ---- Presence ----

void MainViewController::devReportPro(const QVariantMap &userInfo)
{
    const int type = OstrixNotificationValues::intValue(userInfo, QStringLiteral("type"));
    const int value = OstrixNotificationValues::intValue(userInfo, QStringLiteral("value"));
    // Kept up to date even when the check of m_isOutPlus below returns, because outPlusePro reads
    // this flag to learn whether the mouse has come back.
    if (type == kDevStatusPresent)
        m_isDevOnTag = true;
    else if (type == kDevStatusRemoved)
        m_isDevOnTag = false;
    if (m_isOutPlus)
        return;
    if (type == kDevStatusProfile) {
        // Any program on the bus can send this: only a slot the mouse has selects a page.
        const std::optional<int> slot = OstrixNotificationValues::checkedValue(userInfo, QStringLiteral("value"));
        if (!slot || *slot < 0 || *slot >= kSlotCount) {
            logLine(QStringLiteral("Ignored a profile change to slot %1 from the bus; slots are 0-9.")
                        .arg(userInfo.value(QStringLiteral("value")).toString().left(40)));
            return;
        }
        // Queued so that the slot change, which may read from the mouse, runs from the event loop
        // and not inside the notification callback.
        QMetaObject::invokeMethod(this, [this, value] { changeProfilePro(value); }, Qt::QueuedConnection);
    } else if (type == kDevStatusDpi) {
        // A DPI change on the mouse changes nothing on the page.
    } else if (type == kDevStatusRemoved) {
        // Set before the call is queued, so repeated removal messages do not queue a second
        // question. It is cleared when outPlusePro finds the mouse back.
        m_isOutPlus = true;
        QMetaObject::invokeMethod(this, [this] { outPlusePro(); }, Qt::QueuedConnection);
    }
}

void MainViewController::changeProfilePro(int slot)
{
    // Skips the question about unsaved changes for a slot change that was reported rather than
    // clicked. With a sub-window open, selectindex still refuses the change.
    m_isFWChangeProfile = true;
    selectindex(Step::Profile, slot + 1);
    m_isFWChangeProfile = false;
}

void MainViewController::checkDevPro()
{
    if (!OstrixAction::checkListenDev()) {
        m_isDevOnTag = false;
        outPlusePro();
    }
}

void MainViewController::outPlusePro()
{
    // The page cannot be reloaded under an open sub-window, so the agent is asked for a relaunch
    // and this instance quits.
    if (m_isModalSeron > 0) {
        tellUser(QStringLiteral("The mouse went away while a window was open; asking the agent to start the application again."));
        if (m_environment.sendRelaunchDaemon)
            m_environment.sendRelaunchDaemon();
        closeWithoutSaving();
        return;
    }
    if (!ask(QStringLiteral("WarningNoDevice"), true)) {
        closeWithoutSaving();
        return;
    }
    // Yes alone is not enough: a present notification must have set this flag by now, otherwise
    // the application closes.
    if (!m_isDevOnTag) {
        tellUser(QStringLiteral("No Ostrix mouse is connected; plug it in (or start ostrix-virtual-mouse) and start the application again."));
        closeWithoutSaving();
        return;
    }
    m_isOutPlus = false;
    // Needed before refreshData: with position 0 the reload is treated as a first selection, so it
    // is not stopped by a save question and does not send the slot to the mouse.
    resetSetp(Step::Profile);
    if (m_environment.openDevice)
        m_environment.openDevice();
    refreshData();
}

// ---- Sub-windows ----

void MainViewController::subWindowOpened() { ++m_isModalSeron; }

void MainViewController::windowWillClose(std::optional<BTN_INFO> keyAssignResult)
{
    // A close without a matching subWindowOpened is ignored, so the count cannot go below zero and
    // the result is not applied.
    if (m_isModalSeron <= 0)
        return;
    if (keyAssignResult && IsCurrSelectedBtn()) {
        selProfile.btnInfo[static_cast<std::size_t>(m_selBtnIndex)] = *keyAssignResult;
        fillBtnCaption(m_selBtnIndex);
    }
    refreshApplyBtn();
    m_isModalSeron = std::max(0, m_isModalSeron - 1);
    if (m_surface)
        m_surface->bringToFront();
}

// ---- Left click ----

bool MainViewController::checkOnlyLeft(int index) const
{
    if (index < 0 || index >= kButtonCount)
        return false;
    // A left click is recognised by all three fields together; FuncID 1 with another table or key
    // does not count.
    const auto isLeftClick = [](const BTN_INFO &b) { return b.FuncID == 1 && b.FuncTableId == 1 && b.KeyBit[0] == 1; };
    // Changing a button that is not a left click cannot reduce their number, so it is allowed
    // without counting.
    if (!IsCurrSelectedBtn() || !isLeftClick(selProfile.btnInfo[static_cast<std::size_t>(m_selBtnIndex)]))
        return true;
    int count = 0;
    for (const BTN_INFO &b : selProfile.btnInfo)
        count += isLeftClick(b) ? 1 : 0;
    // The chosen button is one of those counted, so two are needed for one to remain: a count of 1
    // refuses, 2 allows.
    return count >= 2;
}

bool MainViewController::checkOnlyLeftPro()
{
    if (checkOnlyLeft(m_selBtnIndex))
        return true;
    ask(QStringLiteral("WarningNeedLeft"), true);
    return false;
}

// ---- Menu items, help, registration ----

QString MainViewController::osdMenuTitle() const
{
    return sysProCon && sysProCon->isOSD() ? QStringLiteral("Disable the OSD") : QStringLiteral("Enable the OSD");
}

// The tag names the action, not the state: 2 while the OSD is on, 1 while it is off. osdClick
// turns the OSD on for tag 1 and off for other tags.
int MainViewController::osdMenuTag() const { return sysProCon && sysProCon->isOSD() ? 2 : 1; }

void MainViewController::osdClick(int tag)
{
    const bool on = tag == 1;
    sysProCon->setIsOSD(on);
    if (m_environment.sendFlagToDaemon)
        m_environment.sendFlagToDaemon(kMessageOsd, on);
}

void MainViewController::connectKdnSite()
{
    // A missing address is a matter of configuration and is shown in a message; a browser that
    // does not open goes to the log as a warning.
    if (m_registrationUrl.isEmpty()) {
        if (m_environment.showInfoMessage)
            m_environment.showInfoMessage(QStringLiteral("No registration page is configured in this build of the Ostrix suite."));
        return;
    }
    if (!m_environment.openPage || !m_environment.openPage(m_registrationUrl))
        tellUser(QStringLiteral("The registration page %1 could not be opened; no web browser answered.").arg(m_registrationUrl));
}

void MainViewController::openHelp()
{
    // The tests run from left to right, so openFile is called when there is both a path and a
    // handler.
    if (m_lochelpPath.isEmpty() || !m_environment.openFile || !m_environment.openFile(m_lochelpPath)) {
        const QString text = m_lochelpPath.isEmpty()
                                 ? QStringLiteral("The help page is not installed; reinstall the Ostrix suite.")
                                 : QStringLiteral("The help page %1 could not be opened; no program for web pages answered.").arg(m_lochelpPath);
        tellUser(text);
        if (m_environment.showInfoMessage)
            m_environment.showInfoMessage(text);
    }
}

bool MainViewController::ask(const QString &key, bool choose)
{
    // Without a dialog handler each question counts as answered yes, so callers continue. With
    // choose false the dialog's answer is discarded and the result is true.
    const bool answer = m_environment.showPopView ? m_environment.showPopView(key, choose) : true;
    return choose ? answer : true;
}
