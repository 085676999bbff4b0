#pragma once
// The repricing dialog "Переоценка товаров": raises or lowers by a percentage the prices of
// the goods of one consignor, or of all, from a date on, through the server procedure
// RECALCPRICES in one transaction; shows what the change makes of a price of 100.

#include "app/shell/TFormAction.h"

class QLabel;
class QToolButton;
class TDM1;

namespace ctl {
class CalcEdit;
class DateEdit;
class DBLookupCombo;
} // namespace ctl

class TFormRecalcPrice : public TFormAction
{
    Q_OBJECT

public:
    TFormRecalcPrice(QWidget *owner, TDM1 &dm);

    // The percentage changed: "Выполнить" only for a change, the example follows.
    void PercentChange(double percent);
    // The question text for the chosen consignor and percentage.
    QString QuestionText() const;
    // Asks, then reprices in one transaction and closes; Cancel to the question closes the
    // dialog unchanged; a failure is rolled back and raised (the dialog stays open).
    void BitBtn1Click() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::DBLookupCombo *Client = nullptr; // a consignor, "(Все)" for all
    QToolButton *SBClear = nullptr;       // clears the consignor (Del)
    ctl::CalcEdit *Percent = nullptr;     // -100 .. 10000
    ctl::DateEdit *DateEdit1 = nullptr;   // date of the new prices
    QLabel *Label4 = nullptr;             // the example's old price, "100"
    QLabel *Label5 = nullptr;             // the example's new price

    double percent() const;

    TDM1 &m_dm;
};
