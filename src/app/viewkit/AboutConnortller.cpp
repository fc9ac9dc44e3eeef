// The About window is built in code: the picture "About_Normal.png" when the artwork has one,
// else a dark panel, with the name, version, licence, address and a Close button over it.
#include "AboutConnortller.h"

#include "BrafoImageView.h"
#include "OstrixActionViews.h"
#include "OstrixBuildConfig.h"
#include "ZqActionGui.h"
#include "ZqButton.h"
#include "ZqNoTitleWindow.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

#ifndef OSTRIX_PROJECT_URL
// Both settings must be quoted string literals, since QStringLiteral pastes a prefix onto the
// literal.
#define OSTRIX_PROJECT_URL ""
#endif
#ifndef OSTRIX_LICENCE
#define OSTRIX_LICENCE ""
#endif

namespace {

constexpr QSize kAboutSize(420, 250);

QPixmap drawnButton(const QSize &size, const QColor &fill, const QColor &edge)
{
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edge);
    painter.setBrush(fill);
    // The one-pixel edge is centred on the path, so the half-pixel inset keeps it inside: at 90 by
    // 26 the path runs from 0.5 to 89.5 across and from 0.5 to 25.5 down.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 3, 3);
    return image;
}

QLabel *addLabel(QWidget *parent, const QString &text, int y, int pixels, bool bold, const QColor &color)
{
    auto *label = new QLabel(text, parent);
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    // The full width makes the centred text sit in the middle of the window. The height is ten
    // pixels more than the font size: the 30 pixel name at y 28 ends at 68, clear of the line at
    // 70.
    label->setGeometry(0, y, kAboutSize.width(), pixels + 10);
    return label;
}

} // namespace

QString AboutConnortller::projectAddress() { return QStringLiteral(OSTRIX_PROJECT_URL); }
QString AboutConnortller::licence() { return QStringLiteral(OSTRIX_LICENCE); }

AboutConnortller *AboutConnortller::shareAboutController()
{
    static AboutConnortller *shared = new AboutConnortller(); // lives until the process ends
    return shared;
}

AboutConnortller::AboutConnortller() = default;

namespace {
QString localText(const char *key)
{
    const QString english = QString::fromLatin1(key);
    // With no tooltip table, or no text in it for the key, the English key itself is shown.
    const QString shown = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return shown.isEmpty() ? english : shown;
}
} // namespace

ZqNoTitleWindow *AboutConnortller::window()
{
    // m_window turns null when the window is destroyed, which can happen along with the owner
    // runModal gave it, so the next call builds a new one.
    if (!m_window)
        buildWindow();
    return m_window;
}

void AboutConnortller::buildWindow()
{
    auto *win = new ZqNoTitleWindow(kAboutSize);
    win->setWindowTitle(localText("About Ostrix Option"));
    win->setIsCanDrag(true);
    win->setDragHeight(40);
    // Lets windowWillClose hear of the closing, which is what ends the modal run.
    win->setDelegate(this);

    auto *view = BrafoImageView::create<BrafoImageView>(QRect(QPoint(0, 0), kAboutSize));
    view->setImageByName(QStringLiteral("About_Normal.png"));
    if (view->bgImage().isNull())
        view->setBgColor(QColor(30, 30, 30));
    win->setContentView(view);

    // The band, name and subtitle stand in for a picture that was not found; the version and the
    // rows after it are drawn in both cases.
    if (view->bgImage().isNull()) {
        auto *band = new QWidget(view);
        band->setGeometry(0, 0, kAboutSize.width(), 4);
        band->setStyleSheet(QStringLiteral("background: rgb(170,14,18);"));
        addLabel(view, QStringLiteral("OSTRIX"), 28, 30, true, Qt::white);
        addLabel(view, QStringLiteral("Configuration suite for the Ostrix gaming mouse"), 70, 12, false,
                 QColor(190, 190, 190));
    }
    addLabel(view, QStringLiteral("Version %1").arg(QString::fromLatin1(OstrixBuild::version)), 104, 13, false,
             Qt::white);
    if (!licence().isEmpty())
        addLabel(view, QStringLiteral("Licence: %1").arg(licence()), 128, 12, false, QColor(190, 190, 190));
    if (!projectAddress().isEmpty()) {
        QLabel *link = addLabel(view, QString(), 152, 12, false, Qt::white);
        // Escaping keeps a quote or ampersand in the address from breaking the link markup; both
        // places of %1 get the same text.
        link->setText(QStringLiteral("<a style=\"color:#e0262b\" href=\"%1\">%1</a>").arg(projectAddress().toHtmlEscaped()));
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // QLabel does not open links by itself unless told to, so the activated link is passed on
        // here.
        QObject::connect(link, &QLabel::linkActivated, [](const QString &url) { ZqAction::openPage(url); });
    }

    const QSize buttonSize(90, 26);
    auto *close = new ZqButton(view);
    // Centred across the window: (420 - 90) / 2 puts the left edge at 165.
    close->setGeometry(QRect(QPoint((kAboutSize.width() - buttonSize.width()) / 2, 200), buttonSize));
    close->setNormalImage(drawnButton(buttonSize, QColor(64, 64, 64), QColor(20, 20, 20)));
    close->setOverImage(drawnButton(buttonSize, QColor(150, 12, 16), QColor(60, 0, 0)));
    close->setDownImage(drawnButton(buttonSize, QColor(95, 6, 8), QColor(40, 0, 0)));
    close->setDisableImage(drawnButton(buttonSize, QColor(45, 45, 45), QColor(30, 30, 30)));
    close->setText(localText("Close"));
    close->setFocusPolicy(Qt::StrongFocus);
    close->setAction([win](ZqButton *) { win->close(); });

    win->center();
    m_window = win;
}

void AboutConnortller::runModal()
{
    ZqNoTitleWindow *win = window();
    // A second request while the window is up must not start a nested run.
    if (win->isInModalRun())
        return;
    // Transient for the window it was asked from.
    if (QWidget *owner = OstrixAction::dialogOwner(); owner && owner != win && win->parentWidget() != owner) {
        // The flags are passed along because setParent without them would turn the window into a
        // plain child widget inside its owner.
        win->setParent(owner, win->windowFlags());
        win->center();
    }
    win->runModal();
}

void AboutConnortller::windowWillClose(ZqNoTitleWindow *closing)
{
    // Only the closing of the controller's own current window ends the run.
    if (closing == m_window)
        closing->stopModal(0);
}
