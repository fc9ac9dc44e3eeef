// Saving never empties the folder first: the new set of files is written (each atomically), and
// only then are the store's own files that no longer belong to it removed, so an interrupted
// save leaves every profile readable. Whatever else lives in the folder (notes, backups, files
// the store cannot read, links, folders) is the user's and is left exactly as it is; a linked
// profile folder is the user's choice of where profiles live. File names come from
// ProfileFileName, whole names from StoredProfileFile.
#include "ProfieController.h"

#include "OstrixActionSupportFolder.h"
#include "OstrixGlobals.h"
#include "ProfileFileName.h"
#include "ProfileIdRange.h"
#include "StoredProfileFile.h"
#include "ZqActionFiles.h"
#include "ZqAtomicWrite.h"
#include "ZqLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <set>

Q_LOGGING_CATEGORY(lcOstrixStore, "ostrix.store")

namespace {

// Only the part after the last dot counts, in upper or lower case, so "a.pro.bak" is no profile
// file, nor is a name without a dot.
bool hasProfileExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && fileName.mid(dot + 1).toLower() == QLatin1String(ProfileFileName::kExtension);
}

QString describeName(const QString &name)
{
    return name.isNull() ? QStringLiteral("(no name)") : QLatin1Char('"') + name + QLatin1Char('"');
}

