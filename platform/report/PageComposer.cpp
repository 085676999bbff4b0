/*
 * Stacks rendered bands down the columns of a page and appends finished pages to the report. place
 * opens a page when none is open, renders the band, moves on if it does not fit, and lets put
 * shift the items to the current position and lower m_y. openPage sets the page's limits and
 * prints its headers; closePage adds the footer and hands the page over. Call finish after the
 * last band, or the page still open never reaches the report.
 */
#include "platform/report/PageComposer.h"

#include "platform/report/LineMerger.h"
#include "platform/report/PreparedReport.h"

namespace report {

namespace {
// Lets a band that exactly fills the page stay on it despite rounding in the summed heights.
constexpr double kEpsilon = 0.001;
}

PageComposer::PageComposer(const ReportForm &form, PreparedReport &report, BandRenderer &renderer,
                           Hooks hooks)
    : m_form(form), m_report(report), m_renderer(renderer), m_hooks(std::move(hooks)),
      m_paper(form.page.paperSizeMm()), m_printable(form.page.printableRectMm())
{}

bool PageComposer::isFullWidth(const ReportBand &band) const
{
    switch (band.kind) {
    case BandKind::Title:
    case BandKind::PageHeader:
    case BandKind::PageFooter:
    case BandKind::Summary:
        return true;
    default:
        return m_form.page.columns <= 1;
    }
}

double PageComposer::columnX() const
{
    // With a left edge of 10, columns 60 wide and a spacing of 5, column 2 starts at 10 + 2 * 65 =
    // 140.
    return m_printable.left() +
           m_column * (m_form.page.columnWidthMm() + m_form.page.columnSpacingMm);
}

double PageComposer::bandWidth(const ReportBand &band) const
{
    return isFullWidth(band) ? m_printable.width() : m_form.page.columnWidthMm();
}

bool PageComposer::printsOnThisPage(const ReportBand &band, bool last) const
{
    if (!band.enabled)
        return false;
    if (m_page == 1 && !band.printOnFirstPage)
        return false;
    if (last && !band.printOnLastPage)
        return false;
    return true;
}

std::vector<BandImage> PageComposer::renderBlock(const ReportBand &band, bool withChildren)
{
    // The context carries the current page number, so m_page must be right before anything is
    // rendered.
    const ReportContext ctx = m_hooks.context(m_page);
    std::vector<BandImage> block;
    block.push_back(m_renderer.render(band, ctx, bandWidth(band)));
    if (withChildren)
        for (const ReportBand &child : band.children)
            if (child.enabled && (!child.printIf || child.printIf(ctx)))
                block.push_back(m_renderer.render(child, ctx, bandWidth(band)));
    return block;
}

void PageComposer::put(const BandImage &image, double x)
{
    const QPointF offset(x, m_y);
    for (const PageItem &item : image.items)
        m_items.push_back(translated(item, offset));
    m_y += image.heightMm;
    // Keeps the lowest point reached by any column, where a full-width band may start.
    m_maxY = std::max(m_maxY, m_y);
}

void PageComposer::putFixed(const ReportBand &band)
{
    for (const BandImage &image : renderBlock(band, true))
        put(image, isFullWidth(band) ? m_printable.left() : columnX());
    if (m_hooks.bandPlaced) {
        m_hooks.bandPlaced(band);
        for (const ReportBand &child : band.children)
            m_hooks.bandPlaced(child);
    }
}

void PageComposer::openPage()
{
    ++m_page;
    m_pageOpen = true;
    m_items.clear();
    m_column = 0;
    m_y = m_printable.top();
    m_maxY = m_y;

    // The footer is rendered here only for its height, which the bands must leave free; closePage
    // renders it again to print it. Whether this page is the last is not known yet, so the space
    // is kept in either case.
    double footer = 0;
    if (printsOnThisPage(m_form.pageFooter, false)) {
        for (const BandImage &image : renderBlock(m_form.pageFooter, true))
            footer += image.heightMm;
    }
    m_bottom = m_printable.bottom() - footer;

    if (printsOnThisPage(m_form.pageHeader, false) &&
        (!m_form.pageHeader.printIf || m_form.pageHeader.printIf(m_hooks.context(m_page))))
        putFixed(m_form.pageHeader);
    if (m_page == 1 && m_form.titleBand.enabled &&
        (!m_form.titleBand.printIf || m_form.titleBand.printIf(m_hooks.context(m_page))))
        putFixed(m_form.titleBand);
    // Later columns start at this height too, below the page header and title.
    m_columnTop = m_y;
    startColumn(0);
}

void PageComposer::startColumn(int column)
{
    m_column = column;
    m_y = m_columnTop;
    if (m_form.columnHeader.enabled)
        putFixed(m_form.columnHeader);
    if (m_hooks.repeatedHeaders)
        for (const ReportBand *header : m_hooks.repeatedHeaders())
            putFixed(*header);
    // Set after the headers, so a column holding nothing else still counts as empty.
    m_columnEmpty = true;
}

void PageComposer::closePage(bool last)
{
    // Without an open page nothing is appended, so a finish with no band placed adds no page.
    if (!m_pageOpen)
        return;
    if (printsOnThisPage(m_form.pageFooter, last)) {
        std::vector<BandImage> block = renderBlock(m_form.pageFooter, true);
        double height = 0;
        for (const BandImage &image : block)
            height += image.heightMm;
        // The footer stands on the bottom edge of the printable area, wherever the bands ended.
        m_y = m_printable.bottom() - height;
        for (const BandImage &image : block)
            put(image, m_printable.left());
        if (m_hooks.bandPlaced)
            m_hooks.bandPlaced(m_form.pageFooter);
    }
    // A grid's cell sides become one rule per row and per column edge.
    LineMerger::merge(m_items);
    m_report.appendPage(std::make_shared<const PreparedPage>(m_paper, std::move(m_items)));
    m_items = {};
    m_pageOpen = false;
    if (m_hooks.pageClosed)
        m_hooks.pageClosed(m_page);
}

void PageComposer::advance()
{
    // With two columns, column 0 leads to column 1, and column 1 to a new page.
    if (m_column + 1 < std::max(1, m_form.page.columns)) {
        startColumn(m_column + 1);
        return;
    }
    closePage(false);
    openPage();
}

bool PageComposer::fits(double heightMm) const
{
    return m_y + heightMm <= m_bottom + kEpsilon;
}

void PageComposer::ensurePage()
{
    if (!m_pageOpen)
        openPage();
}

void PageComposer::place(const ReportBand &band)
{
    if (!band.enabled)
        return;
    ensurePage();
    const bool fullWidth = isFullWidth(band);
    if (fullWidth && m_form.page.columns > 1) {
        // Below whatever the columns hold; the columns start again under it.
        m_y = m_maxY;
    }
    std::vector<BandImage> block = renderBlock(band, band.keepWithChildren);
    double height = 0;
    for (const BandImage &image : block)
        height += image.heightMm;
    // With a bottom of 280, a block 15 high at 270 moves on. In an empty column it is placed even
    // if too tall, since a fresh page would give it no more room.
    if (!fits(height) && !m_columnEmpty) {
        if (fullWidth) {
            // A full-width band skips any columns left and goes straight to a new page.
            closePage(false);
            openPage();
        } else {
            advance();
        }
        // The move may have changed the page, so the block is rendered again with the new context.
        block = renderBlock(band, band.keepWithChildren);
    }
    const double x = fullWidth ? m_printable.left() : columnX();
    for (const BandImage &image : block)
        put(image, x);
    m_columnEmpty = false;
    if (fullWidth && m_form.page.columns > 1)
        m_columnTop = m_y;
    if (m_hooks.bandPlaced) {
        m_hooks.bandPlaced(band);
        if (band.keepWithChildren)
            for (const ReportBand &child : band.children)
                m_hooks.bandPlaced(child);
    }
    // Children not kept with their band are placed one by one, each free to break to the next
    // column or page and to bring its own children.
    if (!band.keepWithChildren) {
        const ReportContext ctx = m_hooks.context(m_page);
        for (const ReportBand &child : band.children)
            if (child.enabled && (!child.printIf || child.printIf(ctx)))
                place(child);
    }
}

void PageComposer::finish()
{
    closePage(true);
}

} // namespace report
