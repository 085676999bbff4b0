/*
 * Turns a picture's name and kind into a file path under the module's root. The name is first
 * normalised, then checked, and then joined with the kind's folder and each suffix until a file
 * exists; an empty path means there is none.
 */
#include "platform/resources/ResourceModule.h"

#include <QFileInfo>

namespace resources {

namespace {

const QString ProgramRoot = QStringLiteral(":/mercat");

// A name that could leave the module's folders is no resource name.
bool isSafeName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}

} // namespace

ResourceModule::ResourceModule(const QString &root) : m_root(root)
{
    // Trailing slashes would make equal roots compare as different: "/data/res//" becomes
    // "/data/res", while a lone "/" stays.
    while (m_root.size() > 1 && m_root.endsWith(QLatin1Char('/')))
        m_root.chop(1);
}

ResourceModule ResourceModule::program()
{
    return ResourceModule(ProgramRoot);
}

QString ResourceModule::root() const
{
    return isNull() ? ProgramRoot : m_root;
}

QString ResourceModule::filePath(const QString &name, ResourceKind kind) const
{
    // The check runs on the normalised name, since that is what goes into the path.
    const QString stored = ResourceName(name);
    if (!isSafeName(stored))
        return QString();
    const QString base =
        root() + QLatin1Char('/') + ResourceKindFolder(kind) + QLatin1Char('/') + stored;
    for (const QString &suffix : ResourceKindSuffixes(kind)) {
        const QFileInfo file(base + suffix);
        if (file.isFile())
            return file.filePath();
    }
    return QString();
}

bool ResourceModule::contains(const QString &name, ResourceKind kind) const
{
    return !filePath(name, kind).isEmpty();
}

QString ResourceName(const QString &name)
{
    const QString trimmed = name.trimmed();
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    // Zero and negative numbers count as ordinary names. Trimming serves the number test only, so
    // other names keep their outer spaces.
    if (ok && number > 0)
        return QLatin1Char('#') + QString::number(number);
    return name.toUpper();
}

} // namespace resources