// A temporary file the atomic writer left beside a profile file when it was stopped mid-write.
bool isInterruptedWrite(const QString &fileName)
{
    // Matches "Game.pro.~a1B2c3": the profile file's name, ".~" and exactly six letters or digits.
    // The saves delete what matches, so a looser pattern could take a user's backup.
    static const QRegularExpression pattern(QStringLiteral("^.+\\.[pP][rR][oO]\\.~[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

// Something is at the path, a dangling link included.
bool entryExists(const QString &path)
{
    // exists() follows a link and is false when its target is gone, so the link itself needs the
    // second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Folds every number outside the range into −1, so the slot map has one single value for "no
// profile".
qint64 slotIdOrNone(qint64 id)
{
    return ProfileIdRange::contains(id) ? id : ProfileIdRange::kNone;
}

} // namespace

ProfieController *ProfieController::getShareProCon()
{
    // Built on the first call and never deleted, so the pointer stays valid until the program
    // ends.
    static ProfieController *const store = new ProfieController();
    return store;
}

// Starts with the real atomic writer and file removal, which setFileWriter and setFileRemover can
// replace. The folder path has to be set before refreshProfile, which reads the stored profiles
// from it.
ProfieController::ProfieController(const QString &defaultProfileFolder)
    : m_writer([](const QString &path, const QByteArray &bytes, QString *error) {
          return ZqAction::writeAtomically(path, bytes, error);
      })
    , m_remover([](const QString &path) { return QFile::remove(path); })
{
    fwProfileID.fill(-1);
    // A sysPath set beforehand decides where the profiles live; the standard folder is only asked
    // for when there is none.
    const QString supportFolder = sysPath.isNull() ? OstrixAction::getSysPath() : sysPath;
    m_sysProPath = supportFolder + QStringLiteral("/Profiles");
    // Construction goes on after a failure; refreshProfile then finds no folder and leaves the
    // list empty.
    if (!ZqAction::creatDirectoryPro(m_sysProPath))
        ZqLogger::getLogger().error(
            QStringLiteral("Cannot create the profile folder \"%1\"; profiles cannot be stored.")
                .arg(m_sysProPath),
            lcOstrixStore());
    loadDefaultProfiles(defaultProfileFolder);
    refreshProfile();
}

void ProfieController::setFileWriter(FileWriter writer)
{
    m_writer = std::move(writer);
}

void ProfieController::setFileRemover(FileRemover remover)
{
    m_remover = std::move(remover);
}

void ProfieController::loadDefaultProfiles(const QString &folder)
{
    QStringList missing;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The files count from 1 and the slots from 0: slot 0 takes "Profile#1.pro".
        const QString path = QStringLiteral("%1/Profile#%2.pro").arg(folder).arg(slot + 1);
        std::unique_ptr<ProfileValue> profile = ProfileValue::initWithPath(path);
        if (!profile)
            missing << QString::number(slot);
        // A missing file leaves a null entry, so whoever reads this array has to test for null.
        m_defaultProfileArrs[size_t(slot)] = std::move(profile);
    }
    if (!missing.isEmpty())
        ZQ_DEBUG(QStringLiteral("No default profile in \"%1\" for slot(s) %2; new profiles there start empty.")
                     .arg(folder, missing.join(QStringLiteral(", "))));
}

// ---- Loading ----

void ProfieController::reportOnce(const QString &fileName, const QString &message)
{
    // insert tells whether the name is new; a name already in the set has been reported and stays
    // quiet until refreshProfile drops it.
    if (!m_reported.insert(fileName).second)
        return;
    ZqLogger::getLogger().warning(message, lcOstrixStore());
}

void ProfieController::refreshProfile()
{
    // Everything tied to the old list goes with it: m_fileInFolder is keyed by the addresses of
    // these profiles, and profiles not yet saved are lost. m_reported stays, so a reload does not
    // repeat its warnings.
    m_currProfile.reset();
    m_profileArr.clear();
    m_fileInFolder.clear();
    m_ownFiles.clear();

    const QFileInfo folder(m_sysProPath);
    if (folder.isDir()) {
        // Sorted by name so the same folder always loads the same way. Folders are never
        // profiles, whatever they are called.
        const QStringList entries = QDir(m_sysProPath).entryList(
            QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        std::set<QString> stillReported;
        for (const QString &entry : entries) {
            if (!hasProfileExtension(entry))
                continue;
            const QString path = m_sysProPath + QLatin1Char('/') + entry;
            // A link or unreadable file skipped here does not enter m_ownFiles. Later saves
            // therefore treat its name as taken and give the profile that wants it another one.
            if (QFileInfo(path).isSymLink()) {
                // Reading through it would follow it out of the folder, and a save could
                // only replace it by a plain file.
                stillReported.insert(entry);
                reportOnce(entry, QStringLiteral("The profile folder holds a link \"%1\"; profiles are not "
                                                 "read through links, so it is left as it is and not loaded.")
                                      .arg(path));
                continue;
            }
            if (const auto why = StoredProfileFile::unreadableReason(path)) {
                stillReported.insert(entry);
                reportOnce(entry, QStringLiteral("Cannot read the profile file \"%1\" (%2); it is not loaded "
                                                 "and is left exactly as it is. Make it readable (for "
                                                 "example chmod u+r) and restart to use it.")
                                      .arg(path, *why));
                continue;
            }
            // With IsCreate false, a file whose profile name is already loaded is passed over.
            // Entries come sorted by file name, so the first one wins, and the other stays in the
            // folder without becoming the store's own.
            addByPath(path, false, true);
        }
        // A file that is fine again is reported again should it fail once more.
        std::erase_if(m_reported, [&](const QString &name) { return stillReported.count(name) == 0; });
    }
    sortProfile();
    // The preference keys count from 1, so slot 0 is read from "Profile_1". This runs even when
    // the profile folder is missing.
    for (int s = 0; s < kSlotCount; ++s)
        fwProfileID[size_t(s)] = getFWProfileIdByIndex(s + 1);
}

void ProfieController::sortProfile()
{
    // The stable sort keeps profiles with equal numbers in the order they already had.
    std::stable_sort(m_profileArr.begin(), m_profileArr.end(),
                     [](const ProfileValuePtr &a, const ProfileValuePtr &b) {
                         return a->profileId < b->profileId;
                     });
}

// ---- Lookups ----

ProfileValuePtr ProfieController::getProfileByName(const QString &name) const
{
    // The first match in list order wins. The comparison is case-sensitive, and a null name equals
    // an empty one.
    for (const ProfileValuePtr &p : m_profileArr) {
        if (p->name == name)
            return p;
    }
    return nullptr;
}

ProfileValuePtr ProfieController::getProValueByProid(qint64 profileId) const
{
    for (const ProfileValuePtr &p : m_profileArr) {
        if (p->profileId == profileId)
            return p;
    }
    return nullptr;
}

int ProfieController::getProfileCount() const
{
    return static_cast<int>(m_profileArr.size());
}

// WithPro is the profile being named and is left out by address, so it may keep its own name. With
// null, every stored profile counts.
bool ProfieController::checkProfileName(const QString &name, const ProfileValue *WithPro) const
{
    return std::none_of(m_profileArr.begin(), m_profileArr.end(), [&](const ProfileValuePtr &p) {
        return p.get() != WithPro && p->name == name;
    });
}

bool ProfieController::checkProfileId(qint64 profileId, const ProfileValue *WithPro) const
{
    return std::none_of(m_profileArr.begin(), m_profileArr.end(), [&](const ProfileValuePtr &p) {
        return p.get() != WithPro && p->profileId == profileId;
    });
}

// One past the largest number in use: 0, 3 and 7 give 8, and an empty list gives 1. Gaps are not
// filled while there is room at the top, and numbers outside the range are ignored.
qint64 ProfieController::getNewProfileId() const
{
    qint64 largest = 0;
    std::set<qint64> used;
    for (const ProfileValuePtr &p : m_profileArr) {
        if (!ProfileIdRange::contains(p->profileId))
            continue;
        used.insert(p->profileId);
        largest = std::max(largest, p->profileId);
    }
    if (largest < ProfileIdRange::kMax)
        return largest + 1;
    // The top of the range is taken: the smallest free number instead of one past the end.
    qint64 candidate = 1;
    // Walks up from 1 while the numbers in use follow without a gap. With 1, 2, 4 and the maximum
    // taken, the candidate goes to 2, then 3, and stops because the next number is 4.
    for (auto it = used.upper_bound(0); it != used.end() && *it == candidate; ++it)
        ++candidate;
    return candidate;
}

QString ProfieController::getNewProfileName() const
{
    // Takes the first free number, so a gap left by a deleted profile is used again: with NewPF_1
    // and NewPF_3 present the result is NewPF_2.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("NewPF_%1").arg(n);
        if (!getProfileByName(name))
            return name;
    }
}

QString ProfieController::getNewProfileNameByData(const ProfileValue &profile) const
{
    // The suffix is added to the whole name: "Game" becomes "Game_1", and a copy of "Game_1"
    // becomes "Game_1_1".
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1_%2").arg(profile.name).arg(n);
        if (!getProfileByName(name))
            return name;
    }
}

// ---- Adding and removing ----

ProfileValuePtr ProfieController::addProfileByName(const QString &name, const ProfileValue *WithPro)
{
    auto profile = std::make_shared<ProfileValue>();
    // The name is taken as given, without a check for duplicates; a caller that needs a free one
    // has to pick it first.
    profile->name = name;
    profile->isDefault = false;
    profile->profileId = getNewProfileId();
    // The record comes from WithPro, else from the default profile of the current slot; when that
    // slot has none it stays all zeros.
    if (WithPro)
        profile->profileData = WithPro->profileData;
    else if (const ProfileValuePtr defaults = defaultProfile())
        profile->profileData = defaults->profileData;
    // The profile exists only in memory until one of the save methods writes it.
    m_profileArr.push_back(profile);
    return profile;
}

ProfileValuePtr ProfieController::addProfile()
{
    return addProfileByName(getNewProfileName(), nullptr);
}

int ProfieController::addByPath(const QString &path)
{
    return addByPath(path, false, false);
}

int ProfieController::addByPath(const QString &path, bool IsCreate)
{
    return addByPath(path, IsCreate, false);
}

// IsCreate decides what happens to a name already in the list: true gives the new profile a free
// name, false refuses the file with kNameTaken. fromProfileFolder marks the file as the store's
// own, which later lets a save replace or remove it, so it must stay false for a file the user
// picked elsewhere.
int ProfieController::addByPath(const QString &path, bool IsCreate, bool fromProfileFolder)
{
    // Regular files only: opening a FIFO or a device would block the only thread. A file that
    // cannot be read is no empty profile.
    if (path.isEmpty() || !QFileInfo(path).isFile() || StoredProfileFile::unreadableReason(path))
        return kNoFile;
    std::unique_ptr<ProfileValue> read = StoredProfileFile::read(path);
    if (!read)
        return kNoFile;
    ProfileValuePtr profile(std::move(read));
    // The name is settled before the number and the list, so a refused file leaves the store
    // unchanged.
    if (!checkProfileName(profile->name, nullptr)) {
        if (!IsCreate)
            return kNameTaken;
        profile->name = getNewProfileNameByData(*profile);
    }
    // A number that is out of range or taken is replaced. The profile loaded earlier keeps it, so
    // a slot bound to that number still means the earlier one.
    if (!ProfileIdRange::contains(profile->profileId) || !checkProfileId(profile->profileId, nullptr))
        profile->profileId = getNewProfileId();
    m_profileArr.push_back(profile);
    if (fromProfileFolder) {
        const QString fileName = QFileInfo(path).fileName();
        // The key is a bare address, so the entry must go when the profile leaves the list;
        // otherwise a later profile at the same address would inherit this file name.
        m_fileInFolder[profile.get()] = fileName;
        m_ownFiles.insert(fileName);
    }
    return kAdded;
}

void ProfieController::delProfile(const ProfileValue *profile)
{
    if (!profile)
        return;
    if (m_currProfile.get() == profile)
        m_currProfile.reset();
    // The file name stays in m_ownFiles on purpose: the next saveToSys finds that no profile needs
    // it and removes the file.
    m_fileInFolder.erase(profile);
    // This may release the last owner and destroy the profile, so it comes after the other uses of
    // the pointer.
    std::erase_if(m_profileArr, [&](const ProfileValuePtr &p) { return p.get() == profile; });
}

void ProfieController::setProfileArr(std::vector<ProfileValuePtr> profiles)
{
    m_profileArr = std::move(profiles);
    // The rest of the class uses list entries without a null test, so null ones are dropped here.
    std::erase_if(m_profileArr, [](const ProfileValuePtr &p) { return !p; });
    // Forgets the file names of profiles no longer in the list. m_ownFiles still holds them, so
    // the next full save can remove those files.
    std::erase_if(m_fileInFolder, [&](const auto &entry) {
        return std::none_of(m_profileArr.begin(), m_profileArr.end(),
                            [&](const ProfileValuePtr &p) { return p.get() == entry.first; });
    });
}

// ---- Saving ----

QString ProfieController::profilePathIn(const QString &folder, const ProfileValue &profile) const
{
    return folder + QLatin1Char('/') + ProfileFileName::fileNameForProfileName(profile.name);
}

bool ProfieController::isProfileFolder(const QString &folder) const
{
    // Compares locations and not strings, so another spelling of the same folder is still
    // recognised.
    return QFileInfo(folder) == QFileInfo(m_sysProPath);
}

bool ProfieController::fileNameBlocked(const QString &name, const QString &folder) const
{
    // In any other folder no name is blocked, so an export replaces a file that already has the
    // name.
    if (!isProfileFolder(folder))
        return false;
    const QString fileName = ProfileFileName::fileNameForProfileName(name);
    // A file the store owns does not block, since saving a profile again has to replace its own
    // file.
    return m_ownFiles.count(fileName) == 0 && entryExists(folder + QLatin1Char('/') + fileName);
}

QString ProfieController::freeNameFor(const QString &base, const ProfileValue *profile, const QString &folder) const
{
    // Counts up until the name is free both in the list and, for the profile folder, on disk.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1_%2").arg(base).arg(n);
        if (checkProfileName(name, profile) && !fileNameBlocked(name, folder))
            return name;
    }
}

