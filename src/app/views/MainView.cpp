// The main view's controls and their wiring to the controller.
#include "MainView.h"

#include "AppResources.h"
#include "ApplicationChooser.h"
#include "MainSubView1.h"
#include "MainSubView2.h"
#include "MainSubWindows.h"
#include "LightView.h"
#include "MacroView.h"
#include "ZqActionGui.h"
#include "MainViewLayout.h"
#include "OstrixActionMenus.h"
#include "OstrixActionViews.h"
#include "OstrixBuildConfig.h"
#include "OstrixGlobals.h"
#include "PerformanceView.h"
#include "ProfieController.h"
#include "ProfileFilePanels.h"
#include "ProfileMenuData.h"
#include "TooltipManager.h"
#include "ZqButton.h"
#include "KeyAssignView.h"
#include "ZqMenulist.h"
#include "ZqNoTitleWindow.h"
#include "ZqSetpPanelObj.h"
#include "ZqTextField.h"
#include "ZqTreeNode.h"

#include <QFileDialog>
#include <QFont>
#include <QScopedValueRollback>
#include <QTimer>
#include <QLoggingCategory>

// Builds the window's controls from the layout table and stands between them and two controllers.
// A click enters buttonAction, is sorted by tag and goes to MainViewController or
// ProfileLibraryController; they answer through the surface setters here, which change what is
// shown. Start-up has a fixed order: initData reads the page with live writes held back,
// initControls makes the widgets that the setters need, and windowIsUp later releases the writes
// once the page is shown. Sub-windows are requested by controller signals and opened through
// MainSubWindows, which refuses a second one.
Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

namespace {

using Kind = OstrixLayout::ControlKind;

// No text in Tooltip.xml: no tooltip, never the raw key.
QString tooltipFor(const char *key)
{
    // Also covers calls made before the tooltip texts are loaded, when sysTooltip is still empty.
    if (key == nullptr || !sysTooltip)
        return QString();
    return sysTooltip->getTooltip(QString::fromLatin1(key));
}

} // namespace

// With an empty library environment, each of the library's callbacks set below gets its default.
MainView::MainView(MainViewEnvironment environment) : MainView(std::move(environment), ProfileLibraryEnvironment{}) {}

// Callbacks the caller has set are kept and the empty ones filled in. The two message callbacks
// are copied from environment, so this has to happen before environment is moved into the
// controller. The library controller is made after the main controller because it is handed a
// pointer to it.
MainView::MainView(MainViewEnvironment environment, ProfileLibraryEnvironment libraryEnvironment)
{
    if (!libraryEnvironment.showPopView)
        libraryEnvironment.showPopView = environment.showPopView;
    if (!libraryEnvironment.showInfoMessage)
        libraryEnvironment.showInfoMessage = environment.showInfoMessage;
    if (!libraryEnvironment.chooseImportFile)
        libraryEnvironment.chooseImportFile = [this](const QString &folder) { return ProfileFilePanels::chooseImportFile(this, folder); };
    if (!libraryEnvironment.chooseExportFile)
        libraryEnvironment.chooseExportFile = [this](const QString &path) { return ProfileFilePanels::chooseExportFile(this, path); };
    if (!libraryEnvironment.chooseProgram)
        libraryEnvironment.chooseProgram = [this] {
            const QString heading = sysTooltip ? sysTooltip->getTooltip(QStringLiteral("Link this profile to the program you selected."))
                                               : QString();
            // A cancelled choice becomes an empty string, which is how the library controller
            // learns that no program was picked.
            return ApplicationChooser::choose(this, heading).value_or(QString());
        };
    m_controller = new MainViewController(std::move(environment), this);
    m_controller->setSurface(this);
    m_library = new ProfileLibraryController(std::move(libraryEnvironment), m_controller, this);
    m_library->setSurface(this);
    m_subWindows = new MainSubWindows(this, m_controller);
}

MainView::~MainView()
{
    // Detached first, so the controller has no surface to call while the widgets are being torn
    // down.
    m_controller->setSurface(nullptr);
    // The pop-up list is a window of its own, made without a parent.
    delete m_profileList;
}

