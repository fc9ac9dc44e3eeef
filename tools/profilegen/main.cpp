// ostrix-profilegen OUTPUT_FOLDER [NAME_FORMAT]: writes the ten default profile files
// "Profile#1.pro" ... "Profile#10.pro" (or NAME_FORMAT with %1 the number 1-10) from the
// compiled-in factory-profile source. Fails (exit 1) on a source fault or a file that cannot be
// written, so a broken source never ships.
#include "FactoryProfiles.h"
#include "ProfileValue.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: ostrix-profilegen OUTPUT_FOLDER [NAME_FORMAT]\n");
        return 2;
    }
    const QString format = args.size() == 3 ? args.at(2) : QString();
    QString error;
    const auto profiles = FactoryProfiles::parse(FactoryProfiles::compiledSource(), &error);
    if (!profiles) {
        std::fprintf(stderr, "ostrix-profilegen: resources/profiles/factory-profiles.json: %s\n", qPrintable(error));
        return 1;
    }
    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "ostrix-profilegen: cannot create the folder %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (const FactoryProfiles::FactoryProfile &factory : *profiles) {
        ProfileValue value;
        value.profileId = 0;
        value.name = factory.name;
        value.isDefault = true;
        value.profileData = factory.profile;
        const QString fileName = format.isEmpty() ? FactoryProfiles::fileNameOfSlot(factory.slot)
                                                  : format.arg(factory.slot + 1);
        const QString path = folder.filePath(fileName);
        if (!value.saveToPath(path)) {
            std::fprintf(stderr, "ostrix-profilegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
