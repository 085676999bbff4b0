/*
 * Turns a label style and a list of labels into a prepared A4 report. Labels gather in m_labels,
 * refusedCodes can tell beforehand which codes would not print, and prepare loads them into an
 * in-memory dataset and builds the band that is repeated for each. The header is measured from the
 * top and the footer from the bottom, and the barcode gets the height between them. Check and
 * print share labelSymbol and the same width, so they agree on what is refused.
 */
#include "labels/TQRLabelForm.h"

#include "platform/barcode/BarcodePainter.h"
#include "platform/barcode/Encoder.h"
#include "platform/report/FontSpec.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Preparer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

// Text heights are reckoned in pixels of a 96 dpi screen, where one pixel is 25.4 / 96, about
// 0.265 mm, whatever device prints.
constexpr double ScreenDpi = 96;
constexpr double MmPerInch = 25.4;

double pixelsToMm(double pixels)
{
    return pixels * MmPerInch / ScreenDpi;
}

int lineCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString t = text;
    // The pair goes first, or "\r\n" would count as two breaks. "A\r\nB" gives 2 lines, and a
    // break at the end adds one more.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return int(t.count(QLatin1Char('\n'))) + 1;
}

QFont printFont(const QFont &font)
{
    QFont f = font;
    f.setFamily(report::FontSpec::standIn(font.family()));
    return f;
}

QString millimetres(double mm)
{
    return QLocale(QLocale::Russian, QLocale::Russia).toString(mm, 'f', 1);
}

// The code encoded for a label widthMm wide: a symbol that does not fit across the label
// would lose its bars or its quiet zones at the label's edges and is refused like a code the
// symbology cannot carry.
barcode::EncodedSymbol labelSymbol(barcode::Symbology symbology, const QString &code,
                                   double moduleMm, double widthMm)
{
    // A code the symbology cannot carry comes back as it is, with its own reason, before its width
    // is looked at.
    barcode::EncodedSymbol symbol = barcode::Encoder::encode(symbology, code);
    if (!symbol.isValid())
        return symbol;
    // The quiet zones are counted in modules like the bars: 10 + 100 + 10 modules of 0.3 mm need
    // 36 mm. The tiny tolerance below keeps rounding from refusing a symbol that fits exactly.
    const double needed =
        (symbol.quietLeft() + symbol.moduleCount() + symbol.quietRight()) * moduleMm;
    if (needed <= widthMm + 1e-6)
        return symbol;
    return barcode::EncodedSymbol::refused(
        symbology, code,
        barcode::Refusal(barcode::RefusalKind::TooWide,
                         QStringLiteral("штрих-код шириной %1 мм не помещается на ярлык шириной "
                                        "%2 мм")
                             .arg(millimetres(needed), millimetres(widthMm))));
}

// The symbols of one print, each code encoded once however many labels carry it.
class SymbolCache
{
public:
    // The key is the code alone, so the symbology, module and width must hold for the whole life
    // of the cache; prepare makes a new one each time.
    SymbolCache(barcode::Symbology symbology, double moduleMm, double widthMm)
        : m_symbology(symbology), m_moduleMm(moduleMm), m_widthMm(widthMm)
    {}
    // Refused symbols are kept as well. The reference points into the hash and may not survive the
    // next insertion, so use it before asking for another code.
    const barcode::EncodedSymbol &symbol(const QString &code)
    {
        auto it = m_symbols.find(code);
        if (it == m_symbols.end())
            it = m_symbols.insert(code, labelSymbol(m_symbology, code, m_moduleMm, m_widthMm));
        return *it;
    }

private:
    barcode::Symbology m_symbology;
    double m_moduleMm;
    double m_widthMm;
    QHash<QString, barcode::EncodedSymbol> m_symbols;
};

} // namespace

