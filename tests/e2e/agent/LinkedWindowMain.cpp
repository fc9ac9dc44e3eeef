// A plain window of a program the end-to-end run links to a profile slot: its executable is
// what the agent sees when the window becomes active.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("linked program"));
    window.setWindowTitle(QStringLiteral("ostrix-e2e-window"));
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
