#pragma once
// Puts bands onto pages: opens a page with its page header, the title on the first page and
// the column header; flows the column bands (column header, group bands, detail, child bands)
// down the columns and the full-width ones (title, summary) across the page; moves a band that
// does not fit to the next column or page whole (a band taller than a whole column is put at
// the top of a fresh one and cut at the bottom margin); closes a page with its footer, joins
// its touching rules (LineMerger), and hands every page closed to the prepared report.

#include "platform/report/BandRenderer.h"
#include "platform/report/ReportForm.h"

#include <functional>
#include <vector>

namespace report {

class PreparedReport;

class PageComposer
{
public:
    struct Hooks
    {
        // The context bands are made with on a page (the current row, that page number).
        std::function<ReportContext(int pageNumber)> context;
        // The group headers to print again at the top of a new page.
        std::function<std::vector<const ReportBand *>()> repeatedHeaders;
        // A page has been appended to the report (its number, from 1).
        std::function<void(int pageNumber)> pageClosed;
        // A band with running sums that reset has been put onto the page.
        std::function<void(const ReportBand &)> bandPlaced;
    };

    PageComposer(const ReportForm &form, PreparedReport &report, BandRenderer &renderer,
                 Hooks hooks);

    // Lays out the band and then its children (the caller has decided that it prints).
    void place(const ReportBand &band);
    // Opens the first page when nothing has been placed yet (a report of no rows that prints).
    void ensurePage();
    // Closes the last page (as the last one).
    void finish();

    int pageNumber() const { return m_page; }
    bool hasOpenPage() const { return m_pageOpen; }

private:
    bool isFullWidth(const ReportBand &band) const;
    void openPage();
    void closePage(bool last);
    void startColumn(int column);
    void advance();
    bool fits(double heightMm) const;
    // Renders the band (and its children when kept together) for the current page.
    std::vector<BandImage> renderBlock(const ReportBand &band, bool withChildren);
    void putFixed(const ReportBand &band); // page-opening bands, no fit check
    void put(const BandImage &image, double x);
    double columnX() const;
    double bandWidth(const ReportBand &band) const;
    bool printsOnThisPage(const ReportBand &band, bool last) const;

    const ReportForm &m_form;
    PreparedReport &m_report;
    BandRenderer &m_renderer;
    Hooks m_hooks;

    std::vector<PageItem> m_items;
    QSizeF m_paper;
    QRectF m_printable;
    bool m_pageOpen = false;
    int m_page = 0;
    int m_column = 0;
    double m_y = 0;
    double m_columnTop = 0;
    double m_bottom = 0;
    double m_maxY = 0;
    bool m_columnEmpty = true; // nothing but the headers in the column yet
};

} // namespace report
