#pragma once
// Where the program's own files (the resource library, changes.txt, the database scripts) are
// looked for: beside the program in a build folder, or in the installed data folder
// <prefix>/share/mercat beside <prefix>/bin. Never in the source tree.

#include <QString>
#include <QStringList>

namespace resources {

// The folders, first first: the program's own folder, then its installed data folder.
QStringList ProgramDataFolders();
// The first existing file of that name in those folders; empty when there is none.
QString FindProgramFile(const QString &name);

} // namespace resources
