// The generated pictures as the programs find them in ":/ostrix/": every name the views use is
// there at its size and at twice it, the state pictures of a view differ only inside the frames
// its buttons are cut from (so cutting never shows a seam), and each button visibly changes.
#include "ButtonMapLayout.h"
#include "LightViewLayout.h"
#include "MacroViewLayout.h"
#include "MainViewLayout.h"
#include "MessageDialogLayout.h"

#include <QFile>
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <vector>

using namespace OstrixLayout;

namespace {

// Normal must stay first: the comparison of state pictures takes it as the baseline and walks the
// rest with mid(1), so a state placed before it would be skipped.
const QStringList kViewStates{"Normal", "Over", "Down", "Disable", "Active"};

QImage resourceImage(const QString &name, int scale = 1)
{
    const QString file = QStringLiteral(":/ostrix/") + name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

// Both checks are non-fatal, so a caller's loop goes on and reports each bad picture. The trace
// adds the name, which the sizes alone would not tell.
void expectPicture(const QString &name, QSize size)
{
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(resourceImage(name).size(), size);
    EXPECT_EQ(resourceImage(name, 2).size(), size * 2);
}

// One channel is enough, and the limit itself does not count: a red value going from 100 to 124 is
// no difference, to 125 it is. Alpha is compared too, so a pixel that only fades is still a
// change.
bool pixelsDiffer(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) > 24 || qAbs(qGreen(a) - qGreen(b)) > 24 || qAbs(qBlue(a) - qBlue(b)) > 24
        || qAbs(qAlpha(a) - qAlpha(b)) > 24;
}

// Pixels of the two pictures that differ at all, outside the region (in points).
int changedOutside(const QImage &a, const QImage &b, const QRegion &region, int scale)
{
    // The region is in points and the loop runs over pixels, so coordinates are divided by the
    // scale: at 2x, pixels 100 and 101 both belong to point 50. The bounds come from the first
    // picture alone, so both must have the same size. Unlike pixelsDiffer, the comparison has no
    // tolerance, because even a faint difference could show as a seam.
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!region.contains(QPoint(x / scale, y / scale)) && a.pixel(x, y) != b.pixel(x, y))
                ++changed;
        }
    }
    return changed;
}

// Share of the frame's pixels that differ clearly between the two pictures.
double changedShareInside(const QImage &a, const QImage &b, const QRect &frame)
{
    // The frame's coordinates are used directly as pixel positions, which holds only for the 1x
    // pictures. QRect's bottom() and right() are inclusive, hence the <= in both loops, and the
    // number of pixels visited equals width times height. An empty frame gives 0.0 / 0.0, which is
    // NaN, and no "greater than" check accepts that.
    int changed = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            if (pixelsDiffer(a.pixel(x, y), b.pixel(x, y)))
                ++changed;
        }
    }
    return double(changed) / double(frame.width() * frame.height());
}

// Holds what one view's comparison needs. The frames serve twice: joined, they bound where
// pictures may differ, and one by one they show where a difference is required.
struct CutView {
    // The name without its state; the tests append "_Normal", "_Over" and so on.
    QString picture;
    QSize size;
    QStringList states;
    std::vector<std::pair<QString, QRect>> frames; // control name, top-left frame in points
};

