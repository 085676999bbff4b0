#pragma once
// The dialog "Отмена выплаты денег": undoes a payout recorded earlier. The user chooses a
// consignor and one of his payout dates; the server's DELETEPAYMENT makes the sales paid on
// that date unpaid again.

#include "app/shell/TFormAction.h"
#include "platform/dataset/SqlQuery.h"

class QComboBox;
class TDM1;

namespace ctl {
class DBLookupCombo;
}

class TFormDelPayment : public TFormAction
{
    Q_OBJECT

public:
    TFormDelPayment(QWidget *owner, TDM1 &dm);
    ~TFormDelPayment() override;

    ctl::DBLookupCombo *Client = nullptr; // over the consignor table itself
    QComboBox *PayDate = nullptr;         // the consignor's payout dates, the latest first
    // The payout dates of the consignor table's current consignor.
    ds::SqlQuery Query1;

    // Reads the payout dates of the current consignor again; the latest is chosen and
    // "Выполнить" is enabled exactly when there is one.
    void ClientChange();
    // The payout date chosen (null when none).
    QDate payDate() const;
    // Cancels the payout of the chosen date and closes.
    void BitBtn1Click() override;

protected:
    void done(int result) override;

private:
    TDM1 &m_dm;
};
