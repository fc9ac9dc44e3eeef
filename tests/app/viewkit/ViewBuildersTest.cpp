// The builders cut their controls out of the parent's pictures at the control's frame, with
// the artwork's bottom-left rectangles converted once, and aim them at the parent.
#include "BrafoImageView.h"
#include "OstrixActionViews.h"
#include "TestPictures.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using ViewKitTest::pixel;

// The parent the builders aim at. Each handler appends the sender's tag or value, so a test sees
// the order of the reports and also a report that came twice or not at all.
class TargetView : public BrafoImageView {
public:
    std::vector<int> clicked, rightClicked, numbers, slid;
    // Just the Normal picture is named here; the tests expect the hover and pressed cuts to come
    // from Panel_Over.png and Panel_Down.png.
    void initData() override { setImageByName(QStringLiteral("Panel_Normal.png")); }
    void buttonAction(ZqButton *sender) override { clicked.push_back(sender->tag()); }
    void buttonRightAction(ZqButton *sender) override { rightClicked.push_back(sender->tag()); }
    void onNumTextChange(ZqNumberTextField *sender) override { numbers.push_back(sender->intValue()); }
    void onProgressChange(ZqProgressBar *sender) override { slid.push_back(sender->intValue()); }
};

class ViewBuilders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every state picture tells its position; the blue tone tells the state.
        pictures.coordinates("Panel_Normal.png", QSize(200, 100), 10);
        // There is no Panel_Disable.png on purpose: ButtonPicturesAreCutAtItsFrame expects a null
        // disabled image.
        pictures.coordinates("Panel_Over.png", QSize(200, 100), 20);
        pictures.coordinates("Panel_Down.png", QSize(200, 100), 30);
        // The pictures have to be on disk before this, as the view names its background while it
        // is being set up.
        view = BrafoImageView::create<TargetView>(QRect(0, 0, 200, 100));
        view->show();
    }
    // The buttons are children of the view and go with it. The pictures member outlives this call,
    // so the search path still holds while the view is taken down.
    void TearDown() override { delete view; }

    ViewKitTest::TestPictures pictures;
    TargetView *view = nullptr;
};

TEST(FlippedRect, BottomLeftRectanglesBecomeTopLeftFrames)
{
    // The new top is height - y - rectangle height: 155 - 12 - 27 = 116. x and the size stay as
    // they are.
    EXPECT_EQ(OstrixAction::flippedRect(QRect(395, 12, 120, 27), 155), QRect(395, 116, 120, 27));
    EXPECT_EQ(OstrixAction::flippedRect(QRect(0, 0, 10, 10), 10), QRect(0, 0, 10, 10));
    // A layout offset from the top: y = height - offset in the artwork's coordinates.
    EXPECT_EQ(OstrixAction::flippedRect(QRect(677, 640 - 36, 34, 34), 640), QRect(677, 2, 34, 34));
    const QRect r(3, 4, 5, 6);
    // Flipping twice at the same height gives the first rectangle back: 50 - 4 - 6 = 40, then 50 -
    // 40 - 6 = 4.
    EXPECT_EQ(OstrixAction::flippedRect(OstrixAction::flippedRect(r, 50), 50), r);
}

TEST_F(ViewBuilders, ButtonPicturesAreCutAtItsFrame)
{
    // (30, 20) from the bottom of a 100 high view, 40 x 10: rows 70..79 from the top.
    const QRect frame = OstrixAction::flippedRect(QRect(30, 20, 40, 10), view->frmHeight());
    ZqButton *button = OstrixAction::AddButton(frame, {}, {}, view);
    EXPECT_EQ(button->parentWidget(), view);
    EXPECT_EQ(button->geometry(), QRect(30, 70, 40, 10));
    EXPECT_EQ(button->normalImage().size(), QSize(40, 10));
    EXPECT_EQ(pixel(button->normalImage(), QPoint(0, 0)), QColor(30, 70, 10));
    // The last pixel checks size and offset together: 30 + 39 = 69 and 70 + 9 = 79.
    EXPECT_EQ(pixel(button->normalImage(), QPoint(39, 9)), QColor(69, 79, 10));
    EXPECT_EQ(pixel(button->overImage(), QPoint(0, 0)), QColor(30, 70, 20));
    EXPECT_EQ(pixel(button->downImage(), QPoint(0, 0)), QColor(30, 70, 30));
    EXPECT_TRUE(button->disableImage().isNull()) << "the parent has no disabled picture";
    // What the button draws over its parent is the parent's own picture: the view looks unchanged.
    EXPECT_EQ(view->grab().toImage().pixelColor(35, 75), QColor(35, 75, 10));
}

