/*
 * Finds a library file on disk, registers it with Qt's resource system under a root made from its
 * base name, and rebuilds the module list that picture lookups walk. A table shared by loading and
 * freeing remembers which file holds which root, so a file is registered once and can later be
 * unregistered with the same arguments. Freeing undoes all three: the registration, the table
 * entry and the place in the list.
 */
#include "platform/resources/ResourceLibrary.h"

#include "platform/resources/ProgramFolders.h"
#include "platform/resources/ResourceError.h"
#include "platform/resources/ResourceModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QResource>

namespace resources {

namespace {

// The file each loaded library was registered from, by its module's root.
QHash<QString, QString> &loadedFiles()
{
    static QHash<QString, QString> files;
    return files;
}

// The file vxres.rcc gives "/vxres". Qt wants the leading slash in a map root, and the lower case
// keeps roots from differing by case alone.
QString mapRootOf(const QString &file)
{
    return QLatin1Char('/') + QFileInfo(file).completeBaseName().toLower();
}

// The existing file the library name stands for, empty when there is none.
QString locate(const QString &fileName)
{
    const QString name = ResLibraryFileName(fileName);
    if (name.isEmpty())
        return QString();
    // A name with a folder is taken as it is and never searched for elsewhere.
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo file(name);
        return file.isFile() ? file.absoluteFilePath() : QString();
    }
    QStringList folders;
    const QString configured = qEnvironmentVariable("MERCAT_RESOURCE_DIR");
    if (!configured.isEmpty())
        folders << configured;
    folders << ProgramDataFolders();
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return QString();
}

// Replaces the whole list rather than adding to it. The order matters, as the first module that
// has a picture wins.
void fillModules(const ResourceModule &module, const ResourceModule &library)
{
    QList<ResourceModule> &modules = ResourceModules();
    modules.clear();
    modules << module;
    if (module != ResourceModule::program())
        modules << ResourceModule::program();
    modules << library;
}

} // namespace

QString ResLibraryName()
{
    return QStringLiteral("VXRES.DLL");
}

QString ResLibraryFileName(const QString &fileName)
{
    QString name = fileName.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty())
        return QString();
    // Without a slash the index is -1, which leaves the folder empty and the file the whole name.
    // Only the file part is put in lower case: "Res/Pics.DLL" gives "Res/pics.rcc".
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = name.left(slash + 1);
    QString file = name.mid(slash + 1);
    if (file.isEmpty())
        return QString();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        file += QStringLiteral(".rcc");
    else if (file.mid(dot).compare(QLatin1String(".dll"), Qt::CaseInsensitive) == 0)
        file = file.left(dot) + QStringLiteral(".rcc");
    return folder + file.toLower();
}

ResourceModule LoadResLibrary(const QString &fileName, const ResourceModule &module)
{
    const QString failure = QStringLiteral("Не могу загрузить %1.").arg(fileName.toUpper());
    const QString file = locate(fileName);
    if (file.isEmpty())
        throw ResourceError(failure);
    const QString mapRoot = mapRootOf(file);
    const ResourceModule library(QLatin1Char(':') + mapRoot);
    QHash<QString, QString> &loaded = loadedFiles();
    const auto known = loaded.constFind(library.root());
    if (known == loaded.cend()) {
        // A refused file throws before the table or the module list has changed.
        if (!QResource::registerResource(file, mapRoot))
            throw ResourceError(failure);
        loaded.insert(library.root(), file);
    } else if (known.value() != file) {
        // Another file of the same base name holds the root already.
        throw ResourceError(failure);
    }
    // Done for a library already loaded too, so each successful call sets the list for the module
    // passed in.
    fillModules(module, library);
    return library;
}

void FreeResLibrary(const ResourceModule &library)
{
    QHash<QString, QString> &loaded = loadedFiles();
    const auto known = loaded.find(library.root());
    if (library.isNull() || known == loaded.end())
        return;
    // Qt needs the same file and map root as at registration; mid(1) drops the colon, turning
    // ":/vxres" back into "/vxres". The entry is erased afterwards because its value is still read
    // here.
    QResource::unregisterResource(known.value(), library.root().mid(1));
    loaded.erase(known);
    ResourceModules().removeAll(library);
}

} // namespace resources
