#pragma once
// The properties window of the connected database ("Свойства базы данных"): its alias, type,
// place, structure version and user, and the update of its structure by the tool ziviredid.

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QToolButton;
class TDM1;
class DBUpdateRun;

class TFormDBInfo : public QDialog
{
    Q_OBJECT

public:
    TFormDBInfo(QWidget *owner, TDM1 &dm);

    // Reads the version record again; the window closes when it could be read (after an
    // update the new version is there to see in the next opening). An unreadable record shows
    // "Неизвестна" and keeps the window open.
    void RefreshVersion();
    // Asks for an update script and starts the tool on it without waiting.
    void DBUpdateClick();

private:
    // The parts, named as the window names them (tests find them by those names).
    QLineEdit *DBName = nullptr;
    QLineEdit *DBType = nullptr;
    QLineEdit *DBPath = nullptr;
    QLineEdit *DBVer = nullptr;
    QLineEdit *DBUser = nullptr;
    QToolButton *DBUpdate = nullptr;

    void LauncherFinished();

    TDM1 &m_dm;
    QPointer<DBUpdateRun> m_run;
};
