/*
 * Writes a planned shop into a database through prepared statements that share one transaction,
 * which is committed and restarted as rows add up. Dictionary rows, operations and the settings
 * row go in first, because goods and movements need their keys. Then come clients, invoices, goods
 * and events, in that order. The plan refers to its rows by position, so the keys the server
 * returns for invoices and goods are kept in vectors of the same order and looked up by that
 * position. Refreshing the index statistics is a separate step with a transaction of its own,
 * meant to follow the writing.
 */
#include "tools/demodata/ShopWriter.h"

#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tools/demodata/GoodCatalog.h"

#include <QStringList>

#include <vector>

namespace demodata {

namespace {

// A write transaction committed every so many rows.
class BatchTransaction
{
public:
    // The transaction is already running when the constructor returns, so statements can be
    // prepared on tr() at once.
    BatchTransaction(sql::Database &db, int rowsPerCommit)
        : m_tr(db, sql::TransactionMode::ReadWrite), m_rowsPerCommit(rowsPerCommit)
    {
        m_tr.start();
    }

    // The same object is restarted after each commit, so a reference taken once stays good for the
    // whole load.
    sql::Transaction &tr() { return m_tr; }

    // Counts one row; true when that row completed a batch, which is now committed.
    bool rowDone()
    {
        // With three rows per commit the first two calls return false; the third commits, starts
        // the next transaction and returns true.
        if (++m_rows < m_rowsPerCommit)
            return false;
        commit();
        m_tr.start();
        return true;
    }

