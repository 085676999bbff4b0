/*
 * Switches on NumberEdit's calculator at construction; the base does everything else.
 */
#include "platform/controls/CalcEdit.h"

namespace ctl {

CalcEdit::CalcEdit(QWidget *parent) : NumberEdit(parent)
{
    setCalculator(true);
}

} // namespace ctl
