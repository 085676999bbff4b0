// The barcode library: each symbology drawn into an image at 300 dpi and read back by an
// independent decoder (zbarimg) to the same text, with its bars, spaces, quiet zones and
// height measured on the image; Code 128 held to code sets A, B and C; refused codes with
// their reason and their mark; check digits from worked examples of the standards.

#include "platform/barcode/BarcodePainter.h"
#include "platform/barcode/CheckDigits.h"
#include "platform/barcode/Code128Encoder.h"
#include "platform/barcode/Encoder.h"
#include "platform/barcode/ZintEncoder.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zint.h>

using namespace barcode;

// Drives the barcode library from text to pixels and back. Encoder turns a code into an
// EncodedSymbol, draw() paints it through BarcodePainter into an image, and the small helpers
// measure that image in pixels and millimetres; save() and decode() then pass it to zbarimg. A
// refused code takes the same path, but its symbol has no runs and what gets painted is a mark.
// Symbology and RefusalKind are declared as metatypes so that they can be columns of the data
// tables. The read-back tests share one temporary directory and a file counter, and skip the
// decoding when zbarimg is not found.
Q_DECLARE_METATYPE(barcode::Symbology)
Q_DECLARE_METATYPE(barcode::RefusalKind)

namespace {

constexpr double Dpi = 300.0;
// About 11.81 pixels to the millimetre, so a 0.2 mm module is about 2.36 pixels wide and cannot
// fall on whole pixels everywhere.
constexpr double DotsPerMm = Dpi / 25.4;
// 5 mm is 59 pixels of white on each side, which keeps the symbol off the edges of the image.
constexpr double MarginMm = 5.0;
// About 1.18 pixels: enough for an edge that moves to the nearest pixel, too little for a run that
// is two pixels off.
constexpr double ToleranceMm = 0.1;

// An image at 300 dpi with the symbol drawn at MarginMm from its top left corner, in an area
// exactly as wide as the symbol with its quiet zones.
struct Drawing
{
    QImage image;
    // In millimetres from the image's top left corner; the tests find the expected place of the
    // first bar from it.
    QRectF areaMm;
};

// The size has to be known before the image can be made, so it is asked for against a one-pixel
// probe of the same resolution. An areaWidthMm of 0 takes the symbol's own width; a refused symbol
// has no modules to give one, so its test passes a width.
Drawing draw(const EncodedSymbol &symbol, const BarcodeStyle &style, double areaWidthMm = 0)
{
    QImage probe(1, 1, QImage::Format_RGB32);
    // QImage counts dots per metre: 300 / 0.0254 rounds to 11811. The probe and the final image
    // must agree, or text measured on one would not fit the area laid out on the other.
    probe.setDotsPerMeterX(qRound(Dpi / 0.0254));
    probe.setDotsPerMeterY(qRound(Dpi / 0.0254));
    const QSizeF size = BarcodePainter::symbolSizeMm(symbol, style, probe);
    const double width = areaWidthMm > 0 ? areaWidthMm : size.width();
    Drawing d;
    d.areaMm = QRectF(MarginMm, MarginMm, width, size.height());
    // Rounded up, so that a fraction of a pixel widens the margin instead of cutting it.
    d.image = QImage(qCeil((width + 2 * MarginMm) * DotsPerMm),
                     qCeil((size.height() + 2 * MarginMm) * DotsPerMm), QImage::Format_RGB32);
    d.image.setDotsPerMeterX(probe.dotsPerMeterX());
    d.image.setDotsPerMeterY(probe.dotsPerMeterY());
    // A new QImage holds undefined pixels; without the fill the scans would meet random dark ones.
    d.image.fill(Qt::white);
    QPainter painter(&d.image);
    BarcodePainter::paint(painter, d.areaMm, symbol, style);
    // Ended before the return, so that the image is not copied or moved while a painter is still
    // active on it.
    painter.end();
    return d;
}

// Goes by brightness and not by colour, so that coloured bars count too: navy (0, 0, 128) has a
// grey value of 20, white has 255.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The lengths of the dark and light runs along one row of pixels, from the first dark pixel
// to the last one.
struct ScanLine
{
    // Stays -1, with runs empty, when the row has no dark pixel.
    int firstDark = -1;
    // Dark and light in turn, starting and ending with dark: even indexes are bars, odd ones are
    // spaces, and the count is odd unless the row is blank.
    QList<int> runs;
};

// Goes over the row twice: first to find the outermost dark pixels, then to measure between them,
// so that the white on either side never becomes a run. Light, light, dark, dark, light, dark
// gives firstDark 2 and runs 2, 1, 1.
ScanLine scanRow(const QImage &image, int y)
{
    ScanLine line;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (isDark(image.pixel(x, y))) {
            if (line.firstDark < 0)
                line.firstDark = x;
            last = x;
        }
    }
    if (line.firstDark < 0)
        return line;
    bool dark = true;
    int run = 0;
    for (int x = line.firstDark; x <= last; ++x) {
        if (isDark(image.pixel(x, y)) == dark) {
            ++run;
        } else {
            line.runs.append(run);
            dark = !dark;
            run = 1;
        }
    }
    // The loop stores a run only when the colour changes, so the last bar is still open here.
    line.runs.append(run);
    return line;
}

// How many pixels of the column are dark from the first dark one down, without a break.
int darkHeight(const QImage &image, int x)
{
    int y = 0;
    while (y < image.height() && !isDark(image.pixel(x, y)))
        ++y;
    // Counting stops at the first light pixel, so the white gap under a bar keeps the digits below
    // out of its height. A blank column gives 0.
    int height = 0;
    while (y < image.height() && isDark(image.pixel(x, y))) {
        ++y;
        ++height;
    }
    return height;
}

