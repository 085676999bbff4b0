#pragma once
// The stock list ("Перечень имеющихся в наличии товаров"): the goods in stock at the end of a
// day as AmountReport gives them, grouped by consignor and department or by department and
// consignor, valued at sale prices and at consignors' prices, with the totals of each group.
//
//   TQRGAmount rep(dm, AmountGrouping::ByClient);
//   rep.setParams(QVariant(), day.addDays(-1));
//   rep.AmountQuery.open();
//   rep.Preview();

#include "platform/dataset/SqlQuery.h"
#include "reports/AmountGrouping.h"
#include "reports/TFormQRList.h"

#include <memory>

class TDM1;

class TQRGAmount : public TFormQRList
{
public:
    TQRGAmount(TDM1 &dm, AmountGrouping grouping);
    ~TQRGAmount() override;

    AmountGrouping grouping() const { return m_grouping; }
    // The kind letter, the consignor or department (null: all) and the day whose end counts.
    void setParams(const QVariant &keyValue, const QDate &curDate);

    // "SELECT * FROM AmountReport(:Type,:KeyValue,:CurDate)", read forward.
    ds::SqlQuery AmountQuery;

    report::ReportForm reportForm();
    std::unique_ptr<PreviewReport> makeReport();
    void Preview();

private:
    void buildBands();

    AmountGrouping m_grouping;
};