void ProfieController::makeNamesUnique(const QString &folder)
{
    std::set<QString> written;
    for (const ProfileValuePtr &p : m_profileArr) {
        // Only names already passed count as taken, so the first holder keeps its name. For "A",
        // "A", "A_1" the second becomes "A_2", because "A_1" belongs to the third, which stays as
        // it is.
        const bool taken = written.count(p->name) != 0;
        if (taken || fileNameBlocked(p->name, folder)) {
            const QString old = p->name;
            // Against the later ones too: they keep their names.
            QString name;
            for (int n = 1;; ++n) {
                name = QStringLiteral("%1_%2").arg(old).arg(n);
                if (written.count(name) == 0 && checkProfileName(name, p.get()) && !fileNameBlocked(name, folder))
                    break;
            }
            p->name = name;
            ZqLogger::getLogger().warning(
                taken ? QStringLiteral("Two stored profiles were named %1; the later one is saved as %2.")
                            .arg(describeName(old), describeName(name))
                      : QStringLiteral("The file for the profile %1 is taken by a file the store does not "
                                       "own; the profile is saved as %2 and that file is left alone.")
                            .arg(describeName(old), describeName(name)),
                lcOstrixStore());
            // m_currFWProfileName mirrors the current profile's name. Left stale, it would bring
            // the old name back at the next saveCurrFWProfileToList.
            if (p == m_currProfile)
                refreshFWCurrName();
        }
        written.insert(p->name);
    }
}

