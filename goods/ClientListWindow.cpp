/*
 * Builds the consignor window over the caller's data module, so that callers need not know its
 * class.
 */
#include "goods/ClientListWindow.h"

#include "goods/TFormClientList.h"

TFormMDI *CreateFormClientList(QWidget *owner, TDM1 &dm)
{
    return new TFormClientList(owner, dm);
}
