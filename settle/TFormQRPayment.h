#pragma once
// The statement of sums due to consignors ("Ведомость о подлежащих выплате суммах"): the
// sales of a period still due for payout, as the server's PaymentReport lists them, grouped by
// consignor with "ИТОГО:" lines and a "ВСЕГО:" line. A line's payout is the server's PAYSUM
// (what PAYMENT stores), its commission the sale less that payout, so that the printed lines
// add up to the printed totals and to what a payout records.

#include "platform/dataset/SqlQuery.h"
#include "reports/TFormQRList.h"

#include <QDate>
#include <QVariant>

class TDM1;

class TFormQRPayment : public TFormQRList
{
public:
    explicit TFormQRPayment(TDM1 &dm);

    // The statement's rows: "SELECT * FROM PaymentReport(:Client,:Date1,:Date2)".
    ds::SqlQuery PaymentRep;

    // Opens the rows of the consignor (null: all) for the period.
    void Open(const QVariant &client, const QDate &date1, const QDate &date2);
    // Whether the first row names a consignor (false when there are no rows).
    bool HasRowsDue() const;

    // The three computed columns of a row, rounded to the kopeck as they print.
    static double SaleSum(const report::ReportContext &row);
    static double PaySum(const report::ReportContext &row);
    static double CommissionSum(const report::ReportContext &row);

private:
    void buildForm();

    TDM1 &m_dm;
};
