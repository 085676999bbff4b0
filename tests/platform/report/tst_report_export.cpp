// The export filters, each file written and read back for its cells: plain text, CSV, HTML,
// XLSX (unzipped, the sheet's XML read), RTF, PDF (pdftotext) and SVG pages.
#include "ReportTestBed.h"

#include "platform/report/ExportFilters.h"
#include "platform/report/PdfExporter.h"
#include "platform/report/ReportError.h"
#include "platform/report/SvgExporter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace report;
using namespace reporttest;

namespace {

// Row i is dated i days earlier: row 1 is 19.12.2026, row 3 is 17.12.2026.
const QDate kDay(2026, 12, 20);

// 70 goods: NAME, AMOUNT (a number printed "0.000"), PRICE (money), DAY (a date); the third
// name holds a comma and a quote, the fourth markup.
std::unique_ptr<ds::MemTable> goods()
{
    auto t = std::make_unique<ds::MemTable>();
    t->addFields({
        {.name = "NAME", .type = ds::FieldType::String, .size = 80},
        {.name = "AMOUNT", .type = ds::FieldType::Float},
        {.name = "PRICE", .type = ds::FieldType::Float, .currency = true},
        {.name = "DAY", .type = ds::FieldType::Date},
    });
    t->open();
    QList<QVariantList> rows;
    for (int i = 1; i <= 70; ++i) {
        QString name = QStringLiteral("Товар %1").arg(i);
        if (i == 3)
            name = QStringLiteral("Ваза, \"синяя\"");
        if (i == 4)
            name = QStringLiteral("<b>Чайник</b> & чашка");
        // Multiples of 0.5 and 100.25 are exact in binary, so the expected texts and the total
        // carry no rounding error.
        rows << QVariantList{name, i * 0.5, i * 100.25, kDay.addDays(-i)};
    }
    t->loadRows(rows);
    return t;
}

ReportForm goodsForm()
{
    ReportForm form;
    form.title = QStringLiteral("Остатки товаров");
    form.page.marginsMm = QMarginsF(10, 10, 10, 10);
    form.titleBand.add(ReportElement::systemValue({0, 0, 190, 8}, SystemValue::ReportTitle)
                           .aligned(Qt::AlignHCenter));
    // The header, detail and summary elements of a column share their left edge and width. The CSV
    // and XLSX tests rely on this: they look for a heading, its values and the total in the same
    // column.
    form.columnHeader.add(ReportElement::label({0, 0, 80, 5}, "Наименование"));
    form.columnHeader.add(ReportElement::label({90, 0, 25, 5}, "Кол-во").aligned(Qt::AlignRight));
    form.columnHeader.add(ReportElement::label({120, 0, 35, 5}, "Цена").aligned(Qt::AlignRight));
    form.columnHeader.add(ReportElement::label({160, 0, 30, 5}, "Дата"));
    form.detail.heightMm = 5;
    form.detail.add(ReportElement::field({0, 0, 80, 5}, "NAME"));
    form.detail.add(
        ReportElement::field({90, 0, 25, 5}, "AMOUNT").format("0.000").aligned(Qt::AlignRight));
    // The XLSX test reads this column back as the number 100.25, although the printed text comes
    // from money.
    form.detail.add(
        ReportElement::field({120, 0, 35, 5}, "PRICE").formatted(money).aligned(Qt::AlignRight));
    form.detail.add(ReportElement::field({160, 0, 30, 5}, "DAY"));
    form.summary.add(ReportElement::label({0, 0, 80, 5}, "ВСЕГО:"));
    form.summary.add(
        ReportElement::sum({120, 0, 35, 5}, "PRICE").formatted(money).aligned(Qt::AlignRight));
    form.pageFooter.add(
        ReportElement::systemValue({0, 0, 60, 5}, SystemValue::PageOfPages, "Стр. "));
    return form;
}

std::shared_ptr<PreparedReport> goodsReport()
{
    // Both objects are made on the first call and then shared by the tests, so the layout runs
    // once. The data is declared first because the report is prepared over it, and statics are
    // destroyed in reverse order, so it also lives longer.
    static auto data = goods();
    static auto report = prepare(goodsForm(), data.get());
    return report;
}

QString readText(const QString &path)
{
    // Opened without text mode, so the "\r\n" line ends that the CSV test splits on stay as
    // written. A file that cannot be opened gives an empty string, which then fails the caller's
    // comparisons.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A program that does not start, runs over 30 seconds or ends with a non-zero code gives an
    // empty string, the same as one that prints nothing. A missing tool therefore shows up as a
    // failed check in the calling test.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Splits a CSV line into its fields (quotes doubled inside quoted fields).
QStringList csvFields(const QString &line)
{
    QStringList out;
    QString field;
    // True between an opening quote and its closing one, where commas are plain text. The line "a,
    // ""b""",c gives two fields: a, "b" and c.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Two quotes in a row stand for one quote in the text, and the second is skipped. This
            // must be tested before the single quote, which would end the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here. A line ending in a comma gets an empty
    // last field, and an empty line gives one empty field.
    out << field;
    return out;
}

struct XlsxCell
{
    QString type;  // the t attribute: "s" a shared string, empty a number
    QString style; // the s attribute
    // For type "s" this is an index into the shared strings, otherwise the number itself as text.
    QString value;
};

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldListEveryFilterAndFindItByExtension_data();
    void shouldListEveryFilterAndFindItByExtension();
    void shouldWritePlainTextWithRowsOnLines();
    void shouldWriteCsvWithOneFieldPerColumn();
    void shouldWriteHtmlTableEscaped();
    void shouldWriteXlsxWithTypedCells();
    void shouldWriteRtfTableRows();
    void shouldWritePdfWithTextOfEveryPage();
    void shouldWriteSvgPerPage();
    void shouldRefuseToWriteWhereItCannot();

private:
    // The directory and the exported files in it are removed together with the test object.
    QTemporaryDir m_dir;
};

void TestReportExport::initTestCase()
{
    // Must come before the first goodsReport() call, since the report prepared there is kept and
    // its texts are not made again. The tests expect a decimal comma and dates such as 19.12.2026.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The page separator checks and the second page of the PDF test need more than one page.
    QVERIFY(goodsReport()->pageCount() >= 2);
}

// An empty extension means that no filter is expected. The rows also cover upper case, the short
// form htm and a name with two dots, where only the last suffix counts.
void TestReportExport::shouldListEveryFilterAndFindItByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");
    QTest::newRow("pdf") << "отчет.pdf"
                         << "PDF";
    QTest::newRow("upper case") << "ОТЧЕТ.XLSX"
                                << "XLSX";
    QTest::newRow("htm") << "a.htm"
                         << "HTML";
    QTest::newRow("csv") << "a.b.csv"
                         << "CSV";
    QTest::newRow("txt") << "a.txt"
                         << "TXT";
    QTest::newRow("rtf") << "a.rtf"
                         << "RTF";
    QTest::newRow("svg") << "a.svg"
                         << "SVG";
    QTest::newRow("our own file is no export") << "a.qrp"
                                               << "";
    QTest::newRow("no extension") << "отчет"
                                  << "";
}

