#pragma once
// An update script (*.rSql): the header naming the database type and the version the script
// starts from and the one it ends at, then the commands, in the order they are applied and
// counted (docs/ziviredid.md has the format).

#include <QString>
#include <QStringList>

class UpdateScript
{
public:
    // The script of a text; raises UpdateError (Script) when the header is missing or wrong.
    static UpdateScript parse(const QString &text);
    // The script of a file read as UTF-8; raises UpdateError (Script) when it cannot be read.
    static UpdateScript read(const QString &fileName);

    QString dbCode() const { return m_dbCode; }
    QString fromVersion() const { return m_fromVersion; }
    QString toVersion() const { return m_toVersion; }
    const QStringList &commands() const { return m_commands; }

    // The first line of a command, for messages.
    static QString firstLine(const QString &command);

private:
    QString m_dbCode;
    QString m_fromVersion;
    QString m_toVersion;
    QStringList m_commands;
};
