// The report preview driven offscreen: reports held, tabs and menu captions, zoom and its
// check marks, scrolling across pages, printing one or all reports, saving in the kind a file
// name names, loading, and the actions while a report is still being prepared.
#include "platform/dataset/MemTable.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportFile.h"
#include "reports/PreviewPageView.h"
#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// NAME over rows "Строка 1" ...; the detail band is 5 mm, about 55 rows to an A4 page.
std::unique_ptr<ds::MemTable> rowsTable(int rows)
{
    // Rows are numbered from 1, so a table of five rows runs from "Строка 1" to "Строка 5"; with
    // rows = 0 the loop adds nothing and an empty list is loaded. The saving test counts on
    // "Строка 1" being the first text.
    auto t = std::make_unique<ds::MemTable>();
    t->addFields({{.name = "NAME", .type = ds::FieldType::String, .size = 40}});
    t->open();
    QList<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data.append({QStringLiteral("Строка %1").arg(i)});
    t->loadRows(data);
    return t;
}

// The page counts checked below follow from these measures. A4 is 297 mm high, the two margins
// leave 277 mm, and 277 / 5 gives 55 whole rows. So 5 or 50 rows make one page, 70 make two and
// 250 make five, the last holding 30 rows. Changing the band height or the margins shifts those
// numbers.
report::ReportForm rowsForm(const QString &title)
{
    report::ReportForm form;
    form.title = title;
    form.page.marginsMm = {10, 10, 10, 10};
    form.detail = report::ReportBand(report::BandKind::Detail, 5);
    form.detail.add(report::ReportElement::field({0, 0, 80, 5}, QStringLiteral("NAME")));
    return form;
}

// A report of the rows, prepared at once; the table lives as long as the report.
struct Fixture
{
    // Declared before the report on purpose: members are destroyed in reverse order, so the
    // report, which was given a plain pointer to the table, goes first.
    std::unique_ptr<ds::MemTable> table;
    std::unique_ptr<PreviewReport> report;
};

// The report gets the address of the table itself, not of the Fixture, so returning the Fixture by
// value leaves that pointer valid. prepareNow finishes before the return, so callers can ask for
// pageCount or prepared straight away.
Fixture prepared(const QString &title, int rows)
{
    Fixture f;
    f.table = rowsTable(rows);
    f.report = std::make_unique<PreviewReport>(rowsForm(title), f.table.get());
    f.report->prepareNow();
    return f;
}

// A window closed with deleteLater still exists until its DeferredDelete event is handled, and
// processEvents alone may leave such events waiting. They are therefore sent explicitly first, and
// then whatever the deletions posted is run. Call this before checking that existing() is null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Answers the next message box with the button and keeps its text.
void answerNextBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    // Must be called before the action that opens the box, since a modal box holds up the caller
    // until it is answered. The timer keeps firing inside the box's own event loop and looks
    // through the top level windows every 20 ms. It has no parent and stays armed until it has
    // seen one visible box, so arm it just where a box is expected; text must still exist at that
    // moment.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                if (text)
                    *text = box->text();
                // The box must have the button named by the caller, because button() gives null
                // for a standard button it lacks. The text is copied before the click, as the box
                // may be gone afterwards.
                box->button(button)->click();
                // The timer is still emitting timeout here, so it is deleted later and not at
                // once. The return ends the search after one box, which keeps one call to one
                // answer.
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start();
}

// Waits until the window is exposed, because the tests read visibility, viewport sizes and scroll
// ranges that mean little before that. Gives null when the preview opened no window. Further
// reports are added with previewModeless directly, as they join the window that is already on
// screen.
TrNewQRPreview *showModeless(PreviewReport *report)
{
    TrNewQRPreview::previewModeless(report);
    TrNewQRPreview *w = TrNewQRPreview::existing();
    if (w && QTest::qWaitForWindowExposed(w))
        QCoreApplication::processEvents();
    return w;
}

} // namespace