// Collects the main view, both button maps, the macro view, the light view and the message
// dialogs, with frames converted to a top-left origin to match image rows. A control left out here
// is not just unchecked: a change at its place counts as outside the cut, unless another frame
// covers it.
std::vector<CutView> cutViews()
{
    std::vector<CutView> views;
    CutView main{QLatin1StringView(kMainViewPicture), kMainViewSize, kViewStates, {}};
    for (const MainViewControl &control : mainViewControls()) {
        // Own-image buttons are tested against their separate pictures. Text fields and subviews
        // are not cut from the view's picture, so nothing may change there from state to state.
        if (control.kind == ControlKind::CutOutButton || control.kind == ControlKind::CheckBox)
            main.frames.emplace_back(QString::fromLatin1(control.name), control.frame.topLeft());
    }
    views.push_back(main);
    for (const ButtonMapLayout *map : {&topButtonMap(), &sideButtonMap()}) {
        CutView view{QLatin1StringView(map->picture), map->size, kViewStates, {}};
        // A map's captions and its hot spots are both cut from the same picture, so both sets of
        // frames are collected. Overlaps do no harm, since the frames are later merged into one
        // region.
        for (const ButtonCaption &caption : map->captions)
            view.frames.emplace_back(QString::fromLatin1(caption.name), caption.frame.topLeft());
        for (const HotSpot &spot : map->hotSpots)
            view.frames.emplace_back(QString::fromLatin1(spot.name), spot.frame.topLeft());
        views.push_back(view);
    }
    CutView macro{QLatin1StringView(kMacroViewPicture), kMacroViewSize, kViewStates, {}};
    for (const MacroViewControl &control : macroViewControls()) {
        const bool cut = control.kind == MacroControlKind::Button || control.kind == MacroControlKind::PopUpButton ||
                         control.kind == MacroControlKind::RadioItem;
        // The pause button shares the record row's place and carries its own pictures.
        if (cut && control.id != MacroControl::insertIntBtn)
            macro.frames.emplace_back(QString::fromLatin1(control.name), control.frame.topLeft());
    }
    views.push_back(macro);
    CutView light{QLatin1StringView(kLightViewPicture), kLightViewSize, kViewStates, {}};
    for (const LightViewControl &control : lightViewControls()) {
        if (control.kind == LightControlKind::Button)
            light.frames.emplace_back(QString::fromLatin1(control.name), control.frame.topLeft());
    }
    views.push_back(light);
    for (const MessageDialog &dialog : messageDialogs()) {
        // Dialogs have no Disable or Active picture, so they bring a shorter list instead of
        // kViewStates.
        CutView view{QLatin1StringView(dialog.key), kMessageDialogSize, {"Normal", "Over", "Down"}, {}};
        // The button rectangles are stored with a bottom-left origin and must be flipped before
        // they can address image rows. In a view 155 high, a 27-high button whose lower edge is 12
        // above the bottom starts at row 155 - 12 - 27 = 116.
        view.frames.emplace_back(QStringLiteral("okBtn"), flippedRect(kMessageDialogOkRect, kMessageDialogSize.height()));
        // Without a cancel button the place is not part of the cut, so a picture that still
        // changed there would fail.
        if (dialog.hasCancel)
            view.frames.emplace_back(QStringLiteral("cancelBtn"), flippedRect(kMessageDialogCancelRect, kMessageDialogSize.height()));
        views.push_back(view);
    }
    return views;
}

} // namespace

TEST(ArtworkResources, EveryNamedPictureIsThereAtItsSizeAndAt2x)
{
    for (const QString &state : kViewStates) {
        expectPicture(QLatin1StringView(kMainViewPicture) + u'_' + state, kMainViewSize);
        for (const ButtonMapLayout *map : {&topButtonMap(), &sideButtonMap()})
            expectPicture(QLatin1StringView(map->picture) + u'_' + state, map->size);
    }
    // The count guards the loop: if no control had the own-image kind, the picture checks below
    // would pass without looking at anything.
    int ownImages = 0;
    for (const MainViewControl &control : mainViewControls()) {
        if (control.kind != ControlKind::OwnImageButton)
            continue;
        ++ownImages;
        // These buttons have no Active picture, so the list is spelled out instead of using
        // kViewStates.
        for (const QString &state : QStringList{"Normal", "Over", "Down", "Disable"})
            expectPicture(QLatin1StringView(control.ownImage) + u'_' + state, control.frame.topLeft().size());
    }
    EXPECT_EQ(ownImages, 8);
    for (const ButtonMapLayout *map : {&topButtonMap(), &sideButtonMap()}) {
        // Line numbers start at 1 and include lineCount; lineImageName gives a null string on
        // either side of that range.
        for (int line = 1; line <= map->lineCount; ++line)
            expectPicture(lineImageName(*map, line), map->lineImageFrame.topLeft().size());
    }
    for (const MessageDialog &dialog : messageDialogs()) {
        for (const QString &state : QStringList{"Normal", "Over", "Down"})
            expectPicture(QLatin1StringView(dialog.key) + u'_' + state, kMessageDialogSize);
    }
}

