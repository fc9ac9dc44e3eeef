// The least a Qt Widgets program does before its first window is on screen: one plain titled
// window of the main window's size. bench_app_start launches it beside ostrix-option to show
// the machine's own floor.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt floor"));
    window.resize(960, 640);
    window.show();
    return application.exec();
}
