// The single function page's state without widgets: mouse function or keyboard key, the chosen
// entry of the single list, the captured key, the two labels, and how the page fills from and
// saves into its copy of the button record.
#pragma once

#include "KeyCapture.h"
#include "MenuInfo.h"
#include "OstrixRecords.h"

#include <QString>

#include <optional>

class SingleKeyPageModel {
public:
    enum Choice { MouseFunction = 1, KeyboardKey = 2 };

    void setTmpBtnInfo(const BTN_INFO &info) { m_tmpBtnInfo = info; }
    const BTN_INFO &tmpBtnInfo() const { return m_tmpBtnInfo; }
    void setBtnIndex(int index) { m_btnIndex = index; }
    int btnIndex() const { return m_btnIndex; }

    void fillSettingData();
    void setChoice(Choice choice) { m_choice = choice; }
    Choice choice() const { return m_choice; }
    void chooseEntry(const MenuInfo &entry);
    // A key event while the keyboard choice is active; true when it was taken (the page then
    // shows the new key), false when it goes on to the ordinary handling.
    bool keyEvent(quint32 nativeScanCode, KeyCapture::Change change);
    // The current assignment label from the page's record.
    void refreshOldKey();
    void saveData();

    int selKeyCode() const { return m_selKeyCode; }
    const std::optional<MenuInfo> &selMenuData() const { return m_selMenuData; }
    QString selTitle() const { return m_selTitle; }
    QString oldKeyText() const { return m_oldKeyText; }
    QString newKeyText() const { return m_newKeyText; }

private:
    BTN_INFO m_tmpBtnInfo{};
    int m_btnIndex = 0;
    Choice m_choice = MouseFunction;
    int m_selKeyCode = -1;
    std::optional<MenuInfo> m_selMenuData;
    QString m_selTitle;
    QString m_oldKeyText;
    QString m_newKeyText;
};
