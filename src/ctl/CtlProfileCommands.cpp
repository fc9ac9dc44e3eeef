/*
 * Converts between profile files and readable forms: show() prints a profile file as text or JSON,
 * and pack() builds a profile file from JSON. Both read and check their whole input before they
 * produce output, and both go through CtlFiles for reading and writing.
 */
#include "CtlProfileCommands.h"

#include "CtlFiles.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionLive.h"
#include "ProfileJson.h"
#include "ProfileText.h"

#include <QJsonDocument>

namespace CtlProfileCommands {

namespace {
// A profile file is a few kilobytes; anything much larger is not one of ours.
constexpr qint64 kMaxJsonBytes = 1 << 20;
}

Ctl::Status show(const QStringList &args)
{
    QStringList rest = args;
    // Taken out wherever it stands, so "--json" may come before or after the file name; exactly
    // one argument must remain.
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.size() != 1)
        return Ctl::usageError(QStringLiteral("show needs one profile file"), "show");
    const QString path = rest.first();
    QString error;
    const auto profile = CtlFiles::readProfile(path, &error);
    if (!profile) {
        Ctl::err(QStringLiteral("%1: %2").arg(CtlFiles::nameOf(path), error));
        return Ctl::kFailed;
    }
    if (json)
        Ctl::out(QString::fromUtf8(QJsonDocument(ProfileJson::toJson(*profile)).toJson(QJsonDocument::Indented)));
    else {
        // Buttons are named as the application names them, from the function catalog.
        OstrixAction::initMenuList();
        Ctl::out(ProfileText::describe(*profile, [](const BTN_INFO &b, int i) { return OstrixAction::getBtnCaption(b, i); }));
    }
    return Ctl::kOk;
}

Ctl::Status pack(const QStringList &args)
{
    if (args.size() != 2)
        return Ctl::usageError(QStringLiteral("pack needs a JSON file and a profile file"), "pack");
    const QString jsonPath = args[0], proPath = args[1];
    QString error;
    // The size limit of 1 << 20 bytes (1048576) is handed to the reader, so it applies before any
    // JSON is parsed.
    const auto bytes = CtlFiles::read(jsonPath, kMaxJsonBytes, &error);
    if (!bytes) {
        Ctl::err(QStringLiteral("%1: %2").arg(CtlFiles::nameOf(jsonPath), error));
        return Ctl::kFailed;
    }
    auto result = ProfileJson::fromJsonText(*bytes);
    // Without a profile, result.error holds the place and the reason.
    if (!result.profile) {
        Ctl::err(QStringLiteral("%1: %2; nothing was written").arg(CtlFiles::nameOf(jsonPath), result.error));
        return Ctl::kFailed;
    }
    // Reached only with a fully parsed profile, so faulty JSON leaves an existing file at proPath
    // as it was.
    if (!CtlFiles::write(proPath, result.profile->fileImage(), &error)) {
        Ctl::err(QStringLiteral("%1: cannot be written (%2); check the folder exists and is writable")
                     .arg(CtlFiles::nameOf(proPath, true), error));
        return Ctl::kFailed;
    }
    return Ctl::kOk;
}

} // namespace CtlProfileCommands
