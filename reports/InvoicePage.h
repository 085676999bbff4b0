#pragma once
// The page shared by the receipt and the invoice: A4 portrait, margins top 10 mm, bottom
// 15 mm, left 20 mm, right 10 mm, Arial 10 pt, and the italic page header from page 2 with
// the document's number at the left and the page number at the right.

#include "platform/report/ReportForm.h"

#include <QString>

namespace InvoicePage {

// An empty form with the page and base font set.
report::ReportForm form(const QString &title);
// The page header: the number text at the left, "Стр. " and the page number at the right.
report::ReportBand pageHeader(const QString &numberText, double widthMm);

} // namespace InvoicePage
