#pragma once
// The common layout of the program's list reports (payout statement, registers, stock list):
// A4 portrait, the title block with the shop's name, the report's name and its period, a page
// header from the second page on, a framed column header, ruled detail rows, a page footer
// with the shop's name from page 2 and the moment the report was made, and the one way money
// computed by the report is rounded and written. A derived report adds its columns, groups and
// totals to form() and names its data set.
//
//   TFormQRList list(QStringLiteral("Реестр проданных товаров"));
//   list.LOwner = owner;  list.LPeriod = periodText;
//   list.form().detail.add(TFormQRList::moneyField({150, 0, 30, 5}, "SUM_"));
//   list.form().summary.add(TFormQRList::moneySum({150, 0, 30, 5}, "SUM_"));
//   list.Preview(query);

#include "platform/report/ReportElement.h"
#include "platform/report/ReportForm.h"

#include <QString>
#include <memory>

namespace ds {
class Dataset;
}

class PreviewReport;

class TFormQRList
{
public:
    explicit TFormQRList(const QString &reportTitle = QString());
    virtual ~TFormQRList() = default;

    QString ReportTitle;
    QString LOwner;  // the shop's name, CONFIG.OWNER
    QString LPeriod; // the period or date text of the report

    // The form the derived report adds its bands and elements to.
    report::ReportForm &form() { return m_form; }
    // The printable width of a band in millimetres.
    double bandWidthMm() const { return m_form.page.columnWidthMm(); }

    // The form with the base's labels filled (the title, the page header's text, the owner).
    report::ReportForm preparedForm() const;
    // A live report of the form over the data set (the report's own cursor).
    std::unique_ptr<PreviewReport> makeReport(ds::Dataset *dataset) const;
    // Shows the report in the preview, modally.
    void Preview(ds::Dataset *dataset) const;

    // ---- money
    // The printed text of a money value: rounded to the kopeck and written in the locale's
    // currency format with its number of currency decimals.
    static QString moneyText(const QVariant &value);
    // The money value of a field or hook rounded to the kopeck, so that sums add what the
    // lines print.
    static report::ValueHook roundedMoney(const QString &fieldName);
    static report::ValueHook roundedMoney(report::ValueHook value);
    // The value of the hook computed once per detail row (a line's cell and the sums of its
    // groups and of the report share it).
    static report::ValueHook oncePerRow(report::ValueHook value);
    // A money cell of the detail band and a running sum of the rounded line values.
    static report::ReportElement moneyField(const QRectF &rectMm, const QString &fieldName);
    static report::ReportElement moneyComputed(const QRectF &rectMm, report::ValueHook value);
    static report::ReportElement moneySum(const QRectF &rectMm, const QString &fieldName);
    static report::ReportElement moneySum(const QRectF &rectMm, report::ValueHook value);

private:
    report::ReportForm m_form;
};
