#pragma once
// Draws prepared pages on any QPainter at any scale: the preview's image at a zoom, a printer's
// page, a PDF or SVG page. The page count of a finished report fills the page-count marks.
//
//   PageRenderer r(*report);
//   QImage image = r.pageImage(0, 150, 96);            // page 1 at 150 % of a 96 dpi screen
//   r.drawPage(painter, 0, QRectF(0, 0, w, h));         // onto any device rectangle

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace report {

class PreparedReport;
class PreparedPage;

class PageRenderer
{
public:
    explicit PageRenderer(const PreparedReport &report);

    // Draws page index (from 0) so that the sheet fills target (in the painter's units),
    // white paper first when paper is set.
    void drawPage(QPainter &painter, int index, const QRectF &target, bool paper = true) const;
    // Draws a page with the painter's units in millimetres (the caller's transform).
    void drawPageMm(QPainter &painter, const PreparedPage &page) const;
    // The sheet's size in pixels at a zoom in percent on a device of dpi dots per inch.
    QSize pixelSize(int index, double zoomPercent, double dpi) const;
    // The page as an image at the zoom (a white sheet; a null image outside the range).
    QImage pageImage(int index, double zoomPercent, double dpi = 96) const;

private:
    const PreparedReport &m_report;
};

} // namespace report