bool ProfieController::writeProfile(ProfileValue &profile, const QString &folder)
{
    const QString path = profilePathIn(folder, profile);
    // A link planted under a profile's file name must not carry the write elsewhere.
    if (QFileInfo(path).isSymLink()) {
        ZqLogger::getLogger().warning(
            QStringLiteral("Replacing the link \"%1\" with the profile file of that name.").arg(path),
            lcOstrixStore());
        m_remover(path);
    }
    QString error;
    // After a failed write the two file records below stay as they were and still name the last
    // stored version, which saveToSys relies on to keep it.
    if (!m_writer(path, StoredProfileFile::image(profile), &error)) {
        ZqLogger::getLogger().error(
            QStringLiteral("Could not save the profile %1 to \"%2\" (%3); its previously saved "
                           "file, if any, is kept. Check that the disk is not full and the "
                           "folder is writable, then apply again.")
                .arg(describeName(profile.name), path, error),
            lcOstrixStore());
        return false;
    }
    // Only files in the profile folder become the store's own. removeOwnFile joins these names to
    // m_sysProPath, so a name noted for an export could make it delete an unrelated file there.
    if (isProfileFolder(folder)) {
        m_fileInFolder[&profile] = QFileInfo(path).fileName();
        m_ownFiles.insert(QFileInfo(path).fileName());
    }
    return true;
}

