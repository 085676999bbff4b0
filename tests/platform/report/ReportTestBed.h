#pragma once
// What the report tests share: a memory table of sales, a form with departments as groups,
// and readers of the prepared pages' text runs, which are the oracle of every layout test.

#include "platform/dataset/MemTable.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportForm.h"

#include <QStringList>
#include <memory>

namespace reporttest {

struct Sale
{
    int depart;
    QString name;
    double sum;
};

// DEPART (integer), NAME (string), SUM (money), open and filled in the order given.
std::unique_ptr<ds::MemTable> salesTable(const QList<Sale> &sales);
// n sales over departments 1, 2, 3 ..., each department count rows in a row, sums i * 1.25.
QList<Sale> manySales(int n, int perDepart);

// A4, margins 10 mm; a page header "Продажи, стр. N" not on the first page; a page footer
// "Стр. N из M"; a column header "Наименование" / "Сумма"; a group on DEPART with header
// "Отдел: N" and footer "Итого по отделу:" with the sum; detail NAME and SUM (5 mm);
// summary "ВСЕГО:" with the sum.
report::ReportForm salesForm();

// The texts of a page, in display-list order, page counts filled in.
QStringList texts(const report::PreparedReport &report, int page);
// All the texts of the report, page by page.
QList<QStringList> allTexts(const report::PreparedReport &report);
// The first text item of the page whose text is text; null when none.
const report::TextItem *findText(const report::PreparedReport &report, int page,
                                 const QString &text);
// Prepares the form over the dataset at once.
std::shared_ptr<report::PreparedReport> prepare(const report::ReportForm &form, ds::Dataset *data);
// The money text the tests print: two decimals, a comma.
QString money(const QVariant &value);

} // namespace reporttest
