// Composition of sample screens from the same painters the pictures come from.
#include "ArtworkShots.h"

#include "ArtworkSet.h"
#include "ButtonMapArtwork.h"
#include "DisplayPictureArtwork.h"
#include "MainViewArtwork.h"
#include "MessageDialogArtwork.h"

#include "ZqAtomicWrite.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>

namespace Artwork {
namespace {

using namespace OstrixLayout;

// Composes sample screens and writes them as PNG files. writeShots works through a fixed list of
// shots. composeMain builds a main view by fetching finished pictures by name through pictureImage
// and laying them over each other, while the display and dialog sheets call their painters
// directly. writePng encodes each result and hands the bytes on for writing. The first failure
// ends the run and leaves the files written before it in place. These captions are indexed by a
// caption's btnIndex, which must therefore lie in 0 to 15.
const char *kSampleCaptions[16] = {"Left Click", "Right Click", "Middle Click", "Key F5", "Key F6",
                                   "DPI Up", "DPI Down", "Forward", "Back", "Profile Cycle",
                                   "Macro: Reload", "Key 1", "Key 2", "Key 3", "Scroll Up", "Scroll Down"};

// Asks pictures() for the list on each call and renders the first entry whose name matches
// exactly, case included. An unknown name gives a null image.
QImage pictureImage(const QString &name, int scale)
{
    for (const Picture &picture : pictures()) {
        if (picture.name == name)
            return render(picture, scale);
    }
    return {};
}

// The main view in a state, showing one mouse view with pointer on `line` (0: none).
QImage composeMain(State state, const ButtonMapLayout &view, int line, int scale)
{
    QImage screen = pictureImage(QStringLiteral("MainView_") + stateName(state), scale);
    // The picture fetched above is the canvas itself, so its name must be in pictures(): a painter
    // cannot start on a null image.
    QPainter painter(&screen);
    painter.scale(scale, scale);
    const QRect mapFrame = mainViewControlNamed(u"subView1")->frame.topLeft();
    // With the origin at the mouse view's corner, the frames of its captions, hot spots and line
    // image can be used unchanged.
    painter.translate(mapFrame.topLeft());
    // The hover state of a button is what it shows under the pointer: the map keeps its normal
    // picture except for the caption that is pointed at.
    const State mapState = state == State::Over ? State::Normal : state;
    // The target is in points and the picture in pixels. At scale 2 an image 400 pixels wide is
    // fitted into 200 points, which the painter's own scale turns back into 400 pixels.
    painter.drawImage(QRectF(0, 0, view.size.width(), view.size.height()),
                      pictureImage(QLatin1StringView(view.picture) + QLatin1Char('_') + stateName(mapState), scale));
    if (line > 0) {
        const QImage over = pictureImage(QLatin1StringView(view.picture) + QStringLiteral("_Over"), scale);
        for (const ButtonCaption &caption : view.captions) {
            const HotSpot *spot = hotSpotWithTag(view, caption.hotSpotTag);
            // A caption is lit by its own line number or by that of its hot spot, so one line can
            // light several captions. The hot spot lookup may give null, hence the test.
            const bool lit = caption.lineNumber == line || (spot && spot->lineNumber == line);
            if (!lit)
                continue;
            const QRect r = caption.frame.topLeft();
            // The cut is in pixels, the target in points: at scale 2 a frame at (10, 20) of 80 by
            // 24 copies 160 by 48 pixels from (20, 40).
            painter.drawImage(QRectF(r), over.copy(QRect(r.topLeft() * scale, r.size() * scale)));
        }
        for (const HotSpot &spot : view.hotSpots) {
            if (spot.lineNumber != line)
                continue;
            const QRect r = spot.frame.topLeft();
            painter.drawImage(QRectF(r), over.copy(QRect(r.topLeft() * scale, r.size() * scale)));
        }
        const QRect lineFrame = view.lineImageFrame.topLeft();
        // Laid on after the lit patches, which would otherwise cover the parts of the line that
        // cross them.
        painter.drawImage(QRectF(lineFrame), pictureImage(lineImageName(view, line), scale));
    }
    // Caption text comes after the lit patches and the line image, since the patches carry only
    // the slot's face and would hide it.
    for (const ButtonCaption &caption : view.captions) {
        QRectF r(caption.frame.topLeft());
        r.adjust(12, 0, -12, 0);
        painter.setPen(state == State::Disable ? QColor(110, 110, 116) : QColor(Qt::white));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        painter.setFont(f);
        painter.drawText(r, Qt::AlignCenter, QLatin1StringView(kSampleCaptions[caption.btnIndex]));
    }
    // Drops the shift to the mouse view, and the scale with it, so the scale has to be set again
    // before the control frames are used.
    painter.resetTransform();
    painter.scale(scale, scale);
    for (const MainViewControl &control : mainViewControls()) {
        if (control.kind != ControlKind::OwnImageButton)
            continue;
        // Own-image buttons are shown with their Normal picture in the Active screen; the other
        // states use the picture of the same name.
        const State own = state == State::Active ? State::Normal : state;
        painter.drawImage(QRectF(control.frame.topLeft()),
                          pictureImage(QLatin1StringView(control.ownImage) + QLatin1Char('_') + stateName(own), scale));
    }
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(15);
    painter.setFont(name);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(mainViewControlNamed(u"profileNameTxt")->frame.topLeft()).adjusted(3, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FPS Arena"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    painter.setFont(small);
    painter.setPen(Qt::white);
    // Taking 24 points off the right edge centres the text 12 points left of the control's middle.
    painter.drawText(QRectF(mainViewControl(118)->frame.topLeft()).adjusted(0, 0, -24, 0), Qt::AlignCenter,
                     QStringLiteral("FPS Arena"));
    // Painting has to be finished before the image is handed to the caller.
    painter.end();
    return screen;
}

// Encodes into memory first, so a failed encoding never touches the file at `path`. `error` must
// not be null, as it is written through directly.
bool writePng(const QString &path, const QImage &image, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *error = QStringLiteral("cannot encode %1").arg(path);
        return false;
    }
    return ZqAction::writeAtomically(path, bytes, error);
}

} // namespace

bool writeShots(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    for (State state : {State::Normal, State::Over, State::Down, State::Disable, State::Active}) {
        // composeMain keeps the mouse view Normal in the Over state, so without a line number
        // nothing on it would be lit.
        const int line = state == State::Over ? 11 : 0;
        if (!writePng(dir.filePath(QStringLiteral("main_%1_top.png").arg(stateName(state))),
                      composeMain(state, topButtonMap(), line, 1), error))
            return false;
    }
    // Counts from 1 because composeMain takes 0 as no line.
    for (int line = 1; line <= sideButtonMap().lineCount; ++line) {
        if (!writePng(dir.filePath(QStringLiteral("main_side_line%1.png").arg(line)),
                      composeMain(State::Normal, sideButtonMap(), line, 1), error))
            return false;
    }
    for (int line = 1; line <= topButtonMap().lineCount; ++line) {
        if (!writePng(dir.filePath(QStringLiteral("main_top_line%1.png").arg(line)),
                      composeMain(State::Normal, topButtonMap(), line, 1), error))
            return false;
    }
    if (!writePng(dir.filePath(QStringLiteral("main_Normal_top@2x.png")), composeMain(State::Normal, topButtonMap(), 5, 2), error))
        return false;
    // The mouse views at twice the size, every button lit, to judge the 2x drawing.
    for (const ButtonMapLayout *view : {&topButtonMap(), &sideButtonMap()}) {
        for (State state : {State::Normal, State::Over}) {
            const QImage map = pictureImage(QLatin1StringView(view->picture) + QLatin1Char('_') + stateName(state), 2);
            if (!writePng(dir.filePath(QStringLiteral("%1_%2@2x.png").arg(QLatin1StringView(view->picture), stateName(state))), map, error))
                return false;
        }
    }
    // The display pictures on one sheet, the DPI ones with numbers written in as the agent does.
    {
        const auto list = displayPictures();
        const QSize o = kDisplaySize;
        // Rounds up for two pictures a row: 5 pictures give (5 + 1) / 2 = 3 rows, the last one
        // half empty.
        const int rows = int((list.size() + 1) / 2);
        // Two cells with a 10-point margin before, between and after them make the 30 extra points
        // of width.
        QImage osd(QSize(o.width() * 2 + 30, (o.height() + 10) * rows + 10), QImage::Format_ARGB32_Premultiplied);
        osd.fill(QColor(90, 110, 130));
        QPainter p(&osd);
        int i = 0;
        for (const DisplayPicture &picture : list) {
            p.save();
            // Fills left to right, then down: picture 3 lands in column 1 of row 1. The save and
            // restore around each cell keep the shifts from adding up.
            p.translate(10 + (i % 2) * (o.width() + 10), 10 + (i / 2) * (o.height() + 10));
            paintDisplayPicture(p, picture);
            QFont number(QStringLiteral("DejaVu Sans"));
            number.setBold(true);
            p.setPen(Qt::white);
            if (picture.kind == DisplayPicture::Kind::Dpi) {
                number.setPixelSize(90);
                p.setFont(number);
                p.drawText(displayEqualAxesRect(), Qt::AlignCenter, QStringLiteral("800"));
            } else if (picture.kind == DisplayPicture::Kind::DpiXY) {
                number.setPixelSize(70);
                p.setFont(number);
                p.drawText(displayXAxisRect(), Qt::AlignCenter, QStringLiteral("1600"));
                p.drawText(displayYAxisRect(), Qt::AlignCenter, QStringLiteral("800"));
            }
            p.restore();
            ++i;
        }
        p.end();
        if (!writePng(dir.filePath(QStringLiteral("display.png")), osd, error))
            return false;
    }
    // All six dialogs on one sheet, normal above hover.
    const QSize d = kMessageDialogSize;
    // The height has room for exactly six rows; a further dialog would be painted below the
    // sheet's edge and lost unless this factor grows with it.
    QImage sheet(QSize(d.width() * 2 + 30, (d.height() + 10) * 6 + 10), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    int row = 0;
    for (const MessageDialog &dialog : messageDialogs()) {
        for (int col = 0; col < 2; ++col) {
            painter.save();
            painter.translate(10 + col * (d.width() + 10), 10 + row * (d.height() + 10));
            paintMessageDialog(painter, dialog, col == 0 ? State::Normal : State::Over);
            painter.restore();
        }
        ++row;
    }
    // The painter must let go of the sheet before it is encoded.
    painter.end();
    return writePng(dir.filePath(QStringLiteral("dialogs.png")), sheet, error);
}

} // namespace Artwork
