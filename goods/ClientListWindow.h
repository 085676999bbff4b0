#pragma once
// What the program calls to open the consignor window; the window hears of the data module's
// changes (the consignor scrolled, the receipt changed, the totals to compute again) through
// the data module's signals.

class QWidget;
class TDM1;
class TFormMDI;

// The consignor window "FormClientList" over the data module.
TFormMDI *CreateFormClientList(QWidget *owner, TDM1 &dm);
