// What the main window's logic asks of its widgets: show a caption, a name, a radio item, the
// state of Apply and OK. The widget view implements it; tests record it. No decisions here.
#pragma once

#include <QString>

class MainViewSurface {
public:
    virtual ~MainViewSurface() = default;

    // Title and tooltip of the caption button of BTN_INFO index 0-15.
    virtual void setCaption(int index, const QString &caption) = 0;
    virtual void setProfileNameText(const QString &name) = 0;
    // Title of the pop-up button of the stored profile bound to the page ("" when unbound).
    virtual void setCurrProfileTitle(const QString &title) = 0;
    // Apply and OK together.
    virtual void setApplyEnabled(bool enabled) = 0;
    // The radio groups' shown item (0 = none).
    virtual void showProfileStep(int index) = 0;
    virtual void showModeStep(int index) = 0;
    virtual void setLinkChecked(bool checked) = 0;
    // Rebuild the pop-up list of stored profiles from the store.
    virtual void refreshProfileMenu() = 0;
    virtual void bringToFront() {}
    // Before the first page is shown: the texts (tooltips, accessible names) are loaded now.
    virtual void showTexts() {}
};
