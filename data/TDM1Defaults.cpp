// TDM1: numbers and defaults of new records. Numbers come from the rows committed when the new
// record is created; nothing reserves them (the server refuses a number taken meanwhile).
#include "data/TDM1.h"

#include "data/Fields.h"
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

void set(ds::Dataset &d, QLatin1StringView field, const QVariant &value)
{
    d.fieldByName(field)->setValue(value);
}

// A value of the current record of a dataset (null when the dataset is closed or empty).
QVariant current(const ds::Dataset &d, QLatin1StringView field)
{
    if (!d.isActive())
        return {};
    return d.fieldByName(field)->value();
}

// A null gives empty text, not "0". In a numbering query that would leave nothing after "CLIENT=",
// so newInvoice checks the consignor before it asks for a number.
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
        // MAX without grouping returns one row even when nothing matches, with null in it. Callers
        // therefore test the value for null, and an empty result is turned into the same null.
        value =
            MaxNum.isEmpty() ? QVariant() : MaxNum.fieldByName(QStringLiteral("MaxNum"))->value();
    } catch (...) {
        // Closed on failure whatever closeAfter says, so an error leaves no half-read query open.
        MaxNum.close();
        throw;
    }
    if (closeAfter)
        MaxNum.close();
    return value;
}

// One above the highest ID, so gaps left by deleted consignors are not filled: IDs 1, 2 and 5 give
// 6. An empty table gives 1.
int TDM1::nextClientId()
{
    const QVariant max = maxNumber(QStringLiteral("SELECT MAX(ID) MaxNum FROM Client"), true);
    return ds::Field::isNullValue(max) ? 1 : max.toInt() + 1;
}

// Numbers run separately for each consignor, so the first receipt of each one gets 1. The Client
// dataset must stand on a consignor, which newInvoice makes sure of before calling.
int TDM1::nextInvoiceNumber()
{
    // The consignor's number is an integer of the database, written as decimal text.
    const QVariant max =
        maxNumber(QStringLiteral("SELECT MAX(InvNumber) MaxNum FROM Invoice WHERE CLIENT=") +
                      numberText(current(Client, fields::Client::ID)),
                  true);
    return ds::Field::isNullValue(max) ? 1 : max.toInt() + 1;
}

// NUMCALCMETHOD picks between two ways that differ only when there are gaps: for goods numbered 1,
// 2 and 4, the value "0" gives 5 and the other way gives 3. Any value but "0", a null setting
// included, takes the second way.
int TDM1::CalcClientNumber()
{
    const QString method = current(Config, fields::Config::NUMCALCMETHOD).toString().trimmed();
    if (method == QLatin1String("0")) {
        // "Последний": one above the highest. The query stays open until its text changes.
        const QVariant max =
            maxNumber(QStringLiteral("SELECT MAX(ClientNumber) MaxNum FROM Good WHERE Client=") +
                          numberText(current(Client, fields::Client::ID)),
                      false);
        return ds::Field::isNullValue(max) ? 1 : max.toInt() + 1;
    }
    // "Свободный": the lowest number the consignor's goods (in ascending order) leave free.
    TCalcNum.open();
    // The counter is the number expected on the current row. With 1, 2, 4 it reaches 3 on the
    // third row, differs from 4 and is returned. With 1, 2, 3 the rows run out and 4 is returned;
    // with no goods the loop is skipped and the result is 1. This holds only while the rows come
    // in ascending order, without repeats, and belong to one consignor.
    int counter = 1;
    try {
        // Fetched once before the loop: the field reads whichever row the cursor stands on.
        const ds::Field *number = TCalcNum.fieldByName(fields::TCalcNum::CLIENTNUMBER);
        TCalcNum.first();
        while (!TCalcNum.eof()) {
            if (number->isNull() || number->asInteger() != counter)
                break;
            ++counter;
            TCalcNum.next();
        }
    } catch (...) {
        // The clone is closed on the error path too, so a failed count does not leave it open for
        // the next call.
        TCalcNum.close();
        throw;
    }
    TCalcNum.close();
    return counter;
}