barcode::BarcodeStyle TQRLabelForm::fittedStyle(const barcode::EncodedSymbol &symbol,
                                                const barcode::BarcodeStyle &style, double heightMm,
                                                const QPaintDevice &device)
{
    barcode::BarcodeStyle fitted = style;
    // The height of the digits is what remains of the whole symbol once the bars are taken off; it
    // is 0 or near it when no digits are shown.
    const double textMm =
        barcode::BarcodePainter::symbolSizeMm(symbol, style, device).height() - style.barHeightMm;
    if (style.barHeightMm + textMm <= heightMm)
        return fitted;
    // The label cuts off what falls below its barcode area: the bars give up height to the
    // digits, unless that leaves them less than half the area, when the digits give way.
    const double bars = heightMm - textMm;
    // With 20 mm bars and 4 mm digits, an area of 20 mm leaves 16 mm of bars and keeps the digits.
    // An area of 6 mm would leave 2, less than half, so the bars take all 6 and the digits go.
    if (textMm > 0 && bars >= heightMm / 2) {
        fitted.barHeightMm = bars;
    } else {
        fitted.barHeightMm = std::max(0.0, heightMm);
        fitted.showText = false;
    }
    return fitted;
}

TQRLabelForm::TQRLabelForm(const LabelStyle &style) : m_style(style)
{
    // The field names are those the report elements in prepare refer to, and their order is the
    // order in which its rows are filled.
    m_entries.setObjectName(QStringLiteral("LabelBandItems"));
    m_entries.addFields({
        {.name = "HEADER", .type = ds::FieldType::String, .size = 4000},
        {.name = "FOOTER", .type = ds::FieldType::String, .size = 4000},
        {.name = "CODE", .type = ds::FieldType::String, .size = 200},
    });
    m_entries.open();
}

TQRLabelForm::~TQRLabelForm() = default;

barcode::Symbology TQRLabelForm::symbology() const
{
    return barcode::symbologyForBarType(m_style.barType);
}

barcode::BarcodeStyle TQRLabelForm::barcodeStyle() const
{
    barcode::BarcodeStyle s;
    // The coefficient counts tenths of a millimetre: 3 gives modules 0.3 mm wide.
    s.moduleWidthMm = 0.1 * m_style.barWidthCoef;
    s.barHeightMm = m_style.barHeightMm;
    s.barColor = m_style.barColor;
    s.background = Qt::transparent;
    s.showText = m_style.showCode;
    s.font = printFont(m_style.codeStyle.font);
    s.textColor = m_style.codeStyle.color;
    s.textAlignment = m_style.codeStyle.alignment & Qt::AlignHorizontal_Mask;
    return s;
}

// Each copy is a label of its own in the list; a count of 0 or less adds none.
void TQRLabelForm::addLabel(const LabelEntry &entry, int copies)
{
    for (int i = 0; i < copies; ++i)
        m_labels.append(entry);
}

void TQRLabelForm::clearLabels()
{
    m_labels.clear();
}

// Each distinct code is tried once and reported in the order of its first label, however many
// copies there are.
QList<RefusedLabelCode> TQRLabelForm::refusedCodes() const
{
    QList<RefusedLabelCode> refused;
    QHash<QString, bool> seen;
    for (const LabelEntry &e : m_labels) {
        if (seen.contains(e.code))
            continue;
        seen.insert(e.code, true);
        const barcode::EncodedSymbol symbol =
            labelSymbol(symbology(), e.code, barcodeStyle().moduleWidthMm, labelWidthMm());
        if (!symbol.isValid())
            refused.append({e.code, symbol.refusal().reason()});
    }
    return refused;
}