    // Commits whatever has gathered, full batch or not, and leaves the transaction stopped. A
    // caller with more to write must start it again, as rowDone() does.
    void commit()
    {
        m_tr.commit();
        m_rows = 0;
    }

private:
    sql::Transaction m_tr;
    int m_rowsPerCommit;
    int m_rows = 0;
};

// An empty string is stored as NULL, so optional columns hold no empty text.
QVariant text(const QString &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// Day 0 stands for "no date" in the plan and becomes NULL; any other value is taken as a Julian
// day number.
QVariant date(qint32 julianDay)
{
    return julianDay ? QVariant(QDate::fromJulianDay(julianDay)) : QVariant();
}

// The key of the dictionary row of that name, inserted when the shop has none yet.
int dictionaryKey(sql::Database &db, sql::Transaction &tr, const QString &table, const QString &key,
                  const QString &name)
{
    sql::Statement find(db);
    // The aggregate gives one row even when nothing matches, holding NULL, so the test below is on
    // the value and not on next(). If a name occurs twice, the lowest key wins. Table and column
    // names cannot be parameters and are put into the text, so callers must pass fixed
    // identifiers; the name itself is bound.
    find.prepare(QStringLiteral("select min(%1) from %2 where NAME = ?").arg(key, table), &tr);
    find.setParam(0, name);
    find.execute(tr);
    QVariant id;
    if (find.next())
        id = find.value(0);
    find.closeCursor();
    if (!id.isNull())
        return id.toInt();
    sql::Statement insert(db);
    insert.prepare(QStringLiteral("insert into %1 (NAME) values (?) returning %2").arg(table, key),
                   &tr);
    insert.setParam(0, name);
    insert.execute(tr);
    return insert.value(0).toInt();
}

// The key at position i belongs to names[i], which lets the plan's measure, department and
// producer numbers index the result directly. Reordering a catalogue list without the planner
// following would attach the wrong rows. A repeated name gets the same key twice, since the second
// lookup finds the first one's row.
std::vector<int> dictionaryKeys(sql::Database &db, sql::Transaction &tr, const QString &table,
                                const QString &key, const QStringList &names)
{
    std::vector<int> keys;
    for (const QString &name : names)
        keys.push_back(dictionaryKey(db, tr, table, key, name));
    return keys;
}

// The operations of a new shop: a receipt, a sale, a return to the consignor, a write-off.
struct Operations
{
    int receipt = 0;
    int sale = 0;
    int giveBack = 0;
    int writeOff = 0;
};

// Finds the four operations by their TYPE and DECREASE codes, not by name, and inserts those that
// are not there. After it returns, each field holds a usable OPID.
Operations operations(sql::Database &db, sql::Transaction &tr)
{
    Operations ops;
    sql::Statement st(db);
    st.prepare(QStringLiteral("select OPID, TYPE, DECREASE from OPERATION order by OPID"), &tr);
    st.execute(tr);
    while (st.next()) {
        const int id = st.value(0).toInt();
        const QString type = st.value(1).toString();
        const QString decrease = st.value(2).toString();
        // TYPE "1" is a receipt whatever DECREASE says. Other types are told apart by DECREASE:
        // "S", "R", or empty, which covers NULL too. A row with some other code leaves the slot
        // null and is passed over.
        int *slot = nullptr;
        if (type == QLatin1String("1"))
            slot = &ops.receipt;
        else if (decrease == QLatin1String("S"))
            slot = &ops.sale;
        else if (decrease == QLatin1String("R"))
            slot = &ops.giveBack;
        else if (decrease.isEmpty())
            slot = &ops.writeOff;
        // Rows come in OPID order and a filled slot is kept, so the lowest matching id is used:
        // two sale operations 2 and 7 give 2.
        if (slot && *slot == 0)
            *slot = id;
    }
    // Zero means "not found", so a slot that was filled above is left alone. A null decrease is
    // stored as NULL, which the loop above reads back as empty on a later run.
    const auto add = [&](int &slot, const char *name, const char *type, const char *decrease) {
        if (slot)
            return;
        sql::Statement insert(db);
        insert.prepare(QStringLiteral("insert into OPERATION (NAME, TYPE, DECREASE) values "
                                      "(?, ?, ?) returning OPID"),
                       &tr);
        insert.setParam(0, QString::fromUtf8(name));
        insert.setParam(1, QString::fromLatin1(type));
        insert.setParam(2, decrease ? QVariant(QString::fromLatin1(decrease)) : QVariant());
        insert.execute(tr);
        slot = insert.value(0).toInt();
    };
    add(ops.receipt, "Поступление", "1", nullptr);
    add(ops.sale, "Продажа", "0", "S");
    add(ops.giveBack, "Возврат комитенту", "0", "R");
    add(ops.writeOff, "Списание", "0", nullptr);
    return ops;
}

} // namespace

ShopWriter::ShopWriter(sql::Database &db) : m_db(db) {}

// Expects the positions inside the plan to be valid, since they index vectors without a check.
// Work is committed in pieces, so an error midway leaves the earlier batches in the database.
void ShopWriter::write(const ShopPlan &plan)
{
    BatchTransaction batch(m_db, m_rowsPerCommit);
    sql::Transaction &tr = batch.tr();
    const auto report = [&](const QString &table, qint64 done, qint64 total) {
        if (m_progress)
            m_progress(table, done, total);
    };

    const std::vector<int> measures = dictionaryKeys(
        m_db, tr, QStringLiteral("MEASURE"), QStringLiteral("MEAID"), GoodCatalog::measures());
    const std::vector<int> departs = dictionaryKeys(
        m_db, tr, QStringLiteral("DEPART"), QStringLiteral("DEPID"), GoodCatalog::departs());
    const std::vector<int> producers =
        dictionaryKeys(m_db, tr, QStringLiteral("PRODUCER"), QStringLiteral("PRODUCERID"),
                       GoodCatalog::producers());
    const Operations ops = operations(m_db, tr);
    {
        sql::Statement config(m_db);
        // There is no WHERE clause: the values go into whatever rows CONFIG has, and none is
        // inserted if it is empty.
        config.prepare(QStringLiteral("update CONFIG set OWNER = ?, INTEREST = ?, PURPOSE = ?"),
                       &tr);
        config.setParam(0, QString::fromUtf8("Комиссионный магазин «Меркурий»"));
        config.setParam(1, 20);
        config.setParam(2, QString::fromUtf8("Договор комиссии"));
        config.execute(tr);
    }
    // The preparatory rows are not counted by rowDone(), so they are committed here by hand and
    // the first batch of clients starts from a count of zero.
    batch.commit();
    tr.start();

    sql::Statement client(m_db);
    client.prepare(QStringLiteral("insert into CLIENT (ID, NAME, TYPE, ADDRESS, DOCSERIA, "
                                  "DOCNUMBER, DOCPLACE, DOCDATE, BANKACCOUNT, DESCRIPT) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   &tr);
    const qint64 clients = qint64(plan.clients.size());
    for (qint64 i = 0; i < clients; ++i) {
        const PlanClient &c = plan.clients[size_t(i)];
        client.setParam(0, c.id);
        client.setParam(1, c.name);
        // TYPE is a text code: "0" for a firm, "1" for a person.
        client.setParam(2, c.firm ? QStringLiteral("0") : QStringLiteral("1"));
        client.setParam(3, text(c.address));
        client.setParam(4, text(c.docSeries));
        // A document number of 0 means there is none and is stored as NULL, like an invalid
        // document date below.
        client.setParam(5, c.docNumber ? QVariant(c.docNumber) : QVariant());
        client.setParam(6, text(c.docPlace));
        client.setParam(7, c.docDate.isValid() ? QVariant(c.docDate) : QVariant());
        client.setParam(8, text(c.bankAccount));
        client.setParam(9, text(c.note));
        client.execute(tr);
        if (batch.rowDone())
            report(QStringLiteral("CLIENT"), i + 1, clients);
    }
    // Marks the end of the table, not a commit: the batch count runs on across tables. With 20000
    // clients and 50000 rows per commit, the first commit falls after invoice 30000.
    report(QStringLiteral("CLIENT"), clients, clients);

    sql::Statement invoice(m_db);
    invoice.prepare(QStringLiteral("insert into INVOICE (INVNUMBER, INVDATE, CLIENT, PURPOSE) "
                                   "values (?, ?, ?, ?) returning INVID"),
                    &tr);
    const qint64 invoices = qint64(plan.invoices.size());
    // Filled in plan order with the ids the server returns; goods find their invoice through it.
    std::vector<int> invoiceIds(plan.invoices.size());
    for (qint64 i = 0; i < invoices; ++i) {
        const PlanInvoice &inv = plan.invoices[size_t(i)];
        invoice.setParam(0, inv.number);
        invoice.setParam(1, inv.date);
        // The plan's client is a position in plan.clients, while the column needs that client's
        // own id.
        invoice.setParam(2, plan.clients[size_t(inv.client)].id);
        invoice.setParam(3, text(inv.purpose));
        invoice.execute(tr);
        invoiceIds[size_t(i)] = invoice.value(0).toInt();
        if (batch.rowDone())
            report(QStringLiteral("INVOICE"), i + 1, invoices);
    }
    report(QStringLiteral("INVOICE"), invoices, invoices);

    sql::Statement good(m_db);
    good.prepare(QStringLiteral("insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, "
                                "INTEREST, CODE, ARTICLE, PRODUCER) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?) returning GOODID"),
                 &tr);
    const qint64 goods = qint64(plan.goods.size());
    std::vector<int> goodIds(plan.goods.size());
    const QString delimiter = QStringLiteral("-");
    for (qint64 i = 0; i < goods; ++i) {
        const PlanGood &g = plan.goods[size_t(i)];
        const int clientId = plan.clients[size_t(g.client)].id;
        good.setParam(0, g.clientNumber);
        good.setParam(1, clientId);
        good.setParam(2, invoiceIds[size_t(g.invoice)]);
        good.setParam(3, g.name);
        good.setParam(4, measures[size_t(g.measure)]);
        good.setParam(5, g.interest);
        // The code joins the client's id and the good's number within that client: client 12, good
        // 7 gives "12-7".
        good.setParam(6, QString::number(clientId) + delimiter + QString::number(g.clientNumber));
        good.setParam(7, text(g.article));
        // A negative producer means none and becomes NULL; zero is a valid position, the first
        // producer.
        good.setParam(8, g.producer >= 0 ? QVariant(producers[size_t(g.producer)]) : QVariant());
        good.execute(tr);
        goodIds[size_t(i)] = good.value(0).toInt();
        if (batch.rowDone())
            report(QStringLiteral("GOOD"), i + 1, goods);
    }
    report(QStringLiteral("GOOD"), goods, goods);

    // Movements and repricings in the order a shop enters them. Quantities go positive: the
    // server gives removals their sign; a first receipt gives the good its first price.
    sql::Statement moving(m_db);
    // Both statements are prepared before the loop because sales, receipts and repricings are
    // interleaved. Writing one table after the other would lose the order of the events.
    moving.prepare(QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, "
                                  "PRICE, PAYDATE, PAYSUM) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   &tr);
    sql::Statement price(m_db);
    price.prepare(QStringLiteral("insert into PRICE (GOOD, SETDATE, PRICE, FIRSTPRICE) "
                                 "values (?, ?, ?, '0')"),
                  &tr);
    const qint64 events = qint64(plan.events.size());
    const QString table = QStringLiteral("MOVING+PRICE");
    for (qint64 i = 0; i < events; ++i) {
        const PlanEvent &e = plan.events[size_t(i)];
        const int goodId = goodIds[size_t(e.good)];
        if (e.kind == EventKind::Reprice) {
            price.setParam(0, goodId);
            price.setParam(1, date(e.day));
            price.setParam(2, e.price);
            price.execute(tr);
        } else {
            // Receipt is the starting value, so it also applies to any kind the switch does not
            // name.
            int op = ops.receipt;
            switch (e.kind) {
            case EventKind::Sale:
                op = ops.sale;
                break;
            case EventKind::Return:
                op = ops.giveBack;
                break;
            case EventKind::WriteOff:
                op = ops.writeOff;
                break;
            default:
                break;
            }
            moving.setParam(0, op);
            moving.setParam(1, date(e.day));
            moving.setParam(2, goodId);
            // The department is taken from the good and not from the event, so all movements of a
            // good fall in one department.
            moving.setParam(3, departs[size_t(plan.goods[size_t(e.good)].depart)]);
            moving.setParam(4, e.amount);
            moving.setParam(5, e.price);
            moving.setParam(6, date(e.payDay));
            // The payout day decides for both columns: without one, PAYDATE and PAYSUM are NULL
            // together. With one, a sum of 0 is written as 0.
            moving.setParam(7, e.payDay ? QVariant(e.paySum) : QVariant());
            moving.execute(tr);
        }
        if (batch.rowDone())
            report(table, i + 1, events);
    }
    // Commits the last, partly filled batch before the final report; nothing is written
    // afterwards, so the transaction is not restarted.
    batch.commit();
    report(table, events, events);
}

// Collects the index names first and closes that query, then handles the indexes one at a time in
// the same transaction. One commit at the end covers them all.
void ShopWriter::updateIndexStatistics()
{
    sql::Transaction tr(m_db, sql::TransactionMode::ReadWrite);
    tr.start();
    QStringList names;
    {
        sql::Statement list(m_db);
        // Firebird pads catalogue names with blanks, hence the trim. The system flag may be NULL
        // for user indexes, so coalesce counts that as 0 and keeps them.
        list.prepare(QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES "
                                    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                    "order by RDB$RELATION_NAME, RDB$INDEX_NAME"),
                     &tr);
        list.execute(tr);
        while (list.next())
            names << list.value(0).toString();
    }
    for (const QString &name : names) {
        // The name comes from the database's own catalogue; quoted as an identifier.
        QString quoted = name;
        // A quote inside a quoted identifier is written twice: A"B becomes "A""B". The name has to
        // go into the statement text because an identifier cannot be a parameter.
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        sql::Statement st(m_db);
        st.prepare(QStringLiteral("set statistics index \"%1\"").arg(quoted), &tr);
        st.execute(tr);
    }
    tr.commit();
}

} // namespace demodata
