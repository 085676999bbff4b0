/*
 * Switches on the calculator of DBNumberEdit; all else is inherited.
 */
#include "platform/controls/DBCalcEdit.h"

namespace ctl {

DBCalcEdit::DBCalcEdit(QWidget *parent) : DBNumberEdit(parent)
{
    setCalculator(true);
}

} // namespace ctl
