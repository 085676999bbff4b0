/*
 * Paints a page's display list by giving the painter a transform from millimetres to the target
 * and then drawing the items with their stored coordinates. pageImage sizes a bitmap with
 * pixelSize and goes through drawPage, which sets the transform and calls drawPageMm; callers with
 * a millimetre transform of their own can enter there. Items are painted in list order, so a later
 * one covers an earlier one.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/TextLayouter.h"

#include <QPainter>
#include <cmath>

namespace report {

namespace {

QPen penOf(const QColor &colour, double widthMm)
{
    QPen pen(colour);
    if (widthMm <= 0) {
        pen.setWidth(0); // cosmetic: one device pixel at every scale
    } else {
        pen.setWidthF(widthMm);
    }
    // Flat caps end a line exactly at its end points; QPen's default square cap would lengthen it
    // by half the pen width at each end.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

PageRenderer::PageRenderer(const PreparedReport &report) : m_report(report) {}

QSize PageRenderer::pixelSize(int index, double zoomPercent, double dpi) const
{
    const auto page = m_report.page(index);
    const QSizeF mm = page ? page->sizeMm() : m_report.pageSettings().paperSizeMm();
    // Pixels per millimetre: at 96 dpi and 100 % it is 3.7795, so an A4 sheet of 210 × 297 mm
    // gives 794 × 1123 pixels. An index without a page is measured by the report's paper settings.
    const double f = dpi / 25.4 * zoomPercent / 100.0;
    return QSize(int(std::lround(mm.width() * f)), int(std::lround(mm.height() * f)));
}

QImage PageRenderer::pageImage(int index, double zoomPercent, double dpi) const
{
    if (!m_report.page(index))
        return {};
    const QSize size = pixelSize(index, zoomPercent, dpi);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is white already, so no paper is asked for. The target is the rounded pixel size,
    // which makes the sheet reach the last row and column.
    drawPage(painter, index, QRectF(QPointF(0, 0), QSizeF(size)), false);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

void PageRenderer::drawPage(QPainter &painter, int index, const QRectF &target, bool paper) const
{
    const auto page = m_report.page(index);
    if (!page)
        return;
    painter.save();
    if (paper)
        painter.fillRect(target, Qt::white);
    // Translation comes before scaling, so the offset counts in the target's units and not in
    // millimetres. The two axes are scaled separately, since a target rounded to pixels seldom has
    // quite the sheet's proportions.
    painter.translate(target.topLeft());
    painter.scale(target.width() / page->sizeMm().width(),
                  target.height() / page->sizeMm().height());
    drawPageMm(painter, *page);
    painter.restore();
}

void PageRenderer::drawPageMm(QPainter &painter, const PreparedPage &page) const
{
    // While the report is still being prepared this is the number of pages so far, so a page drawn
    // early may show a smaller total than later.
    const int pageCount = m_report.pageCount();
    for (const PageItem &item : page.items()) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            TextLayouter::draw(painter, t->resolvedText(pageCount), m_report.font(t->font), t->rect,
                               t->alignment, t->wordWrap, QColor::fromRgba(t->colour));
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            painter.setPen(penOf(l->colour, l->widthMm));
            painter.drawLine(l->line);
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            painter.setPen(r->pen.isValid() ? penOf(r->pen, r->widthMm) : QPen(Qt::NoPen));
            painter.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            switch (r->shape) {
            case ShapeKind::Rectangle:
                painter.drawRect(r->rect);
                break;
            case ShapeKind::RoundedRectangle: {
                // A sixth of the shorter side: a box of 60 × 12 mm gets corners of 2 mm.
                const double radius = std::min(r->rect.width(), r->rect.height()) / 6;
                painter.drawRoundedRect(r->rect, radius, radius);
                break;
            }
            case ShapeKind::Ellipse:
                painter.drawEllipse(r->rect);
                break;
            }
            // The fill must not carry over to what is drawn next.
            painter.setBrush(Qt::NoBrush);
        } else if (const auto *p = std::get_if<PictureItem>(&item)) {
            // An index outside the report's pictures also gives a null image, and the item is
            // passed over.
            const QImage image = m_report.picture(p->picture);
            if (image.isNull())
                continue;
            QRectF where = p->rect;
            if (p->keepAspect && image.width() > 0 && image.height() > 0) {
                // The picture is fitted whole and centred: 200 × 100 pixels in a frame of 40 × 40
                // mm become 40 × 20 mm, placed 10 mm down.
                QSizeF s = QSizeF(image.size()).scaled(where.size(), Qt::KeepAspectRatio);
                where = QRectF(where.topLeft() + QPointF((where.width() - s.width()) / 2,
                                                         (where.height() - s.height()) / 2),
                               s);
            }
            painter.drawImage(where, image);
        } else if (const auto *d = std::get_if<DrawingItem>(&item)) {
            if (!d->picture)
                continue;
            painter.save();
            // Intersecting keeps a clip the caller has set; the restore below drops this one
            // together with the drawing's transform.
            painter.setClipRect(d->rect, Qt::IntersectClip);
            painter.translate(d->rect.topLeft());
            // A picture replayed on a device of another resolution (a PDF, a printer) is
            // scaled by the ratio of the two; the drawing is in millimetres whatever the
            // device, so that scaling is undone.
            if (QPaintDevice *device = painter.device()) {
                // A drawing recorded at 96 dpi and replayed at 1200 dpi would come out 12.5 times
                // too large; 96 / 1200 = 0.08 brings it back to millimetres.
                const double sx = double(d->picture->logicalDpiX()) / device->logicalDpiX();
                const double sy = double(d->picture->logicalDpiY()) / device->logicalDpiY();
                painter.scale(sx, sy);
            }
            painter.drawPicture(QPointF(0, 0), *d->picture);
            painter.restore();
        }
    }
}

} // namespace report
