// The main window's share of the profile library: choosing a stored profile for the page, New,
// Copy, Delete, Import, Export, renaming through the name field and the link of the page's slot
// to a program. The page itself (its data, Apply, the radio groups) stays with
// MainViewController; this class asks it to refresh and shows names through MainViewSurface.
// File and program choosers are the environment's, so tests answer them without a display.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class MainViewController;
class MainViewSurface;
class ProfileValue;

struct ProfileLibraryEnvironment {
    // A message dialog by artwork key (true for OK) and a one-button information alert.
    std::function<bool(const QString &key, bool choose)> showPopView;
    std::function<void(const QString &text)> showInfoMessage;
    // Open panel for one profile file starting in folder; empty when cancelled.
    std::function<QString(const QString &folder)> chooseImportFile;
    // Save panel proposing path; empty when cancelled.
    std::function<QString(const QString &proposedPath)> chooseExportFile;
    // The program a page links to (a desktop entry or an executable); null when cancelled.
    std::function<QString()> chooseProgram;
    // The folder file panels open in (the user's documents folder unless replaced).
    std::function<QString()> documentsFolder;
    // Writes a page's name into its slot of the mouse (OstrixAction::setFWProfileName unless
    // replaced).
    std::function<void(int slot, const QString &name)> writeSlotName;
};

class ProfileLibraryController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxProfiles = 50;

    ProfileLibraryController(ProfileLibraryEnvironment environment, MainViewController *page, QObject *parent = nullptr);

    void setSurface(MainViewSurface *surface) { m_surface = surface; }

    // Tags 119-123, 126 and 127 (126 with the check box's new state). Others are ignored, and
    // every tag while a sub-window is open.
    void buttonAction(int tag, bool checked = false);

    // An entry of the profile list was chosen.
    void onMenulistSelected(qint64 profileId, const QString &name);
    // The name field's text at the end of editing; returns whether it was taken.
    bool onProfileTextChange(const QString &text);

    void addProfile();
    void delProfile();
    void copyProfile();
    void importProfile();
    void extentProfile();
    bool reNamePro(const QString &name);
    void setLinkSwitch(bool on);
    void showLaunchPro();

    // The name rule of a rename: not reserved ("profile#1" ... "profile#10" in any case), not
    // another stored profile's, not blank.
    bool checkProfileName(const QString &name) const;
    static bool isReservedName(const QString &name);

    // The export file for a chosen path: ".pro" is added only when the name lacks it.
    static QString exportPathFor(const QString &chosen);

signals:
    // A message a user can act on (a failed export); also shown through showInfoMessage.
    void failed(const QString &text);

private:
    ProfileValue *boundProfile() const;
    bool subWindowOpen() const;
    void unbindForNew(const QString &name);
    void markUnsaved();
    void tell(const QString &key, const QString &fallback);

    ProfileLibraryEnvironment m_environment;
    MainViewController *m_page;
    MainViewSurface *m_surface = nullptr;
};
