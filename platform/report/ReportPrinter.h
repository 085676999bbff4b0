#pragma once
// Prints a prepared report on a QPrinter (a printer of the system, or a PDF file when the
// printer's output format says so): the page range and copies, each page over the whole
// sheet, the report's title as the document name. A callback between pages lets the caller
// process window events and stop the print.

#include "platform/report/PrintRange.h"

#include <functional>

class QPrinter;

namespace report {

class PreparedReport;

class ReportPrinter
{
public:
    // Called before each sheet; false stops the print.
    using Continue = std::function<bool(int pageNumber)>;

    // Sets the printer's page layout and paper bin from the report's page settings.
    static void setUpPrinter(QPrinter &printer, const PreparedReport &report);
    // Prints the range; returns the number of sheets sent (0 when nothing was printed).
    static int print(const PreparedReport &report, QPrinter &printer, const PrintRange &range = {},
                     const Continue &proceed = {});
};

} // namespace report
