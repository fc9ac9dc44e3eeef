// Controls placed from the macro layout table. While a recording runs, the window's own key and
// mouse events are read before any widget sees them, so a click lands once as a step wherever
// it falls, and only the running recording's stop button keeps its click.
#include "MacroView.h"

#include "MainSubWindows.h"
#include "MenuInfo.h"
#include "OstrixActionEvdevKeys.h"
#include "OstrixActionMacros.h"
#include "OstrixActionMenus.h"
#include "OstrixActionViews.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "RigthMouseTBView.h"
#include "TooltipManager.h"
#include "ZqButton.h"
#include "ZqImageView.h"
#include "ZqMenulist.h"
#include "ZqNumberTextField.h"
#include "ZqSetpPanelObj.h"
#include "ZqTextField.h"
#include "ZqTreeNode.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWindow>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

namespace {

using Kind = OstrixLayout::MacroControlKind;
using Control = OstrixLayout::MacroControl;

// Also supplies the buttons' accessible names in initControls, so a button without a translated
// text is still announced by its key. A null key gives an empty string.
QString tooltipFor(const char *key)
{
    if (key == nullptr)
        return QString();
    const QString english = QString::fromLatin1(key);
    const QString text = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return text.isEmpty() ? english : text;
}

QPixmap stepIcon(int keyFlag)
{
    // The order of the names is the numbering of keyFlag, from 0 for key down to 4 for mouse up.
    // Any other value gives a null pixmap, for which cell sets no icon.
    static const char *names[] = {"MacroList_KeyDown.jpg", "MacroList_KeyUp.jpg", "MacroList_Command.png",
                                  "MacroList_MouseDown.jpg", "MacroList_MouseUp.jpg"};
    if (keyFlag < 0 || keyFlag > 4)
        return QPixmap();
    return OstrixAction::imageNamed(QString::fromLatin1(names[keyFlag]));
}

QTableWidgetItem *cell(const QString &text, const QPixmap &icon = {})
{
    auto *item = new QTableWidgetItem(text);
    if (!icon.isNull())
        item->setIcon(QIcon(icon));
    item->setForeground(Qt::white);
    // Leaves out the editable flag, so a row can be selected but a step cannot be typed over in
    // the table.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

MacroView::MacroView(MacroViewController::Environment environment) : m_controller(std::move(environment))
{
    m_controller.setSurface(this);
    setAccessibleName(QStringLiteral("Macro editor"));
    setFocusPolicy(Qt::StrongFocus);
}

// Cuts the links to objects that can outlive the view. The macro list is shared, so its delegate
// is cleared only while it is still this view; another user of the list may have taken it over.
MacroView::~MacroView()
{
    if (macroMenuList && macroMenuList->delegate() == this)
        macroMenuList->setDelegate(nullptr);
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_controller.setSurface(nullptr);
    // Unlike the shared macro list, this one belongs to the view. Deleting a null pointer does
    // nothing, so it need not have been made.
    delete m_insertMenuList;
}

void MacroView::initData()
{
    setImageByName(QString::fromLatin1(OstrixLayout::kMacroViewPicture) + QStringLiteral("_Normal.png"));
    setBgColor(Qt::black);
}

void MacroView::initControls()
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(15);
    // Each row becomes one widget, kept in m_controls under its id. Other methods reach the
    // widgets by id without a null test, so the table needs a row for each id they use.
    for (const OstrixLayout::MacroViewControl &entry : OstrixLayout::macroViewControls()) {
        const QRect frame = entry.frame.topLeft();
        QWidget *widget = nullptr;
        switch (entry.kind) {
        case Kind::Button:
        case Kind::PopUpButton:
        case Kind::RadioItem: {
            ZqButton *b = OstrixAction::AddButton(frame, {}, {}, this);
            // buttonAction gets the id back from this tag by subtracting kMacroFirstTag.
            b->setTag(OstrixLayout::macroTag(entry.id));
            b->setFocusPolicy(Qt::StrongFocus);
            b->setZqBtnDelege(this);
            b->setAccessibleName(tooltipFor(entry.label ? entry.label : entry.tooltipKey));
            if (entry.kind == Kind::PopUpButton)
                OstrixAction::setBtnAtr(b);
            // The pause button shares the record row's place, so its pictures are its own.
            if (entry.id == Control::insertIntBtn)
                OstrixAction::setBtnNoanomaly(b, QStringLiteral("MacroViewIntBtn"), this);
            widget = b;
            break;
        }
        case Kind::TextField:
            m_macroNameTxt = OstrixAction::AddTextField(frame, this);
            m_macroNameTxt->setFont(arial);
            m_macroNameTxt->setAccessibleName(QStringLiteral("Macro name"));
            m_macroNameTxt->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #0c0c0e; border: 1px solid #3a3a44;"
                                                         " padding: 0 4px; } QLineEdit:disabled { color: #5a5a62; }"));
            // editingFinished also fires when the field merely loses the focus, so the name is
            // passed on only if it differs from the current macro's. With no macro chosen nothing
            // is sent.
            connect(m_macroNameTxt, &QLineEdit::editingFinished, this, [this] {
                if (m_controller.currMacroInfo() && m_macroNameTxt->text() != m_controller.currMacroInfo()->nameStr)
                    m_controller.onMacroNameTextChange(m_macroNameTxt->text());
            });
            widget = m_macroNameTxt;
            break;
        case Kind::NumberField: {
            // Both pause fields are made here and the id decides which member keeps the pointer.
            // onNumTextChange later tells them apart by that pointer.
            ZqNumberTextField *field = OstrixAction::AddNumTextField(frame, this, 5000, 0, 4, false);
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            field->setFont(arial);
            field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #0c0c0e; border: 1px solid #3a3a44;"
                                                " padding: 0 3px; } QLineEdit:disabled { color: #5a5a62; }"));
            field->setAccessibleName(entry.id == Control::defDelayTxt ? QStringLiteral("Fixed pause in milliseconds")
                                                                      : QStringLiteral("Inserted pause in milliseconds"));
            (entry.id == Control::defDelayTxt ? m_defDelayTxt : m_insertDefDelayTxt) = field;
            widget = field;
            break;
        }
        case Kind::StepTable:
            m_keytbView = new RigthMouseTBView(this);
            m_keytbView->setGeometry(frame);
            m_keytbView->setZqBtnDelege(this);
            // reloadSteps moves the current cell while it fills the table, and m_filling keeps
            // that from being taken for the user's choice. Row changes during a recording are not
            // choices either.
            connect(m_keytbView, &QTableWidget::currentCellChanged, this, [this](int row) {
                if (!m_filling && !m_controller.isRecord())
                    m_controller.selectRow(row);
            });
            widget = m_keytbView;
            break;
        case Kind::PanelImage:
            m_insertMarkImgView = new ZqImageView(this);
            m_insertMarkImgView->setGeometry(frame);
            m_insertMarkImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = m_insertMarkImgView;
            break;
        }
        // Each branch above has to set widget, or there is nothing here to name and store.
        widget->setObjectName(QString::fromLatin1(entry.name));
        m_controls.at(static_cast<std::size_t>(entry.id)) = widget;
    }
    // The panel picture goes beneath its siblings, so it cannot cover the insert controls,
    // whatever their order in the table.
    m_insertMarkImgView->lower();

    m_delaySetp = new ZqSetpPanelObj(this);
    m_insertDelaySetp = new ZqSetpPanelObj(this);
    // Positions in a selector follow the order of adding and count from 1. buttonAction works them
    // out from the ids, so this order must match that of the enum.
    for (Control c : {Control::autoDelayChk, Control::defDelayChk, Control::lgnoreDelayChk})
        m_delaySetp->addSetp(button(c));
    for (Control c : {Control::insertAutoDelayChk, Control::insertDefDelayChk, Control::insertLgnoreDelayChk})
        m_insertDelaySetp->addSetp(button(c));
    m_delaySetp->setDelegate(this);
    m_insertDelaySetp->setDelegate(this);

    // Tab follows the reading order of the table.
    QWidget *previous = nullptr;
    for (QWidget *next : m_controls) {
        // The picture takes no part in the tab order. previous is left as it is, so the chain
        // joins the controls on either side of it.
        if (next == m_insertMarkImgView)
            continue;
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    initTooltip();
}

