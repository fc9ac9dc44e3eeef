// The profile store: the user's named profiles, one file each in the profile folder, the ten
// default profiles, the map of firmware slots to stored profiles, the current profile and the
// preference keys (through OstrixPreferences). Device transfers and the UI are not its concern.
#pragma once

#include "OstrixPreferences.h"
#include "OstrixRecords.h"
#include "ProfileIdRange.h"
#include "ProfileValue.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

using ProfileValuePtr = std::shared_ptr<ProfileValue>;

class ProfieController {
public:
    // Folder of the ten shipped default profiles "Profile#1.pro" ... "Profile#10.pro".
    static constexpr char kDefaultProfileFolder[] = ":/ostrix";

    // Writes one whole file atomically (ZqAction::writeAtomically unless replaced for a test).
    using FileWriter = std::function<bool(const QString &path, const QByteArray &bytes, QString *error)>;
    // Removes one file from the profile folder (QFile::remove unless replaced for a test).
    using FileRemover = std::function<bool(const QString &path)>;

    // The store of the process, created on first use and never destroyed.
    static ProfieController *getShareProCon();

    // init: support folder, profile folder, the default profiles, then refreshProfile.
    explicit ProfieController(const QString &defaultProfileFolder = QString::fromLatin1(kDefaultProfileFolder));
    ProfieController(const ProfieController &) = delete;
    ProfieController &operator=(const ProfieController &) = delete;

    void setFileWriter(FileWriter writer);
    void setFileRemover(FileRemover remover);

    // Loading.
    void refreshProfile();
    void sortProfile();

    // Lookups.
    ProfileValuePtr getProfileByName(const QString &name) const;
    ProfileValuePtr getProValueByProid(qint64 profileId) const;
    int getProfileCount() const;
    bool checkProfileName(const QString &name, const ProfileValue *WithPro) const;
    bool checkProfileId(qint64 profileId, const ProfileValue *WithPro) const;
    // One more than the largest number stored (1 when there is none); when that would leave
    // ProfileIdRange, the smallest free number instead. Files with a number outside the range,
    // or a taken one, get a new number when they are added.
    qint64 getNewProfileId() const;
    QString getNewProfileName() const;
    QString getNewProfileNameByData(const ProfileValue &profile) const;

    // Adding and removing (in memory; the disk follows at saveToSys).
    ProfileValuePtr addProfileByName(const QString &name, const ProfileValue *WithPro);
    ProfileValuePtr addProfile();
    enum AddResult { kAdded = 0, kNoFile = 1, kNameTaken = 2 };
    int addByPath(const QString &path);
    int addByPath(const QString &path, bool IsCreate);
    void delProfile(const ProfileValue *profile);

    // Saving. Each returns whether every file was written (and, for saveToSys, every file that
    // is no longer part of the store removed); failures are logged. No two profiles are ever
    // written under one name: a later profile whose name is taken (or, in the profile folder,
    // whose file name is held by a file the store does not own) is renamed by the "%@_%d" rule
    // first. Only the store's own files are ever removed: those it loaded or wrote itself.
    bool saveToPath(const QString &folder);
    // Removes the store's own files from the profile folder (never anything else in it) and
    // makes the folder when it is missing.
    bool clearAllProfile();
    bool saveToSys();
    bool saveSeltoPath(const QString &folder);
    bool saveSelProfile();
    void saveSelProfileToData();
    void refreshSelProfileFromData();

    // Current profile and firmware slots.
    void setSelectById(qint64 profileId);
    void refreshFWCurrName();
    void setCurrFWProfileIndex(int slot);
    int currFWProfileIndex() const { return m_currFWProfileIndex; }
    ProfileValuePtr defaultProfile() const;
    BTN_INFO getDefBtnInfoByIndex(int buttonIndex) const;
    // A number outside ProfileIdRange unbinds the slot (-1), as it does when read back.
    void setFwProfileId(qint64 profileId, int ByIndex);
    void saveFWProfileIdByIndex(int n);
    qint64 getFWProfileIdByIndex(int n) const;
    void saveCurrFWProfileToList();

