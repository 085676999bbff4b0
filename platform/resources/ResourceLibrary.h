#pragma once
// The resource library: the separate module file with the shared pictures (splash pictures,
// toolbar strips, window icons), a Qt binary resource file installed beside the program.
//
// The program knows it by the name "VXRES.DLL"; the file on disk is that name in lower case
// with the suffix ".rcc" ("vxres.rcc"). It is looked for in the folder MERCAT_RESOURCE_DIR
// names, when set, then in the program's folder, and registered under a root of its own,
// ":/" + its base name (":/vxres").

#include "platform/resources/ResourceModule.h"

#include <QString>

namespace resources {

// The program's name of its resource library: "VXRES.DLL".
QString ResLibraryName();

// The file name on disk of a library name: "VXRES.DLL" gives "vxres.rcc"; a name with a
// folder keeps its folder; a name with another suffix than ".dll" keeps it.
QString ResLibraryFileName(const QString &fileName);

// Loads the library and makes ResourceModules the module passed in (the program), the
// program module when it differs from that one, and the library. Returns the library's
// module. Throws ResourceError "Не могу загрузить " + the name in upper case + "." when the
// file is missing or is no resource file. Loading a library that is loaded already returns
// its module again.
ResourceModule LoadResLibrary(const QString &fileName, const ResourceModule &module);

// Unloads a library LoadResLibrary returned and takes it out of ResourceModules; a module
// that is no loaded library is ignored.
void FreeResLibrary(const ResourceModule &library);

} // namespace resources
