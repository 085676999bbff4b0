#pragma once
// The items of a prepared page's display list, all in millimetres from the sheet's top left
// corner: text runs (with the font, alignment and the typed value behind the text, for
// exporters), lines, rectangles and shapes, pictures and recorded drawings (barcodes).

#include "platform/report/ReportTypes.h"

#include <QColor>
#include <QLineF>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <memory>
#include <variant>

namespace report {

struct TextItem
{
    QRectF rect;
    QString text; // may hold pageCountMark() where the page count goes
    int font = 0; // index into the report's fonts
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    QColor colour = Qt::black;
    CellKind cellKind = CellKind::Text;
    QVariant value; // the value printed: a number, a date or the text; null for plain labels

    // Stands in the text for the page count until the report is finished.
    static QChar pageCountMark() { return QChar(0xE000); }
    bool hasPageCount() const { return text.contains(pageCountMark()); }
    QString resolvedText(int pageCount) const;
};

struct LineItem
{
    QLineF line;
    QColor colour = Qt::black;
    double widthMm = 0.2; // 0: the thinnest line the device draws
};

struct RectItem
{
    QRectF rect;
    ShapeKind shape = ShapeKind::Rectangle;
    QColor pen;  // invalid: no outline
    QColor fill; // invalid: not filled
    double widthMm = 0.2;
};

struct PictureItem
{
    QRectF rect;
    int picture = 0; // index into the report's pictures
    bool keepAspect = true;
};

struct DrawingItem
{
    QRectF rect;
    std::shared_ptr<const QPicture> picture; // recorded in millimetres from rect's corner
};

using PageItem = std::variant<TextItem, LineItem, RectItem, PictureItem, DrawingItem>;

// The item moved by offset (millimetres).
PageItem translated(const PageItem &item, const QPointF &offset);

} // namespace report
