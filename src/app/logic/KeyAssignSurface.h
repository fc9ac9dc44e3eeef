// What the assignment dialog's logic asks of its widgets: the category's title, which page is
// shown, a page to show its model again, closing the window.
// The widget view implements it; tests record it.
#pragma once

#include <QString>

class KeyAssignSurface {
public:
    virtual ~KeyAssignSurface() = default;
    virtual void showCategoryTitle(const QString &title) = 0;
    // 1 macro, 2 single, 3 sensitivity, 4 launch; 0 no page.
    virtual void showPage(int page) = 0;
    virtual void refreshPage(int page) = 0;
    virtual void closeWindow() = 0;
};