void MacroView::initTooltip()
{
    // Reaches the widgets through m_controls, so it can run only once the loop in initControls has
    // filled it.
    for (const OstrixLayout::MacroViewControl &entry : OstrixLayout::macroViewControls()) {
        if (entry.tooltipKey)
            control(entry.id)->setToolTip(tooltipFor(entry.tooltipKey));
    }
}

// Prepares both menu lists before the controller refreshes, so they are in place when it starts to
// update the view.
void MacroView::refreshData()
{
    // The shared list exists once attached; attaching again is harmless.
    OstrixAction::attachMacroMenuList();
    OstrixAction::refreshMenuList();
    if (macroMenuList) {
        // Set again at each refresh, and once more before the list is opened in buttonAction,
        // because another user of the shared list may have changed the delegate or the width.
        macroMenuList->setDelegate(this);
        macroMenuList->setMenuWidth(195);
    }
    OstrixAction::refreshMenuListData(m_insertMenuList, this, macroInsertMenuNode.get(), 195);
    m_controller.refreshData();
}

// Gives nullptr for a control that is not a ZqButton, such as a text field, so callers that use
// the result directly must pass a button's id.
ZqButton *MacroView::button(Control id) const { return qobject_cast<ZqButton *>(control(id)); }

void MacroView::buttonAction(ZqButton *sender)
{
    if (!sender)
        return;
    // Turns the tag into a control id: kMacroFirstTag itself is id 0. Tags outside the macro range
    // are ignored.
    const int index = sender->tag() - OstrixLayout::kMacroFirstTag;
    if (index < 0 || index >= OstrixLayout::kMacroControlCount)
        return;
    const auto id = static_cast<Control>(index);
    // During a recording no menu opens and no selector moves from here; the controller alone
    // decides what each button does.
    if (m_controller.isRecord()) {
        m_controller.buttonAction(id);
        return;
    }
    switch (id) {
    case Control::macroNameBtn:
        if (macroMenuList) {
            macroMenuList->setDelegate(this);
            macroMenuList->setMenuWidth(195);
            OstrixAction::showMenulistWithBtn(sender, macroMenuList);
        }
        return;
    case Control::insertBtn:
        if (m_insertMenuList)
            OstrixAction::showMenulistWithBtn(sender, m_insertMenuList);
        return;
    case Control::autoDelayChk: case Control::defDelayChk: case Control::lgnoreDelayChk:
        // The three ids must follow one another in the enum: the one two past autoDelayChk gives
        // position 3. The controller is not called here, as the choice reaches it through
        // onSelectIndex.
        m_delaySetp->selectindex(index - static_cast<int>(Control::autoDelayChk) + 1);
        return;
    case Control::insertAutoDelayChk: case Control::insertDefDelayChk: case Control::insertLgnoreDelayChk:
        m_insertDelaySetp->selectindex(index - static_cast<int>(Control::insertAutoDelayChk) + 1);
        return;
    default:
        m_controller.buttonAction(id);
        return;
    }
}

