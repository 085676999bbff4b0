/*
 * Reads the heading from the data module, fills either the receipt or the invoice and previews it
 * over InvoiceRep. Number and date texts go to the invoice alone. Both reports are locals,
 * destroyed on return.
 */
#include "reports/ShowInvoicePrintout.h"

#include "data/TDM1.h"
#include "reports/InvoiceHeading.h"
#include "reports/TQRInvoice.h"
#include "reports/TQRInvoice1.h"

void ShowInvoicePrintout(TDM1 &dm, const InvoicePrintout &printout)
{
    const InvoiceHeading heading = InvoiceHeading::fromModule(dm);
    if (printout.receipt) {
        TQRInvoice receipt(heading);
        receipt.ReportTitle = printout.reportTitle;
        receipt.Preview(&dm.InvoiceRep);
        return;
    }
    TQRInvoice1 invoice(heading);
    invoice.ReportTitle = printout.reportTitle;
    invoice.QRLabel1 = printout.numberText;
    invoice.QRLabel42 = printout.dateText;
    invoice.Preview(&dm.InvoiceRep);
}
