// A small window of the kit's controls and dialogs over pictures drawn here, for looking at
// them under a real X server (screenshots). Not a test: it asserts nothing and quits by itself.
// Usage: ostrix-viewkit-demo controls|dialog|choose|about|menu
#include "AboutConnortller.h"
#include "BrafoImageView.h"
#include "OstrixActionMenus.h"
#include "OstrixActionViews.h"
#include "ZqColorView.h"
#include "ZqImageBgView.h"
#include "ZqMenuData.h"
#include "ZqNoTitleWindow.h"
#include "ZqSetpPanelObj.h"
#include "ZqTreeNode.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QColor kPanel(28, 28, 30);
const QColor kRed(190, 20, 26);

// One button's place in the drawn panel. The title also picks the kind: "#list" draws an arrow
// instead of text, and DemoView makes a check box where it is empty.
struct Spot {
    QRect rect; // Qt frame
    QString title;
};

// One picture of the whole panel in one state: the panel, its accents and every button spot.
QImage drawPanel(QSize size, const std::vector<Spot> &spots, const QString &state, const QString &heading)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kPanel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient top(0, 0, 0, 48);
    top.setColorAt(0, QColor(48, 48, 52));
    top.setColorAt(1, kPanel);
    p.fillRect(QRect(0, 0, size.width(), 48), top);
    p.fillRect(QRect(0, 46, size.width(), 2), kRed);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(16, 0, size.width() - 32, 46), Qt::AlignVCenter | Qt::AlignLeft, heading);
    font.setPixelSize(12);
    font.setBold(false);
    p.setFont(font);
    for (const Spot &spot : spots) {
        // These are the Normal colours; the other states replace just what differs, and an unknown
        // state name would draw as Normal.
        QColor fill(58, 58, 62), edge(16, 16, 18), text(225, 225, 225);
        if (state == "Over") {
            fill = QColor(150, 14, 20);
            edge = QColor(230, 40, 46);
        } else if (state == "Down") {
            fill = QColor(96, 6, 10);
            edge = QColor(40, 0, 0);
        } else if (state == "Disable") {
            fill = QColor(40, 40, 42);
            text = QColor(100, 100, 100);
        }
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        // The half pixel inset puts the one pixel wide outline on pixel centres, so that it stays
        // sharp under antialiasing.
        p.drawRoundedRect(QRectF(spot.rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        if (spot.title == QLatin1String("#list")) {
            // A pop-up field: the title is the button's own; the arrow is the picture's.
            const QPointF tip(spot.rect.right() - 16, spot.rect.center().y() + 3);
            // The triangle points down: its base is 10 wide and lies 6 above the tip.
            const QPointF arrow[] = {tip + QPointF(-5, -6), tip + QPointF(5, -6), tip};
            p.setPen(Qt::NoPen);
            // lighter takes a percentage, so the hovered arrow at 160 is brighter than the resting
            // one at 120.
            p.setBrush(state == "Disable" ? text : kRed.lighter(state == "Over" ? 160 : 120));
            p.drawPolygon(arrow, 3);
            // Skips the text below, so that "#list" itself is not painted.
            continue;
        }
        p.setPen(text);
        p.drawText(spot.rect, Qt::AlignCenter, spot.title);
    }
    // The height tells the two users apart: the controls panel is 380 high and has a slider, the
    // message dialog is 155 high and has none.
    if (size.height() > 300) {
        // The slider's groove.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(12, 12, 12));
        // The groove has to agree with the slider in DemoView, which sits at (20, 250) and is 260
        // x 16: both are centred on y = 258.
        p.drawRoundedRect(QRectF(20, 255, 260, 6), 3, 3);
        p.setBrush(kRed);
        p.drawRect(QRectF(20, 257, 260, 2));
    }
    return image;
}

void savePanel(const QString &dir, const QString &base, QSize size, const std::vector<Spot> &spots,
               const QString &heading)
{
    // The file names are the base and the state, such as DemoPanel_Over.png, which is how the view
    // kit looks up a state's picture.
    for (const char *state : {"Normal", "Over", "Down", "Disable"})
        drawPanel(size, spots, QString::fromLatin1(state), heading)
            .save(QStringLiteral("%1/%2_%3.png").arg(dir, base, QString::fromLatin1(state)));
}

class DemoView : public BrafoImageView {
public:
    // The list is static because main draws the pictures from it before a view exists. The order
    // matters too: initControls picks its buttons by index, so a new spot belongs at the end.
    static inline std::vector<Spot> spots = {
        {{20, 70, 110, 27}, "Normal"},   {{140, 70, 110, 27}, "Hover"},  {{260, 70, 110, 27}, "Pressed"},
        {{380, 70, 110, 27}, "Disabled"}, {{20, 120, 84, 19}, "Profile 1"}, {{110, 120, 84, 19}, "Profile 2"},
        {{200, 120, 84, 19}, "Profile 3"}, {{20, 160, 22, 22}, ""},       {{20, 200, 188, 25}, "#list"},
    };
    void initData() override { setImageByName(QStringLiteral("DemoPanel_Normal.png")); }
    void initControls() override
    {
        std::vector<ZqButton *> buttons;
        // Buttons go in at their spot's index. The frames are passed unflipped, being Qt frames
        // already.
        for (const Spot &spot : spots)
            buttons.push_back(spot.title.isEmpty() ? OstrixAction::AddCheckBox(spot.rect, {}, {}, this)
                                                   : OstrixAction::AddButton(spot.rect, {}, {}, this));
        // Buttons 1 to 3 are put by code into the states their titles name, so that a screenshot
        // shows them without a pointer; button 7 is the check box.
        buttons[1]->setOverImagePro();
        buttons[2]->setDown(true);
        buttons[3]->setEnabled(false);
        buttons[7]->setChecked(true);
        auto *label = OstrixAction::AddLabTextField(QRect(50, 161, 150, 20), this);
        label->setText(QStringLiteral("Enable link to program"));
        auto *steps = new ZqSetpPanelObj(this);
        // Buttons 4 to 6 are the three profile buttons and form one group.
        for (int i = 4; i <= 6; ++i)
            steps->addSetp(buttons[static_cast<size_t>(i)]);
        steps->selectindex(2);
        OstrixAction::setBtnAtr(buttons[8]);
        buttons[8]->setText(QStringLiteral("Tournament"));
        // Kept for main, which opens the menu at this button.
        m_profileBtn = buttons[8];

        auto *name = OstrixAction::AddTextField(QRect(230, 200, 140, 23), this);
        name->setText(QStringLiteral("Profile#1"));
        auto *number = OstrixAction::AddNumTextField(QRect(390, 200, 60, 23), this, 8200, 100, 4, false);
        number->setIntValue(1600);
        number->setBackgroundColor(QColor(45, 45, 48));
        // No knob picture is given here; the range runs from 2 to 164.
        OstrixAction::AddProBar(QRect(20, 250, 260, 16), {}, this, QPixmap(), 164, 2)->setIntValue(60);

        auto *wheel = new ZqColorView(this);
        wheel->setGeometry(300, 240, 120, 120);
        wheel->setBorderColor(QColor::fromRgbF(0.556863f, 0.560784f, 0.560784f));
        wheel->setColor(QColor(220, 30, 40));
        const QColor swatches[] = {QColor(220, 30, 40), QColor(30, 120, 230)};
        for (int i = 0; i < 2; ++i) {
            auto *swatch = new ZqImageBgView(this);
            // The swatches are 30 high and 40 apart, at y = 250 and 290, which leaves a gap of 10.
            swatch->setGeometry(440, 250 + 40 * i, 40, 30);
            swatch->setBgColor(swatches[i]);
            swatch->setBorderColor(QColor(120, 120, 120));
        }
    }
    ZqButton *m_profileBtn = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ostrix"));
    // Without an argument the controls are shown. An unknown word opens no window, and the program
    // just waits for its timer.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("controls");
    // The folder has to last until the event loop ends, because state pictures are decoded when a
    // control first shows them.
    QTemporaryDir pictures;
    QDir::setSearchPaths(QStringLiteral("ostrix"), {pictures.path()});
    const QSize panel(510, 380);
    // The files must be there before the view is created further down.
    savePanel(pictures.path(), QStringLiteral("DemoPanel"), panel, DemoView::spots, QStringLiteral("OSTRIX  kit controls"));
    // A message dialog's pictures: the text is part of the artwork.
    const QSize dialog(545, 155);
    // Both frames land at y = 155 - 12 - 27 = 116. They are 136 apart and 120 wide, which leaves
    // 16 between the buttons.
    const std::vector<Spot> dialogSpots = {{OstrixAction::flippedRect(QRect(395, 12, 120, 27), 155), "OK"},
                                           {OstrixAction::flippedRect(QRect(259, 12, 120, 27), 155), "Cancel"}};
    // The dialog gets no Disable picture, so its buttons have three states.
    for (const char *state : {"Normal", "Over", "Down"}) {
        QImage image = drawPanel(dialog, dialogSpots, QString::fromLatin1(state), QStringLiteral("Warning"));
        QPainter p(&image);
        p.setPen(Qt::white);
        QFont font;
        font.setPixelSize(13);
        p.setFont(font);
        p.drawText(QRect(20, 56, 505, 50), Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("Reset this profile to the system default? The page is written to the mouse."));
        image.save(QStringLiteral("%1/WarningDemo_%2.png").arg(pictures.path(), QString::fromLatin1(state)));
    }

    // Set before any dialog can open. The exit also ends nested loops, so a modal dialog does not
    // keep the program running.
    QTimer::singleShot(6000, &app, [] { QApplication::exit(0); });
    ZqNoTitleWindow window(panel);
    window.setIsCanDrag(true);
    // The drag area ends where the red line under the heading starts, at y = 46.
    window.setDragHeight(46);
    auto *view = BrafoImageView::create<DemoView>(QRect(QPoint(0, 0), panel));
    window.setContentView(view);
    window.move(40, 40);

    // The timer below captures this node by reference; it lives in main, beyond the end of
    // app.exec().
    ZqTreeNode profiles;
    for (const char *title : {"Tournament", "Shooter", "Office", "MMO macros"})
        ZqTreeNode::initWithData(std::make_shared<ZqMenuData>(QString::fromLatin1(title), 0), &profiles);
    ZqMenulist *list = nullptr;

    if (mode == QLatin1String("controls") || mode == QLatin1String("menu")) {
        window.show();
        // The delay lets the window appear first, so that the menu opens beside a button already
        // on screen.
        if (mode == QLatin1String("menu"))
            QTimer::singleShot(300, [&] {
                // 188 is the width of the "#list" button the menu belongs to.
                OstrixAction::refreshMenuListData(list, nullptr, &profiles, 188);
                OstrixAction::showMenulistWithBtn(view->m_profileBtn, list);
            });
    } else if (mode == QLatin1String("dialog") || mode == QLatin1String("choose")) {
        window.show();
        // The two dialog modes differ just in this flag, which is true for choose.
        QTimer::singleShot(200, [&] { OstrixAction::showPopView(QStringLiteral("WarningDemo"), mode == QLatin1String("choose")); });
    } else if (mode == QLatin1String("about")) {
        // The modal dialog is started from inside the running loop, after the quitting timer was
        // set.
        QTimer::singleShot(200, [] { AboutConnortller::shareAboutController()->runModal(); });
    }
    const int code = app.exec();
    // Done while app still exists. In the modes without a menu the pointer is still null, and
    // deleting null does nothing.
    delete list;
    return code;
}
