// What the performance window and the level window show of their logic: which level views are
// visible, their values and highlight, the slider block, the check box, the level count, the
// report rate and lift height, and the end of the window. The views implement it; tests record it.
#pragma once

#include <QString>

class LevelEditSurface {
public:
    virtual ~LevelEditSurface() = default;

    // Shows the first `count` level views of one kind (X-Y views when xy), hides every other
    // level view; count 0 hides all ten.
    virtual void showLevelViews(bool xy, int count) = 0;
    // The codes level 0-4's views show: the single view, and the X-Y view's X and Y.
    virtual void showLevelValues(int level, int single, int x, int y) = 0;
    // Highlights level 0-4's view of the kind shown (its first field takes the keyboard),
    // -1 for none; the highlight that goes commits its unfinished edit first.
    virtual void setActiveLevel(int level) = 0;
    // The level background selected (0-4).
    virtual void showSelectedBackground(int level) = 0;
    // The slider block: kind 1 single, 2 separate; codes of its three sliders.
    virtual void showSlider(int showType, int value, int x, int y) = 0;
    virtual void setXYChecked(bool checked) = 0;
    // The performance window's own controls; the level window ignores them.
    virtual void setLevelCountTitle(const QString &) {}
    virtual void showRate(int) {}
    virtual void showLift(int) {}
    // OK or Cancel ended the window (1 for OK, 0 for Cancel).
    virtual void closeWindow(int code) = 0;
};
