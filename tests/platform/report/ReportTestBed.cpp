/*
 * Builds the input of a grouped report, runs the layout over it and flattens the finished pages
 * into strings that a test can compare. Sales go into an open memory table, a form of bands is
 * prepared over that table, and the resulting report is read page by page. The readers resolve
 * each text against the final page count, so they need a finished report.
 */
#include "ReportTestBed.h"

#include "platform/report/Preparer.h"

namespace reporttest {

using namespace report;

std::unique_ptr<ds::MemTable> salesTable(const QList<Sale> &sales)
{
    auto t = std::make_unique<ds::MemTable>();
    t->addFields({
        {.name = "DEPART", .type = ds::FieldType::Integer},
        {.name = "NAME", .type = ds::FieldType::String, .size = 200},
        {.name = "SUM", .type = ds::FieldType::Float, .currency = true},
    });
    t->open();
    QList<QVariantList> rows;
    // Values are matched to fields by position, so this order must follow the addFields list
    // above.
    for (const Sale &s : sales)
        rows << QVariantList{s.depart, s.name, s.sum};
    t->loadRows(rows);
    return t;
}

QList<Sale> manySales(int n, int perDepart)
{
    QList<Sale> out;
    // Integer division groups the rows: n = 5 and perDepart = 2 give departments 1, 1, 2, 2, 3, so
    // the last one may be short. perDepart must not be zero.
    for (int i = 0; i < n; ++i)
        out << Sale{1 + i / perDepart, QStringLiteral("Товар %1").arg(i + 1), (i + 1) * 1.25};
    return out;
}

QString money(const QVariant &value)
{
    // QString::number ignores the default locale and groups no thousands, so 1002.5 gives
    // "1002,50" on any machine.
    return QString::number(value.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

ReportForm salesForm()
{
    ReportForm form;
    form.title = QStringLiteral("Продажи");
    form.page.marginsMm = QMarginsF(10, 10, 10, 10);

    form.pageHeader = ReportBand(BandKind::PageHeader, 6);
    form.pageHeader.printOnFirstPage = false;
    form.pageHeader.add(ReportElement::systemValue({0, 0, 100, 5}, SystemValue::PageNumber,
                                                   QStringLiteral("Продажи, стр. ")));

    form.pageFooter = ReportBand(BandKind::PageFooter, 6);
    form.pageFooter.add(ReportElement::systemValue({0, 1, 100, 5}, SystemValue::PageOfPages,
                                                   QStringLiteral("Стр. ")));

    form.columnHeader = ReportBand(BandKind::ColumnHeader, 6);
    form.columnHeader.frame = FrameLines::all();
    form.columnHeader.add(ReportElement::label({0, 0, 120, 5}, QStringLiteral("Наименование")));
    form.columnHeader.add(
        ReportElement::label({150, 0, 40, 5}, QStringLiteral("Сумма")).aligned(Qt::AlignRight));

    ReportGroup &depart = form.addGroup(QStringLiteral("DEPART"));
    depart.header = ReportBand(BandKind::GroupHeader, 6);
    depart.header.add(ReportElement::computed({0, 0, 100, 5}, [](const ReportContext &c) {
        return QVariant(QStringLiteral("Отдел: %1").arg(c.value(QStringLiteral("DEPART")).toInt()));
    }));
    depart.footer = ReportBand(BandKind::GroupFooter, 6);
    depart.footer.add(ReportElement::label({0, 0, 100, 5}, QStringLiteral("Итого по отделу:")));
    // This sum starts again for each department; the sum in the summary band has no resetting()
    // and runs over the whole report.
    depart.footer.add(ReportElement::sum({150, 0, 40, 5}, QStringLiteral("SUM"))
                          .resetting()
                          .aligned(Qt::AlignRight)
                          .formatted(money));

    form.detail = ReportBand(BandKind::Detail, 5);
    form.detail.add(ReportElement::field({0, 0, 120, 5}, QStringLiteral("NAME")));
    form.detail.add(ReportElement::field({150, 0, 40, 5}, QStringLiteral("SUM"))
                        .aligned(Qt::AlignRight)
                        .formatted(money));

    form.summary = ReportBand(BandKind::Summary, 6);
    form.summary.add(ReportElement::label({0, 0, 100, 5}, QStringLiteral("ВСЕГО:")));
    form.summary.add(ReportElement::sum({150, 0, 40, 5}, QStringLiteral("SUM"))
                         .aligned(Qt::AlignRight)
                         .formatted(money));
    return form;
}

QStringList texts(const PreparedReport &report, int page)
{
    QStringList out;
    // A text such as "Стр. 1 из 3" depends on the number of pages, which is known only when the
    // report is complete.
    for (const TextItem *t : report.page(page)->textItems())
        out << t->resolvedText(report.pageCount());
    return out;
}

QList<QStringList> allTexts(const PreparedReport &report)
{
    QList<QStringList> out;
    for (int p = 0; p < report.pageCount(); ++p)
        out << texts(report, p);
    return out;
}

const TextItem *findText(const PreparedReport &report, int page, const QString &text)
{
    // The whole text must match, not a part of it. The pointer refers to an item of the report, so
    // the report must outlive its use.
    for (const TextItem *t : report.page(page)->textItems())
        if (t->resolvedText(report.pageCount()) == text)
            return t;
    return nullptr;
}

std::shared_ptr<PreparedReport> prepare(const ReportForm &form, ds::Dataset *data)
{
    Preparer preparer(form, data);
    // A fixed time keeps the result independent of the clock.
    preparer.setMadeAt(QDateTime(QDate(2026, 12, 20), QTime(10, 30)));
    preparer.prepareNow();
    return preparer.report();
}

} // namespace reporttest
