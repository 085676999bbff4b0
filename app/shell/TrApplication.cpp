#include "app/shell/TrApplication.h"

#include "app/shell/ShowError.h"

TrApplication::TrApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TrApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowError(std::current_exception());
        return false;
    }
}
