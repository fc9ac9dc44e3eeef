// The sensitivity page's state without widgets: the chosen entry, which parts the page shows
// for it, and the X/Y part's values as its slider block holds them (one common value, or X and
// Y apart), with the fill and save of the page's copy of the button record. Values are DPI
// codes (DPI / 50).
#pragma once

#include "MenuInfo.h"
#include "OstrixRecords.h"

#include <QString>

#include <optional>

class SensitivityPageModel {
public:
    static constexpr int kStartValue = 100;   // 5000 DPI
    static constexpr int kFallbackValue = 64; // a stored value outside 2-163 opens as this
    static constexpr int kMinValue = 2;
    static constexpr int kMaxValue = 163;

    void setTmpBtnInfo(const BTN_INFO &info) { m_tmpBtnInfo = info; }
    const BTN_INFO &tmpBtnInfo() const { return m_tmpBtnInfo; }

    void fillSettingData();
    void chooseEntry(const MenuInfo &entry);
    void saveData();

    // What the page shows for the chosen entry.
    bool showsXYPart() const { return m_showsXYPart; }
    bool showsLevelSettingBtn() const { return m_showsLevelSettingBtn; }
    const std::optional<MenuInfo> &selMenuInfo() const { return m_selMenuInfo; }
    QString selTitle() const { return m_selTitle; }

    // The X/Y part. Switching the box on gives X and Y the common value; off, the common value
    // becomes X.
    void setEnableXY(bool on);
    bool enableXY() const { return m_enableXY; }
    int xValue() const { return m_enableXY ? m_x : m_common; }
    int yValue() const { return m_enableXY ? m_y : m_common; }
    void setXValue(int value);
    void setYValue(int value);
    int commonValue() const { return m_common; }

    // A stored code as the page opens it.
    static int openedValue(std::uint32_t stored);

private:
    BTN_INFO m_tmpBtnInfo{};
    std::optional<MenuInfo> m_selMenuInfo;
    QString m_selTitle;
    bool m_showsXYPart = false;
    bool m_showsLevelSettingBtn = true;
    bool m_enableXY = false;
    int m_common = kStartValue;
    int m_x = kStartValue;
    int m_y = kStartValue;
};
