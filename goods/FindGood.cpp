/*
 * Runs the goods lookup as a modal dialog and returns true only when it was accepted.
 */
#include "goods/FindGood.h"

#include "app/shell/ShowModalAndFree.h"
#include "data/TDM1.h"
#include "goods/TFormFindGood.h"

bool RunFindGood(QWidget *parent, bool goodRequired)
{
    // Without a data module the answer is the same as on Cancel.
    if (!DM1)
        return false;
    auto *dialog = new TFormFindGood(parent);
    dialog->GoodRequired = goodRequired;
    return ShowModalAndFree(dialog) == QDialog::Accepted;
}