// The slots share no fields; what they do share is the one preview window behind
// TrNewQRPreview::existing(). Each test keeps its reports in local Fixtures, and cleanup() makes
// sure that no window is carried over to the next test.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shouldCleanTitle_data();
    void shouldCleanTitle();
    void shouldOfferNoReportSwitchingWithOneReport();
    void shouldCloseWindowWhenItsOnlyReportIsClosed();
    void shouldNumberEntriesOfSameTitleAndCutLongTabs();
    void shouldShowTitleWithLineBreaksAsBlanks();
    void shouldShowTheReportAtTheClosedOnesPlace();
    void shouldDrawThePageAtAnyZoom_data();
    void shouldDrawThePageAtAnyZoom();
    void shouldLimitZoom_data();
    void shouldLimitZoom();
    void shouldCheckOnlyTheZoomActionThatApplies();
    void shouldApplyFitWidthAgainOnResize();
    void shouldScrollAcrossPageBoundaries();
    void shouldKeepScrollPositionsOnPageMoves();
    void shouldPrintOnlyCurrentReportWhenNotAllAreWanted_data();
    void shouldPrintOnlyCurrentReportWhenNotAllAreWanted();
    void shouldReportAPrintThatCouldNotStart();
    void shouldSaveInTheKindTheFileNameNames_data();
    void shouldSaveInTheKindTheFileNameNames();
    void shouldLoadSavedReportInPlaceOfCurrentPages();
    void shouldTellWhenFileToLoadDoesNotExist();
    void shouldDisableFileAndPrintActionsWhileReportIsPrepared();
    void shouldMakeLiveReportAgainInItsPlace();
    void shouldShowPageAtHundredPercentWhenOpenedAgain();
    void shouldReturnFromModalPreviewWhenClosed();
};

// Qt Test calls this after each test and after each data row, also after a failed one. The test's
// local reports are already destroyed by then, so the window may be empty, on its way out or gone.
// The last check stops a leftover window from taking in the next test's reports.
void TestPreview::cleanup()
{
    if (TrNewQRPreview *w = TrNewQRPreview::existing())
        w->close();
    flushDeletes();
    QVERIFY(!TrNewQRPreview::existing());
}

// Line breaks, tabs and runs of blanks each come out as a single blank.
void TestPreview::shouldCleanTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("line break") << "Реестр\nпринятых"
                                << "Реестр принятых";
    // Two characters stand between the words here, yet one blank is expected, so a break must not
    // be replaced character by character.
    QTest::newRow("cr lf") << "Реестр\r\nпринятых"
                           << "Реестр принятых";
    QTest::newRow("runs of blanks") << "А   Б"
                                    << "А Б";
    // This row rules out QString::simplified() as the whole answer, since that would also trim the
    // blank at the start.
    QTest::newRow("leading blank stays") << " А"
                                         << " А";
    QTest::newRow("tab") << "А\tБ"
                         << "А Б";
    QTest::newRow("plain") << "Комитенты"
                           << "Комитенты";
}

void TestPreview::shouldCleanTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, cleaned);
    QCOMPARE(TrNewQRPreview::cleanTitle(title), cleaned);
}

void TestPreview::shouldOfferNoReportSwitchingWithOneReport()
{
    // Ten rows fit on one page, hence "1 из 1" below. With a single report there is nothing to
    // switch to, so the tab bar is hidden and the switching actions are off, while closing stays
    // possible.
    Fixture f = prepared(QStringLiteral("Комитенты"), 10);
    TrNewQRPreview *w = showModeless(f.report.get());
    QVERIFY(w);
    w->updateState();
    QVERIFY(!w->TabControl1->isVisible());
    QVERIFY(!w->AVMMain->isEnabled());
    QVERIFY(!w->AVMLeft->isEnabled());
    QVERIFY(!w->AVMRight->isEnabled());
    QVERIFY(!w->AVMShowTab->isEnabled());
    QVERIFY(w->AWClose->isEnabled());
    QCOMPARE(w->windowTitle(), QStringLiteral("Просмотр отчета"));
    QCOMPARE(w->PagePanel->text(), QStringLiteral("1 из 1"));
    QCOMPARE(w->ZoomPanel->text(), QStringLiteral("100%"));
}

void TestPreview::shouldCloseWindowWhenItsOnlyReportIsClosed()
{
    Fixture f = prepared(QStringLiteral("Комитенты"), 10);
    // The spy is attached before the window opens and the report outlives the window, so every
    // previewEnded is counted. Closing the last report also closes the window, and the count of 1
    // checks that these two steps do not announce the end twice.
    QSignalSpy ended(f.report.get(), &PreviewReport::previewEnded);
    TrNewQRPreview *w = showModeless(f.report.get());
    w->AWClose->trigger();
    flushDeletes();
    QVERIFY(!TrNewQRPreview::existing());
    QCOMPARE(ended.count(), 1);
}

