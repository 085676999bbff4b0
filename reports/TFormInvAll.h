#pragma once
// The dialog of the invoice over all goods ("Накладная по всем товарам"): the consignor named
// as the sender and the invoice's number; "Печать..." previews the invoice of every good as it
// stands on the working date and closes the dialog.

#include "app/shell/TFormAction.h"

class QLineEdit;
class TDM1;

namespace ctl {
class DBLookupCombo;
}

class TFormInvAll : public TFormAction
{
    Q_OBJECT

public:
    explicit TFormInvAll(QWidget *owner, TDM1 &dm);

    ctl::DBLookupCombo *Client = nullptr; // "&Отправитель:"
    QLineEdit *Number = nullptr;          // "&Номер:"

    void BitBtn1Click() override;

private:
    TDM1 &m_dm;
};
