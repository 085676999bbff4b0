#pragma once
// The register of the goods received or sold on a day: the day's movements grouped by
// department and, when asked, by consignor, with the sum, the shop's commission (its percent
// in the received register) and the sum due to consignors, each group with its totals.
//
//   TFormQRIncome rep(dm, IncomeKind::Sold);
//   rep.setShowClient(true);
//   rep.GoodIncome.setParam("CurDate", day);
//   rep.GoodIncome.open();
//   rep.ReportTitle = ...; rep.LOwner = ...; rep.LPeriod = ...;
//   rep.Preview();

#include "platform/dataset/SqlQuery.h"
#include "reports/IncomeKind.h"
#include "reports/TFormQRList.h"

#include <memory>

class TDM1;

class TFormQRIncome : public TFormQRList
{
public:
    TFormQRIncome(TDM1 &dm, IncomeKind kind);
    ~TFormQRIncome() override;

    // The query texts of the two registers.
    static QString soldSql();
    static QString receivedSql();

    IncomeKind kind() const { return m_kind; }
    // Whether the consignor groups print (their header exactly when their footer does).
    void setShowClient(bool show) { m_showClient = show; }
    bool showClient() const { return m_showClient; }

    // The day's movements, one row each, by department, consignor and good number.
    ds::SqlQuery GoodIncome;

    // The form with the columns, groups and totals of the kind.
    report::ReportForm reportForm();
    std::unique_ptr<PreviewReport> makeReport();
    void Preview();

private:
    void buildBands();

    IncomeKind m_kind;
    bool m_showClient = false;
};
