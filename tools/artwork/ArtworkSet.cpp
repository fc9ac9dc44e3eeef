// The list of pictures: the main view and its own-image buttons, the two mouse views and their
// line images, and the message dialogs.
#include "ArtworkSet.h"

#include "ButtonMapArtwork.h"
#include "DisplayPictureArtwork.h"
#include "KeyAssignArtwork.h"
#include "LevelViewsArtwork.h"
#include "MainViewArtwork.h"
#include "MessageDialogArtwork.h"

#include <QPainter>

namespace Artwork {

namespace {
// Whole views are painted in all five states, including Active, which the buttons and dialogs
// below do without.
constexpr State kViewStates[] = {State::Normal, State::Over, State::Down, State::Disable, State::Active};
// Own-image buttons take four states; the dialogs use their normal picture as the disabled one.
constexpr State kButtonStates[] = {State::Normal, State::Over, State::Down, State::Disable};
// Without Disable, so each dialog yields three pictures, not four.
constexpr State kDialogStates[] = {State::Normal, State::Over, State::Down};
} // namespace

// Only collects names, sizes and paint functions; the painting happens when render() calls them.
// The functions hold references and pointers to the layout tables, so those tables must outlive
// the returned list. The names identify the pictures, so changing a suffix or a base name changes
// what a picture is known by.
std::vector<Picture> pictures()
{
    using namespace OstrixLayout;
    std::vector<Picture> list;
    // Joins base and state name with an underscore. Pictures without states skip this helper and
    // use their name as it is.
    const auto named = [](const char *base, State state) {
        return QLatin1StringView(base) + QLatin1Char('_') + stateName(state);
    };
    for (State state : kViewStates)
        list.push_back({named(kMainViewPicture, state), kMainViewSize, [state](QPainter &p) { paintMainView(p, state); }});
    for (const MainViewControl &control : mainViewControls()) {
        // Other kinds of controls get no picture of their own.
        if (control.kind != ControlKind::OwnImageButton)
            continue;
        // Four pictures for each button. The state is captured by value because the loop variable
        // is gone when the function runs, while the control is captured by reference and has to
        // stay alive.
        for (State state : kButtonStates) {
            list.push_back({named(control.ownImage, state), control.frame.topLeft().size(),
                            [&control, state](QPainter &p) { paintOwnImageButton(p, control, state); }});
        }
    }
    // The loop runs over addresses, so each function copies a pointer to the layout and not the
    // layout itself.
    for (const ButtonMapLayout *view : {&topButtonMap(), &sideButtonMap()}) {
        for (State state : kViewStates)
            list.push_back({named(view->picture, state), view->size, [view, state](QPainter &p) { paintButtonMap(p, *view, state); }});
        // Lines count from 1 up to and including lineCount, and both the name and the painter get
        // that same number.
        for (int line = 1; line <= view->lineCount; ++line) {
            list.push_back({lineImageName(*view, line), view->lineImageFrame.topLeft().size(),
                            [view, line](QPainter &p) { paintLineImage(p, *view, line); }});
        }
    }
    // The dialog is captured by reference, so messageDialogs() has to refer to data that lasts
    // beyond this loop.
    for (const MessageDialog &dialog : messageDialogs()) {
        for (State state : kDialogStates)
            list.push_back({named(dialog.key, state), kMessageDialogSize, [&dialog, state](QPainter &p) { paintMessageDialog(p, dialog, state); }});
    }
    // The button assignment dialog.
    for (const AssignViewLayout *view : assignLayouts()) {
        for (State state : kViewStates)
            list.push_back({named(view->picture, state), view->size, [view, state](QPainter &p) { paintAssignView(p, *view, state); }});
        // These buttons belong to the view being handled, so their pictures follow directly after
        // that view's five states.
        for (const AssignControl &control : view->controls) {
            if (control.kind == AssignKind::OwnImageButton) {
                for (State state : kButtonStates)
                    list.push_back({named(control.image, state), control.frame.topLeft().size(),
                                    [&control, state](QPainter &p) { paintAssignOwnButton(p, control, state); }});
            }
        }
    }
    // The sensitivity windows.
    for (const LevelWindowLayout *window : {&kPerformanceLayout, &kLevelSettingLayout}) {
        // Both windows share one painter, which tells them apart by the layout passed to it.
        for (State state : kViewStates)
            list.push_back({named(window->picture, state), window->size, [window, state](QPainter &p) { paintLevelWindow(p, *window, state); }});
    }
    // Levels count from 1, as in the picture names. Each gives three backgrounds and four views,
    // so the loop adds 35 pictures.
    for (int level = 1; level <= 5; ++level) {
        const QString background = QString::fromLatin1(kLevelBackgroundPicture).arg(level);
        // The normal look has no suffix, unlike the other pictures with several looks; the next
        // two add _Active and _Disable to the same name.
        list.push_back({background, kLevelBackgroundSize, [level](QPainter &p) { paintLevelBackground(p, level, LevelLook::Normal); }});
        list.push_back({background + QStringLiteral("_Active"), kLevelBackgroundSize,
                        [level](QPainter &p) { paintLevelBackground(p, level, LevelLook::Selected); }});
        list.push_back({background + QStringLiteral("_Disable"), kLevelBackgroundSize,
                        [level](QPainter &p) { paintLevelBackground(p, level, LevelLook::Unused); }});
        // The painter gets the type but not the level, so the five levels have equal pictures
        // under different names.
        for (int type = 1; type <= 2; ++type) {
            // Each arg() fills the lowest-numbered place marker still left, so the level has to
            // come before the type.
            const QString view = QString::fromLatin1(kLevelViewPicture).arg(level).arg(type);
            list.push_back({view + QStringLiteral("_Normal"), kLevelViewSize, [type](QPainter &p) { paintLevelView(p, type, false); }});
            list.push_back({view + QStringLiteral("_Down"), kLevelViewSize, [type](QPainter &p) { paintLevelView(p, type, true); }});
        }
    }
    list.push_back({QString::fromLatin1(kDpiSliderPicture), kDpiSliderSize, [](QPainter &p) { paintSliderBackground(p); }});
    // The track takes its size from the main slider, so it changes along with that layout. It
    // exists only in Normal and Over.
    list.push_back({named(kDpiSliderTrackPicture, State::Normal), kDpiMainSlider.size(), [](QPainter &p) { paintSliderTrack(p, false); }});
    list.push_back({named(kDpiSliderTrackPicture, State::Over), kDpiMainSlider.size(), [](QPainter &p) { paintSliderTrack(p, true); }});
    list.push_back({QStringLiteral("Slider"), kSliderKnobSize, [](QPainter &p) { paintKnob(p, Knob::Slider); }});
    // "Down" and "Up" are whole picture names for the arrow knobs here, not state suffixes.
    list.push_back({QStringLiteral("Down"), kArrowKnobSize, [](QPainter &p) { paintKnob(p, Knob::Down); }});
    list.push_back({QStringLiteral("Up"), kArrowKnobSize, [](QPainter &p) { paintKnob(p, Knob::Up); }});
    // The bound has to match the entries in kRatePictures, which is indexed by rate. All rates
    // take the size of the first button, so the buttons are expected to be equally large.
    for (int rate = 0; rate < 4; ++rate) {
        for (State state : kButtonStates)
            list.push_back({named(kRatePictures.at(static_cast<std::size_t>(rate)), state), kPerformanceLayout.rateBtns.at(0).size(),
                            [rate, state](QPainter &p) { paintRateButton(p, rate, state); }});
    }
    for (State state : kButtonStates)
        list.push_back({named(kCheckPicture, state), kPerformanceLayout.enableXYChk.size(), [state](QPainter &p) { paintCheck(p, state); }});
    list.push_back({QString::fromLatin1(kEnableXYTextPicture), kEnableXYTextSize, [](QPainter &p) { paintEnableXYText(p); }});
    // One picture for each entry, under its file name without a state. The entry is captured by
    // reference and has to outlive the list.
    for (const DisplayPicture &picture : displayPictures())
        list.push_back({QString::fromLatin1(picture.file), kDisplaySize, [&picture](QPainter &p) { paintDisplayPicture(p, picture); }});
    return list;
}

// Paints one picture at a whole multiple of its size. The paint functions work in unscaled units:
// with scale 2, a picture of 100 by 50 becomes 200 by 100 pixels, and a point at 10, 10 lands on
// 20, 20.
QImage render(const Picture &picture, int scale)
{
    QImage image(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the places a picture leaves unpainted
    // would show garbage instead of being transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Has to come before the paint call, as the scale affects only what is drawn after it.
    painter.scale(scale, scale);
    picture.paint(painter);
    // Ends painting before the image is returned; otherwise the painter would still be active on
    // it at the return.
    painter.end();
    return image;
}

} // namespace Artwork
