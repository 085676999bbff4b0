/*
 * Keeps the one list of modules shared by the program and searches it for a picture after the
 * module asked for.
 */
#include "platform/resources/ResourceModules.h"

#include "platform/resources/ResourceError.h"

namespace resources {

QList<ResourceModule> &ResourceModules()
{
    // Returned by reference, so that loading and freeing a library change this same list.
    static QList<ResourceModule> modules{ResourceModule::program()};
    return modules;
}

ResourceModule FindResourceModule(const ResourceModule &module, const QString &name,
                                  ResourceKind kind)
{
    if (module.contains(name, kind))
        return module;
    for (const ResourceModule &each : ResourceModules()) {
        if (each.contains(name, kind))
            return each;
    }
    throw ResourceError(QStringLiteral("Ресурс %1 не найден").arg(name));
}

QString FindResourceFile(const ResourceModule &module, const QString &name, ResourceKind kind)
{
    // A null module passed in searches the program's own pictures first.
    return FindResourceModule(module, name, kind).filePath(name, kind);
}

} // namespace resources