void TestReportExport::shouldListEveryFilterAndFindItByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    // One filter for each of PDF, XLSX, HTML, CSV, TXT, RTF and SVG; a new filter changes this
    // number.
    QCOMPARE(ExportFilters::all().size(), 7);
    const Exporter *e = ExportFilters::forFileName(fileName);
    // No filter is a null pointer, turned into an empty string so that it can be compared with the
    // empty extension in the data.
    QCOMPARE(e ? e->extension() : QString(), extension);
    // The pattern uses the filter's own extension, not that of the file: a.htm expects "
    // (*.HTML)".
    if (e)
        QVERIFY(e->filterText().endsWith(QStringLiteral(" (*.%1)").arg(extension)));
}

void TestReportExport::shouldWritePlainTextWithRowsOnLines()
{
    const QString path = m_dir.filePath("отчет.txt");
    ExportFilters::forExtension("TXT")->write(*goodsReport(), path);
    const QString text = readText(path);
    // Form feeds stand between pages and not after the last one, so n pages have n - 1 of them.
    QCOMPARE(text.count('\f'), goodsReport()->pageCount() - 1);
    const QStringList lines = text.split('\n');
    // Anchored at both ends, so the four cells must share one line with nothing else on it. The
    // number of blanks between them is left open.
    const QRegularExpression row1(QStringLiteral("^Товар 1 +0,500 +100,25 +19\\.12\\.2026$"));
    QVERIFY2(lines.indexOf(row1) >= 0, qPrintable(text.left(600)));
    // The right edges of the numbers line up.
    const QString a = lines.filter(QRegularExpression("^Товар 1 ")).first();
    // The blank after the number keeps the pattern for row 1 from also matching rows 10 to 19.
    const QString b = lines.filter(QRegularExpression("^Товар 10 ")).first();
    // Start plus length is the right edge: "100,25" has 6 characters and "1002,50" has 7, so the
    // longer number must begin one column earlier.
    QCOMPARE(a.indexOf("100,25") + 6, b.indexOf("1002,50") + 7);
}

