#pragma once
// What the receipt and the invoice print above their lines: the consignor with his passport
// data, the receipt document and the shop's name, taken from the current records of the data
// module's consignor, receipt and configuration tables.

#include <QDate>
#include <QString>
#include <QVariant>

class TDM1;

struct InvoiceHeading
{
    QVariant clientId;
    QString clientName;
    QString address;
    QString docSeria;
    QVariant docNumber;
    QString docPlace;
    QDate docDate;
    QVariant invNumber;
    QDate invDate;
    QString purpose;
    QString owner; // CONFIG.OWNER

    static InvoiceHeading fromModule(const TDM1 &dm);
};
