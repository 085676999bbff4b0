// The list report base over memory tables, read back from the prepared pages' text runs: the
// title block, the page header from page 2, the footer's shop name from page 2, no pages for
// no rows, and money rounded to the kopeck so that the printed total is the sum of the lines.
#include "data/RoundMoney.h"
#include "platform/dataset/MemTable.h"
#include "platform/report/PreparedReport.h"
#include "reports/PreviewReport.h"
#include "reports/TFormQRList.h"

#include <QtTest>

using namespace report;

namespace {

// These tests push small in-memory tables through a list report and check the texts on its
// prepared pages. A table and a register form are built first, preparation lays the form out over
// the rows, and the page texts come back as string lists to search. Searches match whole text
// items, so a title inside a longer header line doesn't count as the title. The dataset is a raw
// pointer that each test owns and keeps alive past preparation. Money expectations depend on the
// Russian default locale set before the first test.
std::unique_ptr<ds::MemTable> moneyTable(const QList<double> &sums)
{
    auto t = std::make_unique<ds::MemTable>();
    t->addFields({{.name = "NAME", .type = ds::FieldType::String, .size = 40},
                  {.name = "SUM_", .type = ds::FieldType::Float}});
    t->open();
    QList<QVariantList> rows;
    for (int i = 0; i < sums.size(); ++i)
        rows.append({QStringLiteral("Товар %1").arg(i + 1), sums[i]});
    t->loadRows(rows);
    return t;
}

// A register of NAME and SUM_ with a total, as a derived report makes it.
TFormQRList registerForm()
{
    TFormQRList list(QStringLiteral("Реестр проданных товаров"));
    list.LOwner = QStringLiteral("Комиссионный магазин \"Ромашка\"");
    list.LPeriod = QStringLiteral("за март 2026 г.");
    // The amount column is placed from the right: it starts at w - 40 and is 40 wide, so it ends
    // at the band edge whatever the width.
    const double w = list.bandWidthMm();
    ReportForm &form = list.form();
    form.columnHeader.add(ReportElement::label({0, 0, 100, 6}, QStringLiteral("Наименование")));
    form.columnHeader.add(ReportElement::label({w - 40, 0, 40, 6}, QStringLiteral("Сумма")));
    form.detail.add(ReportElement::field({0, 0, 100, 5}, QStringLiteral("NAME")));
    // Lines and total must use the matching money helpers; the total then adds amounts already
    // rounded, not the raw SUM_ values.
    form.detail.add(TFormQRList::moneyField({w - 40, 0, 40, 5}, QStringLiteral("SUM_")));
    form.summary.add(ReportElement::label({0, 0, 60, 6}, QStringLiteral("Итого:")));
    form.summary.add(TFormQRList::moneySum({w - 40, 0, 40, 6}, QStringLiteral("SUM_")));
    return list;
}

QStringList pageTexts(const PreparedReport &report, int page)
{
    QStringList out;
    // The page index is zero-based and must be below pageCount(). The page count is passed in
    // because a text item may be resolved against it.
    for (const TextItem *t : report.page(page)->textItems())
        out << t->resolvedText(report.pageCount());
    return out;
}

std::shared_ptr<PreparedReport> prepare(const TFormQRList &list, ds::Dataset *data)
{
    // Callers pass a temporary form that dies after this call, so only the shared prepared pages
    // are kept and returned.
    auto report = list.makeReport(data);
    report->prepareNow();
    return report->prepared();
}

// Anchored at both ends, so the date and time must be a text item of their own. Only the shape is
// checked, as the value changes with every run.
const QString kDateTimePattern = QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$");

bool hasDateTime(const QStringList &texts)
{
    const QRegularExpression re(kDateTimePattern);
    for (const QString &t : texts)
        if (re.match(t).hasMatch())
            return true;
    return false;
}

} // namespace

class TestListReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldRoundMoneyHalfAwayFromZeroOnTheDecimalValue_data();
    void shouldRoundMoneyHalfAwayFromZeroOnTheDecimalValue();
    void shouldShowTitleBlockAndFooterButNoPageHeaderOnOnePage();
    void shouldShowPageHeaderAndShopNameFromSecondPage();
    void shouldGiveNoPagesForEmptyDataset();
    void shouldPrintTotalThatIsTheSumOfPrintedLines_data();
    void shouldPrintTotalThatIsTheSumOfPrintedLines();
    void shouldWriteMoneyInLocaleCurrencyFormat();
};

void TestListReport::initTestCase()
{
    // Currency strings follow the default locale, so it is fixed here and the machine's own
    // settings don't matter.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestListReport::shouldRoundMoneyHalfAwayFromZeroOnTheDecimalValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // The double nearest 1.005 is slightly smaller, so plain binary rounding would give 1.00; the
    // decimal value must decide.
    QTest::newRow("1.005 stored below the half") << 1.005 << 1.01;
    QTest::newRow("2.675") << 2.675 << 2.68;
    QTest::newRow("negative half") << -1.005 << -1.01;
    QTest::newRow("an eighth") << 0.125 << 0.13;
    // Any tolerance used to lift 1.005 must stay small enough not to lift this one to 0.13.
    QTest::newRow("just below the half") << 0.124999 << 0.12;
    QTest::newRow("carry into roubles") << 9.995 << 10.0;
    QTest::newRow("large") << 1234567.895 << 1234567.9;
    QTest::newRow("whole") << 15.0 << 15.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("tiny") << 0.004 << 0.0;
}

