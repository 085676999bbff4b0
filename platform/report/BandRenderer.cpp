/*
 * Turns a band's elements into positioned display items for one row and page. Rendering takes two
 * passes: the first evaluates each element that is to be printed and measures wrapping texts,
 * which settles the band's height; the second emits the items with that height known. Evaluation
 * gives a text, a typed value and a cell kind, which travel together into the text items. Fonts
 * and pictures go to the prepared report, and the items keep what it returns for them.
 */
#include "platform/report/BandRenderer.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/NumberFormat.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/TextLayouter.h"

#include <QLocale>
#include <QPainter>

namespace report {

namespace {

// Goes by the stored type, not the content: a string of digits is text, and so is a bool.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// An invalid or null-typed value falls through to Text.
CellKind kindOfValue(const QVariant &v)
{
    if (isNumber(v))
        return CellKind::Number;
    if (isDate(v))
        return CellKind::Date;
    return CellKind::Text;
}

CellKind kindOfField(const ds::Field &field)
{
    // Currency is asked first, since a currency field of a numeric type would otherwise end as a
    // plain Number.
    if (field.isCurrency())
        return CellKind::Money;
    if (ds::isNumeric(field.type()))
        return CellKind::Number;
    if (field.type() == ds::FieldType::Date || field.type() == ds::FieldType::DateTime)
        return CellKind::Date;
    return CellKind::Text;
}

// Adds a separate line item for each side that is switched on, and nothing when none is.
void addFrame(std::vector<PageItem> &items, const QRectF &r, const FrameLines &f)
{
    if (!f.any())
        return;
    auto line = [&](QPointF a, QPointF b) {
        items.push_back(LineItem{{a, b}, f.colour, f.widthMm});
    };
    if (f.top)
        line(r.topLeft(), r.topRight());
    if (f.bottom)
        line(r.bottomLeft(), r.bottomRight());
    if (f.left)
        line(r.topLeft(), r.bottomLeft());
    if (f.right)
        line(r.topRight(), r.bottomRight());
}

// A wrapping text that stays on one line in a box a quarter of a line higher than one line does
// not grow its box (a fallback font for some of its letters stays within that); measuring its
// wrapped height can be spared.
bool fitsItsBox(const QString &text, const FontSpec &font, const QRectF &rectMm)
{
    // For a line height of 4 mm the box must be at least 5 mm high. The height test comes first,
    // so a box that is too low skips the width test.
    return rectMm.height() >= 1.25 * TextLayouter::lineHeightMm(font) &&
           TextLayouter::fitsOneLine(text, font, rectMm.width());
}

// These are the kinds that render turns into a TextItem; only they can grow with their text.
bool isTextual(ElementKind k)
{
    return k == ElementKind::Text || k == ElementKind::Field || k == ElementKind::Computed ||
           k == ElementKind::RunningSum || k == ElementKind::System;
}

} // namespace

// The report is kept by reference and must outlive the renderer. The sums function may be empty;
// running sums then have no value.
BandRenderer::BandRenderer(PreparedReport &report, const FontSpec &baseFont, SumValue sums)
    : m_report(report), m_baseFont(baseFont), m_sums(std::move(sums))
{}

QString BandRenderer::defaultText(const QVariant &value, const QString &displayFormat)
{
    // A null gives an empty text rather than a zero or an empty date.
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumber(value)) {
        if (!displayFormat.isEmpty())
            return ds::NumberFormat::format(value.toDouble(), displayFormat);
        // The shortest digits that still read back as the same number, without an exponent: 0.1
        // shows one decimal, not a tail of rounding digits.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QLocale().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return QLocale().toString(value.toLongLong());
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(displayFormat.isEmpty() ? QStringLiteral("dd.MM.yyyy")
                                                               : displayFormat);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(
            displayFormat.isEmpty() ? QStringLiteral("dd.MM.yyyy hh:mm") : displayFormat);
    return value.toString();
}

// Works out what an element shows without placing it. Lines, frames, shapes and pictures have
// nothing to evaluate and come back with the defaults.
BandRenderer::Made BandRenderer::evaluate(const ReportElement &e, const ReportContext &ctx) const
{
    Made m;
    switch (e.kind) {
    case ElementKind::Text:
        m.text = e.text;
        break;
    case ElementKind::Field: {
        m.value = ctx.value(e.fieldName);
        const ds::Field *field = ctx.field(e.fieldName);
        // The formatting hook comes before the display format, and the field's own text is used
        // only when neither is given.
        if (e.formatHook)
            m.text = e.formatHook(m.value);
        else if (!e.displayFormat.isEmpty())
            m.text = defaultText(m.value, e.displayFormat);
        else
            m.text = ctx.text(e.fieldName);
        // The element's own kind wins, then the field's, which can tell money from a number; the
        // value's type decides only when the context knows no such field.
        m.kind = e.cellKind ? *e.cellKind : field ? kindOfField(*field) : kindOfValue(m.value);
        break;
    }
    case ElementKind::Computed:
        // Without a value hook the value is invalid; a formatting hook is still called with it,
        // while the default text is empty.
        m.value = e.valueHook ? e.valueHook(ctx) : QVariant();
        m.text = e.formatHook ? e.formatHook(m.value) : defaultText(m.value, e.displayFormat);
        m.kind = e.cellKind ? *e.cellKind : kindOfValue(m.value);
        break;
    case ElementKind::RunningSum:
        m.value = m_sums ? m_sums(e) : QVariant();
        m.text = e.formatHook ? e.formatHook(m.value) : defaultText(m.value, e.displayFormat);
        m.kind = e.cellKind ? *e.cellKind : kindOfValue(m.value);
        // A sum takes the kind of its field, so a total of a currency field is Money and not just
        // a Number. This needs a current row, and is left out when a value hook is set.
        if (!e.cellKind && !e.valueHook && !e.fieldName.isEmpty() && ctx.hasRow())
            if (const ds::Field *field = ctx.field(e.fieldName))
                m.kind = kindOfField(*field);
        break;
    case ElementKind::System: {
        QString v;
        switch (e.system) {
        case SystemValue::PageNumber:
            v = QString::number(ctx.pageNumber());
            m.value = ctx.pageNumber();
            m.kind = CellKind::Number;
            break;
        case SystemValue::PageCount:
            // The mark goes into the text in place of a number, so the value stays unset and the
            // kind stays Text.
            v = TextItem::pageCountMark();
            break;
        case SystemValue::PageOfPages:
            v = QStringLiteral("%1 из %2").arg(ctx.pageNumber()).arg(TextItem::pageCountMark());
            break;
        case SystemValue::Date:
            v = ctx.madeAt().date().toString(
                e.displayFormat.isEmpty() ? QStringLiteral("dd.MM.yyyy") : e.displayFormat);
            m.value = ctx.madeAt().date();
            m.kind = CellKind::Date;
            break;
        case SystemValue::Time:
            v = ctx.madeAt().time().toString(e.displayFormat.isEmpty() ? QStringLiteral("hh:mm:ss")
                                                                       : e.displayFormat);
            break;
        case SystemValue::DateTime:
            v = ctx.madeAt().toString(e.displayFormat.isEmpty()
                                          ? QStringLiteral("dd.MM.yyyy hh:mm:ss")
                                          : e.displayFormat);
            break;
        case SystemValue::ReportTitle:
            v = ctx.title();
            break;
        }
        m.text = e.text + v;
        // With a label in front the text is no longer a bare number or date: "No. " and page 3
        // make "No. 3". The typed value is dropped so that it cannot stand for the whole text.
        if (!e.text.isEmpty()) {
            m.value = QVariant();
            m.kind = CellKind::Text;
        }
        break;
    }
    case ElementKind::Barcode:
        m.value = e.valueHook ? e.valueHook(ctx) : ctx.value(e.fieldName);
        break;
    default:
        break;
    }
    // The system values above do not look at the element's own kind, so it is applied here, after
    // the label has had its say.
    if (e.cellKind)
        m.kind = *e.cellKind;
    return m;
}

// The band itself is not changed: boxes grow in local copies, so the same band can be rendered
// again for the next row from its designed sizes.
BandImage BandRenderer::render(const ReportBand &band, const ReportContext &ctx, double widthMm)
{
    // An element's font comes from the element, else from the band, else from the base font.
    const FontSpec bandFont = band.font ? *band.font : m_baseFont;
    struct Placed
    {
        const ReportElement *element;
        Made made;
        QRectF rect;
        FontSpec font;
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(band.elements.size()));
    // Starting from the designed height means that a band can grow but never shrink.
    double height = band.heightMm;
    for (const ReportElement &e : band.elements) {
        // An element that is not printed leaves no item and does not count towards the height.
        if (e.printIf && !e.printIf(ctx))
            continue;
        Placed p{&e, evaluate(e, ctx), e.rectMm, e.font ? *e.font : bandFont};
        // Growth needs the consent of both the element and the band; the quick fit test comes last
        // and spares the costly measuring.
        if (isTextual(e.kind) && e.wordWrap && e.autoStretch && band.stretch &&
            !fitsItsBox(p.made.text, p.font, p.rect)) {
            const double h = TextLayouter::heightMm(p.made.text, p.font, p.rect.width(), true);
            if (h > p.rect.height())
                p.rect.setHeight(h);
            // In a 10 mm band, a box at 2 mm whose text needs 12 mm ends at 14 mm, and the band
            // becomes 14 mm high. Tops stay as designed.
            height = std::max(height, p.rect.bottom());
        }
        placed.push_back(std::move(p));
    }

    BandImage image;
    image.heightMm = height;
    // One item for each element and four to spare; backgrounds and frames may need more, and the
    // vector then grows by itself.
    image.items.reserve(placed.size() + 4);
    const QRectF bandRect(0, 0, widthMm, height);
    // The band's fill comes first in the list, ahead of the elements that stand on it.
    if (band.colour.isValid())
        image.items.push_back(RectItem{bandRect, ShapeKind::Rectangle, QColor(), band.colour, 0});

    for (Placed &p : placed) {
        const ReportElement &e = *p.element;
        // The band's growth is added to the box: one 10 mm high in a band that went from 10 to 14
        // mm becomes 14 mm high. It has to wait for this pass, as any later element could still
        // have raised the height.
        if (e.stretchWithBand && height > band.heightMm)
            p.rect.setBottom(p.rect.bottom() + (height - band.heightMm));
        // A shape carries the background as its own fill; a rectangle behind it would also colour
        // the corners of a shape that is not rectangular.
        if (e.background.isValid() && e.kind != ElementKind::Shape)
            image.items.push_back(
                RectItem{p.rect, ShapeKind::Rectangle, QColor(), e.background, 0});
        switch (e.kind) {
        case ElementKind::Text:
        case ElementKind::Field:
        case ElementKind::Computed:
        case ElementKind::RunningSum:
        case ElementKind::System: {
            TextItem t;
            t.rect = p.rect;
            t.text = p.made.text;
            t.text.squeeze();
            t.font = m_report.fontIndex(p.font);
            t.alignment = e.alignment;
            t.wordWrap = e.wordWrap;
            t.colour = e.colour.rgba();
            t.cellKind = p.made.kind;
            // A typed value is stored only for numbers, money and dates; for the Text kind the
            // text is all there is.
            if (p.made.kind != CellKind::Text)
                t.setValue(p.made.value);
            image.items.push_back(std::move(t));
            break;
        }
        case ElementKind::Line: {
            const QRectF &r = p.rect;
            // The line is the diagonal of its box, so a box of zero height gives a horizontal line
            // and one of zero width a vertical line.
            image.items.push_back(LineItem{{r.topLeft(), r.bottomRight()}, e.colour, e.penWidthMm});
            break;
        }
        case ElementKind::Frame:
            // With sides chosen only those are drawn, in the element's colour and pen width
            // instead of the frame's own. With none chosen the element is a whole rectangle
            // without a fill.
            if (e.frame.any()) {
                FrameLines f = e.frame;
                f.colour = e.colour;
                f.widthMm = e.penWidthMm;
                addFrame(image.items, p.rect, f);
            } else {
                image.items.push_back(
                    RectItem{p.rect, ShapeKind::Rectangle, e.colour, QColor(), e.penWidthMm});
            }
            break;
        case ElementKind::Shape:
            image.items.push_back(RectItem{p.rect, e.shape, e.colour, e.background, e.penWidthMm});
            break;
        case ElementKind::Picture:
            if (!e.picture.isNull())
                image.items.push_back(
                    PictureItem{p.rect, m_report.addPicture(e.picture), e.keepAspect});
            break;
        case ElementKind::Barcode:
            // The drawing is recorded with its origin at the box's corner and the box's size; the
            // item's rectangle gives its place. A null value leaves no drawing.
            if (e.drawHook && !p.made.value.isNull()) {
                auto picture = std::make_shared<QPicture>();
                QPainter painter(picture.get());
                e.drawHook(painter, QRectF(QPointF(0, 0), p.rect.size()), p.made.value);
                // Recording must be finished before the picture is handed over to the item.
                painter.end();
                image.items.push_back(DrawingItem{p.rect, std::move(picture)});
            }
            break;
        }
        // A Frame element has drawn its sides above, and would get them twice here.
        if (e.kind != ElementKind::Frame)
            addFrame(image.items, p.rect, e.frame);
    }
    // Comes last and follows the grown height, so the frame encloses the stretched texts too.
    addFrame(image.items, bandRect, band.frame);
    return image;
}

} // namespace report