bool ProfieController::saveToPath(const QString &folder)
{
    makeNamesUnique(folder);
    // In the loop the write stands before the &&, so the remaining profiles are still written
    // after one has failed.
    bool allWritten = true;
    for (const ProfileValuePtr &p : m_profileArr)
        allWritten = writeProfile(*p, folder) && allWritten;
    return allWritten;
}

bool ProfieController::removeOwnFile(const QString &fileName)
{
    if (!m_remover(m_sysProPath + QLatin1Char('/') + fileName)) {
        ZqLogger::getLogger().warning(
            QStringLiteral("Could not remove \"%1\" from the profile folder; it may show up "
                           "again as a profile at the next start.")
                .arg(fileName),
            lcOstrixStore());
        return false;
    }
    // Reached only after a successful removal. After a failure the name stays on record, and the
    // next cleanup tries again.
    m_ownFiles.erase(fileName);
    std::erase_if(m_fileInFolder, [&](const auto &entry) { return entry.second == fileName; });
    return true;
}

// Removes the store's files but not the profiles in memory, so a later saveToSys writes them out
// again.
bool ProfieController::clearAllProfile()
{
    bool complete = true;
    // Works on a copy, because removeOwnFile erases from m_ownFiles while the loop runs.
    const std::set<QString> own = m_ownFiles;
    for (const QString &fileName : own)
        complete = removeOwnFile(fileName) && complete;
    for (const QString &entry : QDir(m_sysProPath).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isInterruptedWrite(entry))
            complete = removeOwnFile(entry) && complete;
    }
    return ZqAction::creatDirectoryPro(m_sysProPath) && complete;
}

