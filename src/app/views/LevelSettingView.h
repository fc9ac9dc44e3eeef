// The level window of the assignment dialog's sensitivity page: the five levels with separate X
// and Y and the active level. Run it in a blocking modal window (ZqNoTitleWindow::runModal): OK
// ends the run with 1 and hands the levels to the page, Cancel with 0 after putting the saved
// levels back into the mouse.
#pragma once

#include "LevelWindowView.h"

class LevelSettingView : public LevelWindowView {
    Q_OBJECT
public:
    // Create with BrafoImageView::create<LevelSettingView>(QRect(QPoint(0, 0), OstrixLayout::kLevelSettingLayout.size)).
    explicit LevelSettingView(LevelEditEnvironment environment = LevelEditEnvironment::standard());
    ~LevelSettingView() override;

    // Opens the window over parent's window, runs it modally; the code OK (1) or Cancel (0) gave.
    static int runModalWindow(QWidget *parent);
};
