// Message boxes in the suite's dark look, desktop opening through QDesktopServices (which
// hands over to xdg-open), and fonts registered from the resources once per file.
#include "ZqActionGui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMessageBox>
#include <QPalette>
#include <QUrl>

#include <algorithm>

namespace {

const char *const kBoxStyle =
    "QMessageBox { background: rgb(38,38,38); }"
    "QMessageBox QLabel { color: white; }"
    "QPushButton { background: rgb(64,64,64); color: white; border: 1px solid rgb(20,20,20);"
    " padding: 4px 18px; min-width: 60px; }"
    "QPushButton:hover { background: rgb(125,6,8); }"
    "QPushButton:pressed { background: rgb(90,4,6); }"
    "QPushButton:focus { border: 1px solid white; }";

// Blocks the caller until the box is answered, but exec() runs its own event loop, so timers and
// other events are still handled meanwhile. The result is the standard button that ended the box.
int runBox(QMessageBox::Icon icon, const QString &message, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton preferred)
{
    // Titled with the program's name for people and transient for the window it speaks for.
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), message, buttons, QApplication::activeWindow());
    box.setDefaultButton(preferred);
    // Escape and the window's close control act as this button, so dismissing a question gives No,
    // while a box without a No button gives Ok.
    box.setEscapeButton(buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
    box.setStyleSheet(QString::fromLatin1(kBoxStyle));
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

} // namespace

namespace ZqAction {

void showInfoMessage(const QString &message)
{
    runBox(QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
}

bool ChooseInfoMessage(const QString &message)
{
    return runBox(QMessageBox::Question, message, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

bool openFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A folder exists too, so it passes this test and is handed to the desktop like a file.
    if (!info.exists())
        return false;
    // A file URL needs an absolute path, so a relative one is first resolved against the program's
    // current folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool openPage(const QString &address)
{
    // Strict parsing refuses a malformed address instead of repairing it, as the default tolerant
    // mode would.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    // openUrl would pass other schemes, such as ftp, to whatever program the desktop has
    // registered for them; this keeps the call to web pages.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(url);
}

void applyDarkLook()
{
    // Style and palette belong to QApplication. A program running on a plain QCoreApplication or
    // QGuiApplication, or one without an application object yet, is left unchanged.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark;
    const QColor window(38, 38, 38), base(28, 28, 28), text(235, 235, 235), accent(125, 6, 8);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(46, 46, 46));
    dark.setColor(QPalette::ToolTipBase, QColor(20, 20, 20));
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(56, 56, 56));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Highlight, accent);
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(230, 90, 90));
    // The calls above set a role for all colour groups at once, so the disabled greys must come
    // after them or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    QApplication::setPalette(dark);
}

std::optional<QFont> customTTFFontWithName(const QString &name, double fontSize)
{
    // The name becomes part of a resource path, so a slash is refused to keep the lookup directly
    // in the fonts folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || fontSize <= 0)
        return std::nullopt;
    static QHash<QString, QStringList> families; // file name -> families it added
    auto found = families.find(name);
    if (found == families.end()) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/ostrix/fonts/%1.ttf").arg(name));
        // A failed load has a negative id and is stored as an empty list. A missing font is
        // therefore tried once, and later calls return nothing without touching the font database.
        const QStringList added = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        found = families.insert(name, added);
    }
    if (found->isEmpty())
        return std::nullopt;
    QFont font(found->first());
    // Rounds to the nearest pixel: 12.4 gives 12 and 12.5 gives 13. A size of 0.3 would give 0,
    // which setPixelSize does not accept, hence the minimum of 1.
    font.setPixelSize(std::max(1, static_cast<int>(fontSize + 0.5)));
    return font;
}

} // namespace ZqAction