// The flag is true for the insert panel's pause and false for the fixed pause.
void MacroView::onNumTextChange(ZqNumberTextField *sender)
{
    m_controller.onDelayTextChange(sender == m_insertDefDelayTxt, sender->intValue());
}

// Setting the text from code does not emit editingFinished, so showing a name is not mistaken for
// renaming the macro.
void MacroView::setMacroName(const QString &name)
{
    button(Control::macroNameBtn)->setText(name);
    m_macroNameTxt->setText(name);
}

void MacroView::reloadSteps(int row)
{
    // Must stay set until the selection below is done, since setCurrentCell emits
    // currentCellChanged too. An early return in between would leave the table's row choices
    // ignored.
    m_filling = true;
    const QList<MacroKeyInfo> &steps = m_controller.keyArrs();
    m_keytbView->setRowCount(static_cast<int>(steps.size()));
    const QPixmap delayIcon = OstrixAction::imageNamed(QStringLiteral("MacroList_Delay.jpg"));
    for (int r = 0; r < steps.size(); ++r) {
        const MacroKeyInfo &step = steps.at(r);
        // Columns 0 and 1 show the step, 2 and 3 the pause. setItem deletes the item it replaces
        // and setRowCount drops surplus rows, so old contents need no clearing first.
        m_keytbView->setItem(r, 0, cell(QString(), stepIcon(step.keyFlag)));
        m_keytbView->setItem(r, 1, cell(MacroViewController::stepText(step)));
        m_keytbView->setItem(r, 2, cell(QString(), delayIcon));
        m_keytbView->setItem(r, 3, cell(MacroViewController::delayText(step)));
    }
    // A row outside the list, such as -1 or any row of an empty macro, leaves nothing selected.
    if (row >= 0 && row < steps.size()) {
        m_keytbView->setCurrentCell(row, 1);
        m_keytbView->selectRow(row);
        m_keytbView->scrollToItem(m_keytbView->item(row, 1));
    } else {
        m_keytbView->clearSelection();
    }
    m_filling = false;
}

