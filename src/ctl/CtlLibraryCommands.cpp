#include "CtlLibraryCommands.h"

#include "OstrixActionMessaging.h"
#include "ProfieController.h"

#include <QFileInfo>
#include <QStringList>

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

bool saved()
{
    if (store().saveToSys())
        return true;
    Ctl::err(QStringLiteral("some profiles could not be written to %1; their previous files were kept")
                 .arg(store().sysProPath()));
    return false;
}

QString slotsBoundTo(qint64 profileId)
{
    QStringList bound;
    for (int s = 0; s < kSlotCount; ++s)
        if (store().fwProfileID[static_cast<size_t>(s)] == profileId)
            bound << QString::number(s);
    return bound.join(',');
}

ProfileValuePtr findOrComplain(const QString &name)
{
    ProfileValuePtr profile = store().getProfileByName(name);
    if (!profile)
        Ctl::err(QStringLiteral("no profile named \"%1\" in the library; 'ostrixctl library list' shows them").arg(name));
    return profile;
}

bool isReservedName(const QString &name)
{
    const QString lower = name.toLower();
    for (int n = 1; n <= 10; ++n)
        if (lower == QStringLiteral("profile#%1").arg(n))
            return true;
    return false;
}

Ctl::Status list()
{
    for (const ProfileValuePtr &p : store().profileArr())
        Ctl::out(QStringLiteral("%1\t%2\t%3\n").arg(p->profileId).arg(p->name, slotsBoundTo(p->profileId)));
    return Ctl::kOk;
}

Ctl::Status importFile(const QString &path)
{
    std::vector<const ProfileValue *> before;
    for (const ProfileValuePtr &p : store().profileArr())
        before.push_back(p.get());
    const int result = store().addByPath(path, true);
    if (result != ProfieController::kAdded) {
        Ctl::err(QStringLiteral("%1: not a readable profile file; nothing was imported").arg(path));
        return Ctl::kFailed;
    }
    const ProfileValue *added = nullptr;
    for (const ProfileValuePtr &p : store().profileArr())
        if (std::find(before.begin(), before.end(), p.get()) == before.end())
            added = p.get();
    if (!saved())
        return Ctl::kFailed;
    tellAgent();
    if (added)
        Ctl::out(added->name + '\n');
    return Ctl::kOk;
}

Ctl::Status exportProfile(const QString &name, const QString &path)
{
    const ProfileValuePtr profile = findOrComplain(name);
    if (!profile)
        return Ctl::kFailed;
    // A copy, so the export never changes the stored record's image.
    if (!profile->clone()->saveToPath(path)) {
        Ctl::err(QStringLiteral("%1: cannot be written; check the folder exists and is writable").arg(path));
        return Ctl::kFailed;
    }
    return Ctl::kOk;
}

Ctl::Status deleteProfile(const QString &name)
{
    const ProfileValuePtr profile = findOrComplain(name);
    if (!profile)
        return Ctl::kFailed;
    for (int s = 0; s < kSlotCount; ++s) {
        if (store().fwProfileID[static_cast<size_t>(s)] == profile->profileId) {
            store().setFwProfileId(-1, s);
            store().saveFWProfileIdByIndex(s + 1);
        }
    }
    store().delProfile(profile.get());
    if (!saved())
        return Ctl::kFailed;
    tellAgent();
    return Ctl::kOk;
}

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

Ctl::Status run(const QStringList &args)
{
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    struct Form {
        const char *name;
        qsizetype arguments;
    };
    static const Form forms[] = {{"list", 0}, {"import", 1}, {"export", 2}, {"delete", 1}, {"rename", 2}};
    const auto form = std::find_if(std::begin(forms), std::end(forms),
                                   [&](const Form &f) { return sub == QLatin1String(f.name); });
    if (form == std::end(forms))
        return Ctl::usageError(sub.isEmpty() ? QStringLiteral("library needs a subcommand")
                                             : QStringLiteral("unknown library subcommand \"%1\"").arg(sub),
                               "library");
    if (rest.size() != form->arguments)
        return Ctl::usageError(QStringLiteral("library %1 takes %2 argument(s)").arg(sub).arg(form->arguments), "library");

    if (sub == "list")
        return list();
    if (sub == "import")
        return importFile(rest[0]);
    if (sub == "export")
        return exportProfile(rest[0], rest[1]);
    if (sub == "delete")
        return deleteProfile(rest[0]);
    return rename(rest[0], rest[1]);
}

} // namespace CtlLibraryCommands
