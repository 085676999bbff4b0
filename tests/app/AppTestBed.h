#pragma once
// What the program's tests share: the user's folders and store in temporary folders, a shop
// database of the test's own registered under an alias, the login dialog answered as a user
// would, and a watcher that closes the error windows and message boxes that come up and
// remembers their texts.

#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/TempDatabase.h"

#include <QStringList>
#include <QTimer>
#include <memory>

class AppTestBed
{
public:
    // The alias the shop database is registered under.
    static QString alias() { return QStringLiteral("TESTSHOP"); }

    explicit AppTestBed(const QString &name = QStringLiteral("app"));

    DbTestEnv &env() { return m_env; }
    TempDatabase &db() { return *m_db; }

    // Empties the user's folders and store and registers the alias again.
    void reset();

    // Answers the next login dialog: the alias, SYSDBA and a password, then OK.
    static void answerLogin(const QString &alias = AppTestBed::alias());
    // Cancels the next login dialog.
    static void cancelLogin();

private:
    DbTestEnv m_env;
    std::unique_ptr<TempDatabase> m_db;
};

// Closes every error window and message box shown while it lives (message boxes with their
// escape button, or with `answer` when one is given) and remembers what they said.
class ModalWatcher
{
public:
    explicit ModalWatcher(int answer = 0);
    ~ModalWatcher();

    // "error: <title> | <message>" for error windows, "box: <text>" for message boxes, the
    // class name for anything else.
    QStringList seen;
    int answer = 0;
    // Whether other dialogs are closed too (off: record dialogs are left to the test).
    bool closeDialogs = true;

private:
    QTimer m_timer;
};
