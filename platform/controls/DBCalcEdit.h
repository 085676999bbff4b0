#pragma once
// A number edit bound to a field with a calculator that drops down (button, F4, Alt+Down):
// prices. See DBNumberEdit.

#include "platform/controls/DBNumberEdit.h"

namespace ctl {

class DBCalcEdit : public DBNumberEdit
{
    Q_OBJECT
public:
    explicit DBCalcEdit(QWidget *parent = nullptr);
};

} // namespace ctl
