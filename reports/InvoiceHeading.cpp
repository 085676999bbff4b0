/*
 * Copies the heading fields from the current records of three datasets into a plain struct, which
 * later moves in those datasets do not change. Two helpers do the reading, so a closed or empty
 * dataset or an absent field gives a null value or an empty string instead of an error.
 */
#include "reports/InvoiceHeading.h"

#include "data/TDM1.h"
#include "platform/dataset/Field.h"

namespace {

QVariant current(const ds::Dataset &d, const char *field)
{
    if (!d.isActive() || d.isEmpty())
        return QVariant();
    const ds::Field *f = d.findField(QString::fromLatin1(field));
    return f ? f->value() : QVariant();
}

QString text(const ds::Dataset &d, const char *field)
{
    const QVariant v = current(d, field);
    return ds::Field::isNullValue(v) ? QString() : v.toString();
}

} // namespace

InvoiceHeading InvoiceHeading::fromModule(const TDM1 &dm)
{
    InvoiceHeading h;
    h.clientId = current(dm.Client, "ID");
    h.clientName = text(dm.Client, "NAME");
    h.address = text(dm.Client, "ADDRESS");
    h.docSeria = text(dm.Client, "DOCSERIA");
    h.docNumber = current(dm.Client, "DOCNUMBER");
    h.docPlace = text(dm.Client, "DOCPLACE");
    // A null value becomes an invalid QDate.
    h.docDate = current(dm.Client, "DOCDATE").toDate();
    h.invNumber = current(dm.Invoice, "INVNUMBER");
    h.invDate = current(dm.Invoice, "INVDATE").toDate();
    h.purpose = text(dm.Invoice, "PURPOSE");
    h.owner = text(dm.Config, "OWNER");
    return h;
}