void MacroView::setControlsEnabled(const Enabled &enabled)
{
    // The flags are indexed by control id, the same way as m_controls.
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        const auto id = static_cast<Control>(i);
        // The table and the panel picture stay usable: the table records in capture mode.
        if (id == Control::keytbView || id == Control::insertMarkImgView)
            continue;
        m_controls.at(i)->setEnabled(enabled[i]);
    }
}

void MacroView::setCaptureMode(bool capture)
{
    // The running recording's stop button is kept out of capture so that it still works as a
    // button. Which one that is depends on isInsertRecord, so the controller has to know the kind
    // of recording before it calls this.
    const Control stop = m_controller.isInsertRecord() ? Control::insertStopBtn : Control::stopBtn;
    for (QWidget *widget : m_controls) {
        // With capture false the whole expression is false, so the same loop releases every button
        // again.
        if (auto *b = qobject_cast<ZqButton *>(widget))
            b->setIsCaptureMouseEvent(capture && b != button(stop));
    }
    m_keytbView->setIsCaptureMouseEvent(capture);
    if (capture) {
        // The native window may have been missing or different at the last showEvent. If it is
        // already watched, this does nothing.
        watchWindow();
        // Takes the focus from whatever had it; a name still being edited then sends
        // editingFinished.
        m_keytbView->setFocus(Qt::OtherFocusReason);
    }
}

void MacroView::showDelayModes(int delayPosition, int insertDelayPosition)
{
    m_delaySetp->selectindex(delayPosition);
    m_insertDelaySetp->selectindex(insertDelayPosition);
}

// The first value goes to the fixed pause field and the second to the insert panel's field,
// although the second is the one called defDelayTime.
void MacroView::showDelayFields(int delayTime, int defDelayTime)
{
    m_defDelayTxt->setIntValue(delayTime);
    m_insertDefDelayTxt->setIntValue(defDelayTime);
}

void MacroView::arrangeInsertPanel(int insertType, const QString &title)
{
    button(Control::insertBtn)->setText(title);
    // Types below 3 are recorded and show the record and stop buttons with two of the pause
    // choices; from 3 on, insertIntBtn and the other picture take their place. insertDefDelayChk
    // is not switched here, so it stays in both layouts.
    const bool records = insertType < 3;
    for (Control c : {Control::insertAutoDelayChk, Control::insertLgnoreDelayChk, Control::insertRecordBtn, Control::insertStopBtn})
        control(c)->setVisible(records);
    control(Control::insertIntBtn)->setVisible(!records);
    m_insertMarkImgView->setImage(OstrixAction::imageNamed(
        QString::fromLatin1(records ? OstrixLayout::kMacroInsertPicture1 : OstrixLayout::kMacroInsertPicture2)));
}

void MacroView::closeWindow() { MainSubWindows::closeSubWindow(this, false); }

// Both menu lists report here, and the list pointer decides whether the entry picks a macro or an
// insert type. An entry without MenuInfo data is ignored.
void MacroView::onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode)
{
    if (!SelNode)
        return;
    const auto info = SelNode->nodeDataAs<MenuInfo>();
    if (!info)
        return;
    if (list == macroMenuList)
        m_controller.setSelMacro(info->macroInfo);
    else if (list == m_insertMenuList)
        m_controller.setInsertType(info->functionID, info->titleStr);
}

