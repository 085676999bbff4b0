#pragma once
// A module that holds pictures by name and kind: the program itself (pictures compiled into
// it under the root ":/mercat"), a loaded resource library (":/vxres") or any folder laid out
// the same way (ROOT/strips/RTB_DB.svg, ROOT/icons/MANS.svg, ...). The null module stands for
// the program itself.

#include "platform/resources/ResourceKind.h"

#include <QString>

namespace resources {

class ResourceModule
{
public:
    ResourceModule() = default; // the null module: looks in the program
    explicit ResourceModule(const QString &root);

    // The module of the pictures compiled into the program.
    static ResourceModule program();

    bool isNull() const { return m_root.isEmpty(); }
    // The root its pictures are found under; the program's root for the null module.
    QString root() const;

    // The file of the picture in this module, empty when the module has no picture of that
    // name and kind. The name is looked up as ResourceName gives it.
    QString filePath(const QString &name, ResourceKind kind) const;
    bool contains(const QString &name, ResourceKind kind) const;

    friend bool operator==(const ResourceModule &, const ResourceModule &) = default;

private:
    QString m_root;
};

// The name a resource is stored under: a name whose trimmed text is a positive integer is a
// numeric name, "#" followed by the number ("12", " 012 " give "#12"); any other name is
// compared without regard to case and stored in upper case ("rtb_db" gives "RTB_DB").
QString ResourceName(const QString &name);

} // namespace resources
