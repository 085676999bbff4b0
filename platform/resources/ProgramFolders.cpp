/*
 * Lists the folders beside the running program and returns the first regular file of a given name
 * in them.
 */
#include "platform/resources/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace resources {

QStringList ProgramDataFolders()
{
    // The program's path is known only once the application object exists; before that no file is
    // found.
    if (!QCoreApplication::instance())
        return {};
    const QDir bin(QCoreApplication::applicationDirPath());
    // A program in /opt/app/bin also looks in /opt/app/share/mercat.
    return {bin.absolutePath(),
            QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/mercat")))};
}

QString FindProgramFile(const QString &name)
{
    for (const QString &folder : ProgramDataFolders()) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return QString();
}

} // namespace resources
