/*
 * Prepares a shop whose goods differ in price history and connects a data module with the PRICE
 * record dialog. Tests choose a good with makeCurrent, change prices through the module, and then
 * read the PRICE table back with SQL, as short texts or as a row count.
 */
#include "tests/moving/PriceTestShop.h"
#include "tests/app/ProgramRecordDialogs.h"

#include "moving/PriceWindows.h"
#include "platform/dataset/Field.h"

PriceTestShop::PriceTestShop(const QString &name) : m_bed(std::make_unique<ModuleTestBed>(name))
{
    ShopDb &db = shop();
    db.addClient(1, QStringLiteral("Иванов"));
    db.addClient(2, QStringLiteral("Петров"));
    const int first = db.addInvoice(1, 1, QDate(2024, 3, 1));
    const int second = db.addInvoice(2, 1, QDate(2024, 3, 1));
    kettle = db.addGood(1, first, 1, QStringLiteral("Чайник"), 20);
    iron = db.addGood(1, first, 2, QStringLiteral("Утюг"), 20);
    table = db.addGood(2, second, 1, QStringLiteral("Стол"), 10);
    db.addMove(kettle, db.receiptOp(), QDate(2024, 3, 1), db.mainDepart(), 5, 100);
    // Received on the working date itself, unlike the other two goods, whose receipts lie two
    // weeks before it.
    db.addMove(iron, db.receiptOp(), workDate(), db.mainDepart(), 2, 200);
    db.addMove(table, db.receiptOp(), QDate(2024, 3, 1), db.mainDepart(), 1, 50);
    db.addPrice(kettle, QDate(2024, 3, 10), 110);
    db.addPrice(kettle, workDate(), 120);
    // Read back by key, so tests can expect the unit's name without repeating the text ShopDb gave
    // it.
    unitName = db.value(QStringLiteral("select NAME from MEASURE where MEAID = ?"), {db.unit()})
                   .toString();
    m_bed->connect(workDate());
    UseProgramRecordDialogs(*m_bed, {"PRICE"});
}

void PriceTestShop::makeCurrent(int client, int number)
{
    // Number 1 belongs to both the kettle and the table, so the consignor is located first.
    dm().Client.locate(QStringLiteral("ID"), client);
    dm().Good.locate(QStringLiteral("CLIENTNUMBER"), number);
}

QStringList PriceTestShop::priceRows(int good)
{
    QStringList rows;
    // PRICEID settles the order of two prices set on one date. The year is dropped and the price
    // has no trailing zeros, so 110 set on 10.03.2024 gives a text starting "10.03 110 ", followed
    // by FIRSTPRICE.
    for (const QVariantList &r :
         shop().query(QStringLiteral("select SETDATE, PRICE, FIRSTPRICE from PRICE where GOOD = ? "
                                     "order by SETDATE, PRICEID"),
                      {good}))
        rows << QStringLiteral("%1 %2 %3")
                    .arg(r.at(0).toDate().toString(QStringLiteral("dd.MM")))
                    .arg(r.at(1).toDouble())
                    .arg(r.at(2).toString());
    return rows;
}

int PriceTestShop::priceCount()
{
    return shop().value(QStringLiteral("select count(*) from PRICE")).toInt();
}
