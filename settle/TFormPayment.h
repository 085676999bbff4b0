#pragma once
// The payout dialog "Выплата денег": for a consignor (or all) and a period it prints the
// statement of sums due, records the payout of those sales with a payout date through the
// server's PAYMENT, or both; the execute button leaves the dialog open for the next payout.

#include "app/shell/TFormAction.h"

#include <QVariant>

class ClientChoice;
class QComboBox;
class QToolButton;
class TDM1;
class TrPeriodComboEdit;

namespace ctl {
class DateEdit;
class DBLookupCombo;
} // namespace ctl

class TFormPayment : public TFormAction
{
    Q_OBJECT

public:
    // The items of the mode box.
    enum Mode
    {
        PrintAndRecord = 0, // "Напечатать отчет и сохранить выплату в базе данных"
        PrintOnly = 1,  // "Только напечатать отчет"
        RecordOnly = 2, // "Только сохранить выплату в базе данных"
    };

    TFormPayment(QWidget *owner, TDM1 &dm);

    ctl::DBLookupCombo *Client = nullptr;
    QToolButton *rSpeedButton1 = nullptr; // "all": empties the consignor box (Del)
    TrPeriodComboEdit *CEPeriod = nullptr;
    QComboBox *ComboBox1 = nullptr;     // the mode
    ctl::DateEdit *DateEdit1 = nullptr; // the payout date

    // The statement (modes 0 and 1), previewed modally; then the question and the payout
    // (modes 0 and 2). The dialog stays open.
    void BitBtn1Click() override;
    // The payout date is enabled unless the mode is "print only".
    void ComboBox1Change();
    // "all": no consignor, print only, the mode box disabled.
    void rSpeedButton1Click();
    // A consignor chosen: the mode box enabled again, the mode kept.
    void ClientClick();

private:
    // Shows the statement; false when nothing is due (the message was shown).
    bool showStatement(const QVariant &client);

    TDM1 &m_dm;
    ClientChoice *m_client = nullptr;
};
