#pragma once
// A number edit with a calculator that drops down (button, F4, Alt+Down), not bound to data:
// for percentages and prices typed in dialogs. Two decimals unless told otherwise.

#include "platform/controls/NumberEdit.h"

namespace ctl {

class CalcEdit : public NumberEdit
{
    Q_OBJECT
public:
    explicit CalcEdit(QWidget *parent = nullptr);
};

} // namespace ctl
