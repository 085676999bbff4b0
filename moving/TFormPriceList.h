#pragma once
// The price journal: the rows of PRICE of the working date or of one good in a grid, the
// consignor of the current row's good under it; the frame's record commands work on the
// prices while the journal is the active child window.

#include "app/shell/TFormMDI.h"
#include "app/shell/TMainFormMDI.h"

class QLabel;
class TDM1;

namespace ctl {
class DBText;
}

class TFormPriceList : public TFormMDI
{
    Q_OBJECT

public:
    TFormPriceList(QWidget *owner, TDM1 &dm);
    ~TFormPriceList() override;

    static const char *const ComponentName; // "FormPriceList"
    static const char *const Title;         // "Изменения цен товаров"

    // The journal shows the rows of one good (the "Товар" column hidden) or of the filter's
    // day; the title's tail follows.
    void ShowRows(bool thisGoodOnly);

    // The base's activation, then the consignor line follows the prices and the frame's record
    // commands work on them (the base's deactivation unbinds them).
    void FormActivate() override;

private:
    // The parts, named as the window names them (tests find them by those names).
    QLabel *Label1 = nullptr;
    ctl::DBText *DBText1 = nullptr; // ID
    ctl::DBText *DBText2 = nullptr; // NAME
    // "Комитент:" with the consignor's number and name of the current row's good.
    ds::DataSource DSGoodClient;

    void linkGoodClient();

    TDM1 &m_dm;
};