void MainView::initData()
{
    // The pictures of the first frame decode on worker threads while the mouse is read: the
    // pictures, the pressed look of the chosen page and mode, the greyed Apply, the top view
    // with a lit caption and the side view behind it.
    const QString main = QString::fromLatin1(OstrixLayout::kMainViewPicture);
    const QString top = QString::fromLatin1(OstrixLayout::topButtonMap().picture);
    const QString side = QString::fromLatin1(OstrixLayout::sideButtonMap().picture);
    OstrixAction::prefetchImages({main + QStringLiteral("_Normal.png"), main + QStringLiteral("_Down.png"),
                                  main + QStringLiteral("_Disable.png"), top + QStringLiteral("_Normal.png"),
                                  top + QStringLiteral("_Over.png"), side + QStringLiteral("_Normal.png")});
    // The LED mode of the first page is written once the window is up.
    m_controller->setDeferLiveWrites(true);
    m_controller->initData();
    setImageByName(QString::fromLatin1(OstrixLayout::kMainViewPicture) + QStringLiteral("_Normal.png"));
    m_controller->setLochelpPath(AppResources::helpPagePath());
    m_controller->setRegistrationUrl(QString::fromUtf8(OstrixBuild::registrationUrl));
}

void MainView::initControls()
{
    // The table decides both what exists and in which order it is made. The tag set here is what
    // buttonWithTag and buttonAction go by later, so a control whose tag is missing from the table
    // is simply not found.
    for (const OstrixLayout::MainViewControl &control : OstrixLayout::mainViewControls()) {
        const QRect frame = control.frame.topLeft();
        switch (control.kind) {
        case Kind::CutOutButton:
        case Kind::OwnImageButton:
        case Kind::CheckBox: {
            ZqButton *button = control.kind == Kind::CheckBox ? OstrixAction::AddCheckBox(frame, {}, {}, this)
                                                              : OstrixAction::AddButton(frame, {}, {}, this);
            button->setTag(control.tag);
            button->setObjectName(QString::fromLatin1(control.name));
            if (control.kind == Kind::OwnImageButton)
                OstrixAction::setBtnNoanomaly(button, QString::fromLatin1(control.ownImage), this);
            break;
        }
        case Kind::TextField: {
            m_profileNameTxt = OstrixAction::AddTextField(frame, this);
            m_profileNameTxt->setObjectName(QString::fromLatin1(control.name));
            // Light text on a dark field, like every other control of the window.
            m_profileNameTxt->setTextColor(Qt::white);
            m_profileNameTxt->setBackgroundColor(QColor(24, 24, 26));
            m_profileNameTxt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            QFont arial(QStringLiteral("Arial"));
            arial.setPixelSize(15);
            m_profileNameTxt->setFont(arial);
            // Return renames; leaving the field renames only when it was edited.
            connect(m_profileNameTxt, &QLineEdit::returnPressed, this, [this] {
                // QLineEdit emits returnPressed before editingFinished for the same key press.
                // Clearing the modified flag here makes the handler below skip, so Return renames
                // once and not twice.
                m_library->onProfileTextChange(m_profileNameTxt->text());
                m_profileNameTxt->setModified(false);
            });
            connect(m_profileNameTxt, &QLineEdit::editingFinished, this, [this] {
                if (m_profileNameTxt->isModified()) {
                    // Cleared before the rename: should the rename open a message that takes the
                    // focus, a further editingFinished finds the field unmodified and does not
                    // rename again.
                    m_profileNameTxt->setModified(false);
                    m_library->onProfileTextChange(m_profileNameTxt->text());
                }
            });
            break;
        }
        case Kind::SubView:
            // The two sub-views are told apart by their order in the table: the first entry
            // becomes the top view, the next one the side view. Swapping them there would put the
            // wrong pictures and captions into the frames.
            if (!m_subView1) {
                m_subView1 = BrafoImageView::create<MainSubView1>(frame);
                m_subView1->setObjectName(QString::fromLatin1(control.name));
                m_subView1->setDelegate(this);
                m_subView1->addToSuperview(this);
            } else {
                m_subView2 = BrafoImageView::create<MainSubView2>(frame);
                m_subView2->setObjectName(QString::fromLatin1(control.name));
                m_subView2->setDelegate(this);
                m_subView2->addToSuperview(this);
            }
            break;
        }
    }
    // The view switch sits over the pictures' corner.
    for (const int tag : {MainViewController::kGoLeftBtn, MainViewController::kGoRightBtn})
        buttonWithTag(tag)->raise();

    // Resolves button indexes 0 to 15 to their caption buttons once, so setCaption can go by index
    // without knowing which view holds the button. The lookup reports the view through its second
    // argument, and its result is used unchecked, so each index needs a caption in one of the two
    // tables.
    for (int i = 0; i < 16; ++i) {
        const OstrixLayout::ButtonMapLayout *view = nullptr;
        const OstrixLayout::ButtonCaption *caption = OstrixLayout::captionOfBtnIndex(i, &view);
        ButtonMapView *owner = view == &OstrixLayout::topButtonMap() ? static_cast<ButtonMapView *>(m_subView1)
                                                                       : static_cast<ButtonMapView *>(m_subView2);
        m_btnArrs.at(static_cast<size_t>(i)) = owner->getBtnByTag(caption->tag);
    }

    // The radio groups show the controller's choice; clicks reach it through buttonAction.
    m_profileStep = new ZqSetpPanelObj(this);
    // Steps count from 1 in the order they are added, so the order must follow the tags: the
    // button with tag kProfile1Btn + 2 becomes step 3, the same number buttonAction passes to
    // clickStep.
    for (int tag = MainViewController::kProfile1Btn; tag <= MainViewController::kProfile10Btn; ++tag)
        m_profileStep->addSetp(buttonWithTag(tag));
    m_modeStep = new ZqSetpPanelObj(this);
    m_modeStep->addSetp(buttonWithTag(MainViewController::kNormalModeBtn));
    m_modeStep->addSetp(buttonWithTag(MainViewController::kBattleModeBtn));
    m_profileStep->setDelegate(this);
    m_modeStep->setDelegate(this);
    // This group gets no delegate, unlike the two above, so its selection is not subject to
    // shouldSelectIndex. Step 1 belongs to the top view and step 2 to the side view; the
    // controller's subViewChanged uses the same numbers.
    m_subViewStep = new ZqSetpPanelObj(this);
    m_subViewStep->addSetp(buttonWithTag(MainViewController::kGoLeftBtn), m_subView1);
    m_subViewStep->addSetp(buttonWithTag(MainViewController::kGoRightBtn), m_subView2);
    m_subViewStep->selectindex(1);
    connect(m_controller, &MainViewController::subViewChanged, this, [this](int item) { m_subViewStep->selectindex(item); });
    connect(m_controller, &MainViewController::keyAssignRequested, this, &MainView::openKeyAssign);
    connect(m_controller, &MainViewController::subWindowRequested, this, &MainView::openSubWindow);

    if (ZqButton *list = buttonWithTag(MainViewController::kCurrProfileBtn))
        OstrixAction::setBtnAtr(list);
}

