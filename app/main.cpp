// The program's entry point.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mercat"));
    QApplication::setOrganizationName(QStringLiteral("Mercat"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Комиссионный магазин"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
