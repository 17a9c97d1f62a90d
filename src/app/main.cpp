#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Rutavo | Version 3.0"));
    window.resize(756, 481);
    window.show();
    return app.exec();
}