// Only the insert panel's selector asks the controller for leave; the other one may always move.
bool MacroView::shouldSelectIndex(int index, int, ZqSetpPanelObj *Sender)
{
    return Sender != m_insertDelaySetp || m_controller.shouldSelectInsertDelay(index);
}

void MacroView::onSelectIndex(int index, int, ZqSetpPanelObj *Sender)
{
    m_controller.onSelectDelay(Sender == m_insertDelaySetp, index);
}

// Clicks of a recording come from the window (eventFilter), so the kit's reports are not
// counted a second time here.
void MacroView::onMouseEvent(ZqButton *, QEvent *, int) {}

void MacroView::showEvent(QShowEvent *event)
{
    BrafoImageView::showEvent(event);
    // The native window may not exist before the first showing, so the filter cannot be relied on
    // to go in earlier.
    watchWindow();
}

void MacroView::watchWindow()
{
    QWindow *handle = window()->windowHandle();
    // Keeps the filter on one window at a time: nothing happens without a handle or for the one
    // already watched, and a change of window takes the filter off the old one first.
    if (!handle || handle == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = handle;
    handle->installEventFilter(this);
}

// Returns true when the key is used up, so that no widget gets it.
bool MacroView::recordKeyEvent(QKeyEvent *event)
{
    const bool pressed = event->type() == QEvent::KeyPress;
    const std::optional<int> code = OstrixAction::macKeyCodeFromX11Keycode(event->nativeScanCode());
    // This range only chooses the word in the log line; a modifier is recorded by the same call as
    // any other key.
    const bool modifier = code && *code >= 54 && *code <= 63;
    qCDebug(lcOstrixApp) << (modifier ? "flagsChanged" : pressed ? "keyDown" : "keyUp") << event->nativeScanCode();
    // Comes after the log line, so keys pressed outside a recording are logged as well but go on
    // to the widgets.
    if (!m_controller.isRecord())
        return false;
    // A held key's repeats are no new steps.
    if (event->isAutoRepeat())
        return true;
    if (code)
        m_controller.keyEvent(*code, pressed);
    else
        qCDebug(lcOstrixApp) << "A key without a Mac code is not recorded:" << event->nativeScanCode();
    // Also reached for a key without a code: it adds no step, yet it must not press a button or
    // type into a field during the recording.
    return true;
}

bool MacroView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watchedWindow)
        return BrafoImageView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return recordKeyEvent(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (!m_controller.isRecord())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The event is in window coordinates while geometry() is in those of this view. With the
        // view at (10, 30) in the window, a click at (110, 80) becomes (100, 50).
        const QPoint at = mapFrom(window(), mouse->position().toPoint());
        const QWidget *stop = control(m_controller.isInsertRecord() ? Control::insertStopBtn : Control::stopBtn);
        // A click on the active stop button is no step; it passes on to the button and ends the
        // recording.
        if (stop->geometry().contains(at))
            return false;
        // Middle, side and further buttons all count as kOtherButton.
        const int code = mouse->button() == Qt::LeftButton    ? MacroViewController::kLeftButton
                         : mouse->button() == Qt::RightButton ? MacroViewController::kRightButton
                                                              : MacroViewController::kOtherButton;
        // A double click's second press is a press too.
        m_controller.mouseEvent(code, event->type() != QEvent::MouseButtonRelease);
        // Unlike a key, a recorded click still travels on to the widget under it. The empty
        // onMouseEvent keeps it from becoming a second step.
        return false;
    }
    default:
        return false;
    }
}

void MacroView::keyPressEvent(QKeyEvent *event)
{
    // Escape is Cancel outside a recording, as the window has no other way to close.
    if (!m_controller.isRecord() && event->key() == Qt::Key_Escape) {
        // Takes the same path as a click on Cancel. While recording, recordKeyEvent uses Escape up
        // as an ordinary key.
        m_controller.buttonAction(Control::cancelBtn);
        return;
    }
    BrafoImageView::keyPressEvent(event);
}
