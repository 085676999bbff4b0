#pragma once
// Reads the text of a ".reg" file as the Windows registry editor writes it ("Windows Registry
// Editor Version 5.00" or "REGEDIT4"; UTF-16 with BOM, UTF-8, or an 8-bit code page) into its
// sections, without applying anything.

#include "platform/registry/RegFileSection.h"
#include "platform/registry/RegistryError.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace registry {

class RegFileParser
{
public:
    // The sections of the file in order. Throws RegistryError: NotRegFile when the data is
    // not a registry file, SyntaxError for a malformed line, OutsideUserHive for a key under
    // another root than HKEY_CURRENT_USER, TooLarge for data past RegistryLimits (the file
    // itself, a key's depth, a name's length, a value's size). fileName only names the file
    // in messages.
    static QList<RegFileSection> parse(const QByteArray &data, const QString &fileName);
    // The refusal of a file larger than RegistryLimits::MaxFileSize, for a reader that looks
    // at the size before it reads.
    static RegistryError fileTooLarge(const QString &fileName);

    // The data as text: by its BOM, else UTF-8 when it is valid UTF-8, else Windows-1251
    // (the code page of REGEDIT4 files written on Russian systems) or Latin-1.
    static QString decode(const QByteArray &data);
};

} // namespace registry