// The number in a caption counts reports of the same title, not places in the window: the two
// "Остатки" become 1 and 2, and the third report, having another title, starts at 1 again.
void TestPreview::shouldNumberEntriesOfSameTitleAndCutLongTabs()
{
    Fixture a = prepared(QStringLiteral("Остатки"), 5);
    Fixture b = prepared(QStringLiteral("Остатки"), 5);
    const QString longTitle = QStringLiteral("Реестр принятых на комиссию товаров за месяц");
    Fixture c = prepared(longTitle, 5);
    TrNewQRPreview *w = showModeless(a.report.get());
    TrNewQRPreview::previewModeless(b.report.get());
    TrNewQRPreview::previewModeless(c.report.get());
    QCOMPARE(w->entryCaption(a.report.get()), QStringLiteral("1 Остатки"));
    QCOMPARE(w->entryCaption(b.report.get()), QStringLiteral("2 Остатки"));
    const QString third = QStringLiteral("1 ") + longTitle;
    QCOMPARE(w->entryCaption(c.report.get()), third);
    // The caption has 46 characters, 2 for the number and blank and 44 for the title. The tab
    // keeps the first 27 and adds three dots, giving "1 Реестр принятых на комисс...", while
    // entryCaption keeps the full text.
    QCOMPARE(w->TabControl1->tabText(2), third.left(27) + QStringLiteral("..."));
    QCOMPARE(w->TabControl1->tabText(0), QStringLiteral("1 Остатки"));
    QVERIFY(w->TabControl1->isVisible());
    QVERIFY(w->AVMMain->isEnabled());
    QCOMPARE(w->AVMShowTab->text(), QStringLiteral("Скрыть закладки"));
    // The current report stays the first; the menu marks it.
    QCOMPARE(w->currentReport(), a.report.get());
    QVERIFY(w->ReportsMenu->actions().at(0)->isChecked());
    // Switching goes round in a circle: left from the first of three reports leads to the last,
    // and right from the last leads back to the first.
    w->AVMLeft->trigger();
    QCOMPARE(w->currentReport(), c.report.get());
    w->AVMRight->trigger();
    QCOMPARE(w->currentReport(), a.report.get());
    // The caption names what the next trigger will do, so it changes over together with the tab
    // bar's visibility.
    w->AVMShowTab->trigger();
    QVERIFY(!w->TabControl1->isVisible());
    QCOMPARE(w->AVMShowTab->text(), QStringLiteral("Показать закладки"));
}

