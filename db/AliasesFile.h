#pragma once
// The aliases file: an INI text with one [section] per alias, DRIVER=... and the alias's
// parameters as NAME=value lines, read in file order (QSettings would sort them).

#include "db/DatabaseAlias.h"

#include <QList>
#include <QString>

class AliasesFile
{
public:
    // The aliases of an aliases file's text, in the order of their sections. Blank lines and
    // lines beginning with ";" or "#" are skipped, as are entries before the first section
    // and lines without "=". Alias and entry names are compared without regard to case; a
    // section named twice adds its entries to the first one (a later entry wins). A PASSWORD
    // entry is never taken: passwords are not kept in files.
    static QList<DatabaseAlias> parse(const QString &text);
    // The section of one alias, ending with a line break.
    static QString format(const DatabaseAlias &alias);

    // The aliases of a file; none when the file is missing or unreadable.
    static QList<DatabaseAlias> read(const QString &fileName);
    // Appends the alias's section to the file, creating the file and its folder when needed;
    // the text already there is kept as it is. Raises EAnyError when it cannot be written.
    static void append(const QString &fileName, const DatabaseAlias &alias);
};
