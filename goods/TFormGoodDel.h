#pragma once
// The dialog "Удаление товаров": removes, in one server call, every good of the current
// consignor whose stock is zero on the chosen date, then reads the goods, movements and prices
// again.

#include "app/shell/TFormAction.h"

class QLabel;
class TDM1;

namespace ctl {
class DateEdit;
}

class TFormGoodDel : public TFormAction
{
    Q_OBJECT

public:
    TFormGoodDel(QWidget *owner, TDM1 &dm);

    // OK: NULLGOODDELETE for the current consignor and the date, in a transaction of its own
    // unless one is open; then the goods, movements and prices are read again and the dialog
    // closes. A failing call is rolled back, reported, and the dialog closes without reading
    // anything again. A text that is no date keeps the dialog open for correction.
    void BitBtn1Click() override;

private:
    // The parts, named as the window names them (tests find them by those names).
    QLabel *Label1 = nullptr;
    ctl::DateEdit *DateEdit1 = nullptr; // the date of the zero stock; the working date at first

    TDM1 &m_dm;
};