void TestPreview::shouldShowTitleWithLineBreaksAsBlanks()
{
    Fixture f = prepared(QStringLiteral("Реестр\nпроданных   товаров"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    QCOMPARE(w->TitleLabel->text(), QStringLiteral("Реестр проданных товаров"));
    // The tool tip keeps the title as it was given, line break and triple blank included; just the
    // label is cleaned.
    QCOMPARE(w->TitleLabel->toolTip(), QStringLiteral("Реестр\nпроданных   товаров"));
}

void TestPreview::shouldShowTheReportAtTheClosedOnesPlace()
{
    Fixture a = prepared(QStringLiteral("А"), 5);
    Fixture b = prepared(QStringLiteral("Б"), 5);
    Fixture c = prepared(QStringLiteral("В"), 5);
    TrNewQRPreview *w = showModeless(a.report.get());
    TrNewQRPreview::previewModeless(b.report.get());
    TrNewQRPreview::previewModeless(c.report.get());
    // Starts from the middle of three. Closing b leaves a and c, and c has moved into b's place;
    // closing c, then the last entry, has no successor and falls back to a.
    w->showReport(b.report.get());
    w->AWClose->trigger();
    QCOMPARE(w->currentReport(), c.report.get());
    w->AWClose->trigger();
    QCOMPARE(w->currentReport(), a.report.get());
    QCOMPARE(w->TabControl1->count(), 1);
    QVERIFY(!w->TabControl1->isVisible());
    // The owner discarding its report takes it out of the window; the last one closes it.
    b.report.reset();
    // b already left the window when it was closed above, so destroying it leaves the one entry,
    // a. Destroying a, which is still shown, empties the window.
    QCOMPARE(w->reports().size(), 1);
    a.report.reset();
    flushDeletes();
    QVERIFY(!TrNewQRPreview::existing());
}

// Besides 100 the rows use 2000 and 2, the two ends of the range that shouldLimitZoom checks.
void TestPreview::shouldDrawThePageAtAnyZoom_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("100") << 100;
    QTest::newRow("largest") << 2000;
    QTest::newRow("smallest") << 2;
}

void TestPreview::shouldDrawThePageAtAnyZoom()
{
    QFETCH(int, zoom);
    Fixture f = prepared(QStringLiteral("Остатки"), 50);
    TrNewQRPreview *w = showModeless(f.report.get());
    w->setZoom(zoom);
    QWidget *sheet = w->QRPreview1->pageWidget();
    const double dpi = w->logicalDpiY();
    // The page width is rounded to whole pixels at 100 % first and scaled afterwards; the 8 pixels
    // are added unscaled. At 96 dpi 210 mm is 793.7, so 794: the sheet is 802 wide at 100 %, 15888
    // at 2000 % and 16 + 8 = 24 at 2 %. Scaling before rounding would give other widths at large
    // zooms.
    QCOMPARE(sheet->width(), qRound(qRound(210 * dpi / 25.4) * zoom / 100.0) + 8);
    // The part in view shows ink of the rows on white paper: past the margins at large zooms.
    w->QRPreview1->horizontalScrollBar()->setValue(int(10 * dpi / 25.4 * zoom / 100));
    // Moves the 10 mm margins out of view, at 2000 % and 96 dpi by 755 pixels each way. Where the
    // page fits or nearly fits, the scroll bars cut the value to their own range, so the same
    // lines serve every zoom.
    w->QRPreview1->verticalScrollBar()->setValue(int(10 * dpi / 25.4 * zoom / 100));
    QCoreApplication::processEvents();
    // Just the part in view, at most 800 by 800 pixels of it, is grabbed. At 2000 % the whole
    // sheet is nearly 16000 pixels wide and would make a huge image.
    const QRect visible = sheet->visibleRegion().boundingRect();
    QVERIFY(!visible.isEmpty());
    const QImage image =
        sheet->grab(visible.intersected(QRect(visible.topLeft(), QSize(800, 800)))).toImage();
    int dark = 0;
    // The comparison adds 1 for each pixel darker than middle grey, so pale smoothing around the
    // letters does not count as ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    // At 2 % a 5 mm row is less than half a pixel high at 96 dpi, so no dark pixel can be
    // demanded; that row checks the size and that drawing works at all.
    QVERIFY2(dark > 0 || zoom == 2, "no ink in view");
}

void TestPreview::shouldLimitZoom_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<int>("to");
    // A full step would reach 2005 and is cut to 2000; likewise 5 less 10 would be -5 and stops at
    // 2.
    QTest::newRow("in from 1995") << 1995 << true << 2000;
    QTest::newRow("in from 100") << 100 << true << 110;
    QTest::newRow("out from 5") << 5 << false << 2;
    QTest::newRow("out from 100") << 100 << false << 90;
}

void TestPreview::shouldLimitZoom()
{
    QFETCH(int, from);
    QFETCH(bool, zoomIn);
    QFETCH(int, to);
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    w->setZoom(from);
    (zoomIn ? w->AVZPlus10 : w->AVZMinus10)->trigger();
    QCOMPARE(w->zoom(), to);
    QCOMPARE(w->ZoomPanel->text(), QStringLiteral("%1%").arg(to));
    // At either limit the action leading further is switched off, while the opposite one stays on.
    QCOMPARE(w->AVZPlus10->isEnabled(), to < 2000);
    QCOMPARE(w->AVZMinus10->isEnabled(), to > 2);
}

