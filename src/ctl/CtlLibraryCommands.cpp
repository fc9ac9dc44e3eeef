/*
 * Lists, imports, exports, deletes and renames stored profiles for the command line. run() matches
 * the subcommand against one table, checks the argument count and calls one function per
 * subcommand; all of them work on the single shared ProfieController behind store(). Import,
 * delete and rename change that store in memory, then write it with saved(), and call tellAgent()
 * only after the writing succeeded, so the agent is not told to reload files that were not saved.
 * List and export leave the store as it is.
 */
#include "CtlLibraryCommands.h"

#include "CtlFiles.h"
#include "OstrixActionMessaging.h"
#include "OstrixPreferences.h"
#include "ProfieController.h"
#include "ProfileRecordRules.h"
#include "StoredProfileFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

namespace CtlLibraryCommands {

namespace {

ProfieController &store()
{
    return *ProfieController::getShareProCon();
}

// The stored profiles changed on disk: a running agent reloads its copy.
void tellAgent()
{
    OstrixAction::sendMessageToDaemon(101);
}

// Prints the message itself, so a caller only has to return kFailed. The change already made in
// memory is not undone here.
bool saved()
{
    if (store().saveToSys())
        return true;
    Ctl::err(QStringLiteral("some profiles could not be written to %1; their previous files were kept")
                 .arg(store().sysProPath()));
    return false;
}

// Slots are numbered from 0 and joined by commas: a profile bound to slots 0 and 3 gives "0,3",
// one bound to no slot gives an empty string.
QString slotsBoundTo(qint64 profileId)
{
    QStringList bound;
    for (int s = 0; s < kSlotCount; ++s)
        if (store().fwProfileID[static_cast<size_t>(s)] == profileId)
            bound << QString::number(s);
    return bound.join(',');
}

// A null result means the message is already printed, so callers return kFailed without adding
// one.
ProfileValuePtr findOrComplain(const QString &name)
{
    ProfileValuePtr profile = store().getProfileByName(name);
    if (!profile)
        Ctl::err(QStringLiteral("no profile named \"%1\" in the library; 'ostrixctl library list' shows them").arg(name));
    return profile;
}

// Compares in lower case, so "Profile#3" and "PROFILE#10" are both refused. Only the plain numbers
// 1 to 10 count: "profile#11" and "profile#03" are free to use.
bool isReservedName(const QString &name)
{
    const QString lower = name.toLower();
    for (int n = 1; n <= 10; ++n)
        if (lower == QStringLiteral("profile#%1").arg(n))
            return true;
    return false;
}

// Text for people (with a header), --porcelain for line-based scripts (the same lines without
// it), --json for everything else. Names are escaped in the two line forms, so one profile is
// always one line.
Ctl::Status list(bool json, bool porcelain)
{
    if (json) {
        QJsonArray profiles;
        for (const ProfileValuePtr &p : store().profileArr()) {
            QJsonArray bound;
            for (int s = 0; s < kSlotCount; ++s)
                if (store().fwProfileID[static_cast<size_t>(s)] == p->profileId)
                    bound.append(s);
            profiles.append(QJsonObject{{"profileId", p->profileId}, {"name", p->name}, {"slots", bound}});
        }
        // Names go in unescaped here, because the JSON writer does its own quoting.
        Ctl::out(QString::fromUtf8(QJsonDocument(profiles).toJson(QJsonDocument::Indented)));
        return Ctl::kOk;
    }
    QString text = porcelain ? QString() : QStringLiteral("NUMBER\tNAME\tSLOTS\n");
    // Name and slots are filled in by one two-value arg() call, so a name that itself contains
    // "%3" is not mistaken for the place of the slots.
    for (const ProfileValuePtr &p : store().profileArr())
        text += QStringLiteral("%1\t%2\t%3\n").arg(p->profileId).arg(Ctl::escaped(p->name), slotsBoundTo(p->profileId));
    Ctl::out(text);
    return Ctl::kOk;
}

Ctl::Status importFile(const QString &path)
{
    // The file is checked (and a stream taken in) before the store sees it; the store then
    // reads the same bytes from a private copy.
    QString error;
    const auto checked = CtlFiles::readProfile(path, &error);
    if (!checked) {
        Ctl::err(QStringLiteral("%1: %2; nothing was imported").arg(CtlFiles::nameOf(path), error));
        return Ctl::kFailed;
    }
    if (const auto fault = ProfileRecordRules::checkProfileValue(*checked)) {
        Ctl::err(QStringLiteral("%1: %2; nothing was imported").arg(CtlFiles::nameOf(path), fault->text()));
        return Ctl::kFailed;
    }
    // The folder and the copy in it are removed when this function returns, so the store has to
    // read the copy within this call.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("import.pro"));
    if (!folder.isValid() || !CtlFiles::write(copy, StoredProfileFile::image(*checked), &error)) {
        Ctl::err(QStringLiteral("%1: could not be copied for the import (%2); nothing was imported").arg(CtlFiles::nameOf(path), error));
        return Ctl::kFailed;
    }
    // addByPath() returns a result code, not the new record. The records present beforehand are
    // noted by address, so the new one can be told apart afterwards even if its name equals one
    // already there.
    std::vector<const ProfileValue *> before;
    for (const ProfileValuePtr &p : store().profileArr())
        before.push_back(p.get());
    const int result = store().addByPath(copy, true);
    if (result != ProfieController::kAdded) {
        Ctl::err(QStringLiteral("%1: not a readable profile file; nothing was imported").arg(CtlFiles::nameOf(path)));
        return Ctl::kFailed;
    }
    // The record whose address was not noted before is the imported one. The name printed below is
    // taken from it, and so is the name the store holds, not the one read from the file. Should no
    // new record turn up, the import still succeeds and prints nothing.
    const ProfileValue *added = nullptr;
    for (const ProfileValuePtr &p : store().profileArr())
        if (std::find(before.begin(), before.end(), p.get()) == before.end())
            added = p.get();
    if (!saved())
        return Ctl::kFailed;
    tellAgent();
    if (added)
        Ctl::out(Ctl::escaped(added->name) + '\n');
    return Ctl::kOk;
}

Ctl::Status exportProfile(const QString &name, const QString &path)
{
    const ProfileValuePtr profile = findOrComplain(name);
    if (!profile)
        return Ctl::kFailed;
    // A copy, so the export never changes the stored record's image.
    QString error;
    if (!CtlFiles::write(path, profile->clone()->fileImage(), &error)) {
        Ctl::err(QStringLiteral("%1: cannot be written (%2); check the folder exists and is writable")
                     .arg(CtlFiles::nameOf(path, true), error));
        return Ctl::kFailed;
    }
    return Ctl::kOk;
}

// Frees every slot bound to the profile before removing the record, so that no slot keeps the
// number of a profile that is gone.
Ctl::Status deleteProfile(const QString &name)
{
    const ProfileValuePtr profile = findOrComplain(name);
    if (!profile)
        return Ctl::kFailed;
    // Stays true only if every changed binding was saved. The save call stands left of the &&, so
    // it runs for each bound slot even after an earlier one failed.
    bool unbound = true;
    for (int s = 0; s < kSlotCount; ++s) {
        if (store().fwProfileID[static_cast<size_t>(s)] == profile->profileId) {
            // -1 means "bound to no stored profile". This call takes the slot counted from 0 while
            // the save below takes it counted from 1: slot 0 is saved as index 1.
            store().setFwProfileId(-1, s);
            unbound = store().saveFWProfileIdByIndex(s + 1) && unbound;
        }
    }
    store().delProfile(profile.get());
    if (!saved())
        return Ctl::kFailed;
    if (!unbound) {
        Ctl::err(QStringLiteral("the profile was deleted, but the preferences that bind it to slots could not be saved; "
                                "make %1 writable and delete it again").arg(OstrixPreferences::defaultFilePath()));
        return Ctl::kFailed;
    }
    tellAgent();
    return Ctl::kOk;
}

// All checks come before the name is assigned, so a refused rename leaves the stored record
// untouched.
Ctl::Status rename(const QString &oldName, const QString &newName)
{
    const ProfileValuePtr profile = findOrComplain(oldName);
    if (!profile)
        return Ctl::kFailed;
    if (newName.isEmpty() || isReservedName(newName)) {
        Ctl::err(QStringLiteral("\"%1\" is reserved for the default profiles; choose another name").arg(newName));
        return Ctl::kFailed;
    }
    if (!store().checkProfileName(newName, profile.get())) {
        Ctl::err(QStringLiteral("the library already has a profile named \"%1\"").arg(newName));
        return Ctl::kFailed;
    }
    profile->name = newName;
    if (!saved())
        return Ctl::kFailed;
    tellAgent();
    return Ctl::kOk;
}

} // namespace

// value(0) and mid(1) accept an empty list, so a bare "library" reaches the usage error below
// instead of reading past the end.
Ctl::Status run(const QStringList &args)
{
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    struct Form {
        const char *name;
        qsizetype arguments;
    };
    // The count is what must follow the subcommand. The 0 of "list" is not consulted, since list
    // sorts out its own options before the count is compared.
    static const Form forms[] = {{"list", 0}, {"import", 1}, {"export", 2}, {"delete", 1}, {"rename", 2}};
    const auto form = std::find_if(std::begin(forms), std::end(forms),
                                   [&](const Form &f) { return sub == QLatin1String(f.name); });
    if (form == std::end(forms))
        return Ctl::usageError(sub.isEmpty() ? QStringLiteral("library needs a subcommand")
                                             : QStringLiteral("unknown library subcommand \"%1\"").arg(sub),
                               "library");
    // The options may come in either order or be repeated. Whatever remains after taking them out
    // is an error, as is asking for both output forms at once.
    if (sub == "list") {
        QStringList options = rest;
        const bool json = options.removeAll(QStringLiteral("--json")) > 0;
        const bool porcelain = options.removeAll(QStringLiteral("--porcelain")) > 0;
        if (!options.isEmpty() || (json && porcelain))
            return Ctl::usageError(QStringLiteral("library list takes --json or --porcelain"), "library");
        return list(json, porcelain);
    }
    // From here on the count is right, so the calls below may index rest[0] and, for export and
    // rename, rest[1].
    if (rest.size() != form->arguments)
        return Ctl::usageError(QStringLiteral("library %1 takes %2 argument(s)").arg(sub).arg(form->arguments), "library");

    if (sub == "import")
        return importFile(rest[0]);
    if (sub == "export")
        return exportProfile(rest[0], rest[1]);
    if (sub == "delete")
        return deleteProfile(rest[0]);
    // The table lookup let only five names through and the other four have returned, so this is
    // "rename".
    return rename(rest[0], rest[1]);
}

} // namespace CtlLibraryCommands