bool ProfieController::saveToSys()
{
    // The folder may have been removed since the start, so it is made again before anything is
    // written.
    if (!ZqAction::creatDirectoryPro(m_sysProPath)) {
        ZqLogger::getLogger().error(
            QStringLiteral("Cannot create the profile folder \"%1\"; nothing was saved.").arg(m_sysProPath),
            lcOstrixStore());
        return false;
    }

    // 1. The whole new set, each file replaced atomically, no two under one name.
    makeNamesUnique(m_sysProPath);
    bool complete = true;
    std::set<QString> keep;
    for (const ProfileValuePtr &p : m_profileArr) {
        const QString fileName = ProfileFileName::fileNameForProfileName(p->name);
        // Noted before the write and whatever its result: after a failure a file of this name may
        // still hold the earlier version and must survive step 2.
        keep.insert(fileName);
        if (!writeProfile(*p, m_sysProPath)) {
            // If a profile was renamed from "Game" to "Race" and the write fails, its stored
            // version is still the file for "Game", so that name is kept as well.
            complete = false;
            // Its last stored version stays, wherever it is.
            if (const auto old = m_fileInFolder.find(p.get()); old != m_fileInFolder.end())
                keep.insert(old->second);
        }
    }

    // 2. Only now the store's own files it no longer needs (deleted or renamed profiles) and the
    // leftovers of its interrupted writes; nothing else.
    const std::set<QString> own = m_ownFiles;
    for (const QString &fileName : own) {
        // After a rename that was written, the old file name is in own but not in keep, so the old
        // file goes only once the new one is in place.
        if (keep.count(fileName) == 0)
            complete = removeOwnFile(fileName) && complete;
    }
    for (const QString &entry : QDir(m_sysProPath).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isInterruptedWrite(entry))
            complete = removeOwnFile(entry) && complete;
    }
    return complete;
}

bool ProfieController::saveSeltoPath(const QString &folder)
{
    if (!m_currProfile)
        return false;
    // Covers the whole list although one file is written, so other profiles may get new names in
    // memory; their files follow at the next full save.
    makeNamesUnique(folder);
    // selProfile is the working copy of the record; without this step the file would get the
    // record as it was before the edits.
    m_currProfile->profileData = selProfile;
    return writeProfile(*m_currProfile, folder);
}

bool ProfieController::saveSelProfile()
{
    return saveSeltoPath(m_sysProPath);
}

// The counterpart of refreshSelProfileFromData: this one stores the working copy in the current
// profile, the other loads it from there. Without a current profile both do nothing.
void ProfieController::saveSelProfileToData()
{
    if (m_currProfile)
        m_currProfile->profileData = selProfile;
}

void ProfieController::refreshSelProfileFromData()
{
    if (m_currProfile)
        selProfile = m_currProfile->profileData;
}

// ---- Current profile and firmware slots ----

void ProfieController::setSelectById(qint64 profileId)
{
    // An unknown number leaves no current profile, and the remembered name then keeps its former
    // value. selProfile is not reloaded here.
    m_currProfile = getProValueByProid(profileId);
    refreshFWCurrName();
}

void ProfieController::refreshFWCurrName()
{
    if (m_currProfile)
        m_currFWProfileName = m_currProfile->name;
}

void ProfieController::setCurrFWProfileIndex(int slot)
{
    // A slot out of range is ignored and the former slot stays current.
    if (slot < 0 || slot >= kSlotCount)
        return;
    m_currFWProfileIndex = slot;
    // Null when the slot has no default file; getDefBtnInfoByIndex then answers with an empty
    // button.
    m_currDefProfile = m_defaultProfileArrs[size_t(slot)];
}

ProfileValuePtr ProfieController::defaultProfile() const
{
    // Falls back to slot 0 while the current slot is not a valid one, so the index is always
    // inside the array.
    const int slot = (m_currFWProfileIndex >= 0 && m_currFWProfileIndex < kSlotCount) ? m_currFWProfileIndex : 0;
    return m_defaultProfileArrs[size_t(slot)];
}

BTN_INFO ProfieController::getDefBtnInfoByIndex(int buttonIndex) const
{
    if (!m_currDefProfile || buttonIndex < 0 || buttonIndex >= kButtonCount)
        return BTN_INFO{};
    return m_currDefProfile->profileData.btnInfo[size_t(buttonIndex)];
}