void TestPreview::shouldCheckOnlyTheZoomActionThatApplies()
{
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    w->AVZFit->trigger();
    QVERIFY(w->AVZFit->isChecked());
    QVERIFY(!w->AVZWidth->isChecked());
    QCOMPARE(w->zoomMode(), TrNewQRPreview::ZoomMode::FitPage);
    const QSize area = w->QRPreview1->maximumViewportSize();
    const double dpi = w->logicalDpiY();
    const double pw = 210 * dpi / 25.4, ph = 297 * dpi / 25.4;
    // A fitted page takes 95 % of the view, and the tighter direction decides. For a view of 800
    // by 600 at 96 dpi the page is 794 by 1123: the width allows 96, the height 51, so the zoom is
    // 51. The view is measured without scroll bars, since these could come and go with the zoom
    // itself.
    const int expected = std::min(int(std::lround(area.width() / std::round(pw) * 95)),
                                  int(std::lround(area.height() / std::round(ph) * 95)));
    QCOMPARE(w->zoom(), std::clamp(expected, 2, 2000));
    w->AVZWidth->trigger();
    QVERIFY(w->AVZWidth->isChecked());
    QVERIFY(!w->AVZFit->isChecked());
    // Fitting the width may happen to give exactly 100 %, and then AVZ100 is checked beside
    // AVZWidth. The expectation is therefore taken from the zoom reached, not fixed to false.
    QCOMPARE(w->AVZ100->isChecked(), w->zoom() == 100);
    // A step in or out ends the fit, so that a later resize no longer changes the zoom.
    w->AVZPlus10->trigger();
    QVERIFY(!w->AVZWidth->isChecked());
    QCOMPARE(w->zoomMode(), TrNewQRPreview::ZoomMode::Fixed);
    w->AVZ100->trigger();
    QVERIFY(w->AVZ100->isChecked());
    QVERIFY(!w->AVZFit->isChecked() && !w->AVZWidth->isChecked());
}

void TestPreview::shouldApplyFitWidthAgainOnResize()
{
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    // Put into the normal state first, because a maximized window would not reliably take the size
    // asked for.
    w->showNormal();
    w->resize(900, 700);
    QCoreApplication::processEvents();
    w->AVZWidth->trigger();
    const int before = w->zoom();
    w->resize(500, 700);
    // The new fit may come with a later resize event, so the check is repeated until it holds. The
    // mode stays FitWidth, since the zoom was changed by the window and not by the user.
    QTRY_VERIFY(w->zoom() < before);
    QCOMPARE(w->zoomMode(), TrNewQRPreview::ZoomMode::FitWidth);
    // An explicit zoom drops the fit. Widening the window back to 900 would raise a fitted zoom,
    // so the unchanged 70 shows that the mode is off.
    w->setZoom(70);
    w->resize(900, 700);
    QCoreApplication::processEvents();
    QCOMPARE(w->zoom(), 70);
}

void TestPreview::shouldScrollAcrossPageBoundaries()
{
    Fixture f = prepared(QStringLiteral("Остатки"), 250);
    // 250 rows at 55 to a page: four full pages take 220, and the other 30 go on the fifth.
    QCOMPARE(f.report->pageCount(), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    w->showNormal();
    w->resize(700, 500);
    QCoreApplication::processEvents();
    QScrollBar *v = w->QRPreview1->verticalScrollBar();
    // The rest depends on the page being higher than the view; without a scroll range the top and
    // the bottom would be the same position.
    QVERIFY(v->maximum() > 0);

    // At the top of page 1 Up changes nothing.
    w->AVSUp->trigger();
    QCOMPARE(w->pageNumber(), 1);
    QCOMPARE(v->value(), 0);

    w->SpinEdit1->setValue(3);
    QCOMPARE(w->pageNumber(), 3);
    w->AVSLastLine->trigger();
    QCOMPARE(v->value(), v->maximum());
    // At the bottom of page 3 the bar cannot move on, but page 4 follows, so Down has to stay
    // available.
    QVERIFY(w->AVSDown->isEnabled());
    // Down at the bottom turns to the top of the next page, and Up from that top returns to the
    // bottom of the previous one, so reading goes on without a gap in both directions.
    w->AVSDown->trigger();
    QCOMPARE(w->pageNumber(), 4);
    QCOMPARE(v->value(), 0);
    QCOMPARE(w->PagePanel->text(), QStringLiteral("4 из 5"));

    w->AVSUp->trigger();
    QCOMPARE(w->pageNumber(), 3);
    QCOMPARE(v->value(), v->maximum());

    w->AVSDown->trigger();
    QCOMPARE(w->pageNumber(), 4);
    // The first Down turned the page. This one finds room below on page 4 and moves by a single
    // step only.
    w->AVSDown->trigger();
    QCOMPARE(w->pageNumber(), 4);
    QCOMPARE(v->value(), v->singleStep());
}

void TestPreview::shouldKeepScrollPositionsOnPageMoves()
{
    Fixture f = prepared(QStringLiteral("Остатки"), 250);
    TrNewQRPreview *w = showModeless(f.report.get());
    w->showNormal();
    w->resize(600, 500);
    QCoreApplication::processEvents();
    QScrollBar *v = w->QRPreview1->verticalScrollBar();
    QVERIFY(!w->AVFirst->isEnabled());
    // Any position other than 0 will do; AVNext and AVLast are expected to carry it over to the
    // new page, unlike the page number box further down.
    v->setValue(40);
    w->AVNext->trigger();
    QCOMPARE(w->pageNumber(), 2);
    QCOMPARE(v->value(), 40);
    w->AVLast->trigger();
    QCOMPARE(w->pageNumber(), 5);
    QCOMPARE(v->value(), 40);
    QVERIFY(!w->AVNext->isEnabled());
    QVERIFY(!w->AVLast->isEnabled());
    // The page number box goes to the page's top left corner.
    w->SpinEdit1->setValue(2);
    QCOMPARE(w->pageNumber(), 2);
    QCOMPARE(v->value(), 0);
    // A page outside the report is ignored.
    w->setPageNumber(9);
    // 9 is not cut to the last page, 5; the call has no effect.
    QCOMPARE(w->pageNumber(), 2);
}

void TestPreview::shouldPrintOnlyCurrentReportWhenNotAllAreWanted_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("prints");
    QTest::newRow("no: the current one") << QMessageBox::No << 1;
    QTest::newRow("yes: all three") << QMessageBox::Yes << 3;
}

