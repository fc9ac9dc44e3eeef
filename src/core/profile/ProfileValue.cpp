/*
 * Moves one profile between its file image and the fields the application works with. Loading
 * decodes the image into configPro and copies the values out; fileImage goes the other way and
 * must refresh configPro from those fields before encoding, since edits are made to the fields and
 * not to configPro. saveToPath hands that image to the atomic writer.
 */
#include "ProfileValue.h"

#include "ProfileFileCodec.h"
#include "Utf8Field.h"
#include "ZqAtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProfileFile, "ostrix.profile")

std::unique_ptr<ProfileValue> ProfileValue::initWithPath(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QFileInfo info(path);
    // Regular files only: a FIFO or a device would block the reading thread.
    if (!info.isFile())
        return nullptr;

    auto profile = std::make_unique<ProfileValue>();
    profile->pathName = info.fileName();

    // Never read more than one image: a huge or endless file costs no more than a normal one.
    QFile file(path);
    // Stays empty when the file cannot be opened; decodeConfig reads missing bytes as zero, so the
    // caller gets an empty profile and not null.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(ProfileFileLayout::kFileSize);
    else
        qCWarning(lcProfileFile).noquote()
            << "Cannot read the profile file" << path << "(" << file.errorString()
            << "); it is taken as an empty profile.";
    profile->configPro = ProfileFileCodec::decodeConfig(bytes);

    const Ostrix_CONFIG &c = profile->configPro;
    profile->isDefault = c.isDefault != 0;
    // A stored number with its top bit set turns negative here, and the cast in fileImage restores
    // the same bits. Whether the number is in range is not checked here.
    profile->profileId = static_cast<qint64>(c.profileId);
    profile->name = Utf8Field::decode(c.profileName);
    profile->profileData = c.profile;
    profile->isActiveApp = c.isActiveApp != 0;
    profile->activeAppPath = Utf8Field::decode(c.activeAppPath);
    return profile;
}

QByteArray ProfileValue::fileImage()
{
    configPro.profileId = static_cast<std::uint64_t>(profileId);
    configPro.profile = profileData;
    configPro.isDefault = isDefault ? 1 : 0;
    configPro.isActiveApp = isActiveApp ? 1 : 0;
    Utf8Field::encode(configPro.profileName, name);
    if (!activeAppPath.isEmpty())
        Utf8Field::encode(configPro.activeAppPath, activeAppPath);
    return ProfileFileCodec::encodeConfig(configPro);
}

bool ProfileValue::saveToPath(const QString &path)
{
    QString error;
    if (!ZqAction::writeAtomically(path, fileImage(), &error)) {
        qCWarning(lcProfileFile).noquote()
            << "Could not save the profile" << name << "to" << path << ":" << error
            << "- the previous file, if any, is unchanged.";
        return false;
    }
    return true;
}
