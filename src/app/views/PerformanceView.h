// The performance window of the main window: number of levels, the five levels with separate X
// and Y, the active level, the report rate (written at once), the lift height; Apply tries the
// levels on the mouse, OK hands them to the page, Cancel puts the saved ones back.
#pragma once

#include "LevelWindowView.h"

class PerformanceView : public LevelWindowView {
    Q_OBJECT
public:
    // Create with BrafoImageView::create<PerformanceView>(MainSubWindows::viewFrame(Kind::Performance)).
    explicit PerformanceView(LevelEditEnvironment environment = LevelEditEnvironment::standard());
    ~PerformanceView() override;
};
