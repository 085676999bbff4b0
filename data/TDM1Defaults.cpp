// TDM1: numbers and defaults of new records. Numbers come from the rows committed when the new
// record is created; nothing reserves them (the server refuses a number taken meanwhile).
#include "data/TDM1.h"

#include "data/WorkDate.h"
#include "platform/dataset/Field.h"
#include "platform/errors/AbortError.h"

namespace {

const QString kNeedClient = QStringLiteral("Cначала необходимо ввести хотя бы одного комитента.");
const QString kNeedInvoice =
    QStringLiteral("Cначала необходимо ввести хотя бы одну квитанцию (накладную).");

// The placeholders of a label text that label printing replaces.
const QString kGoodPlaceholder = QStringLiteral("<Товар>");
const QString kArticlePlaceholder = QStringLiteral("<Артикул>");
const QString kPricePlaceholder = QStringLiteral("<Цена>");
const QString kProducerPlaceholder = QStringLiteral("<Пр-ль>");
const QString kLineBreak = QStringLiteral("\r\n");

void set(ds::Dataset &d, const char *field, const QVariant &value)
{
    d.fieldByName(QLatin1String(field))->setValue(value);
}

// A value of the current record of a dataset (null when the dataset is closed or empty).
QVariant current(const ds::Dataset &d, const char *field)
{
    if (!d.isActive())
        return {};
    return d.fieldByName(QLatin1String(field))->value();
}

QString numberText(const QVariant &v)
{
    return ds::Field::isNullValue(v) ? QString() : QString::number(v.toLongLong());
}

} // namespace

// ---------------------------------------------------------------- numbers

// Runs a numbering query in MaxNum; the MaxNum column, null when no row matches.
QVariant TDM1::maxNumber(const QString &sql, bool closeAfter)
{
    // Replacing the text closes the query even when the text stays the same, so that it is
    // read anew.
    MaxNum.close();
    MaxNum.setSql(sql);
    MaxNum.open();
    QVariant value;
    try {
        value =
            MaxNum.isEmpty() ? QVariant() : MaxNum.fieldByName(QStringLiteral("MaxNum"))->value();
    } catch (...) {
        MaxNum.close();
        throw;
    }
    if (closeAfter)
        MaxNum.close();
    return value;
}

int TDM1::nextClientId()
{
    const QVariant max = maxNumber(QStringLiteral("SELECT MAX(ID) MaxNum FROM Client"), true);
    return ds::Field::isNullValue(max) ? 1 : max.toInt() + 1;
}

int TDM1::nextInvoiceNumber()
{
    // The consignor's number is an integer of the database, written as decimal text.
    const QVariant max =
        maxNumber(QStringLiteral("SELECT MAX(InvNumber) MaxNum FROM Invoice WHERE CLIENT=") +
                      numberText(current(Client, "ID")),
                  true);
    return ds::Field::isNullValue(max) ? 1 : max.toInt() + 1;
}

int TDM1::CalcClientNumber()
{
    const QString method = current(Config, "NUMCALCMETHOD").toString().trimmed();
    if (method == QLatin1String("0")) {
        // "Последний": one above the highest. The query stays open until its text changes.
        const QVariant max =
            maxNumber(QStringLiteral("SELECT MAX(ClientNumber) MaxNum FROM Good WHERE Client=") +
                          numberText(current(Client, "ID")),
                      false);
        return ds::Field::isNullValue(max) ? 1 : max.toInt() + 1;
    }
    // "Свободный": the lowest number the consignor's goods (in ascending order) leave free.
    TCalcNum.open();
    int counter = 1;
    try {
        const ds::Field *number = TCalcNum.fieldByName(QStringLiteral("CLIENTNUMBER"));
        TCalcNum.first();
        while (!TCalcNum.eof()) {
            if (number->isNull() || number->asInteger() != counter)
                break;
            ++counter;
            TCalcNum.next();
        }
    } catch (...) {
        TCalcNum.close();
        throw;
    }
    TCalcNum.close();
    return counter;
}

// ---------------------------------------------------------------- defaults

void TDM1::newConfig(ds::Dataset &d)
{
    set(d, "INTEREST", 0);
    set(d, "AMOUNTREPTODAY", QStringLiteral("0"));
    set(d, "CODEDELIM", QStringLiteral("-"));
    // Required, and shown by the dialog as unchecked and as 0 places: stored so, not refused.
    set(d, "USEGOODCODE", QStringLiteral("0"));
    set(d, "ROUND", 0);
}