TEST(ArtworkResources, TheAgentsDisplayPicturesAreThereWithTheirFileNames)
{
    // With the loops below this makes 8 + 10 + 10 = 28 names.
    QStringList names{"Rate_125", "Rate_250", "Rate_500", "Rate_1000", "Normal", "Battle", "Lock", "UnLock"};
    for (int n = 1; n <= 5; ++n)
        names << QStringLiteral("Level%1").arg(n) << QStringLiteral("LevelXY%1").arg(n);
    for (int n = 1; n <= 10; ++n)
        names << QStringLiteral("P%1").arg(n);
    // Each picture is compared with those before it, which covers every pair once. Equality is
    // exact, so this catches one picture saved under two names, not two that merely look alike.
    QList<QImage> seen;
    for (const QString &name : names) {
        expectPicture(name, QSize(613, 186));
        const QImage image = resourceImage(name);
        EXPECT_FALSE(seen.contains(image)) << name.toStdString() << " looks like another picture";
        seen.append(image);
    }
}

TEST(ArtworkResources, StatePicturesDifferOnlyInsideTheCutFramesAndThereVisibly)
{
    for (const CutView &view : cutViews()) {
        SCOPED_TRACE(view.picture.toStdString());
        // Adding the frames builds their union, so a pixel is allowed to change if it lies in at
        // least one of them.
        QRegion cut;
        for (const auto &[name, frame] : view.frames)
            cut += frame;
        for (int scale : {1, 2}) {
            const QImage normal = resourceImage(view.picture + QStringLiteral("_Normal"), scale);
            // Fatal, because the comparisons that follow mean nothing without a baseline. It ends
            // the whole test, so later views are not reported in that run.
            ASSERT_FALSE(normal.isNull());
            for (const QString &state : view.states.mid(1)) {
                SCOPED_TRACE(state.toStdString());
                const QImage other = resourceImage(view.picture + u'_' + state, scale);
                // This must come before changedOutside, which reads the other picture using the
                // bounds of the normal one.
                ASSERT_EQ(other.size(), normal.size());
                EXPECT_EQ(changedOutside(normal, other, cut, scale), 0);
                // The outside check runs at both scales, but the share is measured at 1x only,
                // where a frame in points is also a frame in pixels.
                if (scale == 2)
                    continue;
                // Hover, pressed and active faces change most of a button; a disabled one may
                // only dim, but still visibly.
                const double least = state == QLatin1String("Disable") ? 0.005 : 0.2;
                // For a frame of 120 by 27, which is 3240 pixels, Disable needs at least 17
                // clearly changed pixels and the other states at least 649. Checking frame by
                // frame stops one strongly changing button from hiding another that stays the
                // same.
                for (const auto &[name, frame] : view.frames)
                    EXPECT_GT(changedShareInside(normal, other, frame), least) << name.toStdString();
            }
        }
    }
}

TEST(ArtworkResources, OwnImageButtonsChangeWithTheirState)
{
    for (const MainViewControl &control : mainViewControls()) {
        if (control.kind != ControlKind::OwnImageButton)
            continue;
        SCOPED_TRACE(control.name);
        const QString base = QLatin1StringView(control.ownImage);
        const QImage normal = resourceImage(base + QStringLiteral("_Normal"));
        // The picture is the whole button, so the share is taken over all of it instead of over a
        // frame cut from a view.
        const QRect all(QPoint(0, 0), normal.size());
        for (const QString &state : QStringList{"Over", "Down", "Disable"}) {
            const double least = state == QLatin1String("Disable") ? 0.005 : 0.2;
            EXPECT_GT(changedShareInside(normal, resourceImage(base + u'_' + state), all), least) << state.toStdString();
        }
    }
}

