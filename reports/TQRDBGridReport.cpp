/*
 * Turns the grid's present columns and rows into a printable report. build() lays out the text
 * bands first, then walks the grid's columns once, adding a header label, a detail cell and an
 * entry in the field list for each, and last wraps the grid's data set in a TQRDBGridReportRows
 * that supplies the cells. Header, cell and field of a column are tied together by position, so
 * the three must stay in step. Lengths are millimetres, with screen pixels converted by
 * pixelsToMm(). The finished form passes through BeforePrint before the PreviewReport is made from
 * it.
 */
#include "reports/TQRDBGridReport.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"
#include "reports/PreviewReport.h"
#include "reports/TQRDBGridReportRows.h"
#include "reports/TrNewQRPreview.h"
#include "ui/TrDBGrid.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScreen>
#include <algorithm>

using namespace report;

namespace {

// The engine's expressions a band's lines may name; other lines print as they are.
ReportElement expressionLine(const QRectF &rect, const QString &line)
{
    // The whole line has to be the expression, whatever its case or outer blanks: " date " gives
    // the date, while "Page PAGENUMBER" is printed as written, with its own blanks kept.
    const QString name = line.trimmed().toUpper();
    if (name == QLatin1String("REPORTTITLE"))
        return ReportElement::systemValue(rect, SystemValue::ReportTitle);
    if (name == QLatin1String("PAGENUMBER"))
        return ReportElement::systemValue(rect, SystemValue::PageNumber);
    if (name == QLatin1String("PAGECOUNT"))
        return ReportElement::systemValue(rect, SystemValue::PageCount);
    if (name == QLatin1String("DATE"))
        return ReportElement::systemValue(rect, SystemValue::Date);
    if (name == QLatin1String("TIME"))
        return ReportElement::systemValue(rect, SystemValue::Time);
    return ReportElement::label(rect, line);
}

} // namespace

TQRDBGridReport::TQRDBGridReport(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("QRDBGridReport1"));
    // The list holds pointers so that the loop changes the member bands themselves and not copies.
    for (TrQRBand *b : {&Title, &PageHeader, &ColumnHeader, &Detail, &PageFooter, &Summary})
        b->setParentFont(true, m_font);
}

TQRDBGridReport::~TQRDBGridReport() = default;

QObject *TQRDBGridReport::dbGridObject() const
{
    return m_grid.data();
}

void TQRDBGridReport::setDBGridObject(QObject *grid)
{
    // An object that is not a TrDBGrid casts to null, which clears the grid and makes build()
    // return null.
    m_grid = qobject_cast<TrDBGrid *>(grid);
}

void TQRDBGridReport::setFont(const FontSpec &font)
{
    m_font = font;
    for (TrQRBand *b : {&Title, &PageHeader, &ColumnHeader, &Detail, &PageFooter, &Summary})
        b->reportFontChanged(font);
}

double TQRDBGridReport::pixelsToMm(double pixels) const
{
    // The grid's resolution comes first, then the primary screen's, then 96. At 96 dpi a
    // millimetre is about 3.78 pixels, so a column 189 pixels wide prints about 50 mm wide.
    double dpi = 96;
    if (m_grid)
        dpi = m_grid->logicalDpiY();
    else if (QScreen *s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInchY();
    return pixels / (dpi / 25.4);
}

double TQRDBGridReport::fontHeightMm(const FontSpec &font) const
{
    QFont f = font.toFont();
    // Measured against the grid, so that the height is in the same pixels that pixelsToMm()
    // divides by the grid's resolution.
    const QFontMetricsF metrics(f, m_grid.data());
    return pixelsToMm(metrics.height());
}

ReportBand TQRDBGridReport::textBlock(const TrQRBand &band, BandKind kind,
                                      const QString &firstLine) const
{
    QStringList lines;
    if (!firstLine.isEmpty())
        lines << firstLine;
    // Blank lines are dropped, so they cannot be used to put space between printed lines.
    for (const QString &line : band.Value)
        if (!line.trimmed().isEmpty())
            lines << line;
    ReportBand out(kind, 0);
    out.colour = band.Color;
    out.frame = band.Frame;
    out.font = band.font();
    const double width = Page.columnWidthMm();
    const double lineHeight = fontHeightMm(band.font()) + 1;
    double top = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF rect(0, top, width, lineHeight);
        // The report's title line of the title band is plain text; the band's own lines are
        // expressions when asked.
        const bool expr = band.ValueAsExpr && !(i == 0 && !firstLine.isEmpty());
        ReportElement e =
            expr ? expressionLine(rect, lines[i]) : ReportElement::label(rect, lines[i]);
        e.aligned(band.Alignment | Qt::AlignVCenter);
        e.wordWrap = false;
        out.add(std::move(e));
        top += lineHeight;
    }
    // The height is the sum of the lines: three lines of 5 mm give 15. With no lines it is 0 and
    // the band is disabled.
    out.heightMm = top;
    out.stretch = false;
    out.enabled = !lines.isEmpty();
    return out;
}

