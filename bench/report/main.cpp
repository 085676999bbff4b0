// mercat-bench-report: prepares a register-like list of N rows (departments and consignors
// as nested groups with their sums, eight columns, page header and footer) from a memory
// table, synchronously and in slices (the time to the first page available), and exports it
// to PDF; prints the median of several runs. Not part of the test run.

#include "platform/dataset/MemTable.h"
#include "platform/report/PdfExporter.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Preparer.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace report;

namespace {

// The data follow from the row number alone, so every run of a given size prepares the same
// report.
std::unique_ptr<ds::MemTable> rows(int n)
{
    auto t = std::make_unique<ds::MemTable>();
    t->addFields({
        {.name = "DEPART", .type = ds::FieldType::Integer},
        {.name = "ID", .type = ds::FieldType::Integer},
        {.name = "CLIENTNUMBER", .type = ds::FieldType::Integer},
        {.name = "GOODNAME", .type = ds::FieldType::String, .size = 80},
        {.name = "MEASURE", .type = ds::FieldType::String, .size = 10},
        {.name = "PRICE", .type = ds::FieldType::Float, .currency = true},
        {.name = "AMOUNT", .type = ds::FieldType::Float},
        {.name = "INTEREST", .type = ds::FieldType::Integer},
    });
    t->open();
    QList<QVariantList> data;
    // DEPART and ID both rise with i, so the rows are already in the order of the nested groups.
    // With n = 1000, rows 0 to 333 fall in department 1, 334 to 666 in 2 and the rest in 3. Each
    // ID covers up to twelve rows, and a department may change inside one: rows 324 to 335 have ID
    // 127, the last two of them in department 2. With n = 0 the loop doesn't run, so nothing is
    // divided by zero. The values must follow the order of the fields above.
    for (int i = 0; i < n; ++i)
        data << QVariantList{
            1 + i * 3 / n,
            100 + i / 12,
            1 + i % 12,
            QStringLiteral("Пальто женское демисезонное, размер %1").arg(40 + i % 16),
            QStringLiteral("шт"),
            150.0 + (i % 37) * 10.5,
            1.0 + i % 3,
            10 + i % 30};
    t->loadRows(data);
    return t;
}

// QLocale() is the default locale, which main sets to Russian, so 1234.5 gets a decimal comma and
// two decimals.
QString money(const QVariant &v)
{
    return QLocale().toString(v.toDouble(), 'f', 2);
}

// Builds the layout once for a row count; it holds no data, only field names and hooks that are
// called with a context while rows are prepared. The elements span 186 mm, which is what side
// margins of 15 and 9 leave of a sheet 210 mm wide.
ReportForm form()
{
    ReportForm f;
    f.title = QStringLiteral("Реестр проданных товаров");
    f.page.marginsMm = QMarginsF(15, 10, 9, 15);
    f.titleBand.add(ReportElement::systemValue({0, 0, 186, 8}, SystemValue::ReportTitle)
                        .withFont(FontSpec::sans(14, true))
                        .aligned(Qt::AlignHCenter));
    f.pageHeader = ReportBand(BandKind::PageHeader, 6);
    // The title band already carries the report title, so the running header is left off page one.
    f.pageHeader.printOnFirstPage = false;
    f.pageHeader.font = FontSpec::sans(10, false, true);
    f.pageHeader.add(ReportElement::systemValue({0, 0, 120, 5}, SystemValue::ReportTitle));
    f.pageHeader.add(ReportElement::systemValue({140, 0, 46, 5}, SystemValue::PageNumber, "Стр. ")
                         .aligned(Qt::AlignRight));
    f.columnHeader = ReportBand(BandKind::ColumnHeader, 10);
    f.columnHeader.frame = FrameLines::all();
    const QStringList captions{
        "Код товара", "Наименование товара", "Ед. изм.",       "Цена", "Кол-во",
        "Сумма",      "Сумма комиссион.",    "Сумма к выплате"};
    // Nine edges for eight columns: column c runs from x[c] to x[c + 1], so the goods name gets 80
    // - 16 = 64 mm. The detail cells and totals start at the same edges but write their widths out
    // as numbers, so moving an edge means changing those too.
    const double x[] = {0, 16, 80, 92, 112, 126, 146, 166, 186};
    for (int c = 0; c < 8; ++c)
        f.columnHeader.add(ReportElement::label({x[c], 0, x[c + 1] - x[c], 10}, captions[c])
                               .wrapping(false)
                               .withFont(FontSpec::sans(8)));
    // Worked out from the current row: row 1 of the data has price 160.50, amount 2 and interest
    // 11, so the sum is 321.00, the commission 35.31 and the amount due 285.69.
    auto sumOf = [](const ReportContext &c) {
        return c.value("PRICE").toDouble() * c.value("AMOUNT").toDouble();
    };
    // The hooks capture each other by value because the form keeps them and they're called after
    // this function has returned. References to these locals would dangle by then.
    auto commission = [sumOf](const ReportContext &c) {
        return sumOf(c) * c.value("INTEREST").toInt() / 100.0;
    };
    auto due = [sumOf, commission](const ReportContext &c) { return sumOf(c) - commission(c); };
    // Capturing by reference is enough here, since totals is called only while the form is being
    // built. It puts the same three sums into both group footers and the summary.
    auto totals = [&](ReportBand &band) {
        band.add(ReportElement::sum({x[5], 0, 20, 5}, ValueHook(sumOf))
                     .resetting()
                     .formatted(money)
                     .aligned(Qt::AlignRight));
        band.add(ReportElement::sum({x[6], 0, 20, 5}, ValueHook(commission))
                     .resetting()
                     .formatted(money)
                     .aligned(Qt::AlignRight));
        band.add(ReportElement::sum({x[7], 0, 20, 5}, ValueHook(due))
                     .resetting()
                     .formatted(money)
                     .aligned(Qt::AlignRight));
    };
    // The order of the keys is the nesting: departments outside, consignors inside.
    for (const QString &key : {QStringLiteral("DEPART"), QStringLiteral("ID")}) {
        ReportGroup &g = f.addGroup(key);
        g.header = ReportBand(BandKind::GroupHeader, 5);
        g.header.frame = FrameLines::below();
        // The key is copied into the hook, which outlives the loop variable.
        g.header.add(ReportElement::computed({0, 0, 100, 5}, [key](const ReportContext &c) {
                         return QVariant((key == "DEPART" ? QStringLiteral("Отдел: %1")
                                                          : QStringLiteral("Комитент: %1"))
                                             .arg(c.value(key).toInt()));
                     }).withFont(FontSpec::sans(10, true)));
        g.footer = ReportBand(BandKind::GroupFooter, 5);
        g.footer.frame = FrameLines::below();
        if (key == "DEPART")
            g.footer.colour = QColor(192, 192, 192);
        g.footer.add(ReportElement::label({0, 0, 100, 5}, key == "DEPART" ? "ИТОГО по отделу:"
                                                                          : "ИТОГО по комитенту:"));
        totals(g.footer);
    }
    f.detail = ReportBand(BandKind::Detail, 5);
    f.detail.frame = FrameLines::below(0.1);
    f.detail.font = FontSpec::sans(9);
    // The article code joins the consignor and the article's number with them: row 13 prints as
    // 101-2.
    f.detail.add(ReportElement::computed({x[0], 0, 16, 5}, [](const ReportContext &c) {
        return QVariant(QStringLiteral("%1-%2")
                            .arg(c.value("ID").toInt())
                            .arg(c.value("CLIENTNUMBER").toInt()));
    }));
    f.detail.add(ReportElement::field({x[1], 0, 64, 5}, "GOODNAME")
                     .withFont(FontSpec::serif(10))
                     .wrapping());
    f.detail.add(ReportElement::field({x[2], 0, 12, 5}, "MEASURE").aligned(Qt::AlignHCenter));
    f.detail.add(
        ReportElement::field({x[3], 0, 20, 5}, "PRICE").formatted(money).aligned(Qt::AlignRight));
    f.detail.add(
        ReportElement::field({x[4], 0, 14, 5}, "AMOUNT").format("0.000").aligned(Qt::AlignRight));
    // The computed cells share their hooks with the totals, so a change to a formula reaches both.
    f.detail.add(
        ReportElement::computed({x[5], 0, 20, 5}, ValueHook(sumOf), money).aligned(Qt::AlignRight));
    f.detail.add(ReportElement::computed({x[6], 0, 20, 5}, ValueHook(commission), money)
                     .aligned(Qt::AlignRight));
    f.detail.add(
        ReportElement::computed({x[7], 0, 20, 5}, ValueHook(due), money).aligned(Qt::AlignRight));
    f.summary = ReportBand(BandKind::Summary, 6);
    f.summary.add(ReportElement::label({0, 0, 100, 5}, "ВСЕГО:"));
    totals(f.summary);
    f.pageFooter = ReportBand(BandKind::PageFooter, 5);
    f.pageFooter.font = FontSpec::sans(8);
    f.pageFooter.add(
        ReportElement::systemValue({130, 0, 56, 5}, SystemValue::DateTime).aligned(Qt::AlignRight));
    return f;
}

// For an even number of runs this takes the upper of the two middle values and no average: of 1,
// 2, 3, 4 it gives 3. Without values it returns -1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen is only the default, so a platform set in the environment wins. It must be in
    // place before QGuiApplication is built.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the report engine."));
    parser.addHelpOption();
    const QCommandLineOption rowsOption("rows", "rows of the report (several: 1000,5000)", "N",
                                        "1000,5000");
    const QCommandLineOption runsOption("runs", "runs per figure", "N", "5");
    parser.addOptions({rowsOption, runsOption});
    parser.process(app);
    // At least one run, also for text that isn't a number: the figures after the loop read the
    // report that a run leaves behind.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QTemporaryDir dir;

