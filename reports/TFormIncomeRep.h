#pragma once
// The dialog of the daily registers ("Реестр принятых товаров", "Реестр проданных товаров"):
// the day and whether the consignors show; "Печать..." makes the register and previews it,
// or says that there was nothing on that day and stays open.

#include "app/shell/TFormAction.h"
#include "reports/IncomeKind.h"

class QCheckBox;
class TDM1;

namespace ctl {
class DateEdit;
}

class TFormIncomeRep : public TFormAction
{
    Q_OBJECT

public:
    explicit TFormIncomeRep(QWidget *owner, TDM1 &dm);

    // The kind and the caption that goes with it.
    void setKind(IncomeKind kind);
    IncomeKind kind() const { return m_kind; }
    static QString captionOf(IncomeKind kind);
    // "Не было продаж товаров за 15.08.2002."
    static QString nothingText(IncomeKind kind, const QDate &day);

    ctl::DateEdit *DateEdit1 = nullptr;
    QCheckBox *ShowClient = nullptr;

    void BitBtn1Click() override;

private:
    TDM1 &m_dm;
    IncomeKind m_kind = IncomeKind::Sold;
};
