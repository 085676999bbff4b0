#pragma once
// The invoice ("НАКЛАДНАЯ") laid out as the standard invoice form No. 19: the goods of one
// receipt document (or of all, for the invoice over all goods) with quantity, price and sum,
// lines with nothing left out, the running line number and the sum in words. Its lines are
// the rows of the data module's InvoiceRep; the caller sets the number and date texts.
//
//   TQRInvoice1 invoice(InvoiceHeading::fromModule(dm));
//   invoice.QRLabel1 = QStringLiteral("НАКЛАДНАЯ  №  12-1220");
//   invoice.QRLabel42 = QStringLiteral("  20 декабря 2026 г.  ");
//   invoice.Preview(&dm.InvoiceRep);

#include "platform/report/ReportForm.h"
#include "reports/InvoiceHeading.h"

#include <QString>
#include <memory>

namespace ds {
class Dataset;
}

class PreviewReport;

class TQRInvoice1
{
public:
    explicit TQRInvoice1(const InvoiceHeading &heading);

    QString ReportTitle = QStringLiteral("Накладная");
    QString QRLabel1;  // the number text, "НАКЛАДНАЯ  №  " and the number
    QString QRLabel42; // the date box's text
    QString Sender;    // the sender's name: the consignor's by default
    QString Basis;     // the basis: the document's purpose by default

    // Whether a line prints: its amount as a money value is at least 0.01.
    static bool linePrints(const QVariant &amount);

    report::ReportForm form() const;
    std::unique_ptr<PreviewReport> makeReport(ds::Dataset *lines) const;
    // Shows the invoice in the preview, modally.
    void Preview(ds::Dataset *lines) const;

private:
    InvoiceHeading m_heading;
};