void TestReportExport::shouldWriteCsvWithOneFieldPerColumn()
{
    const QString path = m_dir.filePath("отчет.csv");
    ExportFilters::forExtension("CSV")->write(*goodsReport(), path);
    // The file may end with a line break; skipping empty parts keeps that from adding a row.
    const QStringList lines = readText(path).split("\r\n", Qt::SkipEmptyParts);
    QList<QStringList> rows;
    for (const QString &l : lines)
        rows << csvFields(l);
    // Lines with fewer cells, such as the title, must be filled up with empty fields to the common
    // width.
    for (const QStringList &r : rows)
        QCOMPARE(r.size(), rows.first().size());
    QVERIFY(rows.contains(QStringList({"Наименование", "Кол-во", "Цена", "Дата"})));
    QVERIFY(rows.contains(QStringList({"Товар 1", "0,500", "100,25", "19.12.2026"})));
    // The third name holds both characters that CSV has to quote, so it must come back unchanged
    // through csvFields.
    QVERIFY(rows.contains(QStringList({"Ваза, \"синяя\"", "1,500", "300,75", "17.12.2026"})));
    // Added up separately from the report: 100.25 times 2485 is 249121.25, printed as "249121,25".
    double total = 0;
    for (int i = 1; i <= 70; ++i)
        total += i * 100.25;
    // The summary band has no elements under the second and fourth headings, so those fields are
    // empty.
    QVERIFY(rows.contains(QStringList({"ВСЕГО:", "", money(total), ""})));
}

