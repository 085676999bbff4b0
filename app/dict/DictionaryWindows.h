#pragma once
// What the program calls to open the dictionaries window.

class QWidget;
class TDM1;
class TFormMDI;

// The dictionaries window over the data module.
TFormMDI *CreateFormDict(QWidget *owner, TDM1 &dm);
