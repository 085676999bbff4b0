#pragma once
// What the program calls to reach the dictionaries: the opener of the dictionaries window and
// the registration of the record dialogs of the reference tables and of CONFIG with the data
// module.

class QWidget;
class TDM1;
class TFormMDI;

// The dictionaries window over the data module DM1 (none while there is no data module).
TFormMDI *CreateFormDict(QWidget *owner);

// Registers the record dialogs of OPERATION, DEPART, PRODUCER, MEASURE and CONFIG.
void RegisterDictionaryDialogs(TDM1 &dm);
