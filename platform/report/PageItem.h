#pragma once
// The items of a prepared page's display list, all in millimetres from the sheet's top left
// corner: text runs (with the font, alignment and the typed value behind the text, for
// exporters), lines, rectangles and shapes, pictures and recorded drawings (barcodes).

#include "platform/report/ReportTypes.h"

#include <QColor>
#include <QLineF>
#include <QPicture>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QVariant>
#include <memory>
#include <variant>

namespace report {

// The members stand in this order so that an item takes 80 bytes: a page of a long list holds
// some 400 of them.
struct TextItem
{
private:
    enum class ValueKind : unsigned char
    {
        Null,
        Double,
        Integer,
        Date,
        DateTime,
        Text
    };

public:
    QRectF rect;
    QString text; // may hold pageCountMark() where the page count goes
    int font = 0; // index into the report's fonts
    QRgb colour = 0xff000000;

private:
    double m_number = 0;

public:
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    CellKind cellKind = CellKind::Text;

private:
    ValueKind m_valueKind = ValueKind::Null;

public:
    // The value printed, for exporters: a number, a date or a date and time (null for plain
    // labels), kept as one number beside the text; any other value stands for the printed text.
    QVariant value() const;
    void setValue(const QVariant &value);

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
