/*
 * Turns a symbol measured in modules and millimetres into filled rectangles in device dots. The
 * paint method takes the scale from the painter's device, then either hands an invalid symbol to
 * paintMark or measures a valid one with symbolSizeMm and places background, bars and text from
 * that size. Bars and text are laid out in millimetres and converted last, while the mark works
 * out its pens and its text plate in dots.
 */
#include "platform/barcode/BarcodePainter.h"

#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPainter>

namespace barcode {

namespace {

constexpr double MmPerInch = 25.4;

// Dots per millimetre, kept apart for the two axes because a device may have different resolutions
// across and down.
struct Scale
{
    double x;
    double y;
    QRectF toDevice(const QRectF &mm) const
    {
        return QRectF(mm.left() * x, mm.top() * y, mm.width() * x, mm.height() * y);
    }
};

Scale scaleOf(const QPaintDevice &device)
{
    return Scale{device.logicalDpiX() / MmPerInch, device.logicalDpiY() / MmPerInch};
}

double textHeightMm(const BarcodeStyle &style, const QPaintDevice &device)
{
    // Measured for the given device, as the font's height in dots depends on its resolution; 20
    // dots at 96 dpi (about 3.78 dots per mm) come to about 5.3 mm.
    const QFontMetricsF metrics(style.font, &device);
    return metrics.height() / scaleOf(device).y;
}

// Leaves the painter's pen, brush and font changed; paint restores them afterwards.
void paintMark(QPainter &painter, const QRectF &areaMm, const EncodedSymbol &symbol,
               const BarcodeStyle &style, const Scale &scale)
{
    const QRectF box =
        scale.toDevice(QRectF(areaMm.left(), areaMm.top(), areaMm.width(), style.barHeightMm));
    if (style.background.alpha() > 0)
        painter.fillRect(box, style.background);
    QPen pen(style.barColor);
    pen.setWidthF(0.3 * scale.x);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its line, so half its width is taken off each side to keep the stroke
    // inside the box.
    const double inset = pen.widthF() / 2;
    const QRectF frame = box.adjusted(inset, inset, -inset, -inset);
    painter.drawRect(frame);
    pen.setWidthF(0.15 * scale.x);
    painter.setPen(pen);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.bottomLeft(), frame.topRight());

    // The code on a plate of its own in the middle, so the crossing lines do not hide it.
    const QString text = BarcodePainter::markText(symbol);
    painter.setFont(style.font);
    const QFontMetricsF metrics(style.font, painter.device());
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    QRectF plate(QPointF(0, 0), textSize + QSizeF(metrics.averageCharWidth() * 2, 0));
    plate.moveCenter(frame.center());
    // A transparent background still gets a white plate, otherwise the crossing lines would run
    // through the code.
    painter.fillRect(plate, style.background.alpha() > 0 ? style.background : QColor(Qt::white));
    painter.setPen(style.textColor);
    painter.drawText(plate, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace

QString BarcodePainter::markText(const EncodedSymbol &symbol)
{
    return QStringLiteral("! ") + symbol.code();
}

QSizeF BarcodePainter::symbolSizeMm(const EncodedSymbol &symbol, const BarcodeStyle &style,
                                    const QPaintDevice &device)
{
    // Quiet zones of 11 and 7 modules around 95 give 113 modules, or 11.3 mm at 0.1 mm each.
    const double width =
        (symbol.quietLeft() + symbol.moduleCount() + symbol.quietRight()) * style.moduleWidthMm;
    double height = style.barHeightMm;
    if (style.showText || !symbol.isValid())
        height += TextGapMm + textHeightMm(style, device);
    return QSizeF(width, height);
}

void BarcodePainter::paint(QPainter &painter, const QRectF &areaMm, const EncodedSymbol &symbol,
                           const BarcodeStyle &style)
{
    QPaintDevice *device = painter.device();
    if (!device)
        return;
    const Scale scale = scaleOf(*device);
    painter.save();
    // Bars whose edges fall on whole dots: adjacent bars and spaces keep their widths to
    // within one dot instead of greying at the edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!symbol.isValid()) {
        paintMark(painter, areaMm, symbol, style, scale);
        painter.restore();
        return;
    }

    const QSizeF size = symbolSizeMm(symbol, style, *device);
    // For a symbol wider than the area the offset is negative: 40 mm in 30 starts 5 mm to the left
    // and overflows equally on both sides.
    const double left = areaMm.left() + (areaMm.width() - size.width()) / 2;
    const double top = areaMm.top();
    if (style.background.alpha() > 0)
        painter.fillRect(scale.toDevice(QRectF(left, top, size.width(), size.height())),
                         style.background);

    const double barsLeft = left + symbol.quietLeft() * style.moduleWidthMm;
    // All bars in one call: a recorded picture, a PDF or a printer then carries one command
    // for the symbol instead of one for every bar.
    QList<QRectF> bars;
    // Runs alternate starting with a bar, so 5 runs hold 3 bars.
    bars.reserve((symbol.runs().size() + 1) / 2);
    int module = 0;
    bool bar = true;
    // Runs 2, 1, 3 at 0.1 mm give a bar 0.2 mm wide at 0 and one 0.3 mm wide at 0.3. Each position
    // comes from the whole module count, so rounding errors do not add up from bar to bar.
    for (int run : symbol.runs()) {
        if (bar) {
            const QRectF mm(barsLeft + module * style.moduleWidthMm, top, run * style.moduleWidthMm,
                            style.barHeightMm);
            bars.append(scale.toDevice(mm));
        }
        module += run;
        bar = !bar;
    }
    // An outline would widen the bars and narrow the spaces.
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.barColor);
    painter.drawRects(bars.constData(), int(bars.size()));

    if (style.showText && !symbol.humanText().isEmpty()) {
        const double barsWidth = symbol.moduleCount() * style.moduleWidthMm;
        const QRectF textMm(barsLeft, top + style.barHeightMm + TextGapMm, barsWidth,
                            textHeightMm(style, *device));
        Qt::Alignment horizontal = style.textAlignment & Qt::AlignHorizontal_Mask;
        if (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight)
            horizontal = Qt::AlignHCenter;
        painter.setFont(style.font);
        painter.setPen(style.textColor);
        // TextDontClip: digits wider than narrow bars still show in full.
        painter.drawText(scale.toDevice(textMm),
                         horizontal | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         symbol.humanText());
    }
    painter.restore();
}

} // namespace barcode
