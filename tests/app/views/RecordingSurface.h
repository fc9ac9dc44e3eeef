// A MainViewSurface that keeps what the logic showed, for the main view's tests.
#pragma once

#include "MainViewSurface.h"

#include <QStringList>
#include <array>

// Stores the latest value of each thing the logic shows and counts the menu refreshes, so a test
// can compare plain fields after a step.
struct RecordingSurface : MainViewSurface {
    // at() throws for an index outside 0 to 15. A negative index becomes a huge size_t and throws
    // too.
    void setCaption(int index, const QString &caption) override { captions.at(size_t(index)) = caption; }
    void setProfileNameText(const QString &name) override { profileName = name; }
    void setCurrProfileTitle(const QString &title) override { currProfileTitle = title; }
    void setApplyEnabled(bool enabled) override { applyEnabled = enabled; }
    void showProfileStep(int index) override { profileStep = index; }
    void showModeStep(int index) override { modeStep = index; }
    void setLinkChecked(bool checked) override { linkChecked = checked; }
    void refreshProfileMenu() override { ++menuRefreshes; }

    std::array<QString, 16> captions;
    QString profileName;
    // Differs from the empty title that New and Delete set, so a title that was never set cannot
    // pass for a cleared one.
    QString currProfileTitle = QStringLiteral("<never set>");
    bool applyEnabled = true;
    int profileStep = -1;
    int modeStep = -1;
    bool linkChecked = false;
    int menuRefreshes = 0;
};
