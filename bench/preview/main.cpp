// mercat-bench-preview: shows a list report of N rows (the list base, three money columns and
// a total) and the grid printout of a grid of N rows in the preview window, offscreen, and
// prints the time until the first page is in view, until the report is finished, and the
// longest gap between two turns of the event loop while it was made. Not part of the test run.

#include "platform/dataset/DataSource.h"
#include "platform/dataset/MemTable.h"
#include "platform/report/PreparedReport.h"
#include "reports/PreviewReport.h"
#include "reports/TFormQRList.h"
#include "reports/TQRDBGridReport.h"
#include "reports/TrNewQRPreview.h"
#include "ui/TrDBGrid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

std::unique_ptr<ds::MemTable> rows(int n)
{
    auto t = std::make_unique<ds::MemTable>();
    t->addFields({{.name = "NAME", .type = ds::FieldType::String, .size = 80},
                  {.name = "PRICE", .type = ds::FieldType::Float},
                  {.name = "AMOUNT", .type = ds::FieldType::Float},
                  {.name = "SUM_", .type = ds::FieldType::Float}});
    t->open();
    QList<QVariantList> data;
    for (int i = 0; i < n; ++i)
        data << QVariantList{QStringLiteral("Товар номер %1 из партии комитента").arg(i),
                             10 + i % 97 * 1.05, 1 + i % 5, (10 + i % 97 * 1.05) * (1 + i % 5)};
    t->loadRows(data);
    return t;
}

struct Figures
{
    double firstPageMs = -1;
    double finishedMs = -1;
    double longestGapMs = 0;
    int pages = 0;
};

Figures measure(PreviewReport *report)
{
    Figures f;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer gap;
    gap.start();
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        f.longestGapMs = std::max(f.longestGapMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    QObject::connect(report, &PreviewReport::pageAvailable, [&](int page) {
        if (page == 1 && f.firstPageMs < 0) {
            if (TrNewQRPreview *w = TrNewQRPreview::existing())
                w->repaint();
            f.firstPageMs = clock.nsecsElapsed() / 1e6;
        }
    });
    beat.start();
    TrNewQRPreview::previewModeless(report);
    while (!report->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    f.finishedMs = clock.nsecsElapsed() / 1e6;
    f.pages = report->pageCount();
    beat.stop();
    if (TrNewQRPreview *w = TrNewQRPreview::existing())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return f;
}

void print(const char *what, int n, const Figures &f)
{
    std::printf("%-14s rows %6d  pages %5d  first page %7.1f ms  finished %8.1f ms  longest "
                "event wait %6.1f ms\n",
                what, n, f.pages, f.firstPageMs, f.finishedMs, f.longestGapMs);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"rows", "rows of the reports", "n", "5000"});
    parser.process(app);
    const int n = parser.value("rows").toInt();

    {
        auto data = rows(n);
        TFormQRList list(QStringLiteral("Реестр проданных товаров"));
        list.LOwner = QStringLiteral("Комиссионный магазин");
        list.LPeriod = QStringLiteral("за март 2026 г.");
        const double w = list.bandWidthMm();
        auto &form = list.form();
        form.detail.add(report::ReportElement::field({0, 0, w - 90, 5}, QStringLiteral("NAME")));
        form.detail.add(TFormQRList::moneyField({w - 90, 0, 30, 5}, QStringLiteral("PRICE")));
        form.detail.add(report::ReportElement::field({w - 60, 0, 30, 5}, QStringLiteral("AMOUNT")));
        form.detail.add(TFormQRList::moneyField({w - 30, 0, 30, 5}, QStringLiteral("SUM_")));
        form.summary.add(TFormQRList::moneySum({w - 30, 0, 30, 5}, QStringLiteral("SUM_")));
        auto report = list.makeReport(data.get());
        print("list report", n, measure(report.get()));
    }
    {
        auto data = rows(n);
        ds::DataSource source(data.get());
        TrDBGrid grid;
        grid.setDataSource(&source);
        TQRDBGridReport gridReport;
        gridReport.setDBGrid(&grid);
        gridReport.setReportTitle(QStringLiteral("Движение товара"));
        QElapsedTimer copy;
        copy.start();
        auto report = gridReport.build();
        const double copyMs = copy.nsecsElapsed() / 1e6;
        Figures f = measure(report.get());
        f.firstPageMs += copyMs;
        f.finishedMs += copyMs;
        print("grid printout", n, f);
    }
    return 0;
}
