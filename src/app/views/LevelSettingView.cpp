// The level window as its opener runs it: borderless, centred, dragged by its top band, modal.
#include "LevelSettingView.h"

#include "ZqNoTitleWindow.h"

#include <memory>

// Callbacks left empty in the environment are filled with the program's defaults by the base
// class.
LevelSettingView::LevelSettingView(LevelEditEnvironment environment)
    : LevelWindowView(OstrixLayout::kLevelSettingLayout, LevelEditController::Window::LevelSetting, std::move(environment))
{
}

LevelSettingView::~LevelSettingView() = default;

// Blocks until the modal run ends. Without a parent the window has no owner and nothing is raised
// afterwards.
int LevelSettingView::runModalWindow(QWidget *parent)
{
    const OstrixLayout::LevelWindowLayout &layout = OstrixLayout::kLevelSettingLayout;
    auto window = std::make_unique<ZqNoTitleWindow>(layout.size, parent ? parent->window() : nullptr);
    window->setObjectName(QStringLiteral("LevelSettingWindow"));
    auto *view = BrafoImageView::create<LevelSettingView>(QRect(QPoint(0, 0), layout.size));
    // The title is the accessible name that the view's initData sets, so the view has to be
    // created before this line.
    window->setWindowTitle(view->accessibleName());
    window->setContentView(view);
    window->setIsCanDrag(true);
    window->setDragHeight(layout.dragHeight);
    window->center();
    const int code = window->runModal();
    // The opener's window is brought back to the front while the modal one still exists; that one
    // is destroyed on return.
    if (parent) {
        parent->window()->raise();
        parent->window()->activateWindow();
    }
    return code;
}