double toMm(double pixels)
{
    return pixels / DotsPerMm;
}

// Cuts the fraction off: 5 mm is 59.06 pixels and gives 59. Checks near an edge have to allow for
// that pixel.
int toPixel(double mm)
{
    return int(mm * DotsPerMm);
}

// Empty when the program is not on the search path; the tests take that as the sign to skip the
// reading back.
QString zbarimg()
{
    return QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
}

// zbarimg's lines "TYPE:data" for the files, in the order it printed them.
QStringList decode(const QStringList &files)
{
    // One process reads all the files, up to a minute in total. Nothing in the output names the
    // file, so callers with several files rely on the order of the lines. When nothing is printed
    // the list is empty.
    QProcess process;
    process.start(zbarimg(), QStringList{QStringLiteral("-q")} + files);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

BarcodeStyle labelStyle(double moduleWidthMm, double barHeightMm)
{
    // Fields not set here keep the defaults of BarcodeStyle. Tests that need another colour,
    // alignment or no text change the returned copy.
    BarcodeStyle style;
    style.moduleWidthMm = moduleWidthMm;
    style.barHeightMm = barHeightMm;
    style.showText = true;
    style.font = QFont(QStringLiteral("DejaVu Sans"));
    style.font.setPointSizeF(8);
    return style;
}

} // namespace

// QtTest runs the private slots in the order of their declaration and calls each test once for
// every row of the _data slot of the same name. The directory and the counter outlive the single
// tests, so images saved by one remain on disk while the others run.
class tst_barcode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void shouldDecodeWhatItDraws_data();
    void shouldDecodeWhatItDraws();

    void shouldEncodeUpcENumberSystem1WithTheOtherParities();
    void shouldDrawCode39AndCodabarWideBarsThreeTimesTheNarrow_data();
    void shouldDrawCode39AndCodabarWideBarsThreeTimesTheNarrow();

    void shouldHoldCode128ToTheForcedCodeSet_data();
    void shouldHoldCode128ToTheForcedCodeSet();
    void shouldAgreeWithZintWhereZintChoosesTheSameCodeSet_data();
    void shouldAgreeWithZintWhereZintChoosesTheSameCodeSet();
    void shouldDecodeEveryCode128CheckSymbol();

    void shouldRefuseWhatTheSymbologyCannotCarry_data();
    void shouldRefuseWhatTheSymbologyCannotCarry();

    void shouldGiveCheckDigitsOfTheStandards_data();
    void shouldGiveCheckDigitsOfTheStandards();

    void shouldAlignTheDigitsUnderTheBars_data();
    void shouldAlignTheDigitsUnderTheBars();

    void shouldLeaveOutTheDigitsUnlessAsked();

    void shouldChooseSymbologyByBarType_data();
    void shouldChooseSymbologyByBarType();

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    QString save(const QImage &image);
};

void tst_barcode::initTestCase()
{
    // When this fails QtTest runs none of the tests, so save() can count on a directory that
    // exists.
    QVERIFY(m_dir.isValid());
}

QString tst_barcode::save(const QImage &image)
{
    // The counter goes up with every call and is never reset, so names do not repeat. A repeated
    // name would overwrite images that a test has collected but not yet given to zbarimg. An empty
    // return means that the file could not be written.
    const QString path = m_dir.filePath(QStringLiteral("symbol%1.png").arg(++m_files));
    if (!image.save(path))
        return QString();
    return path;
}

void tst_barcode::shouldDecodeWhatItDraws_data()
{
    QTest::addColumn<Symbology>("symbology");
    QTest::addColumn<QString>("code");
    // Feeds both the Code 39 and the Interleaved 2 of 5 option, so it matters only in the rows of
    // those two symbologies.
    QTest::addColumn<bool>("checkCharacter");
    QTest::addColumn<double>("moduleWidthMm");
    QTest::addColumn<double>("barHeightMm");
    QTest::addColumn<QColor>("barColor");
    QTest::addColumn<QString>("decoded");

    // What zbarimg reports is what the standards put in the symbol: EAN and UPC with their
    // check digit, UPC-A as the EAN-13 with a leading 0 that it is, UPC-E expanded to that
    // EAN-13, Codabar with its start and stop characters, Code 39 without its asterisks.
    const QColor black(Qt::black);
    // A second colour shows that the style's bar colour reaches the image, while still being dark
    // enough for the scans and the decoder.
    const QColor navy(0, 0, 0x80);
    QTest::newRow("EAN-13 without check digit") << Symbology::Ean13 << "400638133393" << false
                                                << 0.2 << 15.0 << black << "EAN-13:4006381333931";
    QTest::newRow("EAN-13 with check digit") << Symbology::Ean13 << "5901234123457" << false << 0.33
                                             << 20.0 << navy << "EAN-13:5901234123457";
    QTest::newRow("EAN-8 without check digit")
        << Symbology::Ean8 << "9638507" << false << 0.2 << 15.0 << black << "EAN-8:96385074";
    QTest::newRow("EAN-8 with check digit")
        << Symbology::Ean8 << "55123457" << false << 0.3 << 10.0 << black << "EAN-8:55123457";
    QTest::newRow("UPC-A") << Symbology::UpcA << "03600029145" << false << 0.2 << 15.0 << black
                           << "EAN-13:0036000291452";
    // UPC-E 0425261 is UPC-A 04210000526 with its zeros suppressed; read back expanded.
    QTest::newRow("UPC-E") << Symbology::UpcE << "0425261" << false << 0.2 << 15.0 << black
                           << "EAN-13:0042100005264";
    QTest::newRow("Interleaved 2 of 5") << Symbology::Interleaved2of5 << "12345678" << false << 0.2
                                        << 15.0 << black << "I2/5:12345678";
    // Seven digits and the added check digit make eight; the symbology draws digits in pairs and
    // needs an even count.
    QTest::newRow("Interleaved 2 of 5 with check digit")
        << Symbology::Interleaved2of5 << "1234567" << true << 0.3 << 15.0 << black
        << "I2/5:12345670";
    QTest::newRow("Code 39") << Symbology::Code39 << "GOOD-0042" << false << 0.2 << 15.0 << black
                             << "CODE-39:GOOD-0042";
    QTest::newRow("Code 39 with check character")
        << Symbology::Code39 << "CODE39" << true << 0.2 << 15.0 << black << "CODE-39:CODE39W";
    QTest::newRow("Codabar, start and stop added")
        << Symbology::Codabar << "40156" << false << 0.2 << 15.0 << black << "Codabar:A40156B";
    QTest::newRow("Codabar with start and stop")
        << Symbology::Codabar << "C31117013206375D" << false << 0.2 << 15.0 << black
        << "Codabar:C31117013206375D";
    QTest::newRow("Code 128") << Symbology::Code128 << "Mercat-2024/17" << false << 0.2 << 15.0
                              << black << "CODE-128:Mercat-2024/17";
    QTest::newRow("Code 128 A") << Symbology::Code128A << "GOOD 17" << false << 0.2 << 15.0 << black
                                << "CODE-128:GOOD 17";
    QTest::newRow("Code 128 B") << Symbology::Code128B << "good 17" << false << 0.2 << 15.0 << black
                                << "CODE-128:good 17";
    QTest::newRow("Code 128 C") << Symbology::Code128C << "00123456" << false << 0.2 << 15.0 << navy
                                << "CODE-128:00123456";
}