void TestListReport::shouldRoundMoneyHalfAwayFromZeroOnTheDecimalValue()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(RoundMoney(value), rounded);
}

void TestListReport::shouldShowTitleBlockAndFooterButNoPageHeaderOnOnePage()
{
    auto data = moneyTable({10, 20});
    const auto report = prepare(registerForm(), data.get());
    QCOMPARE(report->pageCount(), 1);
    const QStringList texts = pageTexts(*report, 0);
    QVERIFY(texts.contains(QStringLiteral("Комиссионный магазин \"Ромашка\"")));
    QVERIFY(texts.contains(QStringLiteral("Реестр проданных товаров")));
    QVERIFY(texts.contains(QStringLiteral("за март 2026 г.")));
    // The title and period joined into one line belong to the page header, so that line must be
    // absent here.
    QVERIFY(!texts.contains(QStringLiteral("Реестр проданных товаров за март 2026 г.")));
    QVERIFY(!texts.contains(QStringLiteral("Стр. 1")));
    QVERIFY(hasDateTime(texts));
    // The shop's name is in the title only, not in the footer.
    QCOMPARE(texts.count(QStringLiteral("Комиссионный магазин \"Ромашка\"")), 1);
}

void TestListReport::shouldShowPageHeaderAndShopNameFromSecondPage()
{
    QList<double> sums;
    // 120 lines of 5 mm need 600 mm, enough to force a second page.
    for (int i = 0; i < 120; ++i)
        sums << 1.5;
    auto data = moneyTable(sums);
    const auto report = prepare(registerForm(), data.get());
    // A failed check leaves the test at once, so page index 1 is not read unless it exists.
    QVERIFY(report->pageCount() >= 2);
    const QStringList second = pageTexts(*report, 1);
    QVERIFY(second.contains(QStringLiteral("Реестр проданных товаров за март 2026 г.")));
    QVERIFY(second.contains(QStringLiteral("Стр. 2")));
    QVERIFY(second.contains(QStringLiteral("Комиссионный магазин \"Ромашка\"")));
    QVERIFY(hasDateTime(second));
    QVERIFY(!second.contains(QStringLiteral("за март 2026 г.")));
    // The column header on every page.
    QVERIFY(second.contains(QStringLiteral("Наименование")));

    // The header text at the left, the page number ending at the band's right edge.
    const PreparedPage &page = *report->page(1);
    const TextItem *header = nullptr;
    const TextItem *number = nullptr;
    for (const TextItem *t : page.textItems()) {
        if (t->text == QStringLiteral("Реестр проданных товаров за март 2026 г."))
            header = t;
        if (t->text == QStringLiteral("Стр. 2"))
            number = t;
    }
    QVERIFY(header && number);
    QCOMPARE(header->rect.left(), 20.0);
    // Right alignment matters as well as the rectangle: together they put the end of the text at
    // the edge.
    QVERIFY(number->alignment & Qt::AlignRight);
    QVERIFY(qAbs(number->rect.right() - 200.0) < 0.01);
}

void TestListReport::shouldGiveNoPagesForEmptyDataset()
{
    auto data = moneyTable({});
    const auto report = prepare(registerForm(), data.get());
    // Title, column header and summary alone don't make a page when there are no rows.
    QCOMPARE(report->pageCount(), 0);
}

void TestListReport::shouldPrintTotalThatIsTheSumOfPrintedLines_data()
{
    QTest::addColumn<QList<double>>("sums");
    QTest::addColumn<double>("total");
    // Each line prints 0.13, and 3 x 0.13 = 0.39; rounding the raw sum 0.375 would print 0.38.
    QTest::newRow("three eighths") << QList<double>{0.125, 0.125, 0.125} << 0.39;
    // Each line prints 3.33, giving 9.99, while the raw sum would print 10.00.
    QTest::newRow("thirds") << QList<double>{10.0 / 3, 10.0 / 3, 10.0 / 3} << 9.99;
    QTest::newRow("negative lines") << QList<double>{-1.005, 2.675} << 1.67;
}

void TestListReport::shouldPrintTotalThatIsTheSumOfPrintedLines()
{
    QFETCH(QList<double>, sums);
    QFETCH(double, total);
    auto data = moneyTable(sums);
    const auto report = prepare(registerForm(), data.get());
    // The total stands on the last page. The few rows used here share that page, so the lines can
    // be looked up in the same list.
    const QStringList texts = pageTexts(*report, report->pageCount() - 1);
    const QLocale locale;
    QVERIFY2(texts.contains(locale.toCurrencyString(total)), qPrintable(texts.join('|')));
    for (double s : sums)
        QVERIFY(texts.contains(locale.toCurrencyString(RoundMoney(s))));
}

void TestListReport::shouldWriteMoneyInLocaleCurrencyFormat()
{
    const QString text = TFormQRList::moneyText(1234.5);
    // The thousands separator is left out of the comparison, as its character depends on the
    // locale data.
    QVERIFY2(text.contains(QStringLiteral("234,50")), qPrintable(text));
    QVERIFY(text.contains(QLocale().currencySymbol()));
    // A null value prints as empty text, not as zero roubles.
    QCOMPARE(TFormQRList::moneyText(QVariant()), QString());
}

QTEST_MAIN(TestListReport)
#include "tst_listreport.moc"