TEST(ArtworkResources, LineImagesAreClearButForTheirLine)
{
    for (const ButtonMapLayout *map : {&topButtonMap(), &sideButtonMap()}) {
        for (int line = 1; line <= map->lineCount; ++line) {
            SCOPED_TRACE(lineImageName(*map, line).toStdString());
            const QImage image = resourceImage(lineImageName(*map, line));
            // Counts pixels that are more than half opaque, so soft edges and faint shadows are
            // largely left out of the line's area.
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            }
            // The lower limit catches an empty or missing picture, the upper one a filled
            // background. In a 200 by 100 picture, 41 to 4999 drawn pixels would pass.
            EXPECT_GT(drawn, 40);
            EXPECT_LT(drawn, image.width() * image.height() / 4);
        }
    }
}

TEST(ArtworkResources, TheEditorsPicturesStepIconsAndLines)
{
    for (const QString &state : kViewStates) {
        expectPicture(QLatin1StringView(kMacroViewPicture) + u'_' + state, kMacroViewSize);
        expectPicture(QLatin1StringView(kLightViewPicture) + u'_' + state, kLightViewSize);
    }
    const QSize panel = macroViewControl(MacroControl::insertMarkImgView).frame.topLeft().size();
    // chopped(4) takes off the extension, because resourceImage appends ".png" or "@2x.png"
    // itself.
    expectPicture(QLatin1StringView(kMacroInsertPicture1).chopped(4), panel);
    expectPicture(QLatin1StringView(kMacroInsertPicture2).chopped(4), panel);
    EXPECT_NE(resourceImage(QLatin1StringView(kMacroInsertPicture1).chopped(4)),
              resourceImage(QLatin1StringView(kMacroInsertPicture2).chopped(4)));
    // The frames of cutViews leave this button out, so its pictures get their size and state
    // checks here.
    const QImage intNormal = resourceImage(QStringLiteral("MacroViewIntBtn_Normal"));
    EXPECT_EQ(intNormal.size(), macroViewControl(MacroControl::insertIntBtn).frame.topLeft().size());
    for (const QString &state : QStringList{"Over", "Down", "Disable"}) {
        const double least = state == QLatin1String("Disable") ? 0.005 : 0.2;
        EXPECT_GT(changedShareInside(intNormal, resourceImage(QStringLiteral("MacroViewIntBtn_") + state), intNormal.rect()), least)
            << state.toStdString();
    }
    // The step icons keep their documented names, ".jpg" ones as JPEG files.
    QList<QImage> icons;
    for (const char *name : {"MacroList_KeyDown.jpg", "MacroList_KeyUp.jpg", "MacroList_Command.png", "MacroList_Delay.jpg",
                             "MacroList_MouseDown.jpg", "MacroList_MouseUp.jpg"}) {
        SCOPED_TRACE(name);
        const QString file = QStringLiteral(":/ostrix/") + QLatin1StringView(name);
        const QString doubled = QString(file).insert(file.lastIndexOf(u'.'), QStringLiteral("@2x"));
        EXPECT_EQ(QImage(file).size(), QSize(kMacroIconColumnWidth, kMacroRowHeight));
        EXPECT_EQ(QImage(doubled).size(), QSize(kMacroIconColumnWidth, kMacroRowHeight) * 2);
        if (QLatin1StringView(name).endsWith(QLatin1String(".jpg"))) {
            // QImage can recognise a format by its content, so a PNG renamed to ".jpg" could still
            // load with the right size. Only the raw bytes settle it: a JPEG file starts with FF
            // D8.
            QFile raw(file);
            ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
            EXPECT_TRUE(raw.read(3).startsWith("\xff\xd8")) << "a JPEG file";
        }
        EXPECT_FALSE(icons.contains(QImage(file))) << "looks like another icon";
        icons.append(QImage(file));
    }
    for (const LightZone &zone : lightZones()) {
        SCOPED_TRACE(zone.lineImage);
        const QImage line = resourceImage(QLatin1StringView(zone.lineImage).chopped(4));
        EXPECT_EQ(line.size(), kLightLineImageFrame.topLeft().size());
        int drawn = 0;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x)
                drawn += qAlpha(line.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(drawn, 40);
        // The limit is a twentieth of the picture, tighter than the quarter allowed for the button
        // maps' lines.
        EXPECT_LT(drawn, line.width() * line.height() / 20);
    }
}
