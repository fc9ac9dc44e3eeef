// What the macro editor's logic asks of its widgets: the chosen macro's name, the step table,
// which controls are enabled, capture mode, the insert panel's arrangement and the window
// closing. The widget view implements it; tests record it. No decisions here.
#pragma once

#include "MacroViewLayout.h"

#include <QString>

#include <array>

class MacroViewSurface {
public:
    using Enabled = std::array<bool, OstrixLayout::kMacroControlCount>;
    virtual ~MacroViewSurface() = default;

    // macroNameBtn's title and macroNameTxt's text.
    virtual void setMacroName(const QString &name) = 0;
    // The table shows the steps afresh and selects row (-1: none), scrolled into view.
    virtual void reloadSteps(int row) = 0;
    virtual void setControlsEnabled(const Enabled &enabled) = 0;
    // Capture mode of the kit buttons and the step table; on: the table takes the focus.
    virtual void setCaptureMode(bool capture) = 0;
    // The pause mode selectors show these positions (1 measured, 2 fixed, 3 none).
    virtual void showDelayModes(int delayPosition, int insertDelayPosition) = 0;
    virtual void showDelayFields(int delayTime, int defDelayTime) = 0;
    // insertBtn's title and the panel arranged for the insert type.
    virtual void arrangeInsertPanel(int insertType, const QString &title) = 0;
    virtual void closeWindow() = 0;
};
