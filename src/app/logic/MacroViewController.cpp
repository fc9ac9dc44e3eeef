// Steps are edited in the library's own macro objects, so every change is live for the rest of
// the run; only Apply and OK write the catalog file. A recording measures its pauses on a
// monotonic clock: a clock set meanwhile never gives a negative or huge pause.
#include "MacroViewController.h"

#include "MenuInfo.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionMacros.h"
#include "OstrixMacroLibrary.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "ZqActionArchive.h"
#include "ZqKey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>
#include <limits>

// Edits the selected macro's steps in place and records new ones from key and mouse events.
// buttonAction dispatches the buttons; startRecording fixes the insertion point and delay mode,
// AddNewKey then adds steps until stopRecording. A step's delay is the pause after it, so it is
// filled in when the next event arrives. Changes to the macro list go through chooseAfterRebuild,
// which rebuilds the menu before selecting, and refreshEnabled derives the control states from the
// recording flags, the insert mode and the selected row.
Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

namespace {

using Control = OstrixLayout::MacroControl;

// Milliseconds, held outside the controller so they outlast a single window. g_delayTime serves
// ordinary recording; g_defDelayTime serves insert recording and insertPause.
int g_delayTime = 50;
int g_defDelayTime = 50;

const QString kMaxMacros = QStringLiteral("Maximum number of macros reached");
const QString kNameTaken = QStringLiteral("A macro of this name already exists.");
const QString kAskDelete = QStringLiteral("Are you sure you want to delete this macro?");

// keyArrs returns a reference, so the empty list it gives without a macro must outlive the call.
const QList<MacroKeyInfo> &noSteps()
{
    static const QList<MacroKeyInfo> empty;
    return empty;
}

// Milliseconds since the first call, with fractions. Only differences between two readings matter,
// and a reading is never negative, which lets AddNewKey use -1 for "no event yet".
double steadyMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The modifier of a Mac virtual key 54-63, as the flag that key sets: 0 command, 1 shift,
// 2 caps lock, 3 option, 4 control, 5 function; -1 for other codes.
int modifierOf(int keyCode)
{
    switch (keyCode) {
    case 54: case 55: return 0;
    case 56: case 60: return 1;
    case 57: return 2;
    case 58: case 61: return 3;
    case 59: case 62: return 4;
    case 63: return 5;
    default: return -1;
    }
}

// The user's language for a text of Tooltip.xml, with "%@" filled in; the key when none.
QString localized(const char *key, const QString &fill = QString())
{
    const QString english = QString::fromUtf8(key);
    const QString text = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    QString shown = text.isEmpty() ? english : text;
    // A null fill leaves the text untouched, so callers without a placeholder can omit it;
    // otherwise each "%@" in the text is replaced.
    return fill.isNull() ? shown : shown.replace(QLatin1String("%@"), fill);
}

// Counts the entries of the menu tree, not macroListArrs, so the tree must be up to date when
// newMacro compares this with the limit.
int displayedMacroCount() { return macroNode ? macroNode->numberOfChildren() : 0; }

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

MacroViewController::MacroViewController(Environment environment) : m_environment(std::move(environment))
{
    // The clock is the one callback AddNewKey calls without checking, so it needs a default. The
    // message and panel callbacks are tested before use and may stay empty.
    if (!m_environment.monotonicMs)
        m_environment.monotonicMs = steadyMs;
}

MacroViewController::~MacroViewController() = default;

int MacroViewController::delayTime() { return g_delayTime; }
int MacroViewController::defDelayTime() { return g_defDelayTime; }
void MacroViewController::resetRunValues()
{
    g_delayTime = 50;
    g_defDelayTime = 50;
}

// The mode fixed when the last recording started, which can differ from the selectors' present
// positions: 1 measures pauses, 2 uses the fixed delay, anything else stores 0.
int MacroViewController::delayType() const { return m_recordingDelayType; }

void MacroViewController::show(const QString &key)
{
    if (m_environment.showInfoMessage)
        m_environment.showInfoMessage(key);
}

// Points into the macro object itself, so changes through it need no copying back. Null when no
// macro is selected, which callers must check.
QList<MacroKeyInfo> *MacroViewController::steps() { return m_currMacroInfo ? &m_currMacroInfo->keyInfoArr : nullptr; }

const QList<MacroKeyInfo> &MacroViewController::keyArrs() const { return m_currMacroInfo ? m_currMacroInfo->keyInfoArr : noSteps(); }

// Returns the window to its starting state with no macro selected and both delay modes at 1. The
// two delay times are kept and only shown again. A running recording is dropped here without
// stopRecording, so its flags and capture mode are cleared by hand.
void MacroViewController::refreshData()
{
    OstrixAction::refreshMenuList();
    m_isRecord = false;
    m_isInsertRecord = false;
    m_isInsert = false;
    m_lastKeyIndex = -1;
    m_heldModifiers.clear();
    m_currInsertType = 1;
    m_insertTitle = OstrixAction::getMacroMenuNameById(1);
    if (m_insertTitle.isNull())
        m_insertTitle = QString();
    m_delayPosition = 1;
    m_insertDelayPosition = 1;
    if (m_surface) {
        m_surface->setCaptureMode(false);
        m_surface->showDelayFields(g_delayTime, g_defDelayTime);
        m_surface->showDelayModes(m_delayPosition, m_insertDelayPosition);
        m_surface->arrangeInsertPanel(m_currInsertType, m_insertTitle);
    }
    // Comes last because it ends in refreshEnabled, which needs the recording and insert flags
    // already cleared.
    setSelMacro(nullptr);
}

void MacroViewController::setSelMacro(const std::shared_ptr<MacroInfo> &macro)
{
    m_currMacroInfo = macro;
    // The row is settled before the views reload and before refreshEnabled, as both use it; -1
    // stands for no row.
    m_selectedRow = keyArrs().isEmpty() ? -1 : 0;
    if (m_surface) {
        m_surface->setMacroName(macro ? macro->nameStr : QString());
        m_surface->reloadSteps(m_selectedRow);
    }
    refreshEnabled();
}

void MacroViewController::selectRow(int row)
{
    const int count = static_cast<int>(keyArrs().size());
    // A row out of range keeps the present one, pulled into the list. With three steps and row 2
    // selected, asking for 7 leaves 2; with nothing selected, asking for -1 gives 0. An empty list
    // gives -1.
    m_selectedRow = row >= 0 && row < count ? row : (count > 0 ? qBound(0, m_selectedRow, count - 1) : -1);
    // The control states during a recording do not depend on the row, so there is nothing to
    // recompute.
    if (!m_isRecord)
        refreshEnabled();
}

void MacroViewController::refreshEnabled()
{
    auto set = [this](Control c, bool on) { m_enabled[static_cast<std::size_t>(c)] = on; };
    if (m_isRecord) {
        // Start from everything off, then allow the stop button that belongs to this kind of
        // recording. The default delay fields stay usable, but a number typed now counts from the
        // next recording, since startRecording has already copied the value.
        m_enabled.fill(false);
        set(m_isInsertRecord ? Control::insertStopBtn : Control::stopBtn, true);
        set(Control::defDelayTxt, true);
        set(Control::insertDefDelayTxt, true);
        set(Control::keytbView, true);
        set(Control::insertMarkImgView, true);
    } else {
        // Start from everything on, so controls not named below stay enabled even without a macro.
        // Copy and export are among them; newMacro and exportMacro return early in that case.
        m_enabled.fill(true);
        const bool chosen = m_currMacroInfo != nullptr;
        const int count = static_cast<int>(keyArrs().size());
        // False for row -1 and for a row past the end. With three steps, row 0 turns the up button
        // off and row 2 turns the down button off.
        const bool row = m_selectedRow >= 0 && m_selectedRow < count;
        set(Control::recordBtn, chosen);
        set(Control::stopBtn, chosen);
        set(Control::delMacroBtn, chosen);
        set(Control::insertKeyBtn, chosen && count > 0);
        set(Control::delKeyBtn, chosen && count > 0 && row);
        set(Control::keyUpBtn, chosen && count > 0 && row && m_selectedRow > 0);
        set(Control::keyDownBtn, chosen && count > 1 && row && m_selectedRow < count - 1);
        // The insert panel follows m_isInsert alone, which insertKeyBtn sets and insertCancelBtn
        // clears.
        for (Control c : {Control::insertBtn, Control::insertAutoDelayChk, Control::insertDefDelayChk, Control::insertLgnoreDelayChk,
                          Control::insertRecordBtn, Control::insertStopBtn, Control::insertIntBtn, Control::insertCancelBtn,
                          Control::insertDefDelayTxt})
            set(c, m_isInsert);
    }
    if (m_surface)
        m_surface->setControlsEnabled(m_enabled);
}

// Call after macroListArrs has changed. The menu is rebuilt first, so the views show the new
// selection against the current list.
void MacroViewController::chooseAfterRebuild(const std::shared_ptr<MacroInfo> &macro)
{
    OstrixAction::refreshMenuList();
    setSelMacro(macro);
}

void MacroViewController::buttonAction(Control control)
{
    // While a recording runs only its own stop button works.
    if (m_isRecord) {
        // The stop button must match the kind of recording: stopBtn ends an ordinary one,
        // insertStopBtn an insert one. Other controls fall through to the return, Cancel included,
        // so the window is not closed from here while recording.
        if ((control == Control::stopBtn && !m_isInsertRecord) || (control == Control::insertStopBtn && m_isInsertRecord))
            stopRecording();
        return;
    }
    switch (control) {
    case Control::newMacroBtn: newMacro(false); break;
    case Control::copyMacroBtn: newMacro(true); break;
    case Control::delMacroBtn: deleteMacro(); break;
    case Control::exportMacroBtn: exportMacro(); break;
    case Control::importMacroBtn: importMacro(); break;
    case Control::recordBtn: startRecording(false); break;
    case Control::insertRecordBtn: startRecording(true); break;
    case Control::delKeyBtn: deleteStep(); break;
    case Control::keyUpBtn: moveStep(-1); break;
    case Control::keyDownBtn: moveStep(1); break;
    case Control::insertKeyBtn:
        // Inserting is relative to an existing step, so an empty macro cannot enter insert mode.
        if (m_currMacroInfo && !keyArrs().isEmpty()) {
            m_isInsert = true;
            refreshEnabled();
        }
        break;
    case Control::insertCancelBtn:
        m_isInsert = false;
        refreshEnabled();
        break;
    case Control::insertIntBtn: insertPause(); break;
    case Control::applyBtn: save(false); break;
    case Control::okBtn: save(true); break;
    case Control::cancelBtn:
        if (m_surface)
            m_surface->closeWindow();
        break;
    // The stop buttons end up here when nothing is being recorded, although refreshEnabled may
    // leave them enabled.
    default:
        break;
    }
}

void MacroViewController::newMacro(bool copy)
{
    if (copy && !m_currMacroInfo)
        return;
    const QString name = OstrixAction::getNewMacroName();
    if (displayedMacroCount() >= OstrixAction::kMaxDisplayedMacros) {
        show(kMaxMacros);
        return;
    }
    // A copy takes over the steps of the selected macro but gets its own name and id below, so the
    // two can be told apart.
    auto macro = std::make_shared<MacroInfo>(copy ? ZqAction::CopyObject(*m_currMacroInfo) : MacroInfo());
    macro->nameStr = name;
    macro->macroId = OstrixAction::getNewMacorId();
    macroListArrs.push_back(macro);
    chooseAfterRebuild(macro);
}

void MacroViewController::deleteMacro()
{
    if (!m_currMacroInfo)
        return;
    // Without a chooseInfoMessage callback the macro is deleted unasked.
    if (m_environment.chooseInfoMessage && !m_environment.chooseInfoMessage(kAskDelete))
        return;
    // The neighbour must be found now, while the menu tree still contains the macro being deleted.
    // With A, B and C listed, deleting B selects C; deleting C finds no next entry and leaves
    // nothing selected.
    std::shared_ptr<MacroInfo> following;
    if (macroNode) {
        const QList<ZqTreeNode *> entries = macroNode->children();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto info = entries.at(i)->nodeDataAs<MenuInfo>();
            if (info && info->macroInfo == m_currMacroInfo) {
                if (i + 1 < entries.size()) {
                    if (const auto next = entries.at(i + 1)->nodeDataAs<MenuInfo>())
                        following = next->macroInfo;
                }
                break;
            }
        }
    }
    // Removes the macro from the list in memory; the catalog file keeps it until Apply or OK
    // saves.
    std::erase(macroListArrs, m_currMacroInfo);
    chooseAfterRebuild(following);
}