void TestReportExport::shouldWriteHtmlTableEscaped()
{
    const QString path = m_dir.filePath("отчет.html");
    ExportFilters::forExtension("HTML")->write(*goodsReport(), path);
    const QString html = readText(path);
    QCOMPARE(html.count("<table"), goodsReport()->pageCount());
    // The markup in the fourth name must appear as text, with the ampersand escaped as well as the
    // brackets.
    QVERIFY(html.contains("<td>&lt;b&gt;Чайник&lt;/b&gt; &amp; чашка</td>"));
    // Right-aligned cells carry a style and left-aligned ones have none. The exact match also
    // fixes the order of the cells and allows no space between them.
    QVERIFY(html.contains("<tr><td>Товар 1</td><td style=\"text-align:right\">0,500</td>"
                          "<td style=\"text-align:right\">100,25</td><td>19.12.2026</td></tr>"));
    // br and meta have no closing tags in HTML, which an XML reader rejects. They are rewritten or
    // removed first, and the rest must then be well-formed XML.
    QXmlStreamReader xml(QString(html)
                             .remove("<!DOCTYPE html>")
                             .replace("<br>", "<br/>")
                             .replace("<meta charset=\"utf-8\">", ""));
    // atEnd() also becomes true on an error, so the loop ends either way and the check below tells
    // which it was.
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TestReportExport::shouldWriteXlsxWithTypedCells()
{
    const QString path = m_dir.filePath("отчет.xlsx");
    ExportFilters::forExtension("XLSX")->write(*goodsReport(), path);
    // With -p unzip sends the named entry to standard output, so nothing has to be unpacked to
    // disk.
    const QString sheet = run("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    const QString strings = run("unzip", {"-p", path, "xl/sharedStrings.xml"});
    const QString styles = run("unzip", {"-p", path, "xl/styles.xml"});
    QVERIFY2(!sheet.isEmpty(), "no sheet in the workbook");

    // The position in this list is the index that cells of type "s" hold, so the strings must be
    // kept in file order.
    QStringList shared;
    for (QXmlStreamReader x(strings); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"t")
            shared << x.readElementText();
    QMap<QString, XlsxCell> cells;
    QString ref;
    for (QXmlStreamReader x(sheet); !x.atEnd();) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            // A v element lies inside its c element, so the last reference seen tells which cell
            // the value belongs to.
            ref = x.attributes().value("r").toString();
            cells[ref] = {x.attributes().value("t").toString(),
                          x.attributes().value("s").toString(), QString()};
        } else if (x.isStartElement() && x.name() == u"v") {
            cells[ref].value = x.readElementText();
        }
    }
    // Looks a shared string up by its index and gives other values as they stand. A missing cell
    // gives an empty text.
    auto text = [&](const QString &r) {
        const XlsxCell c = cells.value(r);
        return c.type == "s" ? shared.value(c.value.toInt()) : c.value;
    };
    // Row 1 the title, row 2 the column header, row 3 the first good.
    QCOMPARE(text("A1"), QStringLiteral("Остатки товаров"));
    QCOMPARE(text("A2"), QStringLiteral("Наименование"));
    QCOMPARE(text("A3"), QStringLiteral("Товар 1"));
    QCOMPARE(cells["B3"].type, QString()); // a number
    // A missing cell would have an empty type too, so the value is what shows that the cell
    // exists: empty text converts to 0, not 0.5.
    QCOMPARE(cells["B3"].value.toDouble(), 0.5);
    QCOMPARE(cells["C3"].type, QString());
    QCOMPARE(cells["C3"].value.toDouble(), 100.25);
    QCOMPARE(cells["D3"].type, QString());
    // A workbook stores a date as the number of days since 30.12.1899, so 19.12.2026 is 46375.
    QCOMPARE(cells["D3"].value.toInt(), QDate(1899, 12, 30).daysTo(kDay.addDays(-1)));
    // Money and dates are both plain numbers in the sheet, and only the style tells how to show
    // them.
    QVERIFY(cells["C3"].style != cells["D3"].style);
    QVERIFY(!cells["C3"].style.isEmpty());
    QVERIFY2(styles.contains("₽") && styles.contains("dd.mm.yyyy"), qPrintable(styles));
}

void TestReportExport::shouldWriteRtfTableRows()
{
    const QString path = m_dir.filePath("отчет.rtf");
    ExportFilters::forExtension("RTF")->write(*goodsReport(), path);
    const QString rtf = readText(path);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // Counts a bare prefix, so another control word beginning with \page would be counted as well.
    // A break stands between pages, not after the last.
    QCOMPARE(rtf.count("\\page"), goodsReport()->pageCount() - 1);
    // The text of the cells, the Unicode escapes decoded.
    QString decoded;
    const QRegularExpression escape("\\\\u(-?\\d+)\\?");
    int at = 0;
    for (auto m = escape.globalMatch(rtf); m.hasNext();) {
        const auto match = m.next();
        // Copies the plain text between the previous escape and this one.
        decoded += rtf.mid(at, match.capturedStart() - at);
        // Codes above 32767 are written as negative numbers, and the cast to ushort brings them
        // back into range.
        decoded += QChar(ushort(match.captured(1).toInt()));
        at = int(match.capturedEnd());
    }
    // The rest after the last escape, or the whole text when there was none.
    decoded += rtf.mid(at);
    // \ql and \qr set a cell left or right, \cell ends it and \row ends the row, so this checks
    // alignment and order along with the texts.
    QVERIFY(decoded.contains("\\ql Товар 1\\cell \\pard\\intbl\\qr 0,500\\cell \\pard\\intbl\\qr "
                             "100,25\\cell \\pard\\intbl\\ql 19.12.2026\\cell \\row"));
    QVERIFY(decoded.contains("\\ql Ваза, \"синяя\"\\cell"));
}

