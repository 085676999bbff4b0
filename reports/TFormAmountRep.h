#pragma once
// The dialog of the stock list ("Перечень имеющихся в наличии товаров"): the grouping, with
// one consignor or one department (or all), and the date; "Печать" makes the list and
// previews it, and the dialog stays open for the next.

#include "app/shell/TFormAction.h"
#include "reports/AmountGrouping.h"

class QRadioButton;
class QToolButton;
class TDM1;

namespace ctl {
class DateEdit;
class DBLookupCombo;
} // namespace ctl

class TFormAmountRep : public TFormAction
{
    Q_OBJECT

public:
    explicit TFormAmountRep(QWidget *owner, TDM1 &dm);

    QRadioButton *Radio1 = nullptr; // "по &комитентам"
    QRadioButton *Radio2 = nullptr; // "по от&делам"
    ctl::DBLookupCombo *Client = nullptr;
    ctl::DBLookupCombo *Depart = nullptr;
    QToolButton *ClientNull = nullptr;
    QToolButton *DepartNull = nullptr;
    ctl::DateEdit *DateEdit1 = nullptr;

    AmountGrouping grouping() const;
    // The boxes follow the grouping chosen.
    void RadioClick();
    void BitBtn1Click() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDM1 &m_dm;
};
