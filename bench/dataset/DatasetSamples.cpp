/*
 * Draws the inputs of a benchmark run from the database: draw() finds the journal's last day
 * first, because the busy day, the random days and the prices depend on it, then samples goods,
 * codes and stock, and ends with the sale operation and the highest movement id. One generator
 * seeded by the caller serves the days, goods, codes and sales in that order. Changing the order
 * of these draws, or the sorting of the queries behind them, changes the samples that a given seed
 * yields.
 */
#include "bench/dataset/DatasetSamples.h"

#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tools/demodata/Random.h"

#include <stdexcept>

namespace bench {

namespace {

// count items drawn from all in random order without repeats (all of them when fewer).
template<class Container> Container sample(Container all, int count, demodata::Random &random)
{
    // The whole list is shuffled before the cut, so items from its far end can be drawn too. With
    // 3 items and a count of 5 all 3 come back, still in random order. The count must not be
    // negative.
    random.shuffle(all);
    if (int(all.size()) > count)
        all.resize(count);
    return all;
}

} // namespace

int DatasetSamples::movementsOn(sql::Database &db, const QDate &day)
{
    sql::Statement st(db);
    st.prepare(QStringLiteral("select count(*) from MOVING where OPDATE = ?"));
    st.setParam(0, day);
    st.execute(db.readTransaction());
    const int n = st.next() ? st.value(0).toInt() : 0;
    st.closeCursor();
    return n;
}

int DatasetSamples::lastMovementOf(sql::Database &db)
{
    sql::Statement st(db);
    // max() over an empty table is null, and coalesce turns it into 0.
    st.prepare(QStringLiteral("select coalesce(max(MOVID), 0) from MOVING"));
    st.execute(db.readTransaction());
    const int n = st.next() ? st.value(0).toInt() : 0;
    st.closeCursor();
    return n;
}

DatasetSamples DatasetSamples::draw(sql::Database &db, QDate busyDay, int days, int goods,
                                    int codes, int sales, quint64 seed)
{
    DatasetSamples s;
    demodata::Random random(seed);
    sql::Transaction &tr = db.readTransaction();
    {
        sql::Statement st(db);
        st.prepare(QStringLiteral("select max(OPDATE) from MOVING"));
        st.execute(tr);
        if (st.next())
            s.workDate = st.value(0).toDate();
        st.closeCursor();
    }
    // On an empty table max() still returns a row, holding null, so the date is tested here
    // instead of relying on next().
    if (!s.workDate.isValid())
        throw std::runtime_error("the journal is empty");
    s.workDateRows = movementsOn(db, s.workDate);
    if (!busyDay.isValid()) {
        // The working date itself is no ordinary day: the consignments that ran out wait for
        // it. The busiest day before it is.
        sql::Statement st(db);
        // Equal counts are settled by the later date: if 3 May and 9 May both have 40 movements, 9
        // May is taken.
        st.prepare(QStringLiteral("select first 1 OPDATE, count(*) from MOVING where OPDATE < ? "
                                  "group by OPDATE order by 2 desc, 1 desc"));
        st.setParam(0, s.workDate);
        st.execute(tr);
        if (st.next())
            busyDay = st.value(0).toDate();
        st.closeCursor();
    }
    // A journal with a single day has nothing before the working date, so that day then serves as
    // the busy day as well.
    s.busyDay = busyDay.isValid() ? busyDay : s.workDate;
    s.busyDayRows = movementsOn(db, s.busyDay);

    std::vector<QDate> year;
    // Counting from 1 leaves out the working date itself. The dates come from the calendar, so a
    // drawn day may have no movements.
    for (int back = 1; back <= 365; ++back)
        year.push_back(s.workDate.addDays(-back));
    s.days = sample(year, days, random);

    std::vector<int> ids;
    QStringList allCodes;
    {
        sql::Statement st(db);
        st.prepare(QStringLiteral("select GOODID, CODE from GOOD order by GOODID"));
        st.execute(tr);
        while (st.next()) {
            ids.push_back(st.value(0).toInt());
            allCodes << st.value(1).toString();
        }
    }
    // Goods and codes are shuffled separately, so equal positions in the two lists do not belong
    // to the same good.
    s.goods = sample(ids, goods, random);
    s.codes = sample(allCodes, codes, random);

    std::vector<Sale> stock;
    {
        sql::Statement st(db);
        st.prepare(QStringLiteral(
            "select GOOD, DEPART from STOCK where AMOUNT >= 2 order by GOOD, DEPART"));
        st.execute(tr);
        // Sorting by GOOD puts the departments of a good next to each other, so comparing with the
        // previous row is enough: rows 5/1, 5/3, 8/2 leave 5/1 and 8/2.
        int lastGood = -1;
        while (st.next()) {
            const int good = st.value(0).toInt();
            if (good == lastGood)
                continue; // one department per good
            lastGood = good;
            stock.push_back({good, st.value(1).toInt(), 0});
        }
    }
    s.sales = sample(stock, sales, random);
    sql::Statement price(db);
    // The price in force is the latest one set on or before the working date, with the higher
    // PRICEID winning within a day. A good without such a price is sold at 1.0.
    price.prepare(QStringLiteral("select first 1 PRICE from PRICE where GOOD = ? and SETDATE <= ? "
                                 "order by SETDATE desc, PRICEID desc"));
    for (Sale &sale : s.sales) {
        price.setParam(0, sale.good);
        price.setParam(1, s.workDate);
        price.execute(tr);
        sale.price = price.next() ? price.value(0).toDouble() : 1.0;
        price.closeCursor();
    }
    {
        sql::Statement st(db);
        st.prepare(QStringLiteral("select first 1 OPID from OPERATION where DECREASE = 'S' "
                                  "order by OPID"));
        st.execute(tr);
        if (st.next())
            s.saleOperation = st.value(0).toInt();
        st.closeCursor();
    }
    // Zero is the field's initial value and means that the query found no row.
    if (s.saleOperation == 0)
        throw std::runtime_error("no sale operation in OPERATION");
    s.lastMovement = lastMovementOf(db);
    return s;
}

} // namespace bench
