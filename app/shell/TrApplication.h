#pragma once
// The application object: an error that escapes an event handler (a slot, a timer, a key or
// mouse handler) goes to the application's error handler instead of ending the program.

#include <QApplication>

class TrApplication : public QApplication
{
    Q_OBJECT

public:
    TrApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
