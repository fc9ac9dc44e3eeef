// Profile-library operations of the main window. Every change of the store's folder goes
// through saveToSys, which writes atomically and removes only what no longer belongs to it.
#include "ProfileLibraryController.h"

#include "FirmwareLayout.h"
#include "MainViewController.h"
#include "MainViewSurface.h"
#include "NameBlockCodec.h"
#include "OstrixActionFirmware.h"
#include "OstrixGlobals.h"
#include "ProfileFileCodec.h"
#include "ProfieController.h"
#include "TooltipManager.h"
#include "ZqLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

namespace {

constexpr char kProfileExtension[] = ".pro";

// Looks a message up by key and falls back to the given English text when the catalogue is not
// loaded or has no entry, so the user is not shown an empty message.
QString text(const QString &key, const QString &fallback)
{
    const QString shown = sysTooltip ? sysTooltip->getTooltip(key) : QString();
    return shown.isEmpty() ? fallback : shown;
}

} // namespace

ProfileLibraryController::ProfileLibraryController(ProfileLibraryEnvironment environment, MainViewController *page,
                                                   QObject *parent)
    : QObject(parent), m_environment(std::move(environment)), m_page(page)
{
    // Only empty entries get a default, so a replacement passed in by the caller stays.
    // documentsFolder and writeSlotName are later called without a test and must be filled here;
    // the choosers and dialogs are tested at each call instead.
    if (!m_environment.documentsFolder)
        m_environment.documentsFolder = [] {
            // writableLocation may return an empty string, and the home folder then stands in.
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            return documents.isEmpty() ? QDir::homePath() : documents;
        };
    if (!m_environment.writeSlotName)
        m_environment.writeSlotName = [](int slot, const QString &name) { OstrixAction::setFWProfileName(slot, name); };
}

bool ProfileLibraryController::subWindowOpen() const { return m_page && m_page->isModalSeron() > 0; }

void ProfileLibraryController::buttonAction(int tag, bool checked)
{
    // The one test for the store on the button path. The operations below use sysProCon directly,
    // so code calling them without this method must make sure the store exists.
    if (subWindowOpen() || !sysProCon)
        return;
    switch (tag) {
    case MainViewController::kProfileNewBtn: addProfile(); break;
    case MainViewController::kProfileDelBtn: delProfile(); break;
    case MainViewController::kProfileSaveBtn: copyProfile(); break;
    case MainViewController::kProfileImportBtn: importProfile(); break;
    case MainViewController::kProfileExportBtn: extentProfile(); break;
    case MainViewController::kLinkProChk: setLinkSwitch(checked); break;
    case MainViewController::kLinkProBtn: showLaunchPro(); break;
    default: break;
    }
}

// The stored profile the page's slot is bound to, or null when the slot is outside 0 to kSlotCount
// - 1, the binding is -1 or the store has no such number. The pointer is borrowed from the store,
// so don't use it once that profile has been deleted.
ProfileValue *ProfileLibraryController::boundProfile() const
{
    const int slot = sysProCon->currFWProfileIndex();
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    const qint64 id = sysProCon->fwProfileID[static_cast<std::size_t>(slot)];
    return id == -1 ? nullptr : sysProCon->getProValueByProid(id).get();
}

void ProfileLibraryController::markUnsaved()
{
    // The flag is set before the refresh, because refreshApplyBtn is handed no state and has to
    // find it for itself.
    isNeedSave = true;
    if (m_page)
        m_page->refreshApplyBtn();
}

void ProfileLibraryController::tell(const QString &key, const QString &fallback)
{
    const QString shown = text(key, fallback);
    // The log gets the message even when no information dialog is set.
    ZqLogger::getLogger().warning(shown, lcOstrixApp());
    if (m_environment.showInfoMessage)
        m_environment.showInfoMessage(shown);
}

// ---- The list ----

void ProfileLibraryController::onMenulistSelected(qint64 profileId, const QString &name)
{
    // A menu entry whose profile has since left the store is ignored, and the page keeps its
    // present binding.
    if (subWindowOpen() || !sysProCon || !sysProCon->getProValueByProid(profileId))
        return;
    const int slot = sysProCon->currFWProfileIndex();
    // The slot is bound and the profile selected before the page data is refreshed;
    // fillSettingData comes last because it shows the result.
    sysProCon->setFwProfileId(profileId, slot);
    sysProCon->setSelectById(profileId);
    sysProCon->refreshSelProfileFromData();
    if (m_page)
        m_page->fillSettingData();
    if (m_surface)
        m_surface->setCurrProfileTitle(name);
    markUnsaved();
}

