#pragma once
// A column of a printed list, in millimetres from the left edge of its band, and the rectangle
// of its cell in a band: the layout the receipt, the invoice, the registers and the stock list
// place their fields by.

#include <QRectF>

struct ReportColumn
{
    double x;
    double w;
};

// The column's cell top millimetres down its band, one list line (5 mm) high unless told.
inline QRectF cell(const ReportColumn &c, double top = 0, double height = 5)
{
    return {c.x, top, c.w, height};
}
