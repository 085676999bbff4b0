/*
 * Presets the field-bound number edit for whole numbers, steps of 1 and spin buttons.
 */
#include "platform/controls/DBSpinEdit.h"

namespace ctl {

DBSpinEdit::DBSpinEdit(QWidget *parent) : DBNumberEdit(parent)
{
    setDecimals(0);
    setIncrement(1);
    setSpinButtons(true);
}

} // namespace ctl
