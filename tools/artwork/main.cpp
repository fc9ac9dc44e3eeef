// ostrix-artwork OUTPUT_FOLDER [--shots SHOTS_FOLDER]: draws every picture the application's
// views name into OUTPUT_FOLDER as "<Name>.png" and "<Name>@2x.png"; with --shots also writes
// composed sample screens for looking at. Exit 1 when a file cannot be written.
#include "ArtworkSet.h"
#include "ArtworkShots.h"

#include "ZqAtomicWrite.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writePicture(const QDir &folder, const Artwork::Picture &picture, int scale, QString *error)
{
    const QImage image = Artwork::render(picture, scale);
    // A name that carries ".jpg" is a JPEG of that name; every other picture is a PNG.
    const bool jpeg = picture.name.endsWith(QLatin1String(".jpg"));
    const QString base = jpeg ? picture.name.chopped(4) : picture.name;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!(jpeg ? image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 95) : image.save(&buffer, "PNG"))) {
        *error = QStringLiteral("cannot encode %1").arg(picture.name);
        return false;
    }
    const QString extension = jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png");
    const QString file = base + (scale == 2 ? QStringLiteral("@2x") : QString()) + extension;
    return ZqAction::writeAtomically(folder.filePath(file), bytes, error);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args.at(2) == QLatin1String("--shots"))) {
        std::fprintf(stderr, "usage: ostrix-artwork OUTPUT_FOLDER [--shots SHOTS_FOLDER]\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "ostrix-artwork: cannot create the folder %s\n", qPrintable(folder.path()));
        return 1;
    }
    QString error;
    for (const Artwork::Picture &picture : Artwork::pictures()) {
        for (int scale : {1, 2}) {
            if (!writePicture(folder, picture, scale, &error)) {
                std::fprintf(stderr, "ostrix-artwork: %s\n", qPrintable(error));
                return 1;
            }
        }
    }
    if (args.size() == 4 && !Artwork::writeShots(args.at(3), &error)) {
        std::fprintf(stderr, "ostrix-artwork: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
