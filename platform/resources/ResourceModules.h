#pragma once
// The ordered list of modules that pictures are looked up in, and the lookup itself: the
// module asked for first, then every module of the list in order.

#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourceModule.h"

#include <QList>
#include <QString>

namespace resources {

// The modules searched after the one asked for, in order. LoadResLibrary fills it (the
// program, then the resource library); it starts out holding the program alone.
QList<ResourceModule> &ResourceModules();

// The module to load the picture from: `module` when it has the picture, else the first
// module of ResourceModules that has it. Throws ResourceError "Ресурс NAME не найден" when
// no module has it.
ResourceModule FindResourceModule(const ResourceModule &module, const QString &name,
                                  ResourceKind kind);

// The file of the picture in the module FindResourceModule finds; throws as it does.
QString FindResourceFile(const ResourceModule &module, const QString &name, ResourceKind kind);

} // namespace resources
