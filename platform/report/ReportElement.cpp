/*
 * Builds elements by starting from a default-constructed one, setting its kind and rectangle, and
 * filling just the members that kind needs. Everything else keeps the struct's defaults until the
 * chained setters change it on the returned value.
 */
#include "platform/report/ReportElement.h"

namespace report {

ReportElement ReportElement::label(const QRectF &rectMm, const QString &text)
{
    ReportElement e;
    e.kind = ElementKind::Text;
    e.rectMm = rectMm;
    e.text = text;
    return e;
}

ReportElement ReportElement::field(const QRectF &rectMm, const QString &fieldName)
{
    ReportElement e;
    e.kind = ElementKind::Field;
    e.rectMm = rectMm;
    e.fieldName = fieldName;
    return e;
}

// The hooks are taken by value and moved in, so the element owns them; whatever they capture by
// reference must outlive the element and its copies.
ReportElement ReportElement::computed(const QRectF &rectMm, ValueHook value, FormatHook format)
{
    ReportElement e;
    e.kind = ElementKind::Computed;
    e.rectMm = rectMm;
    e.valueHook = std::move(value);
    e.formatHook = std::move(format);
    return e;
}

ReportElement ReportElement::sum(const QRectF &rectMm, const QString &fieldName)
{
    ReportElement e;
    e.kind = ElementKind::RunningSum;
    e.rectMm = rectMm;
    e.fieldName = fieldName;
    return e;
}

// Here valueHook supplies the amounts and fieldName stays empty; the overload taking a field name
// does the reverse.
ReportElement ReportElement::sum(const QRectF &rectMm, ValueHook value)
{
    ReportElement e;
    e.kind = ElementKind::RunningSum;
    e.rectMm = rectMm;
    e.valueHook = std::move(value);
    return e;
}

ReportElement ReportElement::count(const QRectF &rectMm)
{
    ReportElement e;
    e.kind = ElementKind::RunningSum;
    // Counting needs neither fieldName nor valueHook, so there is no field type to derive the cell
    // kind from and it is set outright below.
    e.aggregate = Aggregate::Count;
    e.rectMm = rectMm;
    e.cellKind = CellKind::Number;
    return e;
}

ReportElement ReportElement::systemValue(const QRectF &rectMm, SystemValue value,
                                         const QString &prefix)
{
    ReportElement e;
    e.kind = ElementKind::System;
    e.rectMm = rectMm;
    e.system = value;
    e.text = prefix;
    return e;
}

ReportElement ReportElement::line(const QRectF &rectMm, double widthMm)
{
    ReportElement e;
    e.kind = ElementKind::Line;
    e.rectMm = rectMm;
    e.penWidthMm = widthMm;
    return e;
}

ReportElement ReportElement::frameBox(const QRectF &rectMm, const FrameLines &sides)
{
    ReportElement e;
    e.kind = ElementKind::Frame;
    e.rectMm = rectMm;
    e.frame = sides;
    // The width is copied at this moment: a later framed() call replaces frame but leaves
    // penWidthMm as it was.
    e.penWidthMm = sides.widthMm;
    return e;
}

ReportElement ReportElement::shapeBox(const QRectF &rectMm, ShapeKind shape, const QColor &fill)
{
    ReportElement e;
    e.kind = ElementKind::Shape;
    e.rectMm = rectMm;
    e.shape = shape;
    // The default argument is an invalid QColor, which leaves the background transparent.
    e.background = fill;
    return e;
}

ReportElement ReportElement::image(const QRectF &rectMm, const QImage &picture)
{
    ReportElement e;
    e.kind = ElementKind::Picture;
    e.rectMm = rectMm;
    e.picture = picture;
    return e;
}

ReportElement ReportElement::barcode(const QRectF &rectMm, const QString &fieldName, DrawHook draw)
{
    ReportElement e;
    e.kind = ElementKind::Barcode;
    e.rectMm = rectMm;
    e.fieldName = fieldName;
    e.drawHook = std::move(draw);
    return e;
}

ReportElement ReportElement::barcode(const QRectF &rectMm, ValueHook value, DrawHook draw)
{
    ReportElement e;
    e.kind = ElementKind::Barcode;
    e.rectMm = rectMm;
    e.valueHook = std::move(value);
    e.drawHook = std::move(draw);
    return e;
}

} // namespace report