void MainView::showTexts()
{
    // The text from the tooltip file comes first; the English fallback keeps the field from being
    // nameless to a screen reader when that file has no entry.
    m_profileNameTxt->setAccessibleName(tooltipFor("Profile name"));
    if (m_profileNameTxt->accessibleName().isEmpty())
        m_profileNameTxt->setAccessibleName(QStringLiteral("Profile name"));
    // An unbound page says what the button offers instead of showing an empty box.
    if (ZqButton *list = buttonWithTag(MainViewController::kCurrProfileBtn))
        list->setPlaceholderText(tooltipFor("Select one profile."));
    initTooltip();
}

void MainView::initTooltip()
{
    // Controls with tag 0 are left out because buttonWithTag could not tell them apart, and those
    // without a key keep whatever tooltip they have.
    for (const OstrixLayout::MainViewControl &control : OstrixLayout::mainViewControls()) {
        if (control.tag != 0 && control.tooltipKey != nullptr) {
            if (ZqButton *button = buttonWithTag(control.tag))
                button->setToolTip(tooltipFor(control.tooltipKey));
        }
    }
}

void MainView::refreshData() { m_controller->refreshData(); }

// Provides the fallback path to windowIsUp, for a window that gets no paint. The delay starts when
// the page is shown, or right now if it already is; paintEvent may well get there first, and the
// later call then does nothing.
void MainView::initNotify()
{
    // Once the window is on screen (after its first paint, or soon in any case), so a missing
    // mouse is said over the window and the window does not wait for the LED mode write.
    if (m_controller->isPageShown())
        QTimer::singleShot(kWindowUpFallbackMs, this, &MainView::windowIsUp);
    else
        connect(m_controller, &MainViewController::pageShown, this,
                [this] { QTimer::singleShot(kWindowUpFallbackMs, this, &MainView::windowIsUp); }, Qt::SingleShotConnection);
}

