#pragma once
// Applies an update script to an attached database: checks R_VERSION against the script's
// header, runs the commands not yet counted in R_VERSION.COUNTER, each in a transaction of
// its own together with its count, and raises R_VERSION to the script's version at the end.

#include "tools/ziviredid/UpdateScript.h"

#include <QString>
#include <functional>

namespace sql {
class Database;
}

struct UpdateOutcome
{
    bool alreadyDone = false; // the database had the script's version before the run
    QString versionBefore;
    int skipped = 0; // commands counted by an earlier, interrupted run
    int applied = 0; // commands run now
};

class UpdateRunner
{
public:
    UpdateRunner(sql::Database &db, const UpdateScript &script);

    // Called before the skipped commands are passed over (first and last number) and before
    // each command runs (its number, from 1, and the number of commands).
    void onSkip(std::function<void(int first, int last)> handler);
    void onCommand(std::function<void(int number, int total, const QString &command)> handler);

    // Raises UpdateError: Refused before anything is changed, Command when a command fails
    // (the ones before it stay applied and counted), VersionRecord when R_VERSION cannot be
    // read or changed under the run.
    UpdateOutcome run();

private:
    void countAndRun(int index);
    void raiseVersion();

    sql::Database &m_db;
    const UpdateScript &m_script;
    std::function<void(int, int)> m_onSkip;
    std::function<void(int, int, const QString &)> m_onCommand;
    QString m_dbCode; // R_VERSION as read, the values its updates are guarded by
    QString m_version;
    int m_counter = 0;
};