void TestPreview::shouldPrintOnlyCurrentReportWhenNotAllAreWanted()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, prints);
    QTemporaryDir dir;
    Fixture a = prepared(QStringLiteral("А"), 5);
    Fixture b = prepared(QStringLiteral("Б"), 5);
    // 70 rows make two pages, and this report is made the current one. printsMade counts reports
    // and not pages, so answering no still gives 1.
    Fixture c = prepared(QStringLiteral("В"), 70);
    TrNewQRPreview *w = showModeless(a.report.get());
    TrNewQRPreview::previewModeless(b.report.get());
    TrNewQRPreview::previewModeless(c.report.get());
    w->showReport(c.report.get());
    // Sends the print to a PDF file, so the test needs no printer. Later reports must not
    // overwrite the first, so the third one goes to a name ending in -3.
    w->setPrintToFile(dir.filePath(QStringLiteral("print.pdf")));
    QString question;
    answerNextBox(answer, &question);
    w->AVPrint->trigger();
    QCOMPARE(question, QStringLiteral("Печатать все отчеты?"));
    QCOMPARE(w->printsMade(), prints);
    QFile first(dir.filePath(QStringLiteral("print.pdf")));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QVERIFY(first.read(4) == "%PDF");
    // Compared with prints == 3, so the row for the current report also checks that no third file
    // was written.
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("print-3.pdf"))), prints == 3);
}

void TestPreview::shouldReportAPrintThatCouldNotStart()
{
    QTemporaryDir dir;
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    // The folders in this path do not exist, which makes starting the print fail. The user is
    // told, and printsMade stays 0 as nothing was printed.
    w->setPrintToFile(dir.filePath(QStringLiteral("нет/такой/папки/print.pdf")));
    QString message;
    answerNextBox(QMessageBox::Ok, &message);
    w->AVPrint->trigger();
    QVERIFY2(message.contains(QStringLiteral("Не удалось начать печать")), qPrintable(message));
    QCOMPARE(w->printsMade(), 0);
}

// filter is an index into saveFilters(). An extension in the name decides the kind, and the filter
// is used just for names without one. An empty starts means that the file is read back as a saved
// report instead of being checked by its first bytes.
void TestPreview::shouldSaveInTheKindTheFileNameNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("starts");
    QTest::newRow("pdf named, own kind chosen")
        << "отчет.pdf" << 0 << "отчет.pdf" << QByteArray("%PDF");
    QTest::newRow("no extension, own kind") << "отчет" << 0 << "отчет.QRP" << QByteArray();
    // The name is kept as typed, in small letters, and the csv filter loses against it. In the row
    // above the extension is added, and then it is ".QRP".
    QTest::newRow("qrp named, csv chosen") << "отчет.qrp" << 2 << "отчет.qrp" << QByteArray();
    // The file begins with the first row's text, so neither a heading line nor a byte order mark
    // may come before it.
    QTest::newRow("csv named") << "отчет.csv" << 0 << "отчет.csv" << QByteArray("Строка 1");
    // An xlsx workbook is a zip archive, and those begin with the letters PK.
    QTest::newRow("no extension, xlsx chosen") << "книга" << 4 << "книга.xlsx" << QByteArray("PK");
}

