/*
 * Holds a table of named SQL queries, each returning a single number that is zero while its rule
 * holds, and runs one of them at a time against a generated shop. The table is built once and
 * shared, while each run opens a read-only transaction of its own, so checks can be run in any
 * order or singly. Dates reach the SQL as named parameters, and a query may use some, all or none
 * of them. A new rule needs only a new entry, as long as its query puts one count in the first
 * column and uses no other parameter names.
 */
#include "tools/demodata/ConsistencyChecks.h"

#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

namespace demodata {

// Rules with several parts add their counts in one select from RDB$DATABASE, Firebird's one-row
// system table. The result is therefore a sum over different faults, and one bad row can count
// twice: a first movement dated before its receipt breaks two parts of the receipt rule. The price
// and payout rules use "is distinct from" where a value may be missing, because a plain <> against
// null is not true and the row would go uncounted.
const std::vector<ConsistencyCheck> &ConsistencyChecks::all()
{
    // The stock rule adds signed amounts in date order, MOVID deciding within a day: 3, -1, -2
    // gives stocks of 3, 2 and 0 and passes, while one more -1 gives -1 and is counted. The price
    // of a day is the one with the latest SETDATE not after it, the higher PRICEID winning on
    // equal dates. For the payout sum, an amount of -2 at 500 with 20 per cent commission must
    // give 2 * 500 * 80 / 100 = 800. The 0.000001 margins absorb rounding in the sums.
    static const std::vector<ConsistencyCheck> checks = {
        {QStringLiteral("stock never below zero, per good and department, movement by movement"),
         QStringLiteral("select count(*) from (select sum(M.AMOUNT) over (partition by M.GOOD, "
                        "M.DEPART order by M.OPDATE, M.MOVID) as STOCK from MOVING M) "
                        "where STOCK < -0.000001")},
        {QStringLiteral("quantities signed by the operation"),
         QStringLiteral(
             "select count(*) from MOVING M join OPERATION O on O.OPID = M.OPERATION "
             "where (O.TYPE = '1' and M.AMOUNT <= 0) or (O.TYPE = '0' and M.AMOUNT >= 0)")},
        {QStringLiteral("a good's first movement is its receipt on the receipt's date"),
         QStringLiteral(
             "select (select count(*) from (select M.GOOD, M.OPDATE, M.OPERATION, "
             "  row_number() over (partition by M.GOOD order by M.MOVID) as N from MOVING M) F "
             "  join GOOD G on G.GOODID = F.GOOD join INVOICE I on I.INVID = G.INVOICE "
             "  join OPERATION O on O.OPID = F.OPERATION "
             "  where F.N = 1 and (O.TYPE <> '1' or F.OPDATE <> I.INVDATE)) "
             "+ (select count(*) from GOOD) - (select count(distinct GOOD) from MOVING) "
             "+ (select count(*) from MOVING M join GOOD G on G.GOODID = M.GOOD "
             "  join INVOICE I on I.INVID = G.INVOICE where M.OPDATE < I.INVDATE) "
             "from RDB$DATABASE")},
        {QStringLiteral("one first price per good: its first receipt's date and price"),
         QStringLiteral(
             "select (select count(*) from GOOD G where (select count(*) from PRICE P "
             "  where P.GOOD = G.GOODID and P.FIRSTPRICE = '1') <> 1) "
             "+ (select count(*) from (select M.GOOD, M.OPDATE, M.PRICE, "
             "  row_number() over (partition by M.GOOD order by M.MOVID) as N from MOVING M) F "
             "  join PRICE P on P.GOOD = F.GOOD and P.FIRSTPRICE = '1' "
             "  where F.N = 1 and (P.SETDATE <> F.OPDATE or P.PRICE <> F.PRICE)) "
             "+ (select count(*) from PRICE P join GOOD G on G.GOODID = P.GOOD "
             "  join INVOICE I on I.INVID = G.INVOICE where P.SETDATE < I.INVDATE) "
             "from RDB$DATABASE")},
        {QStringLiteral("every later movement at the price the good had that day"),
         QStringLiteral("select count(*) from (select M.GOOD, M.OPDATE, M.PRICE, "
                        "row_number() over (partition by M.GOOD order by M.MOVID) as N "
                        "from MOVING M) M where M.N > 1 and M.PRICE is distinct from "
                        "(select first 1 P.PRICE from PRICE P where P.GOOD = M.GOOD "
                        "and P.SETDATE <= M.OPDATE order by P.SETDATE desc, P.PRICEID desc)")},
        {QStringLiteral("payouts only on sales, date and sum together"),
         QStringLiteral("select count(*) from MOVING M join OPERATION O on O.OPID = M.OPERATION "
                        "where ((M.PAYDATE is not null or M.PAYSUM is not null) "
                        "  and O.DECREASE is distinct from 'S') "
                        "or ((M.PAYDATE is null) <> (M.PAYSUM is null))")},
        {QStringLiteral("payout sum = amount * price * (100 - commission) / 100"),
         QStringLiteral("select count(*) from MOVING M join GOOD G on G.GOODID = M.GOOD "
                        "where M.PAYSUM is not null and abs(M.PAYSUM - (-M.AMOUNT) * M.PRICE "
                        "* (100 - G.INTEREST) / 100) > 0.000001")},
        {QStringLiteral("payouts after the sale, none for the last month's sales"),
         QStringLiteral("select count(*) from MOVING M where M.PAYDATE < M.OPDATE "
                        "or M.PAYDATE > :PaidUpTo")},
        {QStringLiteral("every date within the ten years"),
         QStringLiteral(
             "select (select count(*) from MOVING where OPDATE not between :FirstDay and :LastDay) "
             "+ (select count(*) from INVOICE where INVDATE not between :FirstDay and :LastDay) "
             "+ (select count(*) from PRICE where SETDATE not between :FirstDay and :LastDay) "
             "from RDB$DATABASE")},
        {QStringLiteral("good codes are consignor-number"),
         QStringLiteral("select count(*) from GOOD G where G.CODE <> G.CLIENT || '-' || "
                        "G.CLIENTNUMBER")},
        {QStringLiteral("commission between 10 and 40 per cent"),
         QStringLiteral("select count(*) from GOOD where INTEREST not between 10 and 40")},
        {QStringLiteral("a good belongs to its receipt's consignor"),
         QStringLiteral("select count(*) from GOOD G join INVOICE I on I.INVID = G.INVOICE "
                        "where G.CLIENT <> I.CLIENT")},
        {QStringLiteral("receipts numbered 1..n per consignor, in date order"),
         QStringLiteral(
             "select (select count(*) from (select CLIENT, min(INVNUMBER) as LO, "
             "max(INVNUMBER) as HI, count(*) as N from INVOICE group by CLIENT) "
             "where LO <> 1 or HI <> N) "
             "+ (select count(*) from INVOICE A join INVOICE B on B.CLIENT = A.CLIENT "
             "and B.INVNUMBER = A.INVNUMBER + 1 where B.INVDATE < A.INVDATE) from RDB$DATABASE")},
        {QStringLiteral("goods numbered 1..n per consignor"),
         QStringLiteral("select count(*) from (select CLIENT, min(CLIENTNUMBER) as LO, "
                        "max(CLIENTNUMBER) as HI, count(*) as N from GOOD group by CLIENT) "
                        "where LO <> 1 or HI <> N")},
        {QStringLiteral("every consignor has a receipt and every receipt a good"),
         QStringLiteral("select (select count(*) from CLIENT C where not exists "
                        "(select 1 from INVOICE I where I.CLIENT = C.ID)) "
                        "+ (select count(*) from INVOICE I where not exists "
                        "(select 1 from GOOD G where G.INVOICE = I.INVID)) from RDB$DATABASE")},
    };
    // The reference stays valid until the program ends, so callers may keep it or pointers to its
    // entries.
    return checks;
}

// Returns the count as the query gives it, or -1 if the query yields no row. The dates must
// describe the same period the shop was generated for, otherwise good rows are reported as
// breaking the date rules.
qint64 ConsistencyChecks::violations(sql::Database &db, const ConsistencyCheck &check,
                                     const QDate &firstDay, const QDate &lastDay,
                                     const QDate &paidUpTo)
{
    // Read-only, so running a check cannot change the shop it examines.
    sql::Transaction tr(db, sql::TransactionMode::ReadOnly);
    // The transaction has to be running before prepare, which already works inside it.
    tr.start();
    sql::Statement st(db);
    st.prepare(check.query, &tr);
    // Each parameter is set only if the query names it, since most rules use no dates. One call by
    // name covers repeated uses: the rule on the ten years mentions :FirstDay three times. Its
    // "between" includes both ends, so movements on the first and last day pass.
    if (st.hasParam(QStringLiteral("FirstDay")))
        st.setParam(QStringLiteral("FirstDay"), firstDay);
    if (st.hasParam(QStringLiteral("LastDay")))
        st.setParam(QStringLiteral("LastDay"), lastDay);
    // Movements without a payout pass the rule using this date, because comparing a null PAYDATE
    // gives neither true nor false and the row is not counted.
    if (st.hasParam(QStringLiteral("PaidUpTo")))
        st.setParam(QStringLiteral("PaidUpTo"), paidUpTo);
    st.execute(tr);
    // Stays -1 when no row comes back, so a caller testing for zero does not take a query without
    // a result for a kept rule.
    qint64 count = -1;
    if (st.next())
        count = st.value(0).toLongLong();
    // The one row has been read, so the cursor is closed while its transaction is still open, and
    // only then does the transaction end.
    st.closeCursor();
    tr.commit();
    return count;
}

} // namespace demodata
