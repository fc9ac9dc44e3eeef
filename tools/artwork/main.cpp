// ostrix-artwork OUTPUT_FOLDER [--shots SHOTS_FOLDER] [--part K/N]: draws every picture the application's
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
    QStringList args = app.arguments();
    // --part K/N: only every N-th picture from the K-th on, so N processes share the drawing
    // (the build waits on it). Processes, not threads: text drawn on several threads at once
    // does not come out the same every time.
    int part = 0, parts = 1;
    if (args.size() >= 4 && args.at(args.size() - 2) == QLatin1String("--part")) {
        const QStringList numbers = args.at(args.size() - 1).split(QLatin1Char('/'));
        bool okPart = false, okParts = false;
        if (numbers.size() == 2) {
            part = numbers.at(0).toInt(&okPart);
            parts = numbers.at(1).toInt(&okParts);
        }
        if (!okPart || !okParts || parts < 1 || part < 0 || part >= parts) {
            std::fprintf(stderr, "ostrix-artwork: --part wants K/N with 0 <= K < N\n");
            return 2;
        }
        args.resize(args.size() - 2);
    }
    if (args.size() != 2 && !(args.size() == 4 && args.at(2) == QLatin1String("--shots"))) {
        std::fprintf(stderr, "usage: ostrix-artwork OUTPUT_FOLDER [--shots SHOTS_FOLDER] [--part K/N]\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "ostrix-artwork: cannot create the folder %s\n", qPrintable(folder.path()));
        return 1;
    }
    QString error;
    int index = 0;
    for (const Artwork::Picture &picture : Artwork::pictures()) {
        if (index++ % parts != part)
            continue;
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
