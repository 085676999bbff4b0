#pragma once
// The small vocabulary of the report engine: kinds of bands and elements, the system values,
// shapes, paper and the kinds of cell values that exporters keep typed.

namespace report {

enum class BandKind
{
    Title,        // once, on the first page, under the page header
    PageHeader,   // at the top of every page (see printOnFirstPage)
    ColumnHeader, // under the title and page header, at the top of every page and column
    GroupHeader,  // when a group's key changes
    Detail,       // once per row
    GroupFooter,  // after the last row of a group
    Summary,      // once, after the last row
    PageFooter,   // at the bottom of every page (see printOnFirstPage / printOnLastPage)
    Child         // printed right after the band that holds it
};

enum class ElementKind
{
    Text,       // a fixed text
    Field,      // a field of the current row, shown by its display format
    Computed,   // a value the report computes from the row (valueHook), formatted by a hook
    RunningSum, // a sum or count over the detail rows printed, restarted after it prints
    Line,       // a line from the top left to the bottom right of its rectangle
    Frame,      // the outline (or some sides) of its rectangle
    Shape,      // a rectangle, rounded rectangle or ellipse, outlined and/or filled
    Picture,    // an image scaled into its rectangle
    Barcode,    // drawn by a hook into its rectangle (the value of a field or a computed one)
    System      // page number, page count, date, time, the report's title
};

enum class SystemValue
{
    PageNumber,
    PageCount,   // known at the end of preparation; filled in when the page is drawn
    PageOfPages, // "n из m"
    Date,
    Time,
    DateTime,
    ReportTitle
};

enum class ShapeKind
{
    Rectangle,
    RoundedRectangle,
    Ellipse
};

// What an exported cell holds: exporters write numbers as numbers, money with a currency
// format and dates as dates.
enum class CellKind : unsigned char
{
    Text,
    Number,
    Money,
    Date
};

enum class Aggregate
{
    Sum,  // of the element's value over the detail rows printed
    Count // of the detail rows printed
};

enum class PaperKind
{
    A3,
    A4,
    A5,
    A6,
    B4,
    B5,
    Letter,
    Legal,
    Executive,
    Tabloid,
    Envelope10,
    EnvelopeDL,
    EnvelopeC5,
    Custom // the page settings' custom size
};

enum class Orientation
{
    Portrait,
    Landscape
};

} // namespace report
