// Both windows are placed from their table; the selectors and the slider block tell the logic
// what the user did, and the logic's answers are shown with m_showing set so the selectors do
// not take them for new choices.
#include "LevelWindowView.h"

#include "BusyDeviceWrite.h"
#include "MenuInfo.h"
#include "OstrixActionMenus.h"
#include "OstrixActionViews.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "ZqActionGui.h"
#include "ZqButton.h"
#include "ZqImageView.h"
#include "ZqMenulist.h"
#include "ZqNoTitleWindow.h"
#include "ZqProgressBar.h"
#include "ZqSetpPanelObj.h"
#include "ZqTextField.h"
#include "ZqTreeNode.h"

#include <QKeyEvent>
#include <QTimer>

namespace {

// Without a tooltip table, or with no entry in it, the English key itself is shown.
QString tooltip(const QString &english)
{
    const QString shown = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return shown.isEmpty() ? english : shown;
}

// Fills just the callbacks left empty, so a caller can supply its own device writing or messages
// and keep them.
LevelEditEnvironment withProgramDefaults(LevelEditEnvironment environment)
{
    if (!environment.runDeviceWrite)
        environment.runDeviceWrite = BusyDeviceWrite::run;
    if (!environment.showInfoMessage)
        environment.showInfoMessage = [](const QString &text) { ZqAction::showInfoMessage(text); };
    return environment;
}

} // namespace

LevelWindowView::LevelWindowView(const OstrixLayout::LevelWindowLayout &layout, LevelEditController::Window window,
                                 LevelEditEnvironment environment)
    : m_layout(layout), m_window(window),
      m_controller(std::make_unique<LevelEditController>(window, withProgramDefaults(std::move(environment))))
{
    // From here the controller can call back, but the surface methods use the level views and
    // selectors without null checks. Nothing may make it show data before initControls has run.
    m_controller->setSurface(this);
}

// The controller is a member and is destroyed after this body, so it is detached from the view
// first. The menu list is deleted by hand.
LevelWindowView::~LevelWindowView()
{
    m_controller->setSurface(nullptr);
    delete m_levelMenuList;
}

// Lets shared code name a control by its performance window tag in both windows. A control without
// a counterpart in the level window gives 0, which buttonWithTag never matches.
int LevelWindowView::tagOf(int performanceTag) const
{
    if (isPerformance())
        return performanceTag;
    switch (performanceTag) {
    case LevelEditController::kApplyBtn: return LevelEditController::kLevelApplyBtn;
    case LevelEditController::kOkBtn: return LevelEditController::kLevelOkBtn;
    case LevelEditController::kCancelBtn: return LevelEditController::kLevelCancelBtn;
    case LevelEditController::kEnableXYChk: return LevelEditController::kLevelEnableXYChk;
    default: return 0;
    }
}

void LevelWindowView::initData()
{
    setImageByName(QString::fromLatin1(m_layout.picture) + QStringLiteral("_Normal.png"));
    setAccessibleName(tooltip(isPerformance() ? QStringLiteral("Performance settings") : QStringLiteral("Sensitivity levels")));
    // The view can hold the focus itself, so Escape reaches keyPressEvent even when no field or
    // button has it.
    setFocusPolicy(Qt::StrongFocus);
}