// A view's hover picture is decoded only once a button shows it, cut into every button at
// once and then let go; a button made afterwards has it decoded again.
TEST_F(ViewBuilders, StatePicturesAreDecodedOnFirstUseCutForAllAndLetGo)
{
    // The pixmap cache is shared by the whole process, so a Panel_Over.png left by an earlier test
    // would spoil the checks below. find looks a key up and loads nothing.
    QPixmapCache::clear();
    ZqButton *first = OstrixAction::AddButton(QRect(10, 10, 20, 10), {}, {}, view);
    ZqButton *second = OstrixAction::AddButton(QRect(100, 50, 20, 10), {}, {}, view);
    QPixmap cached;
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("Panel_Over.png"), &cached)) << "decoded before any button showed it";

    // Asking the first button for its hover image is what has the picture decoded.
    EXPECT_EQ(pixel(first->overImage(), QPoint(0, 0)), QColor(10, 10, 20));
    // The whole picture is let go from the event loop, so the loop has to run once before the
    // cache is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("Panel_Over.png"), &cached)) << "the whole picture stayed";
    // The second button has its cut although the whole picture is gone from the cache, which shows
    // that both were cut together.
    EXPECT_EQ(pixel(second->overImage(), QPoint(0, 0)), QColor(100, 50, 20));
    // The pressed picture goes the same way on its own first use: 100 + 19 = 119 and 50 + 9 = 59.
    EXPECT_EQ(pixel(second->downImage(), QPoint(19, 9)), QColor(119, 59, 30));

    // This lets the pressed picture go too, before a button is added that took part in neither
    // cut.
    QCoreApplication::processEvents();
    ZqButton *later = OstrixAction::AddButton(QRect(150, 80, 20, 10), {}, {}, view);
    EXPECT_EQ(pixel(later->overImage(), QPoint(0, 0)), QColor(150, 80, 20));
    // An image set by hand replaces the cut.
    later->setOverImage(QPixmap());
    EXPECT_TRUE(later->overImage().isNull());
}

// Pictures decoded ahead on worker threads are the ones imageNamed decodes itself.
TEST_F(ViewBuilders, PrefetchedPicturesAreTheSamePictures)
{
    QPixmapCache::clear();
    pictures.coordinates("Ahead_Normal.png", QSize(64, 32), 40);
    // The list holds a name without a file on purpose: it must not disturb the other picture, and
    // it has to come out as a null pixmap below.
    OstrixAction::prefetchImages({QStringLiteral("Ahead_Normal.png"), QStringLiteral("Missing_Normal.png")});
    const QPixmap ahead = OstrixAction::imageNamed(QStringLiteral("Ahead_Normal.png"));
    ASSERT_EQ(ahead.size(), QSize(64, 32));
    EXPECT_EQ(pixel(ahead, QPoint(63, 31)), QColor(63, 31, 40));
    EXPECT_TRUE(OstrixAction::imageNamed(QStringLiteral("Missing_Normal.png")).isNull());
}

