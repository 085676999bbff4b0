#pragma once
// The update tool's command line: "r <script> -alias <alias> [-user <user>] [-v]". The
// password is never one of them: it comes on standard input.

#include <QString>
#include <QStringList>

struct ToolArguments
{
    QString scriptPath;
    QString alias;
    QString user; // empty: the alias's USER NAME
    bool verbose = false;
    bool help = false;

    // The arguments after the program name; raises UpdateError (Usage) when they are wrong,
    // and always when one of them is a password option, whose value it never repeats.
    static ToolArguments parse(const QStringList &args);
    static QString usage();
};