void ProfieController::setFwProfileId(qint64 profileId, int ByIndex)
{
    // Changes only the map in memory; saveFWProfileIdByIndex writes it to the preferences.
    if (ByIndex >= 0 && ByIndex < kSlotCount)
        fwProfileID[size_t(ByIndex)] = slotIdOrNone(profileId);
}

// n counts from 1 like the preference key, so n = 1 stores the entry of slot 0.
void ProfieController::saveFWProfileIdByIndex(int n)
{
    if (n < 1 || n > kSlotCount)
        return;
    m_preferences.setSlotProfileId(n, fwProfileID[size_t(n - 1)]);
}

qint64 ProfieController::getFWProfileIdByIndex(int n) const
{
    if (n < 1 || n > kSlotCount)
        return -1;
    // A number no stored profile can have (−1 included) binds the slot to nothing.
    return slotIdOrNone(m_preferences.slotProfileId(n).value_or(ProfileIdRange::kNone));
}

// Stores the current slot's page. If the slot is bound to no existing profile, a new one is
// created from the page and bound to the slot; otherwise the current profile takes the page's
// name. In both cases the binding and then the files are written.
void ProfieController::saveCurrFWProfileToList()
{
    const int slot = m_currFWProfileIndex;
    if (slot < 0 || slot >= kSlotCount)
        return;
    const qint64 bound = fwProfileID[size_t(slot)];
    // A slot bound to a number no stored profile has any more is stored afresh, or the page
    // would silently not be stored at all.
    // A name another stored profile has gets the "%@_%d" rule, so neither page is lost.
    if (bound == -1 || !getProValueByProid(bound)) {
        if (!checkProfileName(m_currFWProfileName, nullptr))
            m_currFWProfileName = freeNameFor(m_currFWProfileName, nullptr, m_sysProPath);
        m_currProfile = addProfileByName(m_currFWProfileName, nullptr);
        // Has to follow the assignment of m_currProfile: it replaces the default record that
        // addProfileByName filled in with the page's own.
        saveSelProfileToData();
        fwProfileID[size_t(slot)] = m_currProfile->profileId;
    } else if (m_currProfile) {
        // The profile itself is left out of the check, so an unchanged name does not get a suffix.
        if (!checkProfileName(m_currFWProfileName, m_currProfile.get()))
            m_currFWProfileName = freeNameFor(m_currFWProfileName, m_currProfile.get(), m_sysProPath);
        m_currProfile->name = m_currFWProfileName;
    }
    saveFWProfileIdByIndex(slot + 1);
    // Must come before saveToSys: it copies selProfile into the current profile, and the full save
    // would otherwise write the old record. The full save then also removes the file left under a
    // former name.
    saveSelProfile();
    saveToSys();
}

// ---- Preferences ----

void ProfieController::setIsOSD(bool on)
{
    m_isOSD = on;
    // The value in memory changes even when the preference cannot be written.
    m_preferences.setOsdTag(on);
}

bool ProfieController::isOSD()
{
    const std::optional<bool> stored = m_preferences.osdTag();
    // An absent or unusable setting counts as on and is written back at once, so this getter can
    // change the preferences file.
    if (!stored) {
        setIsOSD(true);
        return m_isOSD;
    }
    m_isOSD = *stored;
    return m_isOSD;
}

void ProfieController::setLaunchPath(const QString &path, int PIndex, int BIndex)
{
    // The path comes first in this method but last in the preferences call. A null path removes
    // the setting.
    m_preferences.setLaunchPath(PIndex, BIndex, path);
}

QString ProfieController::getLaunchPath(int slot, int BIndex) const
{
    return m_preferences.launchPath(slot, BIndex);
}

void ProfieController::setLinkAppPath(const QString &path, int PIndex, bool IsActive)
{
    m_preferences.setLinkApp(PIndex, path, IsActive);
}

QString ProfieController::getLinkAppPath(int slot, bool *IsActive) const
{
    // IsActive is optional and may be null; a missing switch reads as false. The returned path is
    // null when no link was stored.
    if (IsActive)
        *IsActive = m_preferences.linkAppIsActive(slot).value_or(false);
    return m_preferences.linkAppPath(slot);
}
