// The performance window is the shared level window with its own table and logic kind.
#include "PerformanceView.h"

PerformanceView::PerformanceView(LevelEditEnvironment environment)
    : LevelWindowView(OstrixLayout::kPerformanceLayout, LevelEditController::Window::Performance, std::move(environment))
{
}

PerformanceView::~PerformanceView() = default;
