#pragma once
// Previews the receipt or the invoice of the current receipt document over the lines the data
// module's InvoiceRep holds open: what the consignor window's print buttons end in.

#include "data/ProgramServices.h"

class TDM1;

void ShowInvoicePrintout(TDM1 &dm, const InvoicePrintout &printout);