    // Preferences.
    void setIsOSD(bool on);
    bool isOSD();
    void setLaunchPath(const QString &path, int PIndex, int BIndex);
    QString getLaunchPath(int slot, int BIndex) const;
    void setLinkAppPath(const QString &path, int PIndex, bool IsActive);
    QString getLinkAppPath(int slot, bool *IsActive) const;

    // Properties.
    const std::vector<ProfileValuePtr> &profileArr() const { return m_profileArr; }
    void setProfileArr(std::vector<ProfileValuePtr> profiles);
    ProfileValuePtr currProfile() const { return m_currProfile; }
    void setCurrProfile(ProfileValuePtr profile) { m_currProfile = std::move(profile); }
    QString sysProPath() const { return m_sysProPath; }
    void setSysProPath(const QString &path) { m_sysProPath = path; }
    QString currFWProfileName() const { return m_currFWProfileName; }
    void setCurrFWProfileName(const QString &name) { m_currFWProfileName = name; }
    // One entry per slot 0-9; null where the default profile file is missing.
    const std::array<ProfileValuePtr, kSlotCount> &defaultProfileArrs() const { return m_defaultProfileArrs; }
    void setDefaultProfileArrs(std::array<ProfileValuePtr, kSlotCount> defaults) { m_defaultProfileArrs = std::move(defaults); }
    ProfileValuePtr currDefProfile() const { return m_currDefProfile; }
    void setCurrDefProfile(ProfileValuePtr profile) { m_currDefProfile = std::move(profile); }
    QString currActivePath() const { return m_currActivePath; }
    void setCurrActivePath(const QString &path) { m_currActivePath = path; }
    bool currIsActive() const { return m_currIsActive; }
    void setCurrIsActive(bool on) { m_currIsActive = on; }

    // For each slot 0-9 the profileId of the stored profile written into it, -1 for none. The
    // firmware decoder sets entries directly.
    std::array<qint64, kSlotCount> fwProfileID;

private:
    int addByPath(const QString &path, bool IsCreate, bool fromProfileFolder);
    // The first "%@_%d" name for `base` that no other stored profile has and whose file is free.
    QString freeNameFor(const QString &base, const ProfileValue *profile, const QString &folder) const;
    // True when the file for `name` in `folder` is held by something the store must not replace.
    bool fileNameBlocked(const QString &name, const QString &folder) const;
    void makeNamesUnique(const QString &folder);
    bool isProfileFolder(const QString &folder) const;
    void reportOnce(const QString &fileName, const QString &message);
    bool removeOwnFile(const QString &fileName);
    bool writeProfile(ProfileValue &profile, const QString &folder);
    QString profilePathIn(const QString &folder, const ProfileValue &profile) const;
    void loadDefaultProfiles(const QString &folder);

    std::vector<ProfileValuePtr> m_profileArr;
    ProfileValuePtr m_currProfile;
    ProfileValuePtr m_currDefProfile;
    QString m_sysProPath;
    int m_currFWProfileIndex = 0;
    QString m_currFWProfileName;
    std::array<ProfileValuePtr, kSlotCount> m_defaultProfileArrs;
    bool m_isOSD = true;
    QString m_currActivePath;
    bool m_currIsActive = false;

    OstrixPreferences m_preferences;
    FileWriter m_writer;
    FileRemover m_remover;
    // The file in the profile folder that holds each profile's last stored version, so a
    // failed write never removes it.
    std::map<const ProfileValue *, QString> m_fileInFolder;
    // Files of the profile folder the store loaded or wrote since the last reload, including
    // those of profiles dropped since: the only files a save may remove.
    std::set<QString> m_ownFiles;
    // Files already reported as left alone (unreadable, links), so a reload does not repeat it.
    std::set<QString> m_reported;
};
