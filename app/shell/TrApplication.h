#pragma once
// The application object. Every handler that can fail catches its error at its own boundary
// (Guarded, app/shell/Guarded.h), which shows it in the error window. An error that still
// reaches the event dispatch is a fault of the handler that let it go: it is shown all the
// same instead of ending the program, counted and written to the log with the receiver's
// class, so that the tests can hold every handler to its boundary.

#include <QApplication>

class TrApplication : public QApplication
{
    Q_OBJECT

public:
    TrApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // How many errors have reached the event dispatch in this run.
    static int escapedErrors();
};
