#pragma once
// Russian names, firms, addresses, identity documents and bank details for the consignors of
// the reference shop, drawn at random from fixed lists.

#include "tools/demodata/Random.h"

#include <QDate>
#include <QString>

namespace demodata {

class NameBook
{
public:
    // "Фамилия Имя Отчество" of a man or a woman.
    static QString personName(Random &random);
    // An organisation or a sole trader: "ООО «Вектор»", "ИП Петрова А. С.".
    static QString firmName(Random &random);
    // "г. Тверь, ул. Садовая, д. 12, кв. 45" (an office instead of a flat for a firm).
    static QString address(Random &random, bool firm);
    // Passport series "45 07", number 6 digits, issuing office.
    static QString documentSeries(Random &random);
    static int documentNumber(Random &random);
    static QString documentPlace(Random &random);
    // Settlement account, correspondent account and bank identifier of a firm.
    static QString bankAccount(Random &random);
    // A short note on a consignor, or an empty text (most have none).
    static QString note(Random &random);
    // The basis text of a firm's invoice: a commission agreement with a number and date.
    static QString invoicePurpose(Random &random, int clientId, const QDate &since);
};

} // namespace demodata
