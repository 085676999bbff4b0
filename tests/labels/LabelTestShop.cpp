/*
 * Seeds the shop the label tests print from and wraps the few statements they need to change it.
 * The constructor writes all its rows first and connects the data module last. Afterwards receive
 * and setCode write to the database alone, while setStyle also rereads the module's style table.
 */
#include "tests/labels/LabelTestShop.h"

#include "platform/dataset/Field.h"

LabelTestShop::LabelTestShop(const QString &name) : m_bed(std::make_unique<ModuleTestBed>(name))
{
    ShopDb &db = shop();
    db.addClient(1, QStringLiteral("Иванов"));
    db.addClient(2, QStringLiteral("Петров"));
    db.exec(QStringLiteral("insert into PRODUCER (PRODUCERID, NAME) values (1, 'Заря')"));
    const int first = db.addInvoice(1, 1, QDate(2024, 3, 1));
    const int second = db.addInvoice(2, 1, QDate(2024, 3, 1));
    kettle = db.addGood(1, first, 1, QStringLiteral("Чайник"), 20);
    iron = db.addGood(1, first, 2, QStringLiteral("Утюг"), 20);
    table = db.addGood(2, second, 1, QStringLiteral("Стол"), 10);
    db.exec(QStringLiteral("update GOOD set ARTICLE = 'А-7', PRODUCER = 1 where GOODID = ?"),
            {kettle});
    m_bed->connect(workDate());
}

void LabelTestShop::receive(int good, double amount, double price, const QDate &day)
{
    shop().addMove(good, shop().receiptOp(), day, shop().mainDepart(), amount, price);
}

void LabelTestShop::setStyle(const QVariantMap &values)
{
    // A placeholder can bind a value but not a column name, so the name goes into the statement's
    // text. There is no where clause: each entry changes every BARSTYLE row.
    for (auto it = values.begin(); it != values.end(); ++it)
        shop().exec(QStringLiteral("update BARSTYLE set %1 = ?").arg(it.key()), {it.value()});
    dm().BarStyle.refresh();
    dm().BarStyle.first();
}

void LabelTestShop::setCode(int good, const QString &code)
{
    shop().exec(QStringLiteral("update GOOD set CODE = ? where GOODID = ?"), {code, good});
}
