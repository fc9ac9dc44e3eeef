// A plain window of a program the end-to-end run links to a profile slot: its executable is
// what the agent sees when the window becomes active. `--app-id ID` names it for Wayland
// compositors (the desktop file name Qt hands on as the toplevel's app id).
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--app-id"));
    if (at > 0 && at + 1 < arguments.size())
        QGuiApplication::setDesktopFileName(arguments.at(at + 1));
    QLabel window(QStringLiteral("linked program"));
    window.setWindowTitle(QStringLiteral("ostrix-e2e-window"));
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
