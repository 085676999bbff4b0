#pragma once
// One run of the update tool ziviredid on the data module's database: lets go of an embedded
// database while the tool has it, hands the tool the password on its standard input, and
// attaches and opens the tables again when the tool has ended, whether or not the window that
// started it is still there.

#include "platform/sql/ConnectParams.h"

#include <QObject>
#include <QString>

class TDM1;
class TLauncher;

class DBUpdateRun : public QObject
{
    Q_OBJECT

public:
    // The program started: ziviredid beside the program's own executable when it is there,
    // else "ziviredid", looked up through PATH.
    static QString toolProgram();

    // Parented to the data module: the run outlives the properties window.
    DBUpdateRun(TDM1 &dm, const QString &alias, const QString &scriptPath);

    // Starts the tool; raises when it cannot start (the database is attached again first).
    void start();

    int exitCode() const;
    bool succeeded() const;
    // The tool's standard output and error.
    QString output() const;

signals:
    // The tool has ended and the database is attached again (when it could be).
    void finished();

private:
    void toolFinished();
    void reattach();

    TDM1 &m_dm;
    QString m_alias;
    QString m_script;
    sql::ConnectParams m_params;
    bool m_detached = false;
    TLauncher *m_launcher = nullptr;
};