void TestReportExport::shouldWritePdfWithTextOfEveryPage()
{
    const QString path = m_dir.filePath("отчет.pdf");
    ExportFilters::forExtension("PDF")->write(*goodsReport(), path);
    const QString info = run("pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("Pages:\\s+%1\\n").arg(goodsReport()->pageCount()))),
             qPrintable(info));
    // pdfinfo prints the document's properties, so this title comes from those and not from the
    // text on the page.
    QVERIFY(info.contains("Остатки товаров"));
    // A4 is 595.28 by 841.89 points; the pattern accepts a height that begins with 841 or 842,
    // whether cut or rounded.
    QVERIFY(info.contains(
        QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")));
    const QString text = run("pdftotext", {"-layout", path, "-"});
    // pdftotext ends each page with a form feed, so page p is element p and an empty element
    // follows the last one.
    const QStringList pages = text.split('\f');
    QVERIFY(pages[0].contains(QRegularExpression("Товар 1 +0,500 +100,25 +19\\.12\\.2026")));
    QVERIFY(pages[0].contains(QStringLiteral("Стр. 1 из %1").arg(goodsReport()->pageCount())));
    // The last good and the total are expected on the second page. More rows or higher bands could
    // push them to a third and break this.
    QVERIFY(pages[1].contains("Товар 70"));
    QVERIFY(pages[1].contains("ВСЕГО:"));
}

void TestReportExport::shouldWriteSvgPerPage()
{
    const QString path = m_dir.filePath("отчет.svg");
    ExportFilters::forExtension("SVG")->write(*goodsReport(), path);
    const int n = goodsReport()->pageCount();
    for (int p = 0; p < n; ++p) {
        // The page number passed in starts at 0. The first page keeps the given path and the next
        // becomes отчет-2.svg, as the comparison below spells out.
        const QString file = SvgExporter::pagePath(path, p, n);
        QCOMPARE(file, p == 0 ? path : m_dir.filePath(QStringLiteral("отчет-%1.svg").arg(p + 1)));
        const QString svg = readText(file);
        QXmlStreamReader xml(svg);
        QString allText;
        // The text may be split over child elements, so these are read too. The bar keeps
        // neighbouring texts from running together into a false match.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
                allText += xml.readElementText(QXmlStreamReader::IncludeChildElements) + '|';
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(allText.contains(QStringLiteral("Стр. %1 из %2").arg(p + 1).arg(n)));
    }
}

void TestReportExport::shouldRefuseToWriteWhereItCannot()
{
    // The folders do not exist, so no filter can create its file there.
    const QString path = m_dir.filePath("нет/такой/папки/отчет");
    for (const Exporter *e : ExportFilters::all()) {
        try {
            e->write(*goodsReport(), path + '.' + e->extension().toLower());
            // Reached only when write returns without an error. An exception of another type is
            // not caught here and fails the test as well.
            QFAIL(qPrintable(e->extension()));
        } catch (const ReportError &error) {
            QCOMPARE(error.kind(), ReportError::CannotWrite);
            // The message must name the file, so that the user can see which one was not written.
            QVERIFY(error.message().contains("отчет."));
        }
    }
}

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
