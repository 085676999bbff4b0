#pragma once
// The calculator "Комиссионные": the shop's commission on the sales of a period, of one
// consignor's goods or of all, shown in the dialog until the consignor is changed.

#include "app/shell/TFormAction.h"
#include "platform/dataset/SqlQuery.h"

class ClientChoice;
class QLabel;
class QToolButton;
class TDM1;
class TrPeriodComboEdit;

namespace ctl {
class DBLookupCombo;
}

class TFormProfit : public TFormAction
{
    Q_OBJECT

public:
    TFormProfit(QWidget *owner, TDM1 &dm);

    ctl::DBLookupCombo *Client = nullptr; // "(Все)" for all
    QToolButton *ClientNull = nullptr;
    TrPeriodComboEdit *CEPeriod = nullptr;
    QLabel *StaticText1 = nullptr; // the commission in the currency format
    // The commission of the period, the dates and the consignor bound as parameters.
    ds::SqlQuery Query1;

    // The query's text for one consignor or for all.
    static QString ProfitSql(bool oneClient);
    // "&Рассчитать": the commission of the period; the dialog stays open.
    void BitBtn1Click() override;

private:
    TDM1 &m_dm;
    ClientChoice *m_client = nullptr;
};
