// mercat-bench-labels: lays out N labels (every one a different good, its name, article and
// price above a Code 128 symbol with its digits, the producer below) in a label style of 25
// labels a page, shows them in the preview window offscreen and saves them as PDF, as the
// label printing dialog and its preview do; prints the median and the slowest of several
// runs against the targets. Not part of the test run.

#include "labels/LabelStyle.h"
#include "labels/TQRLabelForm.h"
#include "platform/report/PdfExporter.h"
#include "platform/report/PreparedReport.h"
#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double ShownTargetMs = 1000;
constexpr double PdfTargetMs = 2000;

// Five columns of five labels 50 mm high with 5 mm between the rows: 25 labels a page.
LabelStyle style()
{
    LabelStyle s;
    s.marginsMm = QMarginsF(10, 10, 10, 10);
    s.columns = 5;
    s.heightMm = 50;
    s.columnSpaceMm = 2;
    s.rowSpaceMm = 5;
    s.header = QStringLiteral("<Товар>\n<Артикул>\nЦена: <Цена> руб.");
    s.footer = QStringLiteral("<Пр-ль>");
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    for (LabelTextStyle *t : {&s.headerStyle, &s.footerStyle, &s.codeStyle})
        t->font = font;
    s.barType = 1281; // Code 128, code set A
    s.barWidthCoef = 2;
    s.barHeightMm = 15;
    s.showCode = true;
    return s;
}

void fill(TQRLabelForm &form, int n)
{
    for (int i = 0; i < n; ++i)
        form.addLabel({QStringLiteral("Пальто женское, р. %1\nА-%2\nЦена: %3,00 руб.")
                           .arg(40 + i % 16)
                           .arg(1000 + i)
                           .arg(1500 + i % 37 * 10),
                       QStringLiteral("Фабрика «Заря»"),
                       QStringLiteral("%1-%2").arg(1 + i / 20).arg(1 + i % 20)});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double slowest(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the label report."));
    parser.addHelpOption();
    parser.addOption({"labels", "labels of the print list", "n", "1000"});
    parser.addOption({"repeat", "runs of each benchmark", "n", "5"});
    parser.addOption({"markdown", "prints a markdown table"});
    parser.process(app);
    const int n = parser.value("labels").toInt();
    const int runs = std::max(1, parser.value("repeat").toInt());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    std::vector<double> prepared, shown, pdf;
    int pages = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        TQRLabelForm form(style());
        fill(form, n);
        (void)form.refusedCodes(); // the dialog lists them before the preview opens
        const std::shared_ptr<report::PreparedReport> labels = form.prepare();
        prepared.push_back(clock.nsecsElapsed() / 1e6);
        // The preview as ShowLabelPreview opens it, the first page painted.
        PreviewReport report(labels);
        TrNewQRPreview::previewModeless(&report);
        if (TrNewQRPreview *w = TrNewQRPreview::existing())
            w->repaint();
        QCoreApplication::processEvents();
        shown.push_back(clock.nsecsElapsed() / 1e6);
        pages = labels->pageCount();
        if (TrNewQRPreview *w = TrNewQRPreview::existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        clock.restart();
        report::PdfExporter().write(*labels, path);
        pdf.push_back(clock.nsecsElapsed() / 1e6);
    }

    const bool shownMet = median(shown) <= ShownTargetMs;
    const bool pdfMet = median(pdf) <= PdfTargetMs;
    const double pdfKb = QFileInfo(path).size() / 1024.0;
    if (parser.isSet("markdown")) {
        std::printf("| labels | pages | prepared ms | prepared and shown ms (target ≤ %.0f) | "
                    "PDF ms (target ≤ %.0f) | PDF KB |\n",
                    ShownTargetMs, PdfTargetMs);
        std::printf("| ---: | ---: | ---: | ---: | ---: | ---: |\n");
        std::printf("| %d | %d | %.1f | %.1f | %.1f | %.0f |\n", n, pages, median(prepared),
                    median(shown), median(pdf), pdfKb);
    } else {
        std::printf("labels %d  pages %d  (median / slowest of %d runs)\n", n, pages, runs);
        std::printf("  prepared            %8.1f / %8.1f ms\n", median(prepared),
                    slowest(prepared));
        std::printf("  prepared and shown  %8.1f / %8.1f ms  target %.0f ms  %s\n", median(shown),
                    slowest(shown), ShownTargetMs, shownMet ? "met" : "MISSED");
        std::printf("  saved as PDF        %8.1f / %8.1f ms  target %.0f ms  %s  (%.0f KB)\n",
                    median(pdf), slowest(pdf), PdfTargetMs, pdfMet ? "met" : "MISSED", pdfKb);
    }
    return shownMet && pdfMet ? 0 : 1;
}
