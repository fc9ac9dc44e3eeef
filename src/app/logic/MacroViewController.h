// The macro editor's behaviour without its widgets: choosing, creating, copying, deleting,
// renaming, importing and exporting macros of the library; recording key and mouse steps with
// measured, fixed or no pauses at the end or at the selected step; inserting pauses, moving and
// deleting steps; Apply, OK and Cancel. Pauses come from a monotonic clock the caller may
// replace. Turning platform events into key codes is the view's (MacroKeyEvents.h).
#pragma once

#include "MacroInfo.h"
#include "MacroViewSurface.h"

#include <QString>

#include <functional>
#include <memory>
#include <set>

class MacroViewController {
public:
    using Control = OstrixLayout::MacroControl;
    static constexpr int kMaxSteps = 40;
    // Codes of the mouse buttons in steps.
    static constexpr int kLeftButton = 120, kRightButton = 121, kOtherButton = 122;

    struct Environment {
        std::function<void(const QString &key)> showInfoMessage;
        // A yes / no question; true for yes.
        std::function<bool(const QString &key)> chooseInfoMessage;
        // Save panel in folder proposing name; the chosen path, or a null QString when cancelled.
        std::function<QString(const QString &folder, const QString &name)> savePanel;
        // Open panel for one ".mac" file; the path, or a null QString.
        std::function<QString(const QString &folder)> openPanel;
        // Milliseconds of a clock that never goes back; a steady clock when not given.
        std::function<double()> monotonicMs;
    };

    explicit MacroViewController(Environment environment);
    ~MacroViewController();

    void setSurface(MacroViewSurface *surface) { m_surface = surface; }

    // Opening: the displayed list rebuilt, nothing chosen, the pause values of the run shown.
    void refreshData();

    // Choosing a macro (nullptr: none).
    void setSelMacro(const std::shared_ptr<MacroInfo> &macro);
    std::shared_ptr<MacroInfo> currMacroInfo() const { return m_currMacroInfo; }
    // The chosen macro's step list (empty without one).
    const QList<MacroKeyInfo> &keyArrs() const;
    void selectRow(int row);
    int selectedRow() const { return m_selectedRow; }

    void buttonAction(Control control);
    void onMacroNameTextChange(const QString &text);
    void onDelayTextChange(bool insertField, int value);
    // The pause mode selectors: asked before and told after a change.
    bool shouldSelectInsertDelay(int newPosition) const;
    void onSelectDelay(bool insertSelector, int position);
    // An entry of the insert-type list was chosen.
    void setInsertType(int functionID, const QString &title);

    // Recording input. A key's Mac virtual code going down or up; held-key repeats are dropped
    // by the caller or by AddNewKey's own rule.
    void keyEvent(int keyCode, bool pressed);
    // A modifier key (codes 54-63) pressed or released: recorded as pressed while its modifier
    // stays set after the change, as released once no key of that modifier is held.
    void modifierEvent(int keyCode, bool pressed);
    // A mouse button on the editor; button is kLeftButton, kRightButton or kOtherButton.
    void mouseEvent(int button, bool pressed);
    void AddNewKey(int keyCode, int keyFlag);

    bool isRecord() const { return m_isRecord; }
    bool isInsert() const { return m_isInsert; }
    bool isInsertRecord() const { return m_isInsertRecord; }
    int currInsertType() const { return m_currInsertType; }
    qint64 currInsertIndex() const { return m_currInsertIndex; }
    int delayType() const;
    int delayPosition() const { return m_delayPosition; }
    int insertDelayPosition() const { return m_insertDelayPosition; }
    const MacroViewSurface::Enabled &enabled() const { return m_enabled; }

    // The step table's texts.
    static QString stepText(const MacroKeyInfo &step);
    static QString delayText(const MacroKeyInfo &step);
    // The export path for a chosen file name: ".mac" appended unless it ends so already.
    static QString exportPath(const QString &chosen);

    // The fixed pauses last for the whole run (50 ms at start).
    static int delayTime();
    static int defDelayTime();
    static void resetRunValues();

private:
    void refreshEnabled();
    void chooseAfterRebuild(const std::shared_ptr<MacroInfo> &macro);
    void startRecording(bool insert);
    void stopRecording();
    void newMacro(bool copy);
    void deleteMacro();
    void exportMacro();
    void importMacro();
    void deleteStep();
    void moveStep(int by);
    void insertPause();
    void save(bool thenClose);
    void show(const QString &key);
    QList<MacroKeyInfo> *steps();

    Environment m_environment;
    MacroViewSurface *m_surface = nullptr;
    std::shared_ptr<MacroInfo> m_currMacroInfo;
    int m_selectedRow = -1;
    int m_lastKeyIndex = -1; // lastKeyInfo: the step recorded last, -1 for none
    bool m_isRecord = false;
    bool m_isInsert = false;
    bool m_isInsertRecord = false;
    bool m_isAddDelay = false;
    int m_currInsertType = 1;
    QString m_insertTitle;
    qint64 m_currInsertIndex = 0;
    int m_currDefDelayTim = 0;
    int m_delayPosition = 1;
    int m_insertDelayPosition = 1;
    int m_recordingDelayType = 1;
    double m_oldTime = -1;
    std::set<int> m_heldModifiers;
    MacroViewSurface::Enabled m_enabled{};
};