void MacroViewController::onMacroNameTextChange(const QString &text)
{
    if (!m_currMacroInfo || m_isRecord)
        return;
    // A null text is stored as an empty string that is not null.
    m_currMacroInfo->nameStr = text.isNull() ? QString(QLatin1String("")) : text;
    if (m_surface)
        m_surface->setMacroName(m_currMacroInfo->nameStr);
    // The menu carries macro names too, so it is rebuilt after a rename.
    OstrixAction::refreshMenuList();
}

QString MacroViewController::exportPath(const QString &chosen)
{
    // The ending is compared without regard to case: "combo.MAC" stays as it is, "combo" becomes
    // "combo.mac" and "combo.txt" becomes "combo.txt.mac".
    if (chosen.endsWith(QLatin1String(".mac"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".mac");
}

void MacroViewController::exportMacro()
{
    if (!m_currMacroInfo || !m_environment.savePanel)
        return;
    const QString chosen = m_environment.savePanel(documentsFolder(), m_currMacroInfo->nameStr);
    // An empty path means the panel was cancelled, which is no error and shows no message.
    if (chosen.isEmpty())
        return;
    const QString path = exportPath(chosen);
    // Writes the object being edited, so changes not yet saved to the catalog are in the exported
    // file.
    if (!ZqAction::SaveObject(*m_currMacroInfo, path)) {
        qCWarning(lcOstrixApp) << "The macro could not be written to" << path;
        show(localized("The macro could not be saved to %@. Choose a folder you may write to and try again.",
                       QDir::toNativeSeparators(path)));
    }
}

void MacroViewController::importMacro()
{
    if (!m_environment.openPanel)
        return;
    const QString path = m_environment.openPanel(documentsFolder());
    if (path.isEmpty())
        return;
    std::optional<MacroInfo> read = ZqAction::CopyObject<MacroInfo>(path);
    if (!read) {
        qCWarning(lcOstrixApp) << "Not a macro file:" << path;
        show(localized("%@ is not a macro file this program can read; nothing was imported.", QFileInfo(path).fileName()));
        return;
    }
    // The file name decides the macro's name, not the name stored inside: "fire.v2.mac" gives
    // "fire.v2", as just the last suffix is dropped.
    const QString name = QFileInfo(path).completeBaseName();
    if (!OstrixAction::checkMacroName(name)) {
        show(kNameTaken);
        return;
    }
    // The object joins the list only after the read and the name check have passed, so a refused
    // import changes nothing. Its stored id is replaced, because it may already be in use here.
    auto macro = std::make_shared<MacroInfo>(std::move(*read));
    macro->nameStr = name;
    macro->macroId = OstrixAction::getNewMacorId();
    // An imported macro is the user's to see, whatever flag the file carried.
    macro->isNoDisplay = false;
    macroListArrs.push_back(macro);
    chooseAfterRebuild(macro);
}

void MacroViewController::deleteStep()
{
    QList<MacroKeyInfo> *list = steps();
    if (!list || m_selectedRow < 0 || m_selectedRow >= list->size())
        return;
    list->removeAt(m_selectedRow);
    // The selection stays at the same position and so lands on the following step; after deleting
    // the last one it moves up. With three steps, deleting row 0 leaves 0 and deleting row 2 gives
    // 1.
    m_selectedRow = list->isEmpty() ? -1 : qMin<int>(m_selectedRow, static_cast<int>(list->size()) - 1);
    if (m_surface)
        m_surface->reloadSteps(m_selectedRow);
    refreshEnabled();
}

void MacroViewController::moveStep(int by)
{
    QList<MacroKeyInfo> *list = steps();
    if (!list || m_selectedRow < 0 || m_selectedRow >= list->size())
        return;
    const int to = m_selectedRow + by;
    // A move past either end is ignored, so the first step cannot go up nor the last one down.
    if (to < 0 || to >= list->size())
        return;
    // Whole entries are swapped, so a step takes its delay along.
    list->swapItemsAt(m_selectedRow, to);
    m_selectedRow = to;
    if (m_surface)
        m_surface->reloadSteps(m_selectedRow);
    refreshEnabled();
}

void MacroViewController::insertPause()
{
    QList<MacroKeyInfo> *list = steps();
    if (!m_isInsert || !list || m_selectedRow < 0 || m_selectedRow >= list->size())
        return;
    // No step is added; an existing delay is overwritten. As a delay follows its step, type 3
    // reaches the pause before the selected step through the step above it, and type 4 sets the
    // pause after it. With row 2 selected, type 3 changes row 1 and type 4 changes row 2. Row 0
    // has no step above and takes the delay itself.
    if (m_currInsertType == 3)
        (*list)[m_selectedRow > 0 ? m_selectedRow - 1 : 0].delay = g_defDelayTime;
    else if (m_currInsertType == 4)
        (*list)[m_selectedRow].delay = g_defDelayTime;
    else
        return;
    if (m_surface)
        m_surface->reloadSteps(m_selectedRow);
}

void MacroViewController::save(bool thenClose)
{
    if (!OstrixAction::saveMenuList()) {
        show(localized("The macros could not be saved. Check that the support folder can be written and try again."));
        // Returning here keeps the window open after a failed OK, so the user can try again.
        return;
    }
    if (thenClose && m_surface)
        m_surface->closeWindow();
}

void MacroViewController::onDelayTextChange(bool insertField, int value)
{
    (insertField ? g_defDelayTime : g_delayTime) = value;
}

// Insert types 3 and up place a fixed pause and have nothing to measure, so for them position 2 is
// the one accepted choice.
bool MacroViewController::shouldSelectInsertDelay(int newPosition) const { return m_currInsertType < 3 || newPosition == 2; }

// Takes effect at the next startRecording, which copies the position into m_recordingDelayType.
void MacroViewController::onSelectDelay(bool insertSelector, int position)
{
    (insertSelector ? m_insertDelayPosition : m_delayPosition) = position;
}

void MacroViewController::setInsertType(int functionID, const QString &title)
{
    if (m_isRecord)
        return;
    m_currInsertType = functionID;
    m_insertTitle = title;
    // Keeps to the rule of shouldSelectInsertDelay. Going back to type 1 or 2 does not restore the
    // earlier position.
    if (functionID >= 3)
        m_insertDelayPosition = 2;
    if (m_surface) {
        m_surface->arrangeInsertPanel(functionID, title);
        m_surface->showDelayModes(m_delayPosition, m_insertDelayPosition);
    }
}

void MacroViewController::startRecording(bool insert)
{
    // An insert recording needs insert mode and type 1 or 2; the higher types are handled by
    // insertPause.
    if (!m_currMacroInfo || (insert && (!m_isInsert || m_currInsertType >= 3)))
        return;
    const qint64 count = keyArrs().size();
    if (insert) {
        // Type 1 records before the selected step and type 2 after it: with row 1 selected,
        // recording starts at index 1 or 2. No selection counts as row 0, and the result is capped
        // at the list's length.
        qint64 index = m_selectedRow >= 0 ? m_selectedRow : 0;
        if (m_currInsertType == 2 || m_currInsertType == 4)
            index += 1;
        m_currInsertIndex = qMin(index, count);
        m_recordingDelayType = m_insertDelayPosition;
        m_currDefDelayTim = g_defDelayTime;
    } else {
        // An ordinary recording appends to the steps already there.
        m_currInsertIndex = count;
        m_recordingDelayType = m_delayPosition;
        m_currDefDelayTim = g_delayTime;
    }
    m_isInsertRecord = insert;
    m_isRecord = true;
    // Forget the previous recording. With no last step and no last time, the first event is not
    // compared with an older step and does not alter an existing delay.
    m_lastKeyIndex = -1;
    m_isAddDelay = true;
    m_oldTime = -1;
    m_heldModifiers.clear();
    refreshEnabled();
    if (m_surface)
        m_surface->setCaptureMode(true);
}

void MacroViewController::stopRecording()
{
    // Kept aside because the flag is cleared before it is needed. An insert recording leaves
    // insert mode on, so another can follow; an ordinary one ends it.
    const bool wasInsert = m_isInsertRecord;
    m_isRecord = false;
    m_isInsertRecord = false;
    // The last recorded step keeps delay 0, since no further event arrives to measure its pause.
    m_lastKeyIndex = -1;
    m_heldModifiers.clear();
    if (!wasInsert)
        m_isInsert = false;
    if (m_surface)
        m_surface->setCaptureMode(false);
    refreshEnabled();
}

void MacroViewController::keyEvent(int keyCode, bool pressed)
{
    if (!m_isRecord)
        return;
    // Modifier keys need the held-key bookkeeping of modifierEvent to decide between down and up.
    if (modifierOf(keyCode) >= 0) {
        modifierEvent(keyCode, pressed);
        return;
    }
    AddNewKey(keyCode & 0xFFFF, pressed ? MacroKeyInfo::kKeyDown : MacroKeyInfo::kKeyUp);
}

void MacroViewController::modifierEvent(int keyCode, bool pressed)
{
    const int modifier = modifierOf(keyCode);
    if (!m_isRecord || modifier < 0)
        return;
    if (pressed)
        m_heldModifiers.insert(keyCode);
    else
        m_heldModifiers.erase(keyCode);
    // The flag belongs to the modifier, not to one key, so it stays set while either side is held.
    // With 56 and 60 both down, releasing 56 still gives kKeyDown because 60 holds shift;
    // releasing 60 then gives kKeyUp.
    bool flagSet = false;
    for (int held : m_heldModifiers)
        flagSet = flagSet || modifierOf(held) == modifier;
    AddNewKey(keyCode, flagSet ? MacroKeyInfo::kKeyDown : MacroKeyInfo::kKeyUp);
}

void MacroViewController::mouseEvent(int button, bool pressed)
{
    if (!m_isRecord)
        return;
    // Buttons other than left and right share one code, so a fourth or fifth button is recorded as
    // kOtherButton.
    const int code = button == kLeftButton || button == kRightButton ? button : kOtherButton;
    AddNewKey(code, pressed ? MacroKeyInfo::kMouseDown : MacroKeyInfo::kMouseUp);
}

// Common end of the key, modifier and mouse paths. It drops repeats, gives the previous step its
// pause, then inserts the new step and moves the insertion point behind it.
void MacroViewController::AddNewKey(int keyCode, int keyFlag)
{
    QList<MacroKeyInfo> *list = steps();
    if (!m_isRecord || !list)
        return;
    if (m_lastKeyIndex >= 0 && m_lastKeyIndex < list->size()) {
        const MacroKeyInfo &last = list->at(m_lastKeyIndex);
        // A held key repeats its down event; a repeat of the last recorded step is dropped.
        // m_oldTime is left alone, so a press at 0 ms, repeats at 400 and 430 and a release at 500
        // record a pause of 500.
        if (last.keyFlag == keyFlag && last.keyCode == keyCode)
            return;
    }
    // A full macro takes no more steps, but the recording goes on until the user stops it.
    if (list->size() >= kMaxSteps) {
        show(kMaxMacros);
        return;
    }
    const double now = m_environment.monotonicMs();
    // The first event has nothing before it to measure from and just sets the starting time.
    if (m_oldTime < 0) {
        m_oldTime = now;
    } else {
        const double elapsed = now - m_oldTime;
        m_oldTime = now;
        if (m_lastKeyIndex >= 0 && m_lastKeyIndex < list->size()) {
            int delay = 0;
            // Measured pauses lose their fraction, 12.9 ms becoming 12, and are limited to what an
            // int can hold before the conversion.
            if (m_recordingDelayType == 1)
                delay = static_cast<int>(std::trunc(qBound(0.0, elapsed, double(std::numeric_limits<int>::max()))));
            else if (m_recordingDelayType == 2)
                delay = m_currDefDelayTim;
            (*list)[m_lastKeyIndex].delay = delay;
        }
    }
    const qint64 at = qBound<qint64>(0, m_currInsertIndex, list->size());
    // The delay starts at 0 and is replaced when the next step is recorded.
    list->insert(at, MacroKeyInfo{keyCode, keyFlag, 0});
    // The next step goes behind this one, so an insert recording keeps its order and pushes the
    // older steps down.
    m_currInsertIndex = at + 1;
    m_lastKeyIndex = static_cast<int>(at);
    m_selectedRow = static_cast<int>(at);
    if (m_surface)
        m_surface->reloadSteps(m_selectedRow);
}

QString MacroViewController::stepText(const MacroKeyInfo &step)
{
    const auto buttonName = [](int code) {
        switch (code) {
        case kLeftButton: return localized("L Button");
        case kRightButton: return localized("R Button");
        case kOtherButton: return localized("M Button");
        // A code that is none of the three buttons falls back to its key name.
        default: return ZqKey::getStrByKeycode(code);
        }
    };
    const QString keyName = ZqKey::getStrByKeycode(step.keyCode);
    switch (step.keyFlag) {
    case MacroKeyInfo::kKeyDown: return localized("Press %@", keyName);
    case MacroKeyInfo::kKeyUp: return localized("Release %@", keyName);
    // For a command step keyCode holds a menu id, so its text comes from the macro menu, not from
    // the key names.
    case MacroKeyInfo::kCommand: return OstrixAction::getMacroMenuNameById(step.keyCode);
    case MacroKeyInfo::kMouseDown: return localized("%@ Down", buttonName(step.keyCode));
    case MacroKeyInfo::kMouseUp: return localized("%@ Up", buttonName(step.keyCode));
    default: return keyName;
    }
}

QString MacroViewController::delayText(const MacroKeyInfo &step) { return QStringLiteral("%1 ms").arg(step.delay); }
