#pragma once
// Writes keys of the store as the text of a ".reg" file in the format of the Windows registry
// editor: "Windows Registry Editor Version 5.00", one [HKEY_CURRENT_USER\...] section per key,
// strings quoted with \\ and \" escaped, dword:, hex: and hex(N): data wrapped at 80 columns.

#include "platform/registry/RegistryKeyNode.h"

#include <QString>

namespace registry {

class RegFileWriter
{
public:
    // The file's text for the key and everything under it; keyPath is its full name, for
    // example "HKEY_CURRENT_USER\Software\Mercat". With omitEmptyTop the key's own section
    // is left out when it has no values (the store's file does so for the hive's root).
    // A text that grows past maxLength characters (when not negative) is given up as soon as
    // it does: RegistryError (TooLarge).
    static QString write(const RegistryKeyNode &key, const QString &keyPath,
                         const QString &lineEnd = QStringLiteral("\r\n"), bool omitEmptyTop = false,
                         qsizetype maxLength = -1);

    // A name or string as it stands between quotes in the file.
    static QString quoted(const QString &text);
};

} // namespace registry
