#pragma once
// The goods lookup "Поиск товара" as the other windows use it: moves the data module's
// current consignor, receipt document and good to the ones the user chooses.

class QWidget;

// Runs the lookup modally. True on "Найти": the chosen consignor, document and good are
// current in the data module. False on Cancel: the records current before are current
// again. With goodRequired false a good need not be chosen (the lookup only navigates).
bool RunFindGood(QWidget *parent, bool goodRequired = true);