void tst_barcode::shouldDecodeWhatItDraws()
{
    QFETCH(Symbology, symbology);
    QFETCH(QString, code);
    QFETCH(bool, checkCharacter);
    QFETCH(double, moduleWidthMm);
    QFETCH(double, barHeightMm);
    QFETCH(QColor, barColor);
    QFETCH(QString, decoded);

    // One column sets both options, since no symbology uses more than its own.
    EncodeOptions options;
    options.code39CheckCharacter = checkCharacter;
    options.itfCheckDigit = checkCharacter;
    const EncodedSymbol symbol = Encoder::encode(symbology, code, options);
    QVERIFY2(symbol.isValid(), qPrintable(symbol.refusal().reason()));
    BarcodeStyle style = labelStyle(moduleWidthMm, barHeightMm);
    style.barColor = barColor;
    const Drawing d = draw(symbol, style);

    // Bars and spaces one by one along a line through the middle of the bars.
    const ScanLine line = scanRow(d.image, toPixel(MarginMm + barHeightMm / 2));
    // Compared first, because the loop below walks both lists by the same index.
    QCOMPARE(line.runs.size(), symbol.runs().size());
    // Each run may be off by the tolerance on its own. A single module of 0.2 mm passes at 2
    // pixels (0.17 mm) or 3 (0.25 mm) and fails at 1 (0.08 mm) or 4 (0.34 mm).
    for (qsizetype i = 0; i < line.runs.size(); ++i) {
        const double expected = symbol.runs()[i] * moduleWidthMm;
        QVERIFY2(qAbs(toMm(line.runs[i]) - expected) <= ToleranceMm,
                 qPrintable(QStringLiteral("run %1: %2 mm, expected %3 mm")
                                .arg(i)
                                .arg(toMm(line.runs[i]))
                                .arg(expected)));
    }
    // The sum catches what the loop above lets through: small errors that all lean the same way.
    // Dividing the tolerance by the module count allows the whole symbol the same 0.1 mm that a
    // single run gets; the 1e-9 only absorbs floating-point error.
    int total = 0;
    for (int run : line.runs)
        total += run;
    const double measuredModule = toMm(total) / symbol.moduleCount();
    QVERIFY2(qAbs(measuredModule - moduleWidthMm) <= ToleranceMm / symbol.moduleCount() + 1e-9,
             qPrintable(QString::number(measuredModule)));
    // The left quiet zone is kept before the first bar.
    const double quietMm = symbol.quietLeft() * moduleWidthMm;
    QVERIFY(qAbs(toMm(line.firstDark) - (d.areaMm.left() + quietMm)) <= ToleranceMm);
    // The bar height, down a column through the first bar.
    const int height = darkHeight(d.image, line.firstDark + line.runs[0] / 2);
    QVERIFY2(qAbs(toMm(height) - barHeightMm) <= ToleranceMm,
             qPrintable(QString::number(toMm(height))));
    // The bars in their colour.
    const QColor painted =
        d.image.pixelColor(line.firstDark + line.runs[0] / 2, toPixel(MarginMm + barHeightMm / 2));
    // An exact comparison: a pixel blended with the white around it would fail.
    QCOMPARE(painted, barColor);

    // Placed after the measurements, so that they still run on a machine without the decoder.
    if (zbarimg().isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed: the symbols cannot be read back");
    const QString file = save(d.image);
    QVERIFY(!file.isEmpty());
    // One image must give exactly one line; a second symbol seen in the bars or the digits would
    // fail as well.
    QCOMPARE(decode({file}), QStringList{decoded});
}

void tst_barcode::shouldEncodeUpcENumberSystem1WithTheOtherParities()
{
    // zbarimg reads UPC-E of number system 0 only, so number system 1 is checked against the
    // standard's tables: 1234565 has check digit 6, whose parities are odd-even-even-even-odd-
    // odd in number system 1 (the complement of system 0's even-odd-odd-odd-even-even).
    const QString odd2 = "0010011", even3 = "0100001", even4 = "0011101", even5 = "0111001",
                  odd6 = "0101111", odd5 = "0110001";
    // Seven digits: number system 1 and six digits; the encoder works out the check digit.
    const EncodedSymbol symbol = Encoder::encode(Symbology::UpcE, "1234565");
    QVERIFY(symbol.isValid());
    QCOMPARE(symbol.humanText(), QStringLiteral("12345656"));
    // Only the six middle digits of 12345656 have bars of their own. The leading 1 and the check
    // digit 6 are carried by the choice of odd and even patterns, so a wrong parity table shows
    // here. Guards and digits make 3 + 42 + 6 = 51 modules.
    QCOMPARE(symbol.modulePattern(), "101" + odd2 + even3 + even4 + even5 + odd6 + odd5 + "010101");
}

void tst_barcode::shouldDrawCode39AndCodabarWideBarsThreeTimesTheNarrow_data()
{
    QTest::addColumn<Symbology>("symbology");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("modulesPerCharacter");
    // Counts what is drawn and not what is typed: AB12 is four characters and two asterisks. The
    // Codabar row counts its twelve data characters only, as start and stop have another width and
    // are added in the test.
    QTest::addColumn<int>("characters");
    // Code 39: 3 wide and 6 narrow elements and a narrow gap = 16 modules; with the asterisks.
    QTest::newRow("Code 39") << Symbology::Code39 << "AB12" << 16 << 6;
    // Codabar digits and - $: 2 wide and 5 narrow + gap = 12 modules; start and stop
    // characters A-D 3 wide and 4 narrow + gap = 14 modules.
    QTest::newRow("Codabar") << Symbology::Codabar << "0123456789-$" << 12 << 12;
}

void tst_barcode::shouldDrawCode39AndCodabarWideBarsThreeTimesTheNarrow()
{
    QFETCH(Symbology, symbology);
    QFETCH(QString, code);
    QFETCH(int, modulesPerCharacter);
    QFETCH(int, characters);

    // No options are set, so no check character adds to the count.
    const EncodedSymbol symbol = Encoder::encode(symbology, code);
    QVERIFY(symbol.isValid());
    // Runs are in modules, so a ratio of three to one leaves no other values than 1 and 3.
    for (int w : symbol.runs())
        QVERIFY(w == 1 || w == 3);
    // The last character has no gap after it.
    int expected = characters * modulesPerCharacter - 1;
    // Code 39 gives 6 × 16 - 1 = 95 modules; Codabar gives 12 × 12 - 1 + 28 = 171, with the start
    // and stop characters that the encoder adds to a code without them.
    if (symbology == Symbology::Codabar)
        expected += 2 * 14;
    QCOMPARE(symbol.moduleCount(), expected);
}

void tst_barcode::shouldHoldCode128ToTheForcedCodeSet_data()
{
    QTest::addColumn<Symbology>("symbology");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("start");
    // The symbols between start and check: one for each character in A and B, one for each two
    // digits in C.
    QTest::addColumn<int>("dataSymbols");

    // Strings for which an encoder free to choose would pick another code set or change sets
    // on the way: a run of digits in A and B, a lone pair of digits in C.
    QTest::newRow("A, digits and capitals")
        << Symbology::Code128A << "123456ABC" << Code128Encoder::StartA << 9;
    QTest::newRow("A, punctuation")
        << Symbology::Code128A << "A-1/B_2" << Code128Encoder::StartA << 7;
    QTest::newRow("B, lower case and digits")
        << Symbology::Code128B << "abc123456" << Code128Encoder::StartB << 9;
    // Set C would need three symbols for these six digits; being held to B shows as six.
    QTest::newRow("B, only digits")
        << Symbology::Code128B << "000042" << Code128Encoder::StartB << 6;
    QTest::newRow("C, two digits") << Symbology::Code128C << "42" << Code128Encoder::StartC << 1;
    QTest::newRow("C, leading zeros")
        << Symbology::Code128C << "0000000017" << Code128Encoder::StartC << 5;
}

void tst_barcode::shouldHoldCode128ToTheForcedCodeSet()
{
    QFETCH(Symbology, symbology);
    QFETCH(QString, code);
    QFETCH(int, start);
    QFETCH(int, dataSymbols);

    const EncodedSymbol symbol = Encoder::encode(symbology, code);
    QVERIFY2(symbol.isValid(), qPrintable(symbol.refusal().reason()));
    // Start, one symbol per character (per pair in C), check, stop: no shift, no set change.
    QCOMPARE(symbol.moduleCount(), 11 * (1 + dataSymbols + 1) + 13);
    // The first symbol is three bars and three spaces. The width alone would not tell start A from
    // start B.
    QCOMPARE(symbol.runs().first(6), Code128Encoder::symbolRuns(start));

    if (zbarimg().isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed: the symbols cannot be read back");
    const QString file = save(draw(symbol, labelStyle(0.2, 12)).image);
    // The decoder returns the data only, without start, check and stop, so the text must equal the
    // code.
    QCOMPARE(decode({file}), QStringList{QStringLiteral("CODE-128:") + code});
}

void tst_barcode::shouldAgreeWithZintWhereZintChoosesTheSameCodeSet_data()
{
    QTest::addColumn<Symbology>("symbology");
    QTest::addColumn<QString>("code");

    // Strings that only one code set can carry without changes, so a free encoder has no
    // other choice; between them they use every data value of the three sets. The library
    // takes at most 60 symbols, so the sets go in pieces.
    const auto addPieces = [](const char *name, Symbology symbology, const QString &text,
                              int size) {
        for (qsizetype i = 0; i < text.size(); i += size)
            QTest::addRow("%s %d", name, int(i / size)) << symbology << text.mid(i, size);
    };
    // 86 characters, from the space to DEL without the ten digits, in rows of 40, 40 and 6. Digits
    // side by side would invite a free encoder to change to set C.
    QString printable;
    for (char16_t c = 32; c < 128; ++c)
        if (c < u'0' || c > u'9')
            printable += QChar(c);
    addPieces("B, every printable but digits", Symbology::Code128B, printable, 40);
    // Covers the digits left out above, each one alone between letters so that no pair forms.
    QTest::newRow("B, digits among lower case") << Symbology::Code128B << "a0b1c2d3e4f5g6h7i8j9";
    // A capital follows each control character, so set A carries the whole string; from 26 on the
    // letters start again at A. The first character is NUL, which QString keeps because it stores
    // its length. The 64 characters make rows of 40 and 24.
    QString controls;
    for (char16_t c = 0; c < 32; ++c)
        controls += QString(QChar(c)) + QChar(char16_t(u'A' + c % 26));
    addPieces("A, control characters", Symbology::Code128A, controls, 40);
    QTest::newRow("A, digits among capitals and controls")
        << Symbology::Code128A << QString(QChar(1)) + QStringLiteral("A0B1C2D3E4F5G6H7I8J9_^");
    // 00 to 99 padded to two digits, 200 digits in five rows of 20 pairs each.
    QString pairs;
    for (int v = 0; v < 100; ++v)
        pairs += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    addPieces("C, every pair", Symbology::Code128C, pairs, 40);
}

void tst_barcode::shouldAgreeWithZintWhereZintChoosesTheSameCodeSet()
{
    QFETCH(Symbology, symbology);
    QFETCH(QString, code);

    const EncodedSymbol ours = Encoder::encode(symbology, code);
    QVERIFY2(ours.isValid(), qPrintable(ours.refusal().reason()));
    // Zint gets plain Code 128 and picks the code set itself. The Latin-1 conversion loses
    // nothing, as the characters of these rows end at 127.
    const ZintEncoder::Result zint = ZintEncoder::encode(BARCODE_CODE128, code.toLatin1());
    QCOMPARE(zint.error, 0);
    // The runs cover the whole symbol, so the start, the check symbol and the stop are compared
    // along with the data.
    QCOMPARE(ours.runs(), zint.runs);
}

void tst_barcode::shouldDecodeEveryCode128CheckSymbol()
{
    // Skipped at the start, since reading back is the point of this test.
    if (zbarimg().isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed: the symbols cannot be read back");
    // For every check value 0-102 a code of set B whose check symbol is that value: start B
    // (104) + 'X' (56) × 1 + v × 2 ≡ check (mod 103); 52 is the inverse of 2 modulo 103.
    QStringList files;
    QStringList expected;
    // Solves the check equation for the second character: check 0 with first 56 gives -160,
    // remainder -57, plus 206 is 149, remainder 46, times 52 is 2392, remainder 23. The code is
    // X7, and 104 + 56 + 2 × 23 = 206 is 0 modulo 103.
    for (int check = 0; check < 103; ++check) {
        int first = 56;
        int second = 0;
        for (;; ++first) {
            // C++ keeps the sign of the dividend in a remainder, so 2 × 103 is added to bring it
            // above zero before the second one.
            second = ((check - 104 - first) % 103 + 2 * 103) % 103 * 52 % 103;
            // Values from 95 on are DEL and the function symbols, not printable text. Raising
            // first by one lowers second by 52, so 95 to 102 becomes 43 to 50 and the second try
            // always fits; first never goes beyond 57.
            if (second < 95 && first < 95)
                break;
        }
        const QString code = QString(QChar(char16_t(first + 32))) + QChar(char16_t(second + 32));
        // Holds the library's own sum to the equation before anything is drawn, so that a failure
        // further down points at the drawing or the reading.
        QCOMPARE(CheckDigits::code128Mod103(Code128Encoder::StartB, {first, second}), check);
        const EncodedSymbol symbol = Encoder::encode(Symbology::Code128B, code);
        QVERIFY(symbol.isValid());
        files << save(draw(symbol, labelStyle(0.25, 8)).image);
        expected << QStringLiteral("CODE-128:") + code;
    }
    // All 103 images go to one run of zbarimg, and the list compares both the texts and their
    // order.
    QCOMPARE(decode(files), expected);
}

void tst_barcode::shouldRefuseWhatTheSymbologyCannotCarry_data()
{
    QTest::addColumn<Symbology>("symbology");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("checkCharacter");
    QTest::addColumn<RefusalKind>("kind");

    // Twelve characters, a length that EAN-13 accepts, so the letter is the only thing wrong.
    QTest::newRow("letters in an EAN-13")
        << Symbology::Ean13 << "40063813339X" << false << RefusalKind::NotDigits;
    QTest::newRow("EAN-13 too short")
        << Symbology::Ean13 << "4006381" << false << RefusalKind::WrongLength;
    QTest::newRow("EAN-13 too long")
        << Symbology::Ean13 << "40063813339310" << false << RefusalKind::WrongLength;
    QTest::newRow("EAN-13 wrong check digit")
        << Symbology::Ean13 << "4006381333932" << false << RefusalKind::WrongCheckDigit;
    QTest::newRow("letters in an EAN-8")
        << Symbology::Ean8 << "96A8507" << false << RefusalKind::NotDigits;
    QTest::newRow("EAN-8 of twelve digits")
        << Symbology::Ean8 << "400638133393" << false << RefusalKind::WrongLength;
    QTest::newRow("EAN-8 wrong check digit")
        << Symbology::Ean8 << "96385075" << false << RefusalKind::WrongCheckDigit;
    QTest::newRow("UPC-A of ten digits")
        << Symbology::UpcA << "0360002914" << false << RefusalKind::WrongLength;
    QTest::newRow("UPC-A wrong check digit")
        << Symbology::UpcA << "036000291453" << false << RefusalKind::WrongCheckDigit;
    QTest::newRow("UPC-E number system 2")
        << Symbology::UpcE << "2425261" << false << RefusalKind::WrongNumberSystem;
    QTest::newRow("UPC-E wrong check digit")
        << Symbology::UpcE << "04252615" << false << RefusalKind::WrongCheckDigit;
    // A UPC-A number may have one short form only. 0122003 would expand to 01220000000, which
    // 0120002 already stands for.
    QTest::newRow("UPC-E ending in 3 after a digit 0-2")
        << Symbology::UpcE << "0122003" << false << RefusalKind::NotZeroSuppressed;
    // Would expand to 01230000000, the number that 0123003 stands for.
    QTest::newRow("UPC-E ending in 4 after a 0")
        << Symbology::UpcE << "0123004" << false << RefusalKind::NotZeroSuppressed;
    // Would expand to 12345000005, the number that 1234554 stands for.
    QTest::newRow("UPC-E ending in 5-9 after a 0")
        << Symbology::UpcE << "1234505" << false << RefusalKind::NotZeroSuppressed;
    QTest::newRow("UPC-E of five digits")
        << Symbology::UpcE << "42526" << false << RefusalKind::WrongLength;
    QTest::newRow("Interleaved 2 of 5, odd digit count")
        << Symbology::Interleaved2of5 << "1234567" << false << RefusalKind::OddDigitCount;
    // The reverse of the row above: with a check digit to be added, eight digits would become
    // nine.
    QTest::newRow("Interleaved 2 of 5 with check digit, even digit count")
        << Symbology::Interleaved2of5 << "12345678" << true << RefusalKind::OddDigitCount;
    QTest::newRow("letters in Interleaved 2 of 5")
        << Symbology::Interleaved2of5 << "12AB" << false << RefusalKind::NotDigits;
    QTest::newRow("Code 128 C, odd digit count")
        << Symbology::Code128C << "12345" << false << RefusalKind::OddDigitCount;
    QTest::newRow("Code 128 C, letters")
        << Symbology::Code128C << "12AB" << false << RefusalKind::NotDigits;
    QTest::newRow("Cyrillic in Code 39")
        << Symbology::Code39 << "ТОВАР1" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("lower case in Code 39")
        << Symbology::Code39 << "good1" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("asterisk in Code 39")
        << Symbology::Code39 << "A*B" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("Cyrillic in Code 128")
        << Symbology::Code128 << "Молоко" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("Cyrillic in Code 128 A")
        << Symbology::Code128A << "АБВ" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("lower case in Code 128 A")
        << Symbology::Code128A << "Good" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("Cyrillic in Code 128 B")
        << Symbology::Code128B << "ящик 5" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("letters in Codabar")
        << Symbology::Codabar << "12X4" << false << RefusalKind::CharacterNotCarried;
    QTest::newRow("Codabar start without stop")
        << Symbology::Codabar << "A1234" << false << RefusalKind::WrongStartStop;
    // The first and last letters are a proper start and stop; the B between them is what is
    // refused.
    QTest::newRow("Codabar start and stop inside the data")
        << Symbology::Codabar << "A12B34C" << false << RefusalKind::WrongStartStop;
    QTest::newRow("empty EAN-13") << Symbology::Ean13 << "" << false << RefusalKind::Empty;
    QTest::newRow("empty Code 39") << Symbology::Code39 << "" << false << RefusalKind::Empty;
    QTest::newRow("empty Code 128 B") << Symbology::Code128B << "" << false << RefusalKind::Empty;
    QTest::newRow("Code 39 too long")
        << Symbology::Code39 << QString(100, u'7') << false << RefusalKind::TooLong;
}

void tst_barcode::shouldRefuseWhatTheSymbologyCannotCarry()
{
    QFETCH(Symbology, symbology);
    QFETCH(QString, code);
    QFETCH(bool, checkCharacter);
    QFETCH(RefusalKind, kind);

    EncodeOptions options;
    options.code39CheckCharacter = checkCharacter;
    options.itfCheckDigit = checkCharacter;
    const EncodedSymbol symbol = Encoder::encode(symbology, code, options);
    QVERIFY(!symbol.isValid());
    // A refusal keeps the code as it was given, carries a kind and a text for the user, and has no
    // runs that could be painted as bars by mistake.
    QCOMPARE(symbol.refusal().kind(), kind);
    QVERIFY(!symbol.refusal().reason().isEmpty());
    QCOMPARE(symbol.code(), code);
    QVERIFY(symbol.runs().isEmpty());
    QVERIFY(BarcodePainter::markText(symbol).contains(u'!'));

    // The mark: a frame as wide as the area and as high as the bars, crossed corner to corner.
    const double areaWidth = 50.0;
    const double barHeight = 15.0;
    const Drawing d = draw(symbol, labelStyle(0.2, barHeight), areaWidth);
    // In pixels: 590 wide and 177 high, starting at 59, 59.
    const QRectF frame(toPixel(MarginMm), toPixel(MarginMm), toPixel(areaWidth),
                       toPixel(barHeight));
    // Two pixels in from the edge, so that the rounding of the frame's position does not matter.
    const int inside = 2;
    QVERIFY(isDark(d.image.pixel(frame.left() + inside, frame.top() + inside)));
    QVERIFY(isDark(d.image.pixel(frame.right() - inside, frame.top() + inside)));
    QVERIFY(isDark(d.image.pixel(frame.left() + inside, frame.bottom() - inside)));
    QVERIFY(isDark(d.image.pixel(frame.right() - inside, frame.bottom() - inside)));
    QVERIFY(isDark(d.image.pixel(frame.center().x(), frame.top() + inside)));
    // 22 pixels below the top edge, between the frame's line and the text. The diagonals meet at
    // half height, so at this point the mark must be white; a filled box would fail.
    QVERIFY(!isDark(d.image.pixel(frame.center().x(), frame.top() + frame.height() / 8)));
    // A point on each diagonal, a quarter of the way along.
    const auto onDiagonal = [&](double fx, double fy) {
        const int x = int(frame.left() + fx * frame.width());
        const int y = int(frame.top() + fy * frame.height());
        for (int dy = -2; dy <= 2; ++dy)
            if (isDark(d.image.pixel(x, y + dy)))
                return true;
        return false;
    };
    // Both points lie 12.5 mm left of the centre, outside the 20 mm strip searched for the text
    // below.
    QVERIFY(onDiagonal(0.25, 0.25));
    QVERIFY(onDiagonal(0.25, 0.75));
    // The code's text in the middle, on a plate that the diagonals do not cross.
    int darkInMiddle = 0;
    const QRect middle(frame.center().x() - toPixel(10), frame.center().y() - toPixel(1.5),
                       toPixel(20), toPixel(3));
    // QRect's right() and bottom() are the last pixels inside it, hence the <= in both loops.
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            darkInMiddle += isDark(d.image.pixel(x, y));
    QVERIFY(darkInMiddle > 0);

    if (zbarimg().isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed: the marks cannot be checked for symbols");
    // The mark must not scan as any symbol, so that a refused code cannot be taken for another
    // one.
    QCOMPARE(decode({save(d.image)}), QStringList());
}

void tst_barcode::shouldGiveCheckDigitsOfTheStandards_data()
{
    QTest::addColumn<Symbology>("symbology");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("humanText");

    // Worked by hand: EAN-13 4006381333931: 4+0·3+0+6·3+3+8·3+1+3·3+3+3·3+3+9·3 = 99 → 1.
    QTest::newRow("EAN-13 4006381333931") << Symbology::Ean13 << "400638133393"
                                          << "4006381333931";
    // 5+9·3+0+1·3+2+3·3+4+1·3+2+3·3+4+5·3 = 83 → 7.
    QTest::newRow("EAN-13 5901234123457") << Symbology::Ean13 << "590123412345"
                                          << "5901234123457";
    // 6·3 + 6·3 + 4 = 40 → 0.
    QTest::newRow("EAN-13 check digit 0") << Symbology::Ean13 << "460000000006"
                                          << "4600000000060";
    // With seven digits the weight 3 falls on the first one: 9·3+6+3·3+8+5·3+0+7·3 = 86 → 4.
    QTest::newRow("EAN-8 96385074") << Symbology::Ean8 << "9638507"
                                    << "96385074";
    // 5·3+5+1·3+2+3·3+4+5·3 = 53 → 7.
    QTest::newRow("EAN-8 55123457") << Symbology::Ean8 << "5512345"
                                    << "55123457";
    // 3 × (0+6+0+2+1+5) + (3+0+0+9+4) = 58 → 2.
    QTest::newRow("UPC-A 036000291452") << Symbology::UpcA << "03600029145"
                                        << "036000291452";
    // 3 × (7+5+7+7+0+0) + (2+2+2+3+7) = 94 → 6.
    QTest::newRow("UPC-A 725272730706") << Symbology::UpcA << "72527273070"
                                        << "725272730706";
    // UPC-E 0425261 stands for UPC-A 04210000526, whose check digit is 4.
    QTest::newRow("UPC-E 04252614") << Symbology::UpcE << "0425261"
                                    << "04252614";
    // Six digits leave out the number system, and the encoder puts 0 in front.
    QTest::newRow("UPC-E of six digits") << Symbology::UpcE << "425261"
                                         << "04252614";
    // UPC-E 1234565 (last digit 5) stands for UPC-A 12345600005:
    // 1·3+2+3·3+4+5·3+6+0·3+0+0·3+0+5·3 = 54 → 6.
    QTest::newRow("UPC-E ending in 5") << Symbology::UpcE << "1234565"
                                       << "12345656";
    // UPC-E 0123003 stands for UPC-A 01230000000: 0·3+1+2·3+3 and zeros = 10 → 0.
    QTest::newRow("UPC-E ending in 3") << Symbology::UpcE << "0123003"
                                       << "01230030";
    // Interleaved 2 of 5, 1234567: 7·3+6+5·3+4+3·3+2+1·3 = 60 → 0.
    QTest::newRow("ITF without check digit") << Symbology::Interleaved2of5 << "123456"
                                             << "123456";
    // Code 39: A=10, B=11, C=12 → 33 → X; C=12 O=24 D=13 E=14 3 9 → 75 mod 43 = 32 → W.
    QTest::newRow("Code 39 without check") << Symbology::Code39 << "ABC"
                                           << "ABC";
}

void tst_barcode::shouldGiveCheckDigitsOfTheStandards()
{
    QFETCH(Symbology, symbology);
    QFETCH(QString, code);
    QFETCH(QString, humanText);

    // Default options: Interleaved 2 of 5 and Code 39 get no check character, so their text comes
    // back unchanged.
    const EncodedSymbol symbol = Encoder::encode(symbology, code);
    QVERIFY2(symbol.isValid(), qPrintable(symbol.refusal().reason()));
    QCOMPARE(symbol.humanText(), humanText);
    // The code given with its check digit is taken as it is.
    if (humanText != code && symbology != Symbology::UpcE) {
        // Reached by the EAN and UPC-A rows: 400638133393 and 4006381333931 must give the same
        // bars.
        const EncodedSymbol again = Encoder::encode(symbology, humanText);
        QVERIFY(again.isValid());
        QCOMPARE(again.runs(), symbol.runs());
    }
}

void tst_barcode::shouldAlignTheDigitsUnderTheBars_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
    QTest::newRow("right") << int(Qt::AlignRight);
}

void tst_barcode::shouldAlignTheDigitsUnderTheBars()
{
    QFETCH(int, alignment);

    // A short text under wide bars: start, two characters, check and stop are 57 modules, 28.5 mm
    // at 0.5 mm each. Only then are left, centre and right far enough apart to tell.
    const EncodedSymbol symbol = Encoder::encode(Symbology::Code128B, "A1");
    BarcodeStyle style = labelStyle(0.5, 10);
    style.textAlignment = Qt::Alignment(alignment);
    const Drawing d = draw(symbol, style);
    const ScanLine bars = scanRow(d.image, toPixel(MarginMm + 5));
    // The alignment is measured against the bars themselves and not against the area, which also
    // holds the quiet zones.
    int barsWidth = 0;
    for (int run : bars.runs)
        barsWidth += run;
    const int barsLeft = bars.firstDark;
    const int barsRight = barsLeft + barsWidth;

    // Starts with left beyond right, so that an image without any text fails the check after the
    // loop.
    int textLeft = d.image.width();
    int textRight = -1;
    // Begins below the gap under the bars, so that no pixel of a bar is taken for text.
    const int textTop = toPixel(MarginMm + 10 + BarcodePainter::TextGapMm);
    for (int y = textTop; y < d.image.height(); ++y)
        for (int x = 0; x < d.image.width(); ++x)
            if (isDark(d.image.pixel(x, y))) {
                textLeft = qMin(textLeft, x);
                textRight = qMax(textRight, x);
            }
    QVERIFY(textRight > textLeft);
    // The text is narrower than the bars; within a millimetre (a glyph's side bearing) of
    // the side it is aligned to.
    QVERIFY(textRight - textLeft < barsWidth / 2);
    // 11 pixels, which also covers barsRight being one past the last dark pixel while textRight is
    // that pixel itself.
    const int oneMm = toPixel(1);
    if (alignment == Qt::AlignLeft)
        QVERIFY(qAbs(textLeft - barsLeft) <= oneMm);
    else if (alignment == Qt::AlignRight)
        QVERIFY(qAbs(textRight - barsRight) <= oneMm);
    else
        QVERIFY(qAbs((textLeft + textRight) / 2 - (barsLeft + barsRight) / 2) <= oneMm);
}

void tst_barcode::shouldLeaveOutTheDigitsUnlessAsked()
{
    const EncodedSymbol symbol = Encoder::encode(Symbology::Ean13, "400638133393");
    BarcodeStyle style = labelStyle(0.2, 10);
    style.showText = false;
    const Drawing d = draw(symbol, style);
    // Without text the height is that of the bars alone: neither the gap nor a line of text is
    // reserved.
    QCOMPARE(d.areaMm.height(), 10.0);
    // Starts one pixel lower, since the bars' lower edge at 15 mm falls at 177.17 pixels and may
    // touch row 177.
    for (int y = toPixel(MarginMm + 10) + 1; y < d.image.height(); ++y)
        for (int x = 0; x < d.image.width(); ++x)
            QVERIFY(!isDark(d.image.pixel(x, y)));
}

void tst_barcode::shouldChooseSymbologyByBarType_data()
{
    QTest::addColumn<int>("barType");
    QTest::addColumn<Symbology>("symbology");
    QTest::newRow("0") << 0 << Symbology::Codabar;
    QTest::newRow("1") << 1 << Symbology::UpcA;
    QTest::newRow("5") << 5 << Symbology::UpcE;
    QTest::newRow("8") << 8 << Symbology::Ean8;
    QTest::newRow("13") << 13 << Symbology::Ean13;
    QTest::newRow("25") << 25 << Symbology::Interleaved2of5;
    QTest::newRow("39") << 39 << Symbology::Code39;
    QTest::newRow("1281") << 1281 << Symbology::Code128A;
    QTest::newRow("1282") << 1282 << Symbology::Code128B;
    QTest::newRow("1283") << 1283 << Symbology::Code128C;
    // A type without a symbology of its own falls back to Code 39 and is not refused. 128 is among
    // these: the Code 128 sets are chosen by 1281 to 1283.
    QTest::newRow("unknown 2") << 2 << Symbology::Code39;
    QTest::newRow("unknown 128") << 128 << Symbology::Code39;
    QTest::newRow("unknown -1") << -1 << Symbology::Code39;
}

void tst_barcode::shouldChooseSymbologyByBarType()
{
    QFETCH(int, barType);
    QFETCH(Symbology, symbology);
    QCOMPARE(symbologyForBarType(barType), symbology);
}

// Drawing text needs fonts and therefore a running Qt application object, which QTEST_MAIN creates
// and QTEST_APPLESS_MAIN does not.
QTEST_MAIN(tst_barcode)
#include "tst_barcode.moc"
