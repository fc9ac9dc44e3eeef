// The base view's life cycle order, the pairing of initNotify and deallocNotify over
// placements, and how setImageByName finds the state pictures.
#include "BrafoImageView.h"
#include "TestPictures.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ViewKitTest::pixel;

// Checks BrafoImageView through a subclass that writes each life-cycle call into one journal,
// which tests compare as a whole sequence, so a missing, doubled or misplaced call fails. The
// journal lives outside the views because the last entries are written while a view is being
// destroyed. Tests clear it midway to look at one phase alone. The picture tests instead write
// files of one colour per state, so the colour of a pixel tells which file was loaded.
std::vector<std::string> journal;

class RecordingView : public BrafoImageView {
public:
    explicit RecordingView(int marker) : m_marker(marker) {}
    void initData() override { journal.push_back("initData"); }
    void initControls() override { journal.push_back("initControls"); }
    // Logs the height to show that the frame is already set when refreshData runs.
    void refreshData() override { journal.push_back("refreshData:" + std::to_string(frmHeight())); }
    void initNotify() override { journal.push_back("initNotify"); }
    void deallocNotify() override { journal.push_back("deallocNotify"); }
    // Runs while the subclass is whole: its own member is still there.
    void deallocData() override { journal.push_back("deallocData:" + std::to_string(m_marker)); }

private:
    int m_marker;
};

class BrafoImageViewLifeCycle : public ::testing::Test {
protected:
    // The journal is shared by the tests of this process, so entries from an earlier one must go
    // first.
    void SetUp() override { journal.clear(); }
    QWidget first, second;
};

TEST_F(BrafoImageViewLifeCycle, CreationRunsTheTemplateOperationsInOrder)
{
    // The rectangle becomes the view's frame and the 7 goes on to the constructor, to come back as
    // "deallocData:7" on destruction.
    RecordingView *view = BrafoImageView::create<RecordingView>(QRect(10, 20, 300, 155), 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"initData", "initControls", "refreshData:155"}));
    EXPECT_EQ(view->geometry(), QRect(10, 20, 300, 155));
    EXPECT_FALSE(view->isAddNotify());
    EXPECT_EQ(view->bgColor().alpha(), 0);
    journal.clear();
    delete view;
    EXPECT_EQ(journal, (std::vector<std::string>{"deallocData:7"})) << "never placed: no deallocNotify";
}

TEST_F(BrafoImageViewLifeCycle, PlacementsPairInitNotifyAndDeallocNotify)
{
    // QPointer turns null when the view is deleted, so it never dangles after the delete at the
    // end.
    QPointer<RecordingView> view = BrafoImageView::create<RecordingView>(QRect(0, 0, 50, 40), 1);
    journal.clear();
    view->addToSuperview(&first);
    EXPECT_TRUE(view->isAddNotify());
    view->setParent(&second); // moved without removal: observers stay, no second initNotify
    view->setParent(&first);
    EXPECT_EQ(journal, (std::vector<std::string>{"initNotify"}));

    view->removeFromSuperview();
    EXPECT_EQ(view->parentWidget(), nullptr);
    view->removeFromSuperview(); // not placed: nothing to pair
    view->addToSuperview(&second);
    // Two placements and one effective removal give three entries; the second removal, made
    // without a parent, adds none.
    EXPECT_EQ(journal, (std::vector<std::string>{"initNotify", "deallocNotify", "initNotify"}));

    journal.clear();
    delete view.data();
    EXPECT_EQ(journal, (std::vector<std::string>{"deallocNotify", "deallocData:1"}))
        << "a view destroyed in place removes its observers first";
}

TEST_F(BrafoImageViewLifeCycle, ViewGoingWithItsParentEndsItsLifeCycle)
{
    auto *parent = new QWidget;
    // The parent owns the view from here on, so deleting the parent is the only way this test
    // destroys it.
    BrafoImageView::create<RecordingView>(QRect(0, 0, 50, 40), 3)->addToSuperview(parent);
    journal.clear();
    delete parent;
    EXPECT_EQ(journal, (std::vector<std::string>{"deallocNotify", "deallocData:3"}));
}