// The button gets no text, so the one key supplies both the hover text and the name a screen
// reader announces.
ZqButton *LevelWindowView::addOwnImageButton(const QRect &frame, int tag, const QString &picture, const QString &tooltipKey)
{
    ZqButton *button = OstrixAction::AddButton(frame, {}, {}, this);
    OstrixAction::setBtnNoanomaly(button, picture, this);
    button->setTag(tag);
    button->setToolTip(tooltip(tooltipKey));
    button->setAccessibleName(tooltip(tooltipKey));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Does the same without giving the button pictures of its own.
ZqButton *LevelWindowView::addCutOutButton(const QRect &frame, int tag, const QString &tooltipKey)
{
    ZqButton *button = OstrixAction::AddButton(frame, {}, {}, this);
    button->setTag(tag);
    button->setToolTip(tooltip(tooltipKey));
    button->setAccessibleName(tooltip(tooltipKey));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void LevelWindowView::initControls()
{
    // Level backgrounds first, so the level views lie on top of them.
    m_bgViewSetp = new ZqSetpPanelObj(this);
    m_bgViewSetp->setDelegate(this);
    // n counts from 0, while pictures, names and selector entries count from 1: the third
    // background is n = 2, picture 3 and selector index 3.
    for (int n = 0; n < 5; ++n) {
        const QString picture = QString::fromLatin1(OstrixLayout::kLevelBackgroundPicture).arg(n + 1);
        auto *background = new ZqButton(this);
        background->setGeometry(m_layout.levelBackground(n));
        background->setNormalImage(OstrixAction::imageNamed(picture + QStringLiteral(".png")));
        // Hovering uses the normal picture, so the background does not change under the pointer.
        background->setOverImage(OstrixAction::imageNamed(picture + QStringLiteral(".png")));
        background->setDownImage(OstrixAction::imageNamed(picture + QStringLiteral("_Active.png")));
        background->setDisableImage(OstrixAction::imageNamed(picture + QStringLiteral("_Disable.png")));
        background->setIsNoanomaly(true);
        // The keyboard reaches a level through its fields, so the background stays out of the
        // focus chain.
        background->setFocusPolicy(Qt::NoFocus);
        background->setAccessibleName(tooltip(QStringLiteral("Sensitivity level")) + QLatin1Char(' ') + QString::number(n + 1));
        background->show();
        m_levelBgViews.at(static_cast<std::size_t>(n)) = background;
        m_bgViewSetp->addSetp(background);
    }
    // Each level gets two views in the same place, one with a single field and one with X and Y.
    // Both start hidden and showLevelViews shows at most one of them, so switching the axes needs
    // no rebuilding.
    for (int n = 0; n < 5; ++n) {
        for (int type : {1, 2}) {
            LevelView *view = BrafoImageView::create<LevelView>(m_layout.levelView(n), n + 1);
            view->setShowType(type);
            view->setLevelDelegate(this);
            view->addToSuperview(this);
            view->hide();
            (type == 1 ? m_levelViewArrs : m_levelXYViewArrs).at(static_cast<std::size_t>(n)) = view;
        }
    }

    m_dpiSliderView = BrafoImageView::create<DpiSliderView>(m_layout.slider);
    m_dpiSliderView->setImgDelegate(this);
    m_dpiSliderView->addToSuperview(this);

    m_enableXYChk = OstrixAction::AddCheckBox(m_layout.enableXYChk, {}, {}, this);
    OstrixAction::setBtnNoanomaly(m_enableXYChk, QString::fromLatin1(OstrixLayout::kCheckPicture), this);
    m_enableXYChk->setTag(tagOf(LevelEditController::kEnableXYChk));
    m_enableXYChk->setToolTip(tooltip(QStringLiteral("Enable X-Y Axis")));
    m_enableXYChk->setAccessibleName(tooltip(QStringLiteral("Enable X-Y Axis")));
    m_enableXYChk->setFocusPolicy(Qt::StrongFocus);
    m_enableXYLab = new ZqImageView(this);
    m_enableXYLab->setGeometry(m_layout.enableXYLab);
    m_enableXYLab->setImage(OstrixAction::imageNamed(QString::fromLatin1(OstrixLayout::kEnableXYTextPicture) + QStringLiteral(".png")));
    // The caption is just a picture; mouse events pass through it to what lies beneath.
    m_enableXYLab->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_enableXYLab->show();

    // These controls exist in the performance window alone. Elsewhere their pointers stay null,
    // which is why setLevelCountTitle, showRate and showLift test them first.
    if (isPerformance()) {
        m_levelSelBtn = addCutOutButton(m_layout.levelSelBtn, LevelEditController::kLevelSelBtn,
                                        QStringLiteral("Sensitivity level setting"));
        OstrixAction::setBtnAtr(m_levelSelBtn);
        m_rateSetp = new ZqSetpPanelObj(this);
        m_rateSetp->setDelegate(this);
        const char *rateKeys[] = {"USB Report rate: 125Hz", "USB Report rate: 250Hz", "USB Report rate: 500Hz",
                                  "USB Report rate: 1000Hz"};
        // The tags run on from kRate125Btn, so the four rate tags must stay consecutive;
        // buttonAction recognises them by range. For 500Hz, r is 2, the tag is kRate125Btn + 2 and
        // the selector index is 3.
        for (int r = 0; r < 4; ++r) {
            ZqButton *rate = addOwnImageButton(m_layout.rateBtns.at(static_cast<std::size_t>(r)), LevelEditController::kRate125Btn + r,
                                               QString::fromLatin1(OstrixLayout::kRatePictures.at(static_cast<std::size_t>(r))),
                                               QString::fromLatin1(rateKeys[r]));
            m_rateSetp->addSetp(rate);
        }
        m_liftPro = OstrixAction::AddProBar(m_layout.liftPro, {}, this, OstrixAction::imageNamed(QStringLiteral("Slider.png")),
                                            LevelEditController::kMaxLift, 0);
        m_liftPro->setTag(LevelEditController::kLiftPro);
        m_liftPro->setFocusPolicy(Qt::StrongFocus);
        m_liftPro->setToolTip(tooltip(QStringLiteral("Lift-off height")));
        m_liftPro->setAccessibleName(tooltip(QStringLiteral("Lift-off height")));
        m_liftValue = OstrixAction::AddLabTextField(m_layout.liftValue, this);
        m_liftValue->setTextColor(QColor(226, 226, 230));
    }
    ZqButton *apply = addCutOutButton(m_layout.applyBtn, tagOf(LevelEditController::kApplyBtn), QStringLiteral("Apply"));
    ZqButton *cancel = addCutOutButton(m_layout.cancelBtn, tagOf(LevelEditController::kCancelBtn), QStringLiteral("Cancel"));
    ZqButton *ok = addCutOutButton(m_layout.okBtn, tagOf(LevelEditController::kOkBtn), QStringLiteral("Close"));

    // Tab goes top to bottom: level count, the switch, the levels, the sliders, rate, lift, buttons.
    QList<QWidget *> order{m_levelSelBtn, m_enableXYChk};
    // Fields of both kinds can be listed together because Tab passes over hidden widgets.
    for (int n = 0; n < 5; ++n)
        order << levelView(n)->dpiEdt() << levelXYView(n)->dpiXEdt() << levelXYView(n)->dpiYEdt();
    order << m_dpiSliderView->upPro() << m_dpiSliderView->mainPro() << m_dpiSliderView->downPro();
    if (m_rateSetp) {
        for (int r = 1; r <= m_rateSetp->count(); ++r)
            order << m_rateSetp->buttonAt(r);
    }
    order << m_liftPro << apply << cancel << ok;
    // Controls this window does not have are null in the list and must go before neighbours are
    // linked in pairs.
    order.removeAll(nullptr);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// Deferring has to be switched on before the data is filled in; showEvent later releases the
// writes held back.
void LevelWindowView::refreshData()
{
    if (isPerformance())
        OstrixAction::refreshMenuListData(m_levelMenuList, this, levelMenuNode.get(), 73);
    // The saved rate goes to the mouse once the window is up, not before it appears.
    m_controller->setDeferLiveWrites(true);
    fillSettingData();
}

// The Close event goes to the window around this view, so a filter on that window is needed to see
// it. Installing the filter again on a later show does not make it run twice.
void LevelWindowView::showEvent(QShowEvent *event)
{
    BrafoImageView::showEvent(event);
    if (QWidget *holder = window(); holder != this)
        holder->installEventFilter(this);
    // The zero timer lets the show finish and runs from the event loop; it is dropped if the view
    // is destroyed before that.
    QTimer::singleShot(0, this, [this] { m_controller->flushLiveWrites(); });
}

bool LevelWindowView::eventFilter(QObject *watched, QEvent *event)
{
    // Closed by the window manager (Alt+F4): as Cancel, so the mouse gets the saved settings back.
    if (event->type() == QEvent::Close && watched == window() && !m_closing) {
        // Set before the cancel, so that closeWindow, if the controller calls it, returns at once
        // and does not close a second time. The close event itself then carries on.
        m_closing = true;
        m_controller->buttonAction(tagOf(LevelEditController::kCancelBtn));
    }
    return BrafoImageView::eventFilter(watched, event);
}

void LevelWindowView::fillSettingData() { m_controller->fillSettingData(); }

void LevelWindowView::saveData() { m_controller->saveData(); }

// Searches direct children only. Tag 0 means no tag and finds nothing.
ZqButton *LevelWindowView::buttonWithTag(int tag) const
{
    for (QObject *child : children()) {
        auto *button = qobject_cast<ZqButton *>(child);
        if (button && button->tag() == tag && tag != 0)
            return button;
    }
    return nullptr;
}

// The checkbox and the level count button are dealt with here, since they need the checked state
// or the menu list. Tags that no test catches, such as Apply, OK and Cancel, go to the controller.
void LevelWindowView::buttonAction(ZqButton *sender)
{
    if (sender == nullptr)
        return;
    const int tag = sender->tag();
    if (sender == m_enableXYChk) {
        m_controller->setSeparate(sender->Checked());
        return;
    }
    if (tag == LevelEditController::kLevelSelBtn && m_levelMenuList) {
        OstrixAction::showMenulistWithBtn(sender, m_levelMenuList);
        return;
    }
    // The rate buttons act through their selector.
    if (tag >= LevelEditController::kRate125Btn && tag <= LevelEditController::kRate1000Btn)
        return;
    m_controller->buttonAction(tag);
}

// Stores the new height with the controller, then updates the number beside the slider.
void LevelWindowView::onProgressChange(ZqProgressBar *sender)
{
    if (!isPerformance() || sender != m_liftPro)
        return;
    m_controller->setLift(sender->intValue());
    showLift(sender->intValue());
}

// Escape is sent as this window's Cancel button, using the tag that belongs to the window kind.
void LevelWindowView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_controller->buttonAction(tagOf(LevelEditController::kCancelBtn));
        return;
    }
    BrafoImageView::keyPressEvent(event);
}

// ---- What the user does ----

void LevelWindowView::onLevelChange(LevelView *sender)
{
    // Level views count from 1, the controller from 0.
    if (sender != nullptr)
        m_controller->onLevelChange(sender->levelIndex() - 1);
}

// The view holds a code, but the controller is given DPI. With X changed to code 32 on level 2, it
// gets index 1, type 1 and 1600.
void LevelWindowView::onDpiChange(LevelView *sender, int type)
{
    if (sender == nullptr)
        return;
    const int code = type == 0 ? sender->dpiValue() : type == 1 ? sender->dpiXValue() : sender->dpiYValue();
    m_controller->onDpiChange(sender->levelIndex() - 1, type, static_cast<long long>(code) * 50);
}

// The block reports itself, not which of its sliders moved, so the values are compared with the
// controller's. If the controller holds X 16 and Y 16 and the block reads 16 and 20, just kDownTag
// with 20 is sent. If nothing differs, nothing is sent.
void LevelWindowView::OnChangeSliderValue(DpiSliderView *sender)
{
    if (sender == nullptr)
        return;
    // Only the moved slider differs from what the logic holds.
    if (sender->showType() == 2) {
        if (sender->dpiXValue() != m_controller->sliderX())
            m_controller->onSliderChange(DpiSliderView::kUpTag, sender->dpiXValue());
        if (sender->dpiYValue() != m_controller->sliderY())
            m_controller->onSliderChange(DpiSliderView::kDownTag, sender->dpiYValue());
    } else if (sender->dpiValue() != m_controller->sliderValue()) {
        m_controller->onSliderChange(DpiSliderView::kMainTag, sender->dpiValue());
    }
}

bool LevelWindowView::shouldSelectIndex(int, int, ZqSetpPanelObj *) { return true; }

// Selections made by showSelectedBackground and showRate arrive here too and are dropped through
// m_showing; without that, showing a value would count as choosing it. Selector indexes start at
// 1, the controller's at 0.
void LevelWindowView::onSelectIndex(int index, int, ZqSetpPanelObj *Sender)
{
    if (m_showing)
        return;
    if (Sender == m_bgViewSetp)
        m_controller->onLevelChange(index - 1);
    else if (Sender == m_rateSetp)
        m_controller->chooseRate(index - 1);
}

// The list is not checked, as this view is made the delegate of one menu only. Entries without
// MenuInfo are ignored.
void LevelWindowView::onMenulistSelected(ZqMenulist *, ZqTreeNode *SelNode)
{
    if (SelNode == nullptr)
        return;
    if (const std::shared_ptr<MenuInfo> entry = SelNode->nodeDataAs<MenuInfo>())
        m_controller->onLevelCountChosen(entry->functionID, entry->titleStr);
}

// ---- What the logic shows ----

void LevelWindowView::showLevelViews(bool xy, int count)
{
    // Remembered for setActiveLevel, which picks its set of views by it.
    m_xyShown = xy;
    // With a count of 3, the views of levels 0 to 2 are shown and backgrounds 3 and 4 are
    // disabled. A count of 0 hides all the views but leaves the backgrounds as they were.
    for (int n = 0; n < 5; ++n) {
        levelView(n)->setVisible(!xy && n < count);
        levelXYView(n)->setVisible(xy && n < count);
        // A level beyond those in use cannot be chosen: the mouse would run a level it skips.
        if (count > 0)
            levelBackground(n)->setEnabled(n < count);
    }
}

// Both views of the level are updated, the hidden one included, so the values are right as soon as
// the axes are switched.
void LevelWindowView::showLevelValues(int level, int single, int x, int y)
{
    levelView(level)->setDpiValue(single);
    levelXYView(level)->setDpiXValue(x);
    levelXYView(level)->setDpiYValue(y);
}

// Views of the kind not shown are switched off as well, so none stays active unseen. m_xyShown
// must already be up to date, through showLevelViews or setXYChecked.
void LevelWindowView::setActiveLevel(int level)
{
    const auto &views = m_xyShown ? m_levelXYViewArrs : m_levelViewArrs;
    const auto &others = m_xyShown ? m_levelViewArrs : m_levelXYViewArrs;
    for (LevelView *view : others)
        view->setIsActive(false);
    // The other levels let go before the new one is activated, because letting go commits a
    // focused edit and activating may move the focus. A level outside 0 to 4 leaves none active.
    for (int n = 0; n < 5; ++n) {
        if (n != level)
            views.at(static_cast<std::size_t>(n))->setIsActive(false);
    }
    if (level >= 0 && level < 5)
        views.at(static_cast<std::size_t>(level))->setIsActive(true);
}

// The flag keeps onSelectIndex from reporting this selection to the controller as a click.
void LevelWindowView::showSelectedBackground(int level)
{
    m_showing = true;
    m_bgViewSetp->selectindex(level + 1);
    m_showing = false;
}

void LevelWindowView::showSlider(int showType, int value, int x, int y)
{
    m_dpiSliderView->setShowType(showType);
    m_dpiSliderView->setDpiValue(value);
    m_dpiSliderView->setDpiXValue(x);
    m_dpiSliderView->setDpiYValue(y);
}

void LevelWindowView::setXYChecked(bool checked)
{
    m_enableXYChk->setChecked(checked);
    // Kept in step with the checkbox, so a following setActiveLevel works on the right views even
    // before showLevelViews is called.
    m_xyShown = checked;
}

void LevelWindowView::setLevelCountTitle(const QString &title)
{
    if (m_levelSelBtn)
        m_levelSelBtn->setText(title);
}

// rate counts from 0 in the order of the buttons: 3 selects the fourth, 1000Hz. As with the
// backgrounds, m_showing stops the selection from coming back as a choice.
void LevelWindowView::showRate(int rate)
{
    if (!m_rateSetp)
        return;
    m_showing = true;
    m_rateSetp->selectindex(rate + 1);
    m_showing = false;
}

// Serves the controller as well as onProgressChange, so slider and number stay together whichever
// side made the change.
void LevelWindowView::showLift(int height)
{
    if (m_liftPro)
        m_liftPro->setIntValue(height);
    if (m_liftValue)
        m_liftValue->setText(QString::number(height));
}

void LevelWindowView::closeWindow(int code)
{
    // Does nothing unless the view sits inside a ZqNoTitleWindow, or if closing has already begun.
    auto *window = qobject_cast<ZqNoTitleWindow *>(this->window());
    if (window == nullptr || window == static_cast<QWidget *>(this) || m_closing)
        return;
    // Must come before the close below: the Close event passes through eventFilter, which would
    // otherwise treat it as a Cancel even after OK.
    m_closing = true;
    // In a modal run the code becomes the result of runModal; a window shown without one is simply
    // closed and the code is not used.
    if (window->isInModalRun())
        window->stopModal(code);
    else
        window->close();
}
