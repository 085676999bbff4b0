#pragma once
// The update tool run as the program runs it: a process of its own with an aliases file of
// the test's, the password written to its standard input.

#include <QString>
#include <QStringList>

struct ToolRun
{
    int exitCode = -1; // -1 when the tool crashed or hung
    QString out;
    QString err;

    // Runs ziviredid with the arguments; the aliases file is <configDir>/aliases.ini and
    // stdinText is written to its input, which is then closed.
    static ToolRun start(const QStringList &args, const QString &configDir,
                         const QString &stdinText);
};
