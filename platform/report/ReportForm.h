#pragma once
// The template of a report: page settings, base font, title and bands (title, page header,
// column header, nested groups with headers and footers, detail, summary, page footer, each
// with child bands). Plain data: a builder fills it, a Preparer lays it out over a dataset.
//
//   ReportForm form;
//   form.title = "Реестр проданных товаров";
//   form.pageHeader = ReportBand(BandKind::PageHeader, 6);
//   form.pageHeader.printOnFirstPage = false;
//   form.pageHeader.add(ReportElement::systemValue({150, 0, 40, 5}, SystemValue::PageNumber, "Стр.
//   ")); ReportGroup &depart = form.addGroup("DEPART"); depart.footer =
//   ReportBand(BandKind::GroupFooter, 6); depart.footer.add(ReportElement::sum({150, 0, 30, 5},
//   "SUM_").resetting()); form.detail.add(ReportElement::field({0, 0, 80, 5}, "GOODNAME"));

#include "platform/report/FontSpec.h"
#include "platform/report/PageSettings.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportGroup.h"

#include <QList>
#include <QString>

namespace report {

struct ReportForm
{
    QString title; // the report's name: the preview lists it, SystemValue::ReportTitle prints it
    PageSettings page;
    FontSpec baseFont = FontSpec::sans(10);
    bool printIfEmpty = false; // an empty dataset gives no pages unless set

    ReportBand titleBand{BandKind::Title};
    ReportBand pageHeader{BandKind::PageHeader};
    ReportBand columnHeader{BandKind::ColumnHeader};
    QList<ReportGroup> groups; // the outer first
    ReportBand detail{BandKind::Detail};
    ReportBand summary{BandKind::Summary};
    ReportBand pageFooter{BandKind::PageFooter};

    ReportForm();
    ReportGroup &addGroup(const QString &keyFields);
};

} // namespace report