// ---- New, Copy, Delete ----

void ProfileLibraryController::unbindForNew(const QString &name)
{
    // The page's settings are not cleared here: only the binding, the name and the current profile
    // change. With the binding at -1, boundProfile gives null, so Copy, Delete and Export find no
    // profile until the slot is bound again.
    sysProCon->setFwProfileId(-1, sysProCon->currFWProfileIndex());
    sysProCon->setCurrFWProfileName(name);
    sysProCon->setCurrProfile(nullptr);
    if (m_surface) {
        m_surface->setProfileNameText(name);
        m_surface->setCurrProfileTitle(QString());
    }
    markUnsaved();
    sysProCon->saveToSys();
}

void ProfileLibraryController::addProfile()
{
    // With 49 stored profiles a new one may start; with 50 it is refused before the page is
    // touched.
    if (sysProCon->getProfileCount() >= kMaxProfiles) {
        tell(QStringLiteral("Maximum number of profiles reached"), QStringLiteral("The maximum number of profiles has been reached."));
        return;
    }
    // The page under a new name; it is stored at Apply or OK.
    unbindForNew(sysProCon->getNewProfileName());
}

void ProfileLibraryController::copyProfile()
{
    // The binding is tested before the limit, so an unbound page gets the dialog about the missing
    // item even when the library is full.
    const ProfileValue *bound = boundProfile();
    if (!bound) {
        if (m_environment.showPopView)
            m_environment.showPopView(QStringLiteral("WarningNoItem"), false);
        return;
    }
    if (sysProCon->getProfileCount() >= kMaxProfiles) {
        tell(QStringLiteral("Maximum number of profiles reached"), QStringLiteral("The maximum number of profiles has been reached."));
        return;
    }
    // The new name is worked out from the bound profile before unbindForNew runs and drops that
    // binding.
    unbindForNew(sysProCon->getNewProfileNameByData(*bound));
}

void ProfileLibraryController::delProfile()
{
    const ProfileValue *bound = boundProfile();
    if (!bound)
        return;
    const int slot = sysProCon->currFWProfileIndex();
    // The profile leaves the store before the menu is rebuilt from it, otherwise the deleted entry
    // would still be listed. bound must not be read after this call.
    sysProCon->delProfile(bound);
    if (m_surface) {
        m_surface->refreshProfileMenu();
        m_surface->setCurrProfileTitle(QString());
    }
    // Slots count from 0 here, while the call that stores the binding takes a number from 1: slot
    // 0 is passed as 1. The binding has to be -1 before that call.
    sysProCon->setFwProfileId(-1, slot);
    // The preferences forget the binding too, so the slot is not bound to a missing number.
    sysProCon->saveFWProfileIdByIndex(slot + 1);
    sysProCon->saveToSys();
}

// ---- Files ----

void ProfileLibraryController::importProfile()
{
    const QString path = m_environment.chooseImportFile ? m_environment.chooseImportFile(m_environment.documentsFolder())
                                                        : QString();
    if (!path.isEmpty()) {
        // A file shorter than a profile image would be read as zeros and stored as a nameless
        // profile: it is damaged.
        const bool whole = QFileInfo(path).size() >= ProfileFileLayout::kFileSize;
        // A file that is too short, or missing and so of size 0, skips addByPath and takes the
        // same message as one the store reports with kNoFile. Other results than these two end
        // without a message.
        const int result = whole ? sysProCon->addByPath(path, true) : int(ProfieController::kNoFile);
        if (result == ProfieController::kAdded) {
            if (m_surface)
                m_surface->refreshProfileMenu();
        } else if (result == ProfieController::kNoFile) {
            tell(QStringLiteral("Profile data destruction"), QStringLiteral("The profile file is damaged and cannot be imported."));
        }
    }
    // Runs after a cancelled or failed import as well.
    sysProCon->saveToSys();
}

QString ProfileLibraryController::exportPathFor(const QString &chosen)
{
    // A cancelled choice stays empty rather than turning into a file named just ".pro". "Game"
    // becomes "Game.pro", while "Game.PRO" is kept as typed.
    if (chosen.isEmpty())
        return chosen;
    return chosen.endsWith(QLatin1String(kProfileExtension), Qt::CaseInsensitive) ? chosen
                                                                                   : chosen + QLatin1String(kProfileExtension);
}

