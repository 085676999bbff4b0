#pragma once
// The small pictures on the buttons inside the edits (calendar, calculator), drawn in the
// palette's text colour so that they fit any style.

#include <QIcon>

namespace ctl {

class ControlIcons
{
public:
    static QIcon calendar();
    static QIcon calculator();
};

} // namespace ctl