void TDM1::newOperation(ds::Dataset &d)
{
    set(d, "TYPE", QStringLiteral("1"));
}

void TDM1::newClient(ds::Dataset &d)
{
    set(d, "ID", nextClientId());
    set(d, "TYPE", QStringLiteral("1"));
}

void TDM1::newInvoice(ds::Dataset &d)
{
    const QVariant client = current(Client, "ID");
    if (ds::Field::isNullValue(client)) {
        showMessage(kNeedClient, MessageIcon::Error);
        Abort();
    }
    set(d, "INVNUMBER", nextInvoiceNumber());
    set(d, "INVDATE", WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
    set(d, "CLIENT", client);
    if (current(Client, "TYPE").toString().trimmed() == QLatin1String("0"))
        set(d, "PURPOSE", current(Config, "PURPOSE"));
}

void TDM1::newGood(ds::Dataset &d)
{
    if (ds::Field::isNullValue(current(Invoice, "INVID"))) {
        showMessage(kNeedInvoice, MessageIcon::Error);
        Abort();
    }
    const int number = CalcClientNumber();
    const QVariant client = current(Client, "ID");
    set(d, "CLIENTNUMBER", number);
    set(d, "CLIENT", client);
    set(d, "CODE",
        numberText(client) + current(Config, "CODEDELIM").toString() + QString::number(number));
    set(d, "INVOICE", current(Invoice, "INVID"));
    set(d, "MEASURE", current(Config, "MEASURE"));
    set(d, "INTEREST", current(Config, "INTEREST"));
    set(d, "PRODUCER", current(Producer, "PRODUCERID"));
}

void TDM1::newMoving(ds::Dataset &d)
{
    const char *operation = "OPERATION";
    switch (MoveKind) {
    case MovementKind::Receipt:
        operation = "QOPINCOME";
        break;
    case MovementKind::Sale:
        operation = "QOPSALE";
        break;
    case MovementKind::Return:
        operation = "QOPRETURN";
        break;
    case MovementKind::General:
    case MovementKind::WriteOff:
        break;
    }
    set(d, "OPERATION", current(Config, operation));
    set(d, "GOOD", current(Good, "GOODID"));
    set(d, "OPDATE", WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
    set(d, "AMOUNT", 1);
    set(d, "PRICE", 0);
    set(d, "DEPART",
        ds::Field::isNullValue(MovingDefaultDepart) ? current(Config, "DEPART")
                                                    : MovingDefaultDepart);
}

void TDM1::newPrice(ds::Dataset &d)
{
    set(d, "GOOD", current(Good, "GOODID"));
    set(d, "SETDATE", WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
    set(d, "PRICE", 0);
    set(d, "FIRSTPRICE", QStringLiteral("0"));
}

void TDM1::newTextStyle(ds::Dataset &d)
{
    set(d, "COLOR", 0);
    set(d, "NAMEFONT", QStringLiteral("Arial"));
    set(d, "CHARSET", 204);
    set(d, "SIZEFONT", 8);
    for (const char *flag : {"ISBOLD", "ISITALIC", "ISUNDERLINE", "ISSTRIKEOUT"})
        set(d, flag, QStringLiteral("0"));
    set(d, "ALIGNMENT", QStringLiteral("1"));
}

void TDM1::newBarStyle(ds::Dataset &d)
{
    const QVariant font = current(TextStyle, "FONTID");
    set(d, "ORIENTATION", QStringLiteral("0"));
    set(d, "STRING1",
        kGoodPlaceholder + kLineBreak + QStringLiteral("Арт. ") + kArticlePlaceholder + kLineBreak +
            QStringLiteral("Цена: ") + kPricePlaceholder + QStringLiteral(" руб."));
    set(d, "FONT1", font);
    set(d, "STRING2", QStringLiteral("Пр-во: ") + kProducerPlaceholder);
    set(d, "FONT2", font);
    for (const char *margin : {"LEFTMARGIN", "TOPMARGIN", "RIGHTMARGIN", "BOTTOMMARGIN"})
        set(d, margin, 10);
    set(d, "NUMCOLS", 3);
    set(d, "HEIGHT", 30);
    set(d, "COLSPACE", 0);
    set(d, "ROWSPACE", 0);
    set(d, "BARTYPE", 1281);
    set(d, "BARWIDTHCOEF", 2);
    set(d, "BARHEIGHT", 15);
    set(d, "BARCOLOR", 0);
    set(d, "SHOWCODE", QStringLiteral("1"));
    set(d, "CODEFONT", font);
}