void ProfileLibraryController::extentProfile()
{
    ProfileValue *bound = boundProfile();
    if (!bound) {
        if (m_environment.showPopView)
            m_environment.showPopView(QStringLiteral("WarningNoItem"), false);
        return;
    }
    const QString proposed = QDir(m_environment.documentsFolder()).filePath(bound->name + QLatin1String(kProfileExtension));
    const QString chosen = m_environment.chooseExportFile ? m_environment.chooseExportFile(proposed) : QString();
    if (chosen.isEmpty())
        return;
    const QString path = exportPathFor(chosen);
    // The stored profile as last saved, not the page's unsaved edits.
    ProfileValue copy = *bound;
    // Saving works on the copy, so nothing it may change in the object reaches the stored profile.
    if (!copy.saveToPath(path)) {
        const QString shown = text(QStringLiteral("The profile could not be exported."),
                                   QStringLiteral("The profile could not be exported. Choose a folder you may write to and try again."));
        // The path goes to the log only; the user's message and the failed signal carry the text
        // without it.
        ZqLogger::getLogger().warning(QStringLiteral("%1 (%2)").arg(shown, path), lcOstrixApp());
        emit failed(shown);
        if (m_environment.showInfoMessage)
            m_environment.showInfoMessage(shown);
    }
}

// ---- Name ----

bool ProfileLibraryController::isReservedName(const QString &name)
{
    // Lower-casing first makes "Profile#3" match "profile#3". With ten slots "profile#11" is not
    // reserved.
    const QString lower = name.toLower();
    for (int n = 1; n <= kSlotCount; ++n) {
        if (lower == QStringLiteral("profile#%1").arg(n))
            return true;
    }
    return false;
}

bool ProfileLibraryController::checkProfileName(const QString &name) const
{
    // A blank name would give the profile's file no name of its own.
    if (name.trimmed().isEmpty() || isReservedName(name))
        return false;
    // The bound profile is passed along so that keeping its own name does not count as a clash.
    return sysProCon->checkProfileName(name, boundProfile());
}

bool ProfileLibraryController::onProfileTextChange(const QString &text)
{
    if (subWindowOpen() || !sysProCon)
        return false;
    return reNamePro(text);
}

bool ProfileLibraryController::reNamePro(const QString &fieldText)
{
    const int slot = sysProCon->currFWProfileIndex();
    if (slot < 0 || slot >= kSlotCount)
        return false;
    // A null text becomes an empty one, which checkProfileName refuses as blank.
    const QString name = fieldText.isNull() ? QStringLiteral("") : fieldText;
    const bool storable = checkProfileName(name);
    // The mouse keeps a short plain-ASCII name; one it cannot hold would leave mouse and
    // library disagreeing.
    const bool fitsMouse = storable && name.size() <= FirmwareLayout::kNameTextMax
                           && NameBlockCodec::encode(slot, name).has_value();
    // Only a name the mouse cannot hold is explained to the user. A blank, reserved or already
    // used name is refused without a message, and in both cases the field goes back to the page's
    // current name.
    if (!storable || !fitsMouse) {
        if (storable)
            tell(QStringLiteral("The mouse cannot keep this name."),
                 QStringLiteral("The mouse keeps short names of plain letters, digits and signs only; choose another name."));
        if (m_surface)
            m_surface->setProfileNameText(sysProCon->currFWProfileName());
        return false;
    }
    // Unlike New or Copy, a rename does not wait for Apply: it goes to the mouse, the list and the
    // folder at once. The page's name is set first because saveCurrFWProfileToList is given no
    // name.
    sysProCon->setCurrFWProfileName(name);
    m_environment.writeSlotName(slot, name);
    sysProCon->saveCurrFWProfileToList();
    if (m_surface) {
        m_surface->setCurrProfileTitle(name);
        m_surface->refreshProfileMenu();
    }
    sysProCon->saveToSys();
    return true;
}

// ---- Link to a program ----

void ProfileLibraryController::setLinkSwitch(bool on)
{
    // Changes the page's link only and marks it unsaved; the store's folder is not written here.
    sysProCon->setCurrIsActive(on);
    markUnsaved();
}

void ProfileLibraryController::showLaunchPro()
{
    // Cancelling the chooser keeps the earlier program and leaves the page's saved state alone.
    const QString path = m_environment.chooseProgram ? m_environment.chooseProgram() : QString();
    if (path.isEmpty())
        return;
    sysProCon->setCurrActivePath(path);
    markUnsaved();
}
