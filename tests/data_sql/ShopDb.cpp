/*
 * Opens a temporary shop database and runs all its SQL through query(), which gives each statement
 * a read-write transaction of its own and commits it, so a later call sees what an earlier one
 * wrote. value(), exec() and refusal() differ just in what they do with the rows or the error. The
 * constructor looks up the ids of the initial data once, and addGood() takes its unit from there.
 * Most builders return the id the server gave the new row, and callers pass it on from receipt to
 * good to movement.
 */
#include "tests/data_sql/ShopDb.h"

#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

ShopDb::ShopDb(const QString &name) : m_temp(name)
{
    // The names must match the initial data letter for letter: a name that isn't found leaves its
    // id at 0, because value() then gives a null variant.
    const QString op = QStringLiteral("select OPID from OPERATION where NAME = ?");
    m_receiptOp = value(op, {QStringLiteral("Поступление")}).toInt();
    m_saleOp = value(op, {QStringLiteral("Продажа")}).toInt();
    m_returnOp = value(op, {QStringLiteral("Возврат комитенту")}).toInt();
    m_writeOffOp = value(op, {QStringLiteral("Списание")}).toInt();
    m_mainDepart = value(QStringLiteral("select min(DEPID) from DEPART")).toInt();
    m_unit = value(QStringLiteral("select min(MEAID) from MEASURE")).toInt();
}

QList<QVariantList> ShopDb::query(const QString &text, const QVariantList &params)
{
    sql::Transaction tr(db(), sql::TransactionMode::ReadWrite);
    tr.start();
    sql::Statement st(db());
    st.prepare(text, &tr);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute(tr);
    QList<QVariantList> rows;
    if (st.isSelect()) {
        // The rows are copied out while the cursor is open, since the transaction ends before the
        // method returns.
        while (st.next())
            rows << st.row();
    } else if (st.columnCount() > 0) {
        // A statement such as "execute procedure" or "insert ... returning" opens no cursor; its
        // single row is there right after execution.
        rows << st.row();
    }
    st.closeCursor();
    tr.commit();
    return rows;
}

QVariant ShopDb::value(const QString &text, const QVariantList &params)
{
    const QList<QVariantList> rows = query(text, params);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void ShopDb::exec(const QString &text, const QVariantList &params)
{
    query(text, params);
}

QString ShopDb::refusal(const QString &text, const QVariantList &params)
{
    try {
        // When the statement throws, query() is left before its commit.
        query(text, params);
    } catch (const sql::SqlError &e) {
        return e.message();
    }
    return QString();
}

QString ShopDb::text(const QVariantList &row)
{
    QStringList cells;
    for (const QVariant &v : row) {
        // Null is tested first, since a null number would otherwise read as 0.
        if (v.isNull())
            cells << QStringLiteral("null");
        else if (v.typeId() == QMetaType::QDate)
            cells << v.toDate().toString(Qt::ISODate);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                 v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Short)
            cells << QString::number(v.toDouble(), 'g', 12);
        else
            cells << v.toString();
    }
    return QLatin1Char('[') + cells.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString ShopDb::text(const QList<QVariantList> &rows)
{
    QStringList lines;
    for (const QVariantList &r : rows)
        lines << text(r);
    return lines.join(QLatin1Char(' '));
}

int ShopDb::addDepart(const QString &name)
{
    return value(
               QStringLiteral("insert into DEPART (DEPID, NAME) values (null, ?) returning DEPID"),
               {name})
        .toInt();
}

void ShopDb::addClient(int id, const QString &name, const QString &type)
{
    exec(QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (?, ?, ?)"), {id, name, type});
}

int ShopDb::addInvoice(int client, int number, const QDate &date)
{
    // The values follow the column order, so client comes last although it is the first argument.
    return value(QStringLiteral("insert into INVOICE (INVID, INVNUMBER, INVDATE, CLIENT) "
                                "values (null, ?, ?, ?) returning INVID"),
                 {number, date, client})
        .toInt();
}

int ShopDb::addGood(int client, int invoice, int number, const QString &name, int interest)
{
    // CODE is built from consignor and number: good 3 of consignor 1 gets "1-3".
    return value(QStringLiteral("insert into GOOD (GOODID, CLIENTNUMBER, CLIENT, INVOICE, NAME, "
                                "MEASURE, INTEREST, CODE) values (null, ?, ?, ?, ?, ?, ?, ?) "
                                "returning GOODID"),
                 {number, client, invoice, name, m_unit, interest,
                  QStringLiteral("%1-%2").arg(client).arg(number)})
        .toInt();
}

int ShopDb::addMove(int good, int operation, const QDate &date, int depart, double amount,
                    double price)
{
    // The amount is passed positive for every operation; the operation id tells receipts from
    // sales, returns and write-offs.
    return value(QStringLiteral("insert into MOVING (MOVID, OPERATION, OPDATE, GOOD, DEPART, "
                                "AMOUNT, PRICE) values (null, ?, ?, ?, ?, ?, ?) returning MOVID"),
                 {operation, date, good, depart, amount, price})
        .toInt();
}

int ShopDb::addPrice(int good, const QDate &date, double price)
{
    // FIRSTPRICE '0' marks the row as a repricing, which is how the tests find such rows again.
    return value(QStringLiteral("insert into PRICE (GOOD, SETDATE, PRICE, FIRSTPRICE) "
                                "values (?, ?, ?, '0') returning PRICEID"),
                 {good, date, price})
        .toInt();
}