class BrafoImageViewPictures : public ::testing::Test {
protected:
    ViewKitTest::TestPictures pictures;
};

TEST_F(BrafoImageViewPictures, NameWithStateFindsTheOtherStatesOfItsBase)
{
    // Four states get a file and Disable gets none, to cover both outcomes in one load.
    pictures.solid("TestView_Normal.png", Qt::red);
    pictures.solid("TestView_Over.png", Qt::green);
    pictures.solid("TestView_Down.png", Qt::blue);
    pictures.solid("TestView_Active.png", Qt::yellow);
    auto *view = BrafoImageView::create<BrafoImageView>(QRect(0, 0, 60, 40));
    // The state in the name is exchanged for the others: from TestView_Normal.png the base
    // TestView also leads to TestView_Over.png.
    view->setImageByName("TestView_Normal.png");
    EXPECT_EQ(pixel(view->bgImage()), QColor(Qt::red));
    EXPECT_EQ(pixel(view->overImage()), QColor(Qt::green));
    EXPECT_EQ(pixel(view->downImage()), QColor(Qt::blue));
    EXPECT_EQ(pixel(view->activeImage()), QColor(Qt::yellow));
    EXPECT_TRUE(view->disableImage().isNull()) << "a missing picture leaves its state empty";
    EXPECT_EQ(view->grab().toImage().pixelColor(5, 5), QColor(Qt::red)) << "the normal picture is drawn";
    // The view was never given a parent, so the test must delete it.
    delete view;
}

TEST_F(BrafoImageViewPictures, NameWithoutUnderscoreUsesTheNameWithoutExtension)
{
    pictures.solid("Plain.png", Qt::red);
    pictures.solid("Plain_Over.png", Qt::green);
    pictures.solid("Plain_Down.png", Qt::blue);
    auto *view = BrafoImageView::create<BrafoImageView>(QRect(0, 0, 60, 40));
    // With no state to exchange, the whole stem is the base: Plain leads to Plain_Over.png and
    // Plain_Down.png.
    view->setImageByName("Plain.png");
    EXPECT_EQ(pixel(view->bgImage()), QColor(Qt::red));
    EXPECT_EQ(pixel(view->overImage()), QColor(Qt::green));
    EXPECT_EQ(pixel(view->downImage()), QColor(Qt::blue));

    // A null and an empty string are distinct in Qt, so both are tried.
    view->setImageByName(QString());
    view->setImageByName(QStringLiteral(""));
    EXPECT_EQ(pixel(view->bgImage()), QColor(Qt::red)) << "an empty name changes nothing";
    // The three parts are joined to Plain_Down.png; a combination without a file gives a null
    // picture.
    EXPECT_EQ(pixel(view->getImageByName("Plain", "Down", "png")), QColor(Qt::blue));
    EXPECT_TRUE(view->getImageByName("Plain", "Disable", "png").isNull());
    delete view;
}

TEST_F(BrafoImageViewPictures, FillColourIsDrawnUnderThePicture)
{
    QImage half(60, 40, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is cleared before the left half is painted.
    half.fill(Qt::transparent);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 40; ++y)
            half.setPixelColor(x, y, Qt::red);
    auto *view = BrafoImageView::create<BrafoImageView>(QRect(0, 0, 60, 40));
    view->setBgImage(QPixmap::fromImage(half));
    view->setBgColor(Qt::black);
    const QImage drawn = view->grab().toImage();
    // x = 10 lies in the red half, which covers the fill; x = 50 lies in the transparent half,
    // where the fill shows through.
    EXPECT_EQ(drawn.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(50, 10), QColor(Qt::black));
    delete view;
}

} // namespace
