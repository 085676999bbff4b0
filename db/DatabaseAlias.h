#pragma once
// One registered database alias: its name, the driver it uses and its parameters as ordered
// name=value pairs ("SERVER NAME", "USER NAME", "ROLE NAME", ...).

#include "platform/sql/ConnectParams.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct DatabaseAlias
{
    QString name;
    QString driver;
    QList<QPair<QString, QString>> params; // in file order, names as written

    // The value of a parameter (names compared without regard to case), empty when absent.
    QString param(const QString &paramName) const;
    bool hasParam(const QString &paramName) const;
    // Sets a parameter, replacing one of the same name or adding it at the end.
    void setParam(const QString &paramName, const QString &value);
    // The parameters as "NAME=value" lines.
    QStringList paramLines() const;

    // What attaching to this alias takes: "SERVER NAME", "ROLE NAME" and the given login.
    sql::ConnectParams connectParams(const QString &user, const QString &password) const;
};
