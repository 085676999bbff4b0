#pragma once
// What the program calls to reach the price windows: the price journal, the repricing dialog
// and the registration of the price dialog with the data module.

class QDialog;
class QWidget;
class TDM1;

// Opens the price journal (or brings the open one to the front) over the data module DM1:
// the rows of the data module's current good, or of the working date.
void ShowPriceList(bool thisGoodOnly);

// The repricing dialog "Переоценка товаров" (none while there is no data module).
QDialog *CreateFormRecalcPrice(QWidget *owner);

// Registers the record dialog of PRICE.
void RegisterPriceDialog(TDM1 &dm);