std::unique_ptr<PreviewReport> TQRDBGridReport::build()
{
    if (!m_grid || !m_grid->dataSource() || !m_grid->dataSource()->dataset())
        return nullptr;
    ds::Dataset *source = m_grid->dataSource()->dataset();

    ReportForm form;
    form.title = m_title;
    form.page = Page;
    form.baseFont = m_font;
    const double width = Page.columnWidthMm();

    form.pageHeader = textBlock(PageHeader, BandKind::PageHeader);
    form.titleBand = textBlock(Title, BandKind::Title, m_title);

    const bool horizontal =
        PrintGridLines == TrGridLines::glHorizontal || PrintGridLines == TrGridLines::glBoth;
    const bool vertical =
        PrintGridLines == TrGridLines::glVertical || PrintGridLines == TrGridLines::glBoth;

    const double headerHeight = fontHeightMm(ColumnHeader.font()) + 1.5;
    form.columnHeader = ReportBand(BandKind::ColumnHeader, headerHeight);
    form.columnHeader.stretch = false;
    form.columnHeader.colour = ColumnHeader.Color;
    form.columnHeader.frame = ColumnHeader.Frame;
    form.columnHeader.font = ColumnHeader.font();
    const double detailHeight = fontHeightMm(Detail.font()) + 1;
    form.detail = ReportBand(BandKind::Detail, detailHeight);
    form.detail.stretch = AutoStretch;
    form.detail.colour = Detail.Color;
    form.detail.frame = Detail.Frame;
    form.detail.font = Detail.font();

    // The columns that fit from the left margin; the first one that would pass the right
    // edge ends the printout's columns.
    struct Printed
    {
        TrDBGridColumn column;
        ds::Field *field;
    };
    QList<Printed> printed;
    double x = 0;
    const QFont titleFont = m_grid->titleFont();
    for (const TrDBGridColumn &column : m_grid->columns()) {
        const double w = pixelsToMm(column.width);
        // The small tolerance keeps a last column that fills the width exactly from being lost to
        // rounding. The loop stops instead of skipping: on 190 mm, columns of 100, 80, 20 and 5
        // print only the first two, though the 5 would still fit.
        if (x + w > width + 1e-6)
            break;
        // Taken before the column is appended, so it equals the field's place in the list given to
        // the rows, and cellField(index) names the same cell there.
        const int index = int(printed.size());
        FrameLines headerLines;
        FrameLines cellLines;
        headerLines.top = headerLines.bottom = horizontal;
        cellLines.bottom = horizontal;
        // Each cell draws its right line and only the first one its left, so neighbours do not
        // draw a shared edge twice. In the same way only the header has a top line.
        headerLines.right = cellLines.right = vertical;
        headerLines.left = cellLines.left = vertical && index == 0;
        const Qt::Alignment align =
            (column.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;

        ReportElement header = ReportElement::label({x, 0, w, headerHeight}, column.title);
        header.aligned(align).framed(headerLines);
        if (UseGridSettings)
            header.withFont(FontSpec::of(titleFont, 10));
        form.columnHeader.add(std::move(header));

        ReportElement cell =
            ReportElement::field({x, 0, w, detailHeight}, TQRDBGridReportRows::cellField(index));
        cell.aligned(align).framed(cellLines);
        if (UseGridSettings)
            cell.withFont(FontSpec::of(column.font, 10));
        if (AutoStretch)
            cell.wrapping(true);
        cell.toBandBottom();
        form.detail.add(std::move(cell));

        // A column without a field is appended too. Leaving it out would shift the fields of the
        // columns after it against their cells.
        printed.append({column, source->findField(column.fieldName)});
        x += w;
    }

    // The page footer's lines, then the moment the report was made at the right below them.
    form.pageFooter = textBlock(PageFooter, BandKind::PageFooter);
    const double footerLine = fontHeightMm(PageFooter.font()) + 1;
    // The time stamp is placed at the present height, so the height may grow only afterwards: two
    // footer lines of 5 mm put it at 10 and make the band 15.
    form.pageFooter.add(ReportElement::systemValue({0, form.pageFooter.heightMm, width, footerLine},
                                                   SystemValue::DateTime)
                            .aligned(Qt::AlignRight | Qt::AlignVCenter));
    form.pageFooter.heightMm += footerLine;
    // textBlock() disables a footer without lines of its own, but the time stamp has to print
    // anyway.
    form.pageFooter.enabled = true;
    form.summary = textBlock(Summary, BandKind::Summary);

    // The rows as the grid shows them, read from the grid's data set as the preparation goes:
    // the report walks its own rows while the window's cursor stays on its record.
    // A record being edited is posted first (an unchanged new one is dropped), as the grid
    // shows it once it is left.
    if (source->isActive())
        source->checkBrowseMode();
    QList<ds::Field *> fields;
    for (const Printed &p : printed)
        fields << p.field;
    auto *rows = new TQRDBGridReportRows(source, fields);
    if (SelectedRecordsOnly) {
        // The grid's rows are the rows of its data set's buffer.
        QList<int> chosen;
        if (m_grid->selectionModel())
            for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
                chosen << index.row();
        // The selection need not come in row order. Rows picked as 7, 2, 4 are printed as 2, 4, 7.
        std::sort(chosen.begin(), chosen.end());
        QList<ds::RowPtr> only;
        for (int row : chosen)
            if (ds::RowPtr r = source->bufferRow(row))
                only << r;
        // Called even when nothing is selected: an empty list prints no rows, whereas a list never
        // set would print them all.
        rows->setOnlyRows(only);
    }

    if (BeforePrint)
        BeforePrint(form);
    // Made after BeforePrint, so that the handler's changes to the form are in the report.
    auto report = std::make_unique<PreviewReport>(form, rows);
    // The report becomes the owner of the rows, so the caller has only the report to keep and
    // delete.
    rows->setParent(report.get());
    return report;
}

void TQRDBGridReport::Preview()
{
    // Held here until the modal preview returns, since the preview works on a bare pointer. With
    // no grid or data set nothing is shown.
    const std::unique_ptr<PreviewReport> report = build();
    if (report)
        TrNewQRPreview::previewModal(report.get());
}
