#pragma once
// The receipt ("КВИТАНЦИЯ") handed to a private consignor when goods are taken in: the goods
// of one receipt document with the consignor's price, the commission and the sale price, the
// consignor's passport data, a grid for repricing acts and the signature lines for the later
// return of goods and payout. Its lines are the rows of the data module's InvoiceRep.
//
//   TQRInvoice receipt(InvoiceHeading::fromModule(dm));
//   receipt.Preview(&dm.InvoiceRep);

#include "platform/report/ReportForm.h"
#include "reports/InvoiceHeading.h"

#include <QString>
#include <memory>

namespace ds {
class Dataset;
}

class PreviewReport;

class TQRInvoice
{
public:
    explicit TQRInvoice(const InvoiceHeading &heading);

    QString ReportTitle = QStringLiteral("Квитанция");

    // "КВИТАНЦИЯ  №  " followed by the consignor's number, "-" and the document's number.
    QString numberText() const;
    report::ReportForm form() const;
    std::unique_ptr<PreviewReport> makeReport(ds::Dataset *lines) const;
    // Shows the receipt in the preview, modally.
    void Preview(ds::Dataset *lines) const;

private:
    InvoiceHeading m_heading;
};
