#pragma once
// The scripts that create the program's database, in the order they are applied.

#include <QStringList>

// The texts of the scripts compiled into the program, in file-name order.
QStringList schemaScripts();
// Their file names, in the same order.
QStringList schemaScriptNames();
