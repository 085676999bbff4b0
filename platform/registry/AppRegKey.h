#pragma once
// The program's own key in the user's store and the key of its per-user settings under it
// (last database alias and user, "Grids", "Background").

#include <QString>

namespace registry {

// The program's key path, absolute (beginning with a backslash): "\Software\Mercat".
QString AppRegKey();

// AppRegKey() + "\Mercat": the key of the user's settings of this program.
QString AppSettingsKey();

} // namespace registry
