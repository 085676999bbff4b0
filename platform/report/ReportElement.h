#pragma once
// One element of a band, placed in millimetres from the band's top left corner: a text, a
// field, a computed value, a running sum, a line, frame, shape, picture, barcode or system
// value. Elements are plain data with hooks; the factory functions and the chained setters
// keep a form's definition short:
//
//   band.add(ReportElement::field({0, 0, 30, 5}, "PRICE").aligned(Qt::AlignRight)
//                .kind(CellKind::Money).formatted(moneyText));
//   band.add(ReportElement::sum({150, 0, 30, 5}, sumOfLine).resetting().formatted(moneyText));

#include "platform/report/FontSpec.h"
#include "platform/report/FrameLines.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportTypes.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QPainter;

namespace report {

// A value computed from the row (Computed, RunningSum, Barcode, group keys).
using ValueHook = std::function<QVariant(const ReportContext &)>;
// The printed text of a value (Field, Computed, RunningSum).
using FormatHook = std::function<QString(const QVariant &)>;
// Whether a band or element prints for this row or page.
using PrintIfHook = std::function<bool(const ReportContext &)>;
// Paints a barcode of the value into rectMm (millimetres, the painter's units). The painting
// is recorded when the band is laid out and replayed at any scale.
using DrawHook =
    std::function<void(QPainter &painter, const QRectF &rectMm, const QVariant &value)>;

struct ReportElement
{
    ElementKind kind = ElementKind::Text;
    QRectF rectMm;         // from the band's top left corner
    QString text;          // Text: the text; System: written before the value
    QString fieldName;     // Field, Barcode, RunningSum: the field read (when no valueHook)
    QString displayFormat; // numbers: a picture of ds::NumberFormat; dates: a QDate format
    ValueHook valueHook;   // Computed, RunningSum, Barcode: the value of the row
    FormatHook formatHook; // Field, Computed, RunningSum: the printed text of the value
    PrintIfHook printIf;   // the element prints only when it answers true
    SystemValue system = SystemValue::PageNumber;
    Aggregate aggregate = Aggregate::Sum;
    bool resetAfterPrint = false; // RunningSum: starts again at zero after it has printed

    std::optional<FontSpec> font; // the band's font when not given
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool autoStretch = false;     // a wrapping text grows downwards, and its band with it
    bool stretchWithBand = false; // the element reaches the bottom of a band that grew
    QColor colour = Qt::black;    // text and lines
    QColor background;            // invalid: transparent
    FrameLines frame;             // lines around the element
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidthMm = 0.2;          // Line, Frame, Shape
    QImage picture;                   // Picture
    bool keepAspect = true;           // Picture
    DrawHook drawHook;                // Barcode
    std::optional<CellKind> cellKind; // what exporters take the value for; from the field type
                                      // (money for currency fields) when not given

    // ---- factories
    static ReportElement label(const QRectF &rectMm, const QString &text);
    static ReportElement field(const QRectF &rectMm, const QString &fieldName);
    static ReportElement computed(const QRectF &rectMm, ValueHook value, FormatHook format = {});
    // The sum of a field (or of value) over the detail rows printed.
    static ReportElement sum(const QRectF &rectMm, const QString &fieldName);
    static ReportElement sum(const QRectF &rectMm, ValueHook value);
    static ReportElement count(const QRectF &rectMm);
    static ReportElement systemValue(const QRectF &rectMm, SystemValue value,
                                     const QString &prefix = QString());
    static ReportElement line(const QRectF &rectMm, double widthMm = 0.2);
    static ReportElement frameBox(const QRectF &rectMm, const FrameLines &sides);
    static ReportElement shapeBox(const QRectF &rectMm, ShapeKind shape, const QColor &fill = {});
    static ReportElement image(const QRectF &rectMm, const QImage &picture);
    static ReportElement barcode(const QRectF &rectMm, const QString &fieldName, DrawHook draw);
    static ReportElement barcode(const QRectF &rectMm, ValueHook value, DrawHook draw);

    // ---- chained setters
    ReportElement &withFont(const FontSpec &f)
    {
        font = f;
        return *this;
    }
    ReportElement &aligned(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    ReportElement &wrapping(bool grow = true)
    {
        wordWrap = true;
        autoStretch = grow;
        return *this;
    }
    ReportElement &toBandBottom()
    {
        stretchWithBand = true;
        return *this;
    }
    ReportElement &formatted(FormatHook hook)
    {
        formatHook = std::move(hook);
        return *this;
    }
    ReportElement &format(const QString &picture)
    {
        displayFormat = picture;
        return *this;
    }
    ReportElement &kindOfCell(CellKind k)
    {
        cellKind = k;
        return *this;
    }
    ReportElement &resetting(bool on = true)
    {
        resetAfterPrint = on;
        return *this;
    }
    ReportElement &when(PrintIfHook hook)
    {
        printIf = std::move(hook);
        return *this;
    }
    ReportElement &framed(const FrameLines &f)
    {
        frame = f;
        return *this;
    }
    ReportElement &coloured(const QColor &c)
    {
        colour = c;
        return *this;
    }
    ReportElement &filled(const QColor &c)
    {
        background = c;
        return *this;
    }
};

} // namespace report
