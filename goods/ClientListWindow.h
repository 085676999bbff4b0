#pragma once
// What the program calls to reach the consignor window: its opener and the registration of
// the notifications the data module sends it (the consignor scrolled, the receipt changed, the
// totals to compute again).

class QWidget;
class TDM1;
class TFormMDI;

// The consignor window "FormClientList" over the data module DM1 (none while there is no data
// module).
TFormMDI *CreateFormClientList(QWidget *owner);

// Fills dm.hooks().clientWindow: the hooks act on the consignor window while one is open.
void RegisterClientListHooks(TDM1 &dm);
