#pragma once
// Turns the :Name parameters of an SQL text into positional ones: a :Name outside string
// literals, "quoted names" and comments becomes ?, and the name is kept for its position.
// Statements that define server code (CREATE / ALTER / RECREATE ..., EXECUTE BLOCK) are left
// alone, as :name there is a variable of that code.

#include <QString>
#include <QStringList>

namespace sql {

struct NamedParams
{
    QString text;      // the text the server prepares
    QStringList names; // one per ? in order of appearance; empty for a plain ?

    static NamedParams parse(const QString &sqlText);
};

} // namespace sql
