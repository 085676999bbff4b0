/*
 * Fills a new shop database with goods received at chosen prices, sets the shop's discount and
 * rounding from the given settings, and connects a data module whose movement rule opens the
 * program's own dialog. The key of the last receipt written here marks where the prepared data
 * ends, so movements a test makes can be told from the prepared ones.
 */
#include "tests/moving/MovingTestShop.h"

#include "moving/MovingEntry.h"
#include "platform/dataset/Field.h"

MovingTestShop::MovingTestShop(const QString &name, const Settings &settings)
    : m_bed(std::make_unique<ModuleTestBed>(name))
{
    ShopDb &db = m_bed->shop();
    const QDate received(2024, 3, 1);
    hall = db.mainDepart();
    storeRoom = db.addDepart(QStringLiteral("Склад"));
    db.addClient(1, QStringLiteral("Иванов"));
    db.addClient(2, QStringLiteral("Петров"));
    const int inv1 = db.addInvoice(1, 1, received);
    const int inv2 = db.addInvoice(2, 1, received);
    coat = db.addGood(1, inv1, 1, QStringLiteral("Шуба"), 20);
    book = db.addGood(1, inv1, 2, QStringLiteral("Книга"), 20);
    vase = db.addGood(1, inv1, 3, QStringLiteral("Ваза"), 20);
    thread = db.addGood(1, inv1, 4, QStringLiteral("Нитки"), 20);
    watch = db.addGood(2, inv2, 1, QStringLiteral("Часы"), 10);
    db.addMove(coat, db.receiptOp(), received, hall, 5, 333.33);
    db.addMove(book, db.receiptOp(), received, hall, 3, 0);
    db.addMove(vase, db.receiptOp(), received, storeRoom, 4, 100);
    db.addMove(thread, db.receiptOp(), received, hall, 10, 0.3);
    // This must stay the last prepared movement: newMoves returns the rows with a greater MOVID,
    // so a receipt added after it would be reported as a test's own.
    m_lastInitialMove = db.addMove(watch, db.receiptOp(), received, hall, 2, 50);
    // Written before the data module connects, so the module starts with these settings in place.
    db.exec(QStringLiteral("update CONFIG set DISCOUNT = ?, ROUND = ?, USEGOODCODE = ?"),
            {settings.discount, settings.round, settings.useGoodCode});
    m_bed->registerDialogs();
    m_bed->connect(workDate());
    // The data module's movement rule opens the real movement dialog.
    m_bed->moving = ShowMovingDialog;
}

void MovingTestShop::makeCurrent(int client, int number)
{
    // Both consignors have a good number 1, so the consignor has to be chosen before the good.
    dm().Client.locate(QStringLiteral("ID"), client);
    dm().Good.locate(QStringLiteral("CLIENTNUMBER"), number);
}

QList<QVariantList> MovingTestShop::newMoves()
{
    return shop().query(QStringLiteral("select GOOD, OPERATION, OPDATE, DEPART, AMOUNT, PRICE "
                                       "from MOVING where MOVID > ? order by MOVID"),
                        {m_lastInitialMove});
}

int MovingTestShop::newMoveCount()
{
    return int(newMoves().size());
}
