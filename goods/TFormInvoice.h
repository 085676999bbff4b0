#pragma once
// The receipt document dialog: a receipt ("Квитанция") of a private person or an invoice
// ("Накладная") of a legal entity, with its number, date and, for an invoice, its basis.

#include "app/shell/TFormDBBlank.h"

class TrDBEdit;

namespace ctl {
class DBDateEdit;
class DBSpinEdit;
class DBText;
} // namespace ctl

class TFormInvoice : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormInvoice(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Feminine);

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::DBText *DBText1 = nullptr;         // the consignor's NumName
    ctl::DBSpinEdit *DBSpinEdit1 = nullptr; // INVNUMBER
    ctl::DBDateEdit *DBDateEdit1 = nullptr; // INVDATE
    TrDBEdit *DBEdit1 = nullptr;            // PURPOSE

    ds::DataSource m_client; // the current consignor of the data module
};