void TestPreview::shouldSaveInTheKindTheFileNameNames()
{
    QFETCH(QString, fileName);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, starts);
    QTemporaryDir dir;
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    const QStringList filters = TrNewQRPreview::saveFilters();
    // Pins the first filter, since the rows above use index 0 for the report's own kind.
    QCOMPARE(filters.first(), QStringLiteral("QuickReport файл(*.QRP)"));
    w->saveTo(dir.filePath(fileName), filters.at(filter));
    QFile file(dir.filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    const QByteArray bytes = file.readAll();
    if (starts.isEmpty()) {
        const auto loaded = report::ReportFile::fromBytes(bytes, written);
        QCOMPARE(loaded->pageCount(), 1);
    } else {
        QVERIFY2(bytes.startsWith(starts), bytes.left(20).constData());
    }
}

void TestPreview::shouldLoadSavedReportInPlaceOfCurrentPages()
{
    QTemporaryDir dir;
    Fixture big = prepared(QStringLiteral("Остатки"), 250);
    const QString path = dir.filePath(QStringLiteral("big.QRP"));
    // Saved from another report with five pages, so the loaded pages cannot be mistaken for the
    // single page of the report being shown.
    report::ReportFile::save(*big.report->prepared(), path);
    Fixture f = prepared(QStringLiteral("Малый"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    QVERIFY(w->AVRepreview->isEnabled());
    w->loadFrom(path);
    // The PreviewReport object stays and only its pages are replaced. It stops being live, and
    // that is why the actions needing its data are off below while printing stays on.
    QCOMPARE(w->currentReport(), f.report.get());
    QCOMPARE(f.report->pageCount(), 5);
    QVERIFY(!f.report->isLive());
    QCOMPARE(w->pageNumber(), 1);
    QCOMPARE(w->PagePanel->text(), QStringLiteral("1 из 5"));
    // A loaded report cannot be made again nor set up.
    QVERIFY(!w->AVRepreview->isEnabled());
    QVERIFY(!w->AVPrinterSetUp->isEnabled());
    QVERIFY(!w->AVPageSetup->isEnabled());
    QVERIFY(w->AVPrint->isEnabled());
    QCOMPARE(f.report->prepared()->pageSettings().paper, report::PaperKind::A4);
}

void TestPreview::shouldTellWhenFileToLoadDoesNotExist()
{
    QTemporaryDir dir;
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    QString message;
    answerNextBox(QMessageBox::Ok, &message);
    w->loadFrom(dir.filePath(QStringLiteral("нет.QRP")));
    QCOMPARE(message, QStringLiteral("Файл не создан"));
    // The failed load must leave the report untouched: still the current one, still live, with its
    // own single page.
    QCOMPARE(w->currentReport(), f.report.get());
    QVERIFY(f.report->isLive());
    QCOMPARE(f.report->pageCount(), 1);
}

void TestPreview::shouldDisableFileAndPrintActionsWhileReportIsPrepared()
{
    // 20000 rows make some 364 pages, enough work for the window to be observed halfway.
    // prepareNow is not called here; the preview itself gets the report made while the event loop
    // runs.
    auto table = rowsTable(20000);
    PreviewReport report(rowsForm(QStringLiteral("Длинный")), table.get());
    TrNewQRPreview::previewModeless(&report);
    TrNewQRPreview *w = TrNewQRPreview::existing();
    // Watched after the window hears the progress.
    bool barShown = false;
    bool availableWhileMade = false;
    int pagesShownWhileMade = 0;
    connect(&report, &PreviewReport::progress, this, [&](int percent) {
        TrNewQRPreview *w = TrNewQRPreview::existing();
        // The ends are left out: at 0 and 100 the window may be just entering or leaving its busy
        // state. The flags gather over the calls in between, because the checks can be made only
        // after the report is finished.
        if (!w || percent < 1 || percent > 99)
            return;
        barShown = barShown || w->ProgressBar->isVisible();
        availableWhileMade = availableWhileMade || w->AVPrint->isEnabled() ||
                             w->AVSave->isEnabled() || w->AVRepreview->isEnabled();
        pagesShownWhileMade = std::max(pagesShownWhileMade, report.pageCount());
    });
    QVERIFY(w->isBusy());
    for (QAction *a :
         {w->AVPrint, w->AVSave, w->AVLoad, w->AVPrinterSetUp, w->AVRepreview, w->AVPageSetup})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QTRY_VERIFY_WITH_TIMEOUT(report.isFinished(), 20000);
    // The window may leave its busy state a little after the report says it is finished, so this
    // is waited for separately.
    QTRY_VERIFY(!w->isBusy());
    QVERIFY(barShown);
    QVERIFY(!availableWhileMade);
    // Pages were there to show while the rest was made.
    QVERIFY(pagesShownWhileMade >= 1);
    QVERIFY(!w->ProgressBar->isVisible());
    for (QAction *a :
         {w->AVPrint, w->AVSave, w->AVLoad, w->AVPrinterSetUp, w->AVRepreview, w->AVPageSetup})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QCOMPARE(w->PagePanel->text(), QStringLiteral("1 из %1").arg(report.pageCount()));
}

void TestPreview::shouldMakeLiveReportAgainInItsPlace()
{
    Fixture a = prepared(QStringLiteral("А"), 250);
    Fixture b = prepared(QStringLiteral("Б"), 5);
    TrNewQRPreview *w = showModeless(a.report.get());
    TrNewQRPreview::previewModeless(b.report.get());
    // Leaves page 1 so that the return to it after the report is made again can be seen.
    w->setPageNumber(3);
    // Rows added since are in the report made again; it keeps its place and caption.
    a.table->appendRecord({QStringLiteral("Новая строка")});
    w->AVRepreview->trigger();
    // The trigger returns while the report is still being made, hence the busy window and the
    // disabled action. Making it a second time meanwhile is thereby ruled out.
    QVERIFY(w->isBusy());
    QVERIFY(!w->AVRepreview->isEnabled());
    QTRY_VERIFY(a.report->isFinished());
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(w->pageNumber(), 1);
    QCOMPARE(w->reports(), (QList<PreviewReport *>{a.report.get(), b.report.get()}));
    QCOMPARE(w->entryCaption(a.report.get()), QStringLiteral("1 А"));
    QCOMPARE(a.report->pageCount(), 5);
    // Pages count from 0, so 4 is the fifth. The added row is number 251, the 31st on that page,
    // so the page count stays 5 and the new text has to be found here.
    const auto last = a.report->prepared()->page(4);
    bool found = false;
    for (const report::TextItem *t : last->textItems())
        found = found || t->text == QStringLiteral("Новая строка");
    QVERIFY(found);
}

void TestPreview::shouldShowPageAtHundredPercentWhenOpenedAgain()
{
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    TrNewQRPreview *w = showModeless(f.report.get());
    w->setZoom(250);
    w->close();
    // Without this the old window might still be found by existing(), and the zoom checked would
    // be its 250 and not that of a new window.
    flushDeletes();
    Fixture g = prepared(QStringLiteral("Остатки"), 5);
    w = showModeless(g.report.get());
    QCOMPARE(w->zoom(), 100);
    QVERIFY(w->AVZ100->isChecked());
}

void TestPreview::shouldReturnFromModalPreviewWhenClosed()
{
    Fixture f = prepared(QStringLiteral("Остатки"), 5);
    QSignalSpy ended(f.report.get(), &PreviewReport::previewEnded);
    bool wasModal = false;
    // Set up beforehand because previewModal returns only when the window is closed. The timer
    // fires inside its event loop, notes whether the window is modal and closes it with Escape;
    // the note is checked after the return, when the window is gone.
    QTimer::singleShot(100, [&wasModal] {
        TrNewQRPreview *w = TrNewQRPreview::existing();
        wasModal = w && w->isVisible() && w->windowModality() == Qt::ApplicationModal;
        if (w)
            QTest::keyClick(w, Qt::Key_Escape);
    });
    TrNewQRPreview::previewModal(f.report.get());
    QVERIFY(wasModal);
    QCOMPARE(ended.count(), 1);
    // No flushDeletes here: after a modal preview the window must be gone as soon as the call
    // returns.
    QVERIFY(!TrNewQRPreview::existing());
}

// Supplies main() with an application object for the widgets. The include after it brings in the
// generated code that a Q_OBJECT class declared in a .cpp file needs.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
