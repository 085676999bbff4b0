// The program's entry point.

#include "db/DefaultAlias.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mercat"));
    QApplication::setOrganizationName(QStringLiteral("Mercat"));
    // The alias "Mercat" and its embedded database when nothing is registered yet.
    try {
        EnsureDefaultAlias();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QString::fromUtf8(e.what()));
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Комиссионный магазин"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
