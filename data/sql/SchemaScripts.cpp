/*
 * Lists the .sql resources under :/sql by name and reads each as UTF-8, so the file names decide
 * the order of the scripts.
 */
#include "data/sql/SchemaScripts.h"

#include <QDir>
#include <QFile>

QStringList schemaScriptNames()
{
    QDir dir(QStringLiteral(":/sql"));
    return dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

QStringList schemaScripts()
{
    QStringList texts;
    for (const QString &name : schemaScriptNames()) {
        QFile file(QStringLiteral(":/sql/") + name);
        if (file.open(QIODevice::ReadOnly))
            texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}