void MainView::windowIsUp()
{
    // Not while the page is still being read: these writes and checks would go in between.
    if (m_windowIsUp || !m_controller->isPageShown())
        return;
    // Set before the work below, because a message shown by it can run an event loop in which a
    // repaint or the fallback timer calls this method again.
    m_windowIsUp = true;
    // Deferral ends before the flush, so a write requested from here on goes straight out instead
    // of waiting for a flush that does not come again.
    m_controller->setDeferLiveWrites(false);
    m_controller->flushLiveWrites();
    m_controller->initNotify();
    // What the start-up decoded and dropped (the picture cuts' sources) goes back.
    OstrixAction::releaseFreedMemory();
    KeyAssignView::preloadPictures(this);
}

void MainView::paintEvent(QPaintEvent *event)
{
    BrafoImageView::paintEvent(event);
    // Queued, so device writes and messages run after painting has finished and not inside it.
    // Several paints may queue several calls; the flag checked in windowIsUp drops the extra ones.
    if (!m_windowIsUp)
        QMetaObject::invokeMethod(this, &MainView::windowIsUp, Qt::QueuedConnection);
}

void MainView::deallocNotify() { m_controller->deallocNotify(); }

// Sorts by tag range, so the order of the tests and the numbering of the tags belong together.
// Step groups turn a tag into a step counted from 1: kProfile1Btn + 4 gives 5, kBattleModeBtn
// gives 2 if it directly follows kNormalModeBtn. Tags that match no earlier branch go to the main
// controller.
void MainView::buttonAction(ZqButton *sender)
{
    if (!sender)
        return;
    const int tag = sender->tag();
    using Step = MainViewController::Step;
    if (tag >= MainViewController::kProfile1Btn && tag <= MainViewController::kProfile10Btn)
        m_controller->clickStep(Step::Profile, tag - MainViewController::kProfile1Btn + 1);
    else if (tag == MainViewController::kNormalModeBtn || tag == MainViewController::kBattleModeBtn)
        m_controller->clickStep(Step::Mode, tag - MainViewController::kNormalModeBtn + 1);
    else if (tag == MainViewController::kGoLeftBtn || tag == MainViewController::kGoRightBtn)
        m_controller->clickStep(Step::SubView, tag - MainViewController::kGoLeftBtn + 1);
    else if (tag == MainViewController::kCurrProfileBtn) {
        // The list is a window of its own, so it must not pop up while a sub-window holds the
        // modal session.
        if (m_controller->isModalSeron() == 0)
            OstrixAction::showMenulistWithBtn(sender, m_profileList);
    } else if (tag >= MainViewController::kProfileNewBtn && tag <= MainViewController::kLinkProBtn
               && tag != MainViewController::kPreformanceBtn && tag != MainViewController::kLightOptionBtn) {
        // The check box has already toggled itself when the click arrives, so toggling it once
        // more restores the earlier state, and that restored state is what the library controller
        // is given.
        if (tag == MainViewController::kLinkProChk && m_controller->isModalSeron() > 0)
            sender->setChecked(!sender->isChecked()); // the box keeps its state while a window is open
        m_library->buttonAction(tag, sender->isChecked());
    } else {
        m_controller->buttonAction(tag);
    }
}