// ---------------------------------------------------------------- defaults

void TDM1::newConfig(ds::Dataset &d)
{
    set(d, fields::Config::INTEREST, 0);
    set(d, fields::Config::AMOUNTREPTODAY, QStringLiteral("0"));
    set(d, fields::Config::CODEDELIM, QStringLiteral("-"));
    // Required, and shown by the dialog as unchecked and as 0 places: stored so, not refused.
    set(d, fields::Config::USEGOODCODE, QStringLiteral("0"));
    set(d, fields::Config::ROUND, 0);
}

void TDM1::newOperation(ds::Dataset &d)
{
    set(d, fields::Operation::TYPE, QStringLiteral("1"));
}

// The type "1" set here matters later: newInvoice fills in the purpose only for consignors of type
// "0".
void TDM1::newClient(ds::Dataset &d)
{
    set(d, fields::Client::ID, nextClientId());
    set(d, fields::Client::TYPE, QStringLiteral("1"));
}

void TDM1::newInvoice(ds::Dataset &d)
{
    const QVariant client = current(Client, fields::Client::ID);
    // Checked before any field is set and before the number is asked for. The message comes first
    // because Abort leaves the method.
    if (ds::Field::isNullValue(client)) {
        showMessage(kNeedClient, MessageIcon::Error);
        Abort();
    }
    set(d, fields::Invoice::INVNUMBER, nextInvoiceNumber());
    set(d, fields::Invoice::INVDATE, WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
    set(d, fields::Invoice::CLIENT, client);
    // Only a consignor of type "0" gets the purpose from the settings; for others the field is
    // left as it was.
    if (current(Client, fields::Client::TYPE).toString().trimmed() == QLatin1String("0"))
        set(d, fields::Invoice::PURPOSE, current(Config, fields::Config::PURPOSE));
}

void TDM1::newGood(ds::Dataset &d)
{
    // A null INVID covers both closed and empty receipts. The receipts are linked to the current
    // consignor, so having one also means there is a consignor to number the goods for.
    if (ds::Field::isNullValue(current(Invoice, fields::Invoice::INVID))) {
        showMessage(kNeedInvoice, MessageIcon::Error);
        Abort();
    }
    // The number is worked out before any field is set and is used twice, in CLIENTNUMBER and at
    // the end of CODE, so the two agree. Consignor 7, delimiter "-" and number 103 give the code
    // "7-103".
    const int number = CalcClientNumber();
    const QVariant client = current(Client, fields::Client::ID);
    set(d, fields::Good::CLIENTNUMBER, number);
    set(d, fields::Good::CLIENT, client);
    set(d, fields::Good::CODE,
        numberText(client) + current(Config, fields::Config::CODEDELIM).toString() +
            QString::number(number));
    set(d, fields::Good::INVOICE, current(Invoice, fields::Invoice::INVID));
    set(d, fields::Good::MEASURE, current(Config, fields::Config::MEASURE));
    set(d, fields::Good::INTEREST, current(Config, fields::Config::INTEREST));
    set(d, fields::Good::PRODUCER, current(Producer, fields::Producer::PRODUCERID));
}

void TDM1::newMoving(ds::Dataset &d)
{
    // Holds the name of a settings column, not an operation: the switch picks which column of
    // CONFIG supplies the default. General and WriteOff keep this starting value. MoveKind must be
    // set before the insert, since it is read here. The department works the other way round:
    // MovingDefaultDepart wins when it is not null, and the settings fill in otherwise.
    QLatin1StringView operation = fields::Config::OPERATION;
    switch (MoveKind) {
    case MovementKind::Receipt:
        operation = fields::Config::QOPINCOME;
        break;
    case MovementKind::Sale:
        operation = fields::Config::QOPSALE;
        break;
    case MovementKind::Return:
        operation = fields::Config::QOPRETURN;
        break;
    case MovementKind::General:
    case MovementKind::WriteOff:
        break;
    }
    set(d, fields::Moving::OPERATION, current(Config, operation));
    set(d, fields::Moving::GOOD, current(Good, fields::Good::GOODID));
    set(d, fields::Moving::OPDATE, WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
    set(d, fields::Moving::AMOUNT, 1);
    set(d, fields::Moving::PRICE, 0);
    set(d, fields::Moving::DEPART,
        ds::Field::isNullValue(MovingDefaultDepart) ? current(Config, fields::Config::DEPART)
                                                    : MovingDefaultDepart);
}

// The price starts at 0 for the current good. An invalid WorkDate is stored as null, as in
// newInvoice and newMoving, so the date is then left for the user to enter.
void TDM1::newPrice(ds::Dataset &d)
{
    set(d, fields::Price::GOOD, current(Good, fields::Good::GOODID));
    set(d, fields::Price::SETDATE, WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
    set(d, fields::Price::PRICE, 0);
    set(d, fields::Price::FIRSTPRICE, QStringLiteral("0"));
}

void TDM1::newTextStyle(ds::Dataset &d)
{
    set(d, fields::TextStyle::COLOR, 0);
    set(d, fields::TextStyle::NAMEFONT, QStringLiteral("Arial"));
    set(d, fields::TextStyle::CHARSET, 204);
    set(d, fields::TextStyle::SIZEFONT, 8);
    // These flags are stored as the text "0" or "1", not as numbers or booleans.
    for (QLatin1StringView flag : {fields::TextStyle::ISBOLD, fields::TextStyle::ISITALIC,
                                   fields::TextStyle::ISUNDERLINE, fields::TextStyle::ISSTRIKEOUT})
        set(d, flag, QStringLiteral("0"));
    set(d, fields::TextStyle::ALIGNMENT, QStringLiteral("1"));
}

void TDM1::newBarStyle(ds::Dataset &d)
{
    // The current text style serves both label texts and the code below the bars. It is null when
    // no text style exists, and the three font fields then start empty. STRING1 makes three lines:
    // the goods placeholder, the article and the price.
    const QVariant font = current(TextStyle, fields::TextStyle::FONTID);
    set(d, fields::BarStyle::ORIENTATION, QStringLiteral("0"));
    set(d, fields::BarStyle::STRING1,
        kGoodPlaceholder + kLineBreak + QStringLiteral("Арт. ") + kArticlePlaceholder + kLineBreak +
            QStringLiteral("Цена: ") + kPricePlaceholder + QStringLiteral(" руб."));
    set(d, fields::BarStyle::FONT1, font);
    set(d, fields::BarStyle::STRING2, QStringLiteral("Пр-во: ") + kProducerPlaceholder);
    set(d, fields::BarStyle::FONT2, font);
    // All four margins start equal, at 10.
    for (QLatin1StringView margin : {fields::BarStyle::LEFTMARGIN, fields::BarStyle::TOPMARGIN,
                                     fields::BarStyle::RIGHTMARGIN, fields::BarStyle::BOTTOMMARGIN})
        set(d, margin, 10);
    set(d, fields::BarStyle::NUMCOLS, 3);
    set(d, fields::BarStyle::HEIGHT, 30);
    set(d, fields::BarStyle::COLSPACE, 0);
    set(d, fields::BarStyle::ROWSPACE, 0);
    set(d, fields::BarStyle::BARTYPE, 1281);
    set(d, fields::BarStyle::BARWIDTHCOEF, 2);
    set(d, fields::BarStyle::BARHEIGHT, 15);
    set(d, fields::BarStyle::BARCOLOR, 0);
    set(d, fields::BarStyle::SHOWCODE, QStringLiteral("1"));
    set(d, fields::BarStyle::CODEFONT, font);
}
