#pragma once
// One section of a parsed ".reg" file: a key below HKEY_CURRENT_USER to create (with values
// to set or delete) or to delete with everything under it.

#include "platform/registry/RegistryValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace registry {

struct RegFileSection
{
    QStringList key; // segments below HKEY_CURRENT_USER; empty for the hive itself
    bool deleteKey = false;
    // In file order; no value means the line deletes the value ("name"=-).
    QList<std::pair<QString, std::optional<RegistryValue>>> values;
    int line = 0; // the section's line in the file
};

} // namespace registry
