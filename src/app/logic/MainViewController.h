// The main window's behaviour without its widgets: start-up, page switching and the LED mode
// as radio groups, Apply, OK, Cancel, Close, Reset, the mouse's presence, sub-window counting
// and the left-click rule. The widget view forwards clicks here and shows what it is told
// through MainViewSurface; everything outside (dialogs, quitting, the agent) goes through
// MainViewEnvironment. Profile-library operations (New, Delete, ...) are ProfileLibraryController's.
// A page write the mouse does not take is said to the user and leaves the page unsaved.
#pragma once

#include "MainViewEnvironment.h"
#include "OstrixRecords.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>

class MainViewSurface;
class OstrixPacedSteps;

class MainViewController : public QObject {
    Q_OBJECT
public:
    // Tags of the main view's controls.
    enum Tag {
        kReDefBtn = 100, kHomeBtn = 101, kHelpBtn = 102, kCloseBtn = 103,
        kProfile1Btn = 104, kProfile10Btn = 113, kNormalModeBtn = 114, kBattleModeBtn = 115,
        kMacroSettingBtn = 117, kCurrProfileBtn = 118, kProfileNewBtn = 119, kProfileDelBtn = 120,
        kProfileSaveBtn = 121, kProfileImportBtn = 122, kProfileExportBtn = 123,
        kPreformanceBtn = 124, kLightOptionBtn = 125, kLinkProChk = 126, kLinkProBtn = 127,
        kApplyBtn = 128, kOkBtn = 129, kCancelBtn = 130, kGoLeftBtn = 131, kGoRightBtn = 132,
        kFirstCaptionTag = 140, kLastCaptionTag = 155,
    };
    enum class Step { Profile, Mode, SubView };

    explicit MainViewController(MainViewEnvironment environment, QObject *parent = nullptr);
    ~MainViewController() override;

    void setSurface(MainViewSurface *surface) { m_surface = surface; }
    // What the sub-windows share with the main window (the write runner, the messages).
    const MainViewEnvironment &environment() const { return m_environment; }

    // Life cycle, in the order the view runs it. With readPageWhileBuilding, initData starts
    // reading the mouse's active slot and its page, and refreshData shows them once they came
    // (at once when they already did); pageShown tells when.
    void initData();
    void refreshData();
    bool isPageShown() const { return m_pageShown; }
    void initNotify();
    void deallocNotify();

    // The handler of every main-view and sub-view button.
    void buttonAction(int tag);

    // Radio groups: the item a user or the program selects; the delegate decides.
    void selectindex(Step step, int index);
    // The same, chosen by the user's click (only then does battle mode warn).
    void clickStep(Step step, int index);
    int selectedIndex(Step step) const;
    void resetSetp(Step step);
    bool shouldSelectIndex(Step step, int newIndex, int OldIndex);
    void onSelectIndex(Step step, int newIndex, int OldIndex);

    void fillSettingData();
    void fillBtnCaption(int index);
    void refreshApplyBtn();

    // Presence and the mouse's own slot changes, as the agent reports them.
    void devReportPro(const QVariantMap &userInfo);
    void changeProfilePro(int slot);
    void checkDevPro();
    void outPlusePro();
    void subWindowEndOutplus() { checkDevPro(); }

    // Sub-windows: the view opens and closes them; the count keeps the main view still meanwhile.
    void subWindowOpened();
    // A key-assignment dialog hands back its record for selBtnIndex.
    void windowWillClose(std::optional<BTN_INFO> keyAssignResult = std::nullopt);

    // Keeping a left click.
    bool checkOnlyLeft(int index) const;
    bool checkOnlyLeftPro();
    bool IsCurrSelectedBtn() const { return m_selBtnIndex >= 0 && m_selBtnIndex <= 15; }

    // The on-screen-display menu item: its text and tag now, and its action.
    QString osdMenuTitle() const;
    int osdMenuTag() const;
    void osdClick(int tag);
    void connectKdnSite();

    // While deferred, the LED mode a selection writes live is kept and sent by
    // flushLiveWrites (or before the next transfer of the page), so the window can appear
    // without waiting for it.
    void setDeferLiveWrites(bool defer) { m_deferLiveWrites = defer; }
    void flushLiveWrites();

    // Quit without writing.
    void closeWithoutSaving();

    // Whole-slot transfers of the page. The write is true when the mouse took every transfer;
    // otherwise the user has been told and the page stays unsaved.
    void getFwProfileDataPro(int slot);
    bool setFwProfileDataPro(int slot);

    QString LochelpPath() const { return m_lochelpPath; }
    void setLochelpPath(const QString &path) { m_lochelpPath = path; }
    QString registrationUrl() const { return m_registrationUrl; }
    void setRegistrationUrl(const QString &url) { m_registrationUrl = url; }
    int isModalSeron() const { return m_isModalSeron; }
    int selBtnIndex() const { return m_selBtnIndex; }
    void setSelBtnIndex(int index) { m_selBtnIndex = index; }
    bool isOutPlus() const { return m_isOutPlus; }
    bool isDevOnTag() const { return m_isDevOnTag; }
    bool isFillSetting() const { return m_isFillSetting; }

    // The sub-view shown: 1 top, 2 side.
    int shownSubView() const { return m_subViewIndex; }

signals:
    // The first refreshData has shown the mouse's page.
    void pageShown();
    void subViewChanged(int item);
    // A caption passed the left-click rule: the assignment dialog of that index may open.
    void keyAssignRequested(int index);
    // A sub-window button (macro, performance, lighting) was pressed.
    void subWindowRequested(int tag);

private:
    bool ask(const QString &key, bool choose);
    // False when the page could not be written (it stays unsaved, the program goes on).
    bool apply(bool thenQuit);
    void resetPage();
    void saveLinkApp();
    void openHelp();
    void writeModeToDevice(int modeType);
    void loadTextsCatalogAndStore();
    void loadCatalogAndStore();
    void startPageRead();
    void showPage();

    MainViewEnvironment m_environment;
    MainViewSurface *m_surface = nullptr;
    QString m_lochelpPath;
    QString m_registrationUrl;
    int m_profileIndex = 0;
    int m_modeIndex = 0;
    int m_subViewIndex = 1;
    int m_isModalSeron = 0;
    int m_selBtnIndex = -1;
    bool m_isOutPlus = false;
    bool m_isDevOnTag = false;
    bool m_isFWChangeProfile = false;
    bool m_isFillSetting = false;
    bool m_userModeChoice = false;
    bool m_isAddNotify = false;
    // The mode last written live into the running slot since that slot was last read or written
    // whole: selecting the same mode again sends nothing.
    std::optional<std::pair<int, int>> m_liveMode;
    bool m_deferLiveWrites = false;
    bool m_liveModePending = false;
    // The read started by initData while it runs, and what it brought.
    std::shared_ptr<OstrixPacedSteps> m_pageRead;
    std::optional<int> m_readSlot;
    std::optional<std::pair<int, bool>> m_readPage; // slot, whether it held a profile
    bool m_refreshWaiting = false;
    bool m_pageShown = false;
};