    std::printf("| rows | pages | prepare ms | first page ms (slices) | prepared in slices ms | "
                "largest page KB | PDF export ms | PDF KB |\n");
    std::printf("| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n");
    // Each number in the list gives one line of the table, with its own data and form.
    for (const QString &n : parser.value(rowsOption).split(',')) {
        const int count = n.toInt();
        auto data = rows(count);
        const ReportForm f = form();
        std::vector<double> prepare, first, sliced, pdf;
        std::shared_ptr<PreparedReport> report;
        for (int r = 0; r < runs; ++r) {
            // The clock starts before the preparer is built, so this figure includes its
            // construction; the one in slices below doesn't.
            QElapsedTimer t;
            t.start();
            Preparer p(f, data.get());
            p.prepareNow();
            prepare.push_back(t.nsecsElapsed() / 1e6);
            // The shared pointer keeps the report after p goes at the end of the pass, for the
            // export and for the page figures below.
            report = p.report();

            // A second preparer goes over the same table and form, this time driven by the event
            // loop.
            Preparer s(f, data.get());
            double firstPage = -1;
            QEventLoop loop;
            // The signal comes for later pages too; -1 marks that none has been seen, so only the
            // first sets the time.
            QObject::connect(&s, &Preparer::pageAvailable, [&](int) {
                if (firstPage < 0)
                    firstPage = t.nsecsElapsed() / 1e6;
            });
            QObject::connect(&s, &Preparer::finished, &loop, &QEventLoop::quit);
            // The first page and the whole run are both measured from this restart, so the first
            // page is part of the sliced figure.
            t.restart();
            s.start();
            loop.exec();
            first.push_back(firstPage);
            sliced.push_back(t.nsecsElapsed() / 1e6);

            // Every run writes to the same path, and the size printed below is read from the file
            // after the last one.
            const QString path = dir.filePath("report.pdf");
            t.restart();
            // Exports the report prepared synchronously; the one made in slices serves only for
            // its times.
            PdfExporter().write(*report, path);
            pdf.push_back(t.nsecsElapsed() / 1e6);
        }
        // Pages are measured one by one, in the report of the last run, to find the heaviest.
        qsizetype largest = 0;
        for (const auto &page : report->pages())
            largest = std::max(largest, page->memoryBytes());
        std::printf("| %d | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.0f |\n", count,
                    report->pageCount(), median(prepare), median(first), median(sliced),
                    largest / 1024.0, median(pdf),
                    QFileInfo(dir.filePath("report.pdf")).size() / 1024.0);
    }
    return 0;
}