TEST_F(ViewBuilders, ButtonsAimAtTheParentUnlessGivenTheirOwnActions)
{
    ZqButton *plain = OstrixAction::AddButton(QRect(0, 0, 20, 20), {}, {}, view);
    plain->setTag(100);
    int own = 0;
    // Just the left action is given; the right one stays empty and so falls back to the parent.
    ZqButton *custom = OstrixAction::AddButton(QRect(30, 0, 20, 20), [&own](ZqButton *) { ++own; }, {}, view);
    custom->setTag(101);
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(plain, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(custom, Qt::RightButton, {}, QPoint(5, 5));
    // Tag 101 is missing here because a button's own action replaces the parent's instead of
    // running beside it.
    EXPECT_EQ(view->clicked, (std::vector<int>{100}));
    EXPECT_EQ(view->rightClicked, (std::vector<int>{100, 101})) << "every button carries the right action";
    EXPECT_EQ(own, 1);
}

TEST_F(ViewBuilders, CheckBoxKeepsItsState)
{
    ZqButton *box = OstrixAction::AddCheckBox(QRect(0, 0, 22, 22), {}, {}, view);
    box->setTag(126);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    // One click does both: it turns the check on and still reports to the parent.
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(view->clicked, (std::vector<int>{126}));
}

TEST_F(ViewBuilders, OwnPicturesReplaceTheCutOnes)
{
    // Plain colours cannot be mistaken for a cut, whose red and green follow the position.
    pictures.solid("ProfileAdd_Normal.png", Qt::red, QSize(47, 27));
    pictures.solid("ProfileAdd_Over.png", Qt::green, QSize(47, 27));
    pictures.solid("ProfileAdd_Down.png", Qt::blue, QSize(47, 27));
    pictures.solid("ProfileAdd_Disable.png", Qt::gray, QSize(47, 27));
    ZqButton *button = OstrixAction::AddButton(QRect(10, 10, 47, 27), {}, {}, view);
    // The name is the part before the state: "ProfileAdd" finds ProfileAdd_Normal.png and its
    // three companions.
    OstrixAction::setBtnNoanomaly(button, "ProfileAdd", view);
    EXPECT_TRUE(button->isNoanomaly());
    EXPECT_EQ(pixel(button->normalImage()), QColor(Qt::red));
    EXPECT_EQ(pixel(button->overImage()), QColor(Qt::green));
    EXPECT_EQ(pixel(button->downImage()), QColor(Qt::blue));
    EXPECT_EQ(pixel(button->disableImage()), QColor(Qt::gray));

    ZqButton *other = OstrixAction::AddButton(QRect(10, 10, 47, 27), {}, {}, view);
    OstrixAction::setBtnNoanomaly(other, QString(), view);
    EXPECT_FALSE(other->isNoanomaly());
    EXPECT_EQ(pixel(other->normalImage(), QPoint(0, 0)), QColor(10, 10, 10)) << "an empty name changes nothing";
}

TEST_F(ViewBuilders, SliderIsCutFromTheBackgroundAndReportsToTheParent)
{
    QPixmap knob(10, 10);
    knob.fill(Qt::white);
    // The upper limit comes before the lower one: 164, then 2.
    ZqProgressBar *bar = OstrixAction::AddProBar(QRect(20, 40, 110, 10), {}, view, knob, 164, 2);
    EXPECT_EQ(bar->barStyle(), 1);
    EXPECT_EQ(bar->minValue(), 2);
    EXPECT_EQ(bar->maxValue(), 164);
    EXPECT_EQ(pixel(bar->bgImage(), QPoint(0, 0)), QColor(20, 40, 10));
    EXPECT_EQ(pixel(bar->overImage(), QPoint(0, 0)), QColor(20, 40, 10)) << "hover is the same cut";
    // A 10 wide knob on a 110 wide bar has 100 pixels of travel, its centre going from 5 to 105,
    // so this click lies at the far end and gives the upper limit.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(105, 5));
    EXPECT_EQ(view->slid, (std::vector<int>{164}));
}

TEST_F(ViewBuilders, TextFieldsAndLabels)
{
    ZqTextField *field = OstrixAction::AddTextField(QRect(5, 5, 100, 20), view);
    EXPECT_TRUE(field->isEditable());
    EXPECT_TRUE(field->isBordered());
    EXPECT_EQ(field->textColor(), QColor(Qt::white));
    EXPECT_EQ(field->font().family(), QStringLiteral("Arial"));
    ZqTextField *label = OstrixAction::AddLabTextField(QRect(5, 30, 100, 20), view);
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isBordered());

    ZqNumberTextField *number = OstrixAction::AddNumTextField(QRect(5, 60, 60, 20), view, 8200, 100, 4, false);
    EXPECT_EQ(number->text(), QStringLiteral("100")) << "formatted within the limits at once";
    number->setFocus();
    // With the old text selected, the typed digits replace "100" instead of being added to it.
    number->selectAll();
    // 900 is still within the limit; the fourth digit makes 9000, which is brought down to 8200.
    QTest::keyClicks(number, QStringLiteral("9000"));
    EXPECT_EQ(number->text(), QStringLiteral("8200"));
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported. Just the last report is compared, as earlier keys may report too.
    ASSERT_FALSE(view->numbers.empty());
    EXPECT_EQ(view->numbers.back(), 8200);
}

TEST(GetImageFromRect, CopiesThePartInsideAndLeavesTheRestClear)
{
    QImage source(20, 20, QImage::Format_ARGB32);
    source.fill(QColor(200, 0, 0, 128));
    // The cut covers 15 to 24 each way but the source ends at 19, so a 5 x 5 corner is copied.
    // Pixel (7, 7) would be (22, 22) in the source.
    const QPixmap cut = OstrixAction::GetImageFromRect(QPixmap::fromImage(source), QRect(15, 15, 10, 10));
    EXPECT_EQ(cut.size(), QSize(10, 10));
    const QImage image = cut.toImage();
    const QColor inside = image.pixelColor(0, 0);
    EXPECT_EQ(inside.alpha(), 128) << "copied as it is, not blended over anything";
    // Storing the colour multiplied by its alpha loses a little: 200 * 128 / 255 is kept as 100,
    // which reads back as 199.
    EXPECT_NEAR(inside.red(), 200, 1);
    EXPECT_EQ(image.pixelColor(7, 7).alpha(), 0) << "outside the source";
    EXPECT_TRUE(OstrixAction::GetImageFromRect(QPixmap(), QRect(0, 0, 5, 5)).isNull());
    EXPECT_TRUE(OstrixAction::GetImageFromRect(QPixmap::fromImage(source), QRect()).isNull());
}

TEST(GetImageFromRect, CutsDoubleSizePicturesAtTwiceThePixels)
{
    QImage source(40, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            source.setPixelColor(x, y, QColor(x, y, 0));
    QPixmap doubled = QPixmap::fromImage(source);
    doubled.setDevicePixelRatio(2.0);
    // The rectangle is in device independent units. At ratio 2 its corner (5, 10) is pixel (10,
    // 20), and 4 x 3 becomes 8 x 6 pixels.
    const QPixmap cut = OstrixAction::GetImageFromRect(doubled, QRect(5, 10, 4, 3));
    EXPECT_EQ(cut.deviceIndependentSize().toSize(), QSize(4, 3));
    EXPECT_EQ(cut.size(), QSize(8, 6));
    EXPECT_EQ(cut.toImage().pixelColor(0, 0), QColor(10, 20, 0));
}

} // namespace
