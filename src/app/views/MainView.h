// The main window's content: the picture-drawn controls of the layout table, the two button
// map views and the three radio groups. It shows what MainViewController decides and forwards
// every click to it, or to ProfileLibraryController for the profile-library controls.
#pragma once

#include "BrafoImageView.h"
#include "MainViewController.h"
#include "MainViewSurface.h"
#include "ProfileLibraryController.h"
#include "ZqMenulistDelegate.h"
#include "ZqSetpPanelDelegate.h"

#include <array>
#include <memory>

class MainSubView1;
class MainSubWindows;
class MainSubView2;
class ZqButton;
class ZqMenulist;
class ZqSetpPanelObj;
class ZqTextField;
class ZqTreeNode;

class MainView : public BrafoImageView, public MainViewSurface, public ZqMenulistDelegate, public ZqSetpPanelDelegate {
    Q_OBJECT
public:
    // Create with BrafoImageView::create<MainView>(frame, environment).
    explicit MainView(MainViewEnvironment environment);
    // The same, with the library's choosers replaced (tests).
    MainView(MainViewEnvironment environment, ProfileLibraryEnvironment libraryEnvironment);
    ~MainView() override;

    MainViewController *controller() const { return m_controller; }
    ProfileLibraryController *library() const { return m_library; }
    // The opener of the key-assignment, macro, performance and lighting windows.
    MainSubWindows *subWindows() const { return m_subWindows; }

    void initData() override;
    void initControls() override;
    void refreshData() override;
    void initNotify() override;
    void deallocNotify() override;
    void initTooltip();
    void buttonAction(ZqButton *sender) override;

    // MainViewSurface.
    void setCaption(int index, const QString &caption) override;
    void setProfileNameText(const QString &name) override;
    void setCurrProfileTitle(const QString &title) override;
    void setApplyEnabled(bool enabled) override;
    void showProfileStep(int index) override;
    void showModeStep(int index) override;
    void setLinkChecked(bool checked) override;
    void refreshProfileMenu() override;
    void bringToFront() override;
    void showTexts() override;

    void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) override;

    // The page and mode groups select only what the controller shows: a click goes to the
    // controller first, which may ask (WarningNeedSave, WarningBattle) before it selects.
    bool shouldSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) override;
    void onSelectIndex(int, int, ZqSetpPanelObj *) override {}

    // A control by tag, or nullptr.
    ZqButton *buttonWithTag(int tag) const;
    ZqButton *captionButton(int index) const { return m_btnArrs.at(static_cast<size_t>(index)); }
    ZqTextField *profileNameTxt() const { return m_profileNameTxt; }
    MainSubView1 *subView1() const { return m_subView1; }
    MainSubView2 *subView2() const { return m_subView2; }

    // The assignment dialog of BTN_INFO index, as a sub-window; the result goes back to the
    // controller when it closes.
    void openKeyAssign(int index);

signals:
    void keyAssignShown(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kWindowUpFallbackMs = 400;
    void windowIsUp();
    // The macro editor, lighting editor, ... of a sub-window button.
    void openSubWindow(int tag);

    bool m_windowIsUp = false;
    bool m_showingStep = false;
    MainViewController *m_controller;
    ProfileLibraryController *m_library = nullptr;
    MainSubWindows *m_subWindows = nullptr;
    MainSubView1 *m_subView1 = nullptr;
    MainSubView2 *m_subView2 = nullptr;
    std::array<ZqButton *, 16> m_btnArrs{};
    ZqSetpPanelObj *m_profileStep = nullptr;
    ZqSetpPanelObj *m_modeStep = nullptr;
    ZqSetpPanelObj *m_subViewStep = nullptr;
    ZqTextField *m_profileNameTxt = nullptr;
    ZqMenulist *m_profileList = nullptr;
    std::unique_ptr<ZqTreeNode> m_profileNode;
};
