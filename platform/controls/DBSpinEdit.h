#pragma once
// A whole-number edit bound to a field with up and down buttons: Up/Down step by the
// increment, Page Up/Down by ten increments, the wheel while focused; a step is kept within
// the range and written at once. Without a range (the default, setRange(0, 0)) any number
// goes; a typed number out of the range is refused with its reason and kept.

#include "platform/controls/DBNumberEdit.h"

namespace ctl {

class DBSpinEdit : public DBNumberEdit
{
    Q_OBJECT
public:
    explicit DBSpinEdit(QWidget *parent = nullptr);
};

} // namespace ctl
