/*
 * Measures and draws text through one shared line-breaking routine, so a height computed while
 * laying out a page matches what is later drawn. Layout works in pixels at a fixed resolution,
 * while callers pass and receive millimetres; kPxPerMm converts at the boundary. Resolved fonts,
 * line heights and text advances are remembered in static lists for the life of the program,
 * because the same few fonts and texts come back row after row.
 */
#include "platform/report/TextLayouter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <vector>

namespace report {

namespace {

constexpr double kPxPerMm = TextLayouter::kDpi / 25.4;

// A one-pixel image that exists only to carry the resolution. Measuring against it keeps line
// breaks the same whatever screen or printer the text ends up on.
const QPaintDevice *layoutDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(std::lround(TextLayouter::kDpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(TextLayouter::kDpi / 0.0254)));
        return image;
    }();
    return &device;
}

QString layoutText(const QString &text)
{
    QString t = text;
    // The pair goes first; replacing single characters first would turn one Windows line ending
    // into two breaks. QTextLayout breaks lines at LineSeparator.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return t;
}

struct Lines
{
    double height = 0; // logical px
    double width = 0;  // widest line, logical px
};

// Lays text out into layout for a box width px wide; returns its extent.
Lines layOut(QTextLayout &layout, double widthPx, bool wrap)
{
    // A wrapped width is kept at 1 px or more, so a box of zero or negative width still gets a
    // usable line width.
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Design metrics are unhinted, so widths scale evenly when the painter's resolution differs.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    Lines extent;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Without wrapping the line is as long as its text; the caller aligns it.
        line.setLineWidth(wrap ? std::max(1.0, widthPx) : 1.0e7);
        // Lines are stacked by hand: the height gathered so far is the top of the next line.
        line.setPosition(QPointF(0, extent.height));
        extent.height += line.height();
        extent.width = std::max(extent.width, line.naturalTextWidth());
    }
    layout.endLayout();
    return extent;
}

} // namespace

QFont TextLayouter::layoutFont(const FontSpec &font)
{
    // Few fonts are in use at a time: a short list compared field by field.
    static std::vector<std::pair<FontSpec, QFont>> cache;
    for (const auto &[known, resolved] : cache)
        if (known == font)
            return resolved;
    QFont f(font.toFont(), layoutDevice());
    f.setStyleStrategy(QFont::PreferOutline);
    cache.emplace_back(font, f);
    return f;
}

double TextLayouter::heightMm(const QString &text, const FontSpec &font, double widthMm, bool wrap)
{
    // Empty text still takes the height of one line, though its width is zero and nothing is drawn
    // for it.
    if (text.isEmpty())
        return lineHeightMm(font);
    QTextLayout layout(layoutText(text), layoutFont(font), layoutDevice());
    return layOut(layout, widthMm * kPxPerMm, wrap).height / kPxPerMm;
}

double TextLayouter::naturalWidthMm(const QString &text, const FontSpec &font)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(layoutText(text), layoutFont(font), layoutDevice());
    return layOut(layout, 0, false).width / kPxPerMm;
}

// Height of a single unwrapped line, laid out once per distinct font.
double TextLayouter::lineHeightMm(const FontSpec &font)
{
    static std::vector<std::pair<FontSpec, double>> cache;
    for (const auto &[known, height] : cache)
        if (known == font)
            return height;
    QTextLayout layout(QStringLiteral("Xg"), layoutFont(font), layoutDevice());
    const double h = layOut(layout, 0, false).height / kPxPerMm;
    cache.emplace_back(font, h);
    return h;
}

// A quick test that avoids a full layout. It leans towards false: text with a line break never
// fits, and a near fit is refused.
bool TextLayouter::fitsOneLine(const QString &text, const FontSpec &font, double widthMm)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator)
            return false;
    // The metrics of each font in use, with the advances of the texts measured (names and
    // units repeat from row to row); a long run starts the remembered advances afresh.
    struct Measured
    {
        FontSpec font;
        QFontMetricsF metrics;
        QHash<QString, double> advances;
    };
    static std::vector<Measured> cache;
    Measured *measured = nullptr;
    for (Measured &m : cache)
        if (m.font == font)
            measured = &m;
    if (!measured) {
        cache.push_back({font, QFontMetricsF(layoutFont(font), layoutDevice()), {}});
        // Taken after the push, since growing the vector may move its elements.
        measured = &cache.back();
    }
    const double width = widthMm * kPxPerMm;
    // Every letter at its widest fits; else the advance, with a margin for the shaping of the
    // layout, which may differ from the metrics' advance.
    if (double(text.size()) * measured->metrics.maxWidth() < width)
        return true;
    auto it = measured->advances.constFind(text);
    if (it == measured->advances.constEnd()) {
        if (measured->advances.size() > 50000)
            measured->advances.clear();
        it = measured->advances.insert(text, measured->metrics.horizontalAdvance(text));
    }
    // The margin is 2 percent plus one pixel: an advance of 100 px needs a box wider than 103 px.
    return it.value() * 1.02 + 1 < width;
}

void TextLayouter::draw(QPainter &painter, const QString &text, const FontSpec &font,
                        const QRectF &rectMm, Qt::Alignment alignment, bool wrap,
                        const QColor &colour)
{
    if (text.isEmpty())
        return;
    QTextLayout layout(layoutText(text), layoutFont(font), layoutDevice());
    const double widthPx = rectMm.width() * kPxPerMm;
    const double heightPx = rectMm.height() * kPxPerMm;
    const Lines extent = layOut(layout, widthPx, wrap);

    // Text taller than its box gets a negative top when bottom-aligned or centred: 30 px of text
    // centred in 20 px starts at -5, and both ends are then clipped.
    double top = 0;
    if (alignment & Qt::AlignBottom)
        top = heightPx - extent.height;
    else if (alignment & Qt::AlignVCenter)
        top = (heightPx - extent.height) / 2;
    // Half a pixel of tolerance keeps rounding differences from switching the clip on.
    const bool clip = extent.width > widthPx + 0.5 || extent.height > heightPx + 0.5 || top < 0;

    painter.save();
    // The clip must be set before the transform below, while the painter still counts in the units
    // of rectMm. Intersecting keeps a clip the caller has already set.
    if (clip)
        painter.setClipRect(rectMm, Qt::IntersectClip);
    painter.translate(rectMm.topLeft());
    // From here on the painter works in layout pixels, with the origin at the corner of the box.
    painter.scale(1.0 / kPxPerMm, 1.0 / kPxPerMm);
    painter.setPen(colour);
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // Each line is shifted by its own natural width, because an unwrapped line is laid out far
        // wider than the box and could not be aligned by the layout. The line adds its stacked
        // position to this offset itself.
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = widthPx - line.naturalTextWidth();
        else if (alignment & Qt::AlignHCenter)
            x = (widthPx - line.naturalTextWidth()) / 2;
        line.draw(&painter, QPointF(x, top));
    }
    painter.restore();
}

} // namespace report