// Searches direct children only and returns the first match, or nullptr. Buttons nested inside the
// two sub-views are not seen here; their captions are reached through m_btnArrs instead.
ZqButton *MainView::buttonWithTag(int tag) const
{
    for (QObject *child : children()) {
        auto *button = qobject_cast<ZqButton *>(child);
        if (button && button->tag() == tag)
            return button;
    }
    return nullptr;
}

// ---- What the controller shows ----

void MainView::setCaption(int index, const QString &caption)
{
    // at() throws for an index outside the array, so callers must stay within the button indexes.
    // The tooltip repeats the caption, which lets a text too long for its button be read in full.
    if (ZqButton *button = m_btnArrs.at(static_cast<size_t>(index))) {
        button->setText(caption);
        button->setToolTip(caption);
    }
}

void MainView::setProfileNameText(const QString &name)
{
    // QLineEdit::setText also resets the modified flag, so a name filled in by the controller is
    // not taken for a user's edit when the field loses focus.
    if (m_profileNameTxt)
        m_profileNameTxt->setText(name);
}

void MainView::setCurrProfileTitle(const QString &title)
{
    if (ZqButton *button = buttonWithTag(MainViewController::kCurrProfileBtn))
        button->setText(title);
}

void MainView::setApplyEnabled(bool enabled)
{
    // Apply and OK share one state: both depend on whether the page has something to save.
    for (const int tag : {MainViewController::kApplyBtn, MainViewController::kOkBtn}) {
        if (ZqButton *button = buttonWithTag(tag))
            button->setEnabled(enabled);
    }
}

namespace {

// Shows a choice made by the controller. While it runs, showing is true, which makes
// shouldSelectIndex agree to the change; the rollback restores the old value on every way out. An
// index below 1 means no choice: the group is reset and its buttons are deselected one by one,
// counted from 1. An index that is already current is left alone.
void showStep(ZqSetpPanelObj *step, int index, bool &showing)
{
    const QScopedValueRollback<bool> allow(showing, true);
    if (!step)
        return;
    if (index < 1) {
        step->resetSetp();
        for (int i = 1; i <= step->count(); ++i)
            step->buttonAt(i)->setIsSelected(false);
    } else if (step->currentSetp() != index) {
        step->selectindex(index);
    }
}

} // namespace

void MainView::showProfileStep(int index) { showStep(m_profileStep, index, m_showingStep); }

void MainView::showModeStep(int index) { showStep(m_modeStep, index, m_showingStep); }

// A user's click is refused here, as m_showingStep is false then. The click still reaches the
// controller through buttonAction, and the group moves when the controller calls showProfileStep
// or showModeStep, so a change it turns down leaves the old button lit.
bool MainView::shouldSelectIndex(int, int, ZqSetpPanelObj *) { return m_showingStep; }

void MainView::setLinkChecked(bool checked)
{
    if (ZqButton *box = buttonWithTag(MainViewController::kLinkProChk))
        box->setChecked(checked);
}

void MainView::refreshProfileMenu()
{
    if (!m_profileNode)
        m_profileNode = std::make_unique<ZqTreeNode>();
    // The root node is kept and its children rebuilt, so repeated refreshes do not pile up
    // entries. Without a profile store the menu ends up empty.
    m_profileNode->removeAllChild();
    if (sysProCon) {
        for (const ProfileValuePtr &profile : sysProCon->profileArr()) {
            auto item = ProfileMenuData::initWithProfileValue(profile);
            item->type = 1;
            ZqTreeNode::initWithData(item, m_profileNode.get());
        }
    }
    OstrixAction::refreshMenuListData(m_profileList, this, m_profileNode.get(), 188);
}

void MainView::onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode)
{
    if (list != m_profileList || !SelNode)
        return;
    // Gives null for a node that carries other data, and such a selection is ignored.
    const auto item = std::dynamic_pointer_cast<ProfileMenuData>(SelNode->nodeData());
    if (item)
        m_library->onMenulistSelected(item->profileId, item->profileName);
}

void MainView::bringToFront()
{
    window()->raise();
    window()->activateWindow();
}