double TQRLabelForm::textHeightMm(const QString &text, const QFont &font)
{
    // The one-dot image only lends its resolution to the font metrics: 96 dpi is 3780 dots per
    // metre after rounding. The measured height thus does not depend on the real screen or
    // printer.
    QImage screen(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = int(std::lround(ScreenDpi / MmPerInch * 1000));
    screen.setDotsPerMeterX(dotsPerMeter);
    screen.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF metrics(printFont(font), &screen);
    // Each line is rounded up and given one pixel more: two lines of 14.2 pixels make 2 * (15 + 1)
    // = 32 pixels, about 8.47 mm. An empty text takes no height.
    return pixelsToMm(lineCount(text) * (std::ceil(metrics.height()) + 1));
}

double TQRLabelForm::labelWidthMm() const
{
    return form().page.columnWidthMm();
}

QRectF TQRLabelForm::headerRectMm() const
{
    return QRectF(0, 0, labelWidthMm(), textHeightMm(m_style.header, m_style.headerStyle.font));
}

// Anchored to the label's lower edge, so a longer footer grows upwards and takes height from the
// barcode.
QRectF TQRLabelForm::footerRectMm() const
{
    const double height = textHeightMm(m_style.footer, m_style.footerStyle.font);
    return QRectF(0, m_style.heightMm - height, labelWidthMm(), height);
}

// On a 40 mm label with an 8 mm header and a 6 mm footer the area starts at about 8.26 mm and is
// about 25.74 mm high. Texts that fill the label leave it 0, never a negative height.
QRectF TQRLabelForm::barcodeRectMm() const
{
    const double top = headerRectMm().bottom() + pixelsToMm(1);
    const double height = m_style.heightMm - top - footerRectMm().height();
    return QRectF(0, top, labelWidthMm(), std::max(0.0, height));
}

// Sets up the page only; prepare adds the band. labelWidthMm calls this method, so nothing here
// may ask for the label's width in return.
report::ReportForm TQRLabelForm::form() const
{
    report::ReportForm f;
    f.title = QStringLiteral("Ярлыки");
    f.printIfEmpty = true;
    f.page.paper = report::PaperKind::A4;
    f.page.orientation =
        m_style.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    f.page.marginsMm = m_style.marginsMm;
    // The engine prints a column count below 1 in one column.
    f.page.columns = std::max(1, m_style.columns);
    f.page.columnSpacingMm = m_style.columnSpaceMm;
    return f;
}

std::shared_ptr<report::PreparedReport> TQRLabelForm::prepare()
{
    report::ReportForm f = form();
    // A reference into f, so what is added below lands in the form that the preparer gets.
    report::ReportBand &label = f.detail; // LabelBand
    label = report::ReportBand(report::BandKind::Detail, m_style.heightMm);
    label.stretch = false;
    label.keepWithChildren = true;

    const QRectF header = headerRectMm();
    const QRectF footer = footerRectMm();
    const QRectF code = barcodeRectMm();
    // Wrapping is off because textHeightMm counts only the line breaks in the text; a wrapped line
    // would need height that was not reserved.
    const auto text = [](const QRectF &rect, const char *field, const LabelTextStyle &style) {
        report::ReportElement e = report::ReportElement::field(rect, QLatin1String(field));
        e.font = report::FontSpec::of(style.font, 8);
        e.alignment = (style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        e.wordWrap = false;
        e.colour = style.color;
        return e;
    };
    label.add(text(header, "HEADER", m_style.headerStyle));
    label.add(text(footer, "FOOTER", m_style.footerStyle));

    // Shared with the drawing callback, which holds its own reference, so the symbols last as long
    // as the callback does, even after prepare returns.
    auto cache =
        std::make_shared<SymbolCache>(symbology(), barcodeStyle().moduleWidthMm, code.width());
    const barcode::BarcodeStyle barStyle = barcodeStyle();
    label.add(report::ReportElement::barcode(
        code, QStringLiteral("CODE"),
        [cache, barStyle](QPainter &painter, const QRectF &rectMm, const QVariant &value) {
            // The painter works in millimetres; the barcode painter in the device's dots.
            const QPaintDevice *device = painter.device();
            const double dotsX = device->logicalDpiX() / MmPerInch;
            const double dotsY = device->logicalDpiY() / MmPerInch;
            const barcode::EncodedSymbol &symbol = cache->symbol(value.toString());
            painter.save();
            // Undoes the millimetre scale: at 300 dpi a millimetre is about 11.8 dots, so one unit
            // becomes one dot. The save and restore around it keep the change from the elements
            // drawn next.
            painter.scale(1 / dotsX, 1 / dotsY);
            barcode::BarcodePainter::paint(painter, rectMm, symbol,
                                           fittedStyle(symbol, barStyle, rectMm.height(), *device));
            painter.restore();
        }));
    // ChildBand: the gap between label rows, kept with its label.
    if (m_style.rowSpaceMm > 0)
        label.addChild(m_style.rowSpaceMm);

    // The values go in by position, so they must follow the field order set in the constructor:
    // header, footer, code.
    QList<QVariantList> rows;
    rows.reserve(m_labels.size());
    for (const LabelEntry &e : std::as_const(m_labels))
        rows.append({e.header, e.footer, e.code});
    // Emptied first, so that preparing again does not add to the rows of the previous run.
    m_entries.emptyTable();
    m_entries.loadRows(rows);

    report::Preparer preparer(f, &m_entries);
    preparer.prepareNow();
    std::shared_ptr<report::PreparedReport> prepared = preparer.report();
    prepared->setTitle(f.title);
    return prepared;
}
