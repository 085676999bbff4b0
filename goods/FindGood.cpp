#include "goods/FindGood.h"

bool RunFindGood(QWidget *parent, bool goodRequired)
{
    (void)parent;
    (void)goodRequired;
    return false;
}
