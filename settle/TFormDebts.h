#pragma once
// The calculator "Задолженность": what the shop owes one consignor, or all of them, on a
// date, as the server's DEBTS computes it, shown in the dialog until something is changed.

#include "app/shell/TFormAction.h"

class ClientChoice;
class QLabel;
class QToolButton;
class TDM1;

namespace ctl {
class DateEdit;
class DBLookupCombo;
} // namespace ctl

class TFormDebts : public TFormAction
{
    Q_OBJECT

public:
    TFormDebts(QWidget *owner, TDM1 &dm);

    ctl::DBLookupCombo *Client = nullptr; // "(Всем)" for all
    QToolButton *ClientNull = nullptr;
    ctl::DateEdit *DateEdit1 = nullptr;
    QLabel *StaticText1 = nullptr; // the debt in the currency format

    // "&Рассчитать": the debt on the date; the dialog stays open.
    void BitBtn1Click() override;

private:
    TDM1 &m_dm;
    ClientChoice *m_client = nullptr;
};