// Checks for an open sub-window before making the view, which saves building one that open() would
// delete. The view gets its index and the page's current record before fillSettingData, which
// shows them; the edited record travels back through the callback given to open(), not through the
// finished signal.
void MainView::openKeyAssign(int index)
{
    if (index < 0 || index >= kButtonCount || m_subWindows->isAnyOpen())
        return;
    using Kind = OstrixLayout::SubWindowKind;
    auto *view = BrafoImageView::create<KeyAssignView>(MainSubWindows::viewFrame(Kind::KeyAssign));
    view->setAccessibleName(QStringLiteral("Button assignment"));
    KeyAssignController *dialog = view->controller();
    dialog->setDeviceWriteRunner(m_controller->environment().runDeviceWrite);
    dialog->setShowInfoMessage(m_controller->environment().showInfoMessage);
    view->setBtnIndex(index);
    view->setTmpBtnInfo(selProfile.btnInfo[static_cast<std::size_t>(index)]);
    view->fillSettingData();
    // The callback below is stored in MainSubWindows and runs when the window closes, so it must
    // notice if the view is gone by then; it reports no record in that case.
    const QPointer<KeyAssignView> guarded(view);
    // Passes false because the result callback hands the record to the controller, so the page is
    // not marked as changed here.
    connect(view, &KeyAssignView::finished, view, [view] { MainSubWindows::closeSubWindow(view, false); });
    ZqNoTitleWindow *window = m_subWindows->open(Kind::KeyAssign, view, [guarded]() -> std::optional<BTN_INFO> {
        if (!guarded)
            return std::nullopt;
        // Closed other than by OK or Cancel: as Cancel, so the mouse holds the page's record.
        if (!guarded->isFinished())
            guarded->controller()->cancel();
        return guarded->tmpBtnInfo();
    });
    if (window)
        emit keyAssignShown(window);
}

void MainView::openSubWindow(int tag)
{
    const MainViewEnvironment &environment = m_controller->environment();
    if (tag == MainViewController::kPreformanceBtn) {
        using Kind = MainSubWindows::Kind;
        m_subWindows->open(Kind::Performance, BrafoImageView::create<PerformanceView>(MainSubWindows::viewFrame(Kind::Performance)));
        return;
    }
    if (tag == MainViewController::kLightOptionBtn) {
        LightViewEnvironment light{environment.runDeviceWrite, environment.showInfoMessage};
        auto *view = BrafoImageView::create<LightView>(MainSubWindows::viewFrame(MainSubWindows::Kind::Light), light);
        // open() deletes the view when it refuses it, so the view may be filled only after a
        // window came back.
        if (m_subWindows->open(MainSubWindows::Kind::Light, view))
            view->fillSettingData();
        return;
    }
    if (tag == MainViewController::kMacroSettingBtn) {
        MacroViewController::Environment macro;
        // The callback holds its own copy of showInfoMessage. The macro controller passes text
        // keys, and both message callbacks translate them through tooltipFor before showing them.
        macro.showInfoMessage = [show = environment.showInfoMessage](const QString &key) {
            if (show)
                show(tooltipFor(key.toUtf8().constData()));
        };
        macro.chooseInfoMessage = [](const QString &key) { return ZqAction::ChooseInfoMessage(tooltipFor(key.toUtf8().constData())); };
        // Both file panels return an empty string when the user cancels. The suggested file is
        // folder, a slash and name, so folder "/a" with "b.mac" starts the panel at "/a/b.mac".
        macro.savePanel = [this](const QString &folder, const QString &name) {
            return QFileDialog::getSaveFileName(window(), tooltipFor("export macro"), folder + QLatin1Char('/') + name,
                                                QStringLiteral("Macro (*.mac)"));
        };
        macro.openPanel = [this](const QString &folder) {
            return QFileDialog::getOpenFileName(window(), tooltipFor("Import macro"), folder, QStringLiteral("Macro (*.mac)"));
        };
        auto *view = BrafoImageView::create<MacroView>(MainSubWindows::viewFrame(MainSubWindows::Kind::Macro), macro);
        m_subWindows->open(MainSubWindows::Kind::Macro, view);
        return;
    }
    qCInfo(lcOstrixApp) << "The window of button" << tag << "is not part of this version yet.";
}
