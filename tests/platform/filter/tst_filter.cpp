// The journal filter language: reading texts, binding them to a dataset's fields, the SQL
// translation run on a real Firebird table, and the evaluation on the same rows, which must
// select exactly what the database selects.

#include "platform/dataset/filter/BoundFilter.h"
#include "platform/dataset/filter/FilterError.h"
#include "platform/dataset/filter/FilterExpression.h"
#include "platform/dataset/filter/FilterFieldResolver.h"
#include "platform/dataset/filter/FilterRow.h"
#include "platform/dataset/filter/FilterValueParser.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "tests/fixtures/TempDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTime>

#include <cmath>
#include <memory>

using namespace ds;

namespace {

// The columns of the test table, in the order they are read, and their kinds.
struct Column
{
    // The spelling used in the generated SQL and in the select list; lookups by name ignore case.
    const char *name;
    // The kind carries no width or scale: SMALLINT, INTEGER and BIGINT columns are alike Integer,
    // while NUMERIC, FLOAT and DOUBLE PRECISION are alike Float.
    FilterFieldType type;
};

// A position here is at once the field index given out by TableResolver and the place of the value
// in a fetched row, because columnList() builds the select list from this array. Moving an entry
// also means changing kAmountIndex and the indexes expected in shouldListFieldNamesOnce.
const Column kColumns[] = {
    {"ID", FilterFieldType::Integer},        {"GOOD", FilterFieldType::Integer},
    {"OPERATION", FilterFieldType::Integer}, {"AMOUNT", FilterFieldType::Float},
    {"PRICE", FilterFieldType::Float},       {"OPDATE", FilterFieldType::Date},
    {"PAYDATE", FilterFieldType::Date},      {"PAYSUM", FilterFieldType::Float},
    {"DEPART", FilterFieldType::Integer},    {"NAME", FilterFieldType::String},
    {"FLAG", FilterFieldType::String},       {"STAMP", FilterFieldType::DateTime},
    {"TM", FilterFieldType::Time},           {"OK", FilterFieldType::Boolean},
    {"BIG", FilterFieldType::Integer},       {"NUM", FilterFieldType::Float},
    {"FLT", FilterFieldType::Float},         {"SM", FilterFieldType::Integer},
};
// 18 entries, so the fetched values have indexes 0 to 17 and the calculated field takes 18, an
// index no fetched row has.
constexpr int kColumnCount = int(std::size(kColumns));
// Must stay the position of AMOUNT in kColumns, since TableRow reads the source of ABSAMOUNT
// through it.
constexpr int kAmountIndex = 3;
// A calculated field after the columns: the absolute value of AMOUNT.
constexpr int kAbsAmountIndex = kColumnCount;

// SM is absent on purpose: the inserts below name no columns and give 17 values, so the table must
// have exactly these 17 columns while they run. initTestCase adds SM afterwards.
const char *kCreateTable = R"(
create table FT (
  ID integer not null primary key, GOOD integer, OPERATION integer, AMOUNT double precision,
  PRICE double precision, OPDATE date, PAYDATE date, PAYSUM double precision, DEPART integer,
  NAME varchar(20), FLAG char(1), STAMP timestamp, TM time, OK boolean, BIG bigint,
  NUM numeric(15,2), FLT float);
)";

// The expected id lists of the tests are worked out from these values, so changing one means
// checking them again. Row 9 is empty except for its key and shows how comparisons treat empty
// fields. Names differ by case, trailing blanks and a tab, and BIG goes beyond 32 bits in both
// directions.
const char *kRows = R"(
insert into FT values (1, 17, 1, 5, 100, '2026-12-01', null, null, 1, 'Шкаф', '1',
  '2026-12-01 10:00:00', '10:00:00', true, 1, 1.50, 0.1);
insert into FT values (2, 17, 3, -2, 150.5, '2026-12-20', '2026-12-21', 270.9, 1, 'шкаф', '0',
  '2026-12-20 00:00:00', '00:00:00', false, 5000000000, 2.25, 1.5);
insert into FT values (3, 17, 8, -1, 150.5, '2026-12-20', null, null, 2, 'Шкаф  ', 'S',
  '2026-12-20 23:59:59', '23:59:59', null, -5000000000, -1.00, -2.5);
insert into FT values (4, 18, 3, -3, 0.1, '2026-12-21', null, 0, 2, 'Ёлка', 'R',
  null, null, true, 0, 0, 2);
insert into FT values (5, 18, 1, 10, 0.1, '2026-11-30', null, null, 1, 'елка', null,
  '2026-11-30 12:30:00', '12:30:00', false, null, null, null);
insert into FT values (6, 19, 1, 1.5, null, '2026-12-21', null, null, 3, null, '1',
  '2026-12-21 00:00:00', null, null, 7, 0.10, 0);
insert into FT values (7, 19, 8, -0.5, 1e20, '2027-01-01', '2027-01-02', 12.5, 3, 'Ab', 'S',
  '2027-01-01 08:15:30', '08:15:30', true, -1, 100.00, 3.25);
insert into FT values (8, 20, 3, 0, 99.99, '2026-12-20', null, null, 1, 'ab' || ascii_char(9),
  'S', '2026-12-20 10:00:00', '10:00:00', false, 2, 5.55, -0.1);
insert into FT values (9, null, null, null, null, null, null, null, null, null, null,
  null, null, null, null, null, null);
)";

// The test table's fields; the names listed in nonColumns (and the calculated ABSAMOUNT)
// are fields SQL cannot see, as lookup and calculated fields are.
class TableResolver : public FilterFieldResolver
{
public:
    // The names must be written as in kColumns, in capitals: they are looked up by exact match,
    // unlike the field names of a filter.
    explicit TableResolver(const QStringList &nonColumns = {}) : m_nonColumns(nonColumns) {}

    // Gives the index, kind and SQL text of a field, or nothing for an unknown name, which binding
    // then reports as an error at the place of the name.
    std::optional<FilterField> resolveField(const QString &name) const override
    {
        // ABSAMOUNT is not in kColumns, so it is answered before the search. It is marked as no
        // column and has no SQL text, which keeps its conditions on the rows.
        if (name.compare(QLatin1String("ABSAMOUNT"), Qt::CaseInsensitive) == 0)
            return FilterField{kAbsAmountIndex, FilterFieldType::Float, false, QString()};
        // The name from kColumns, not the one typed, goes into the SQL: a filter with "good" gives
        // GOOD.
        for (int i = 0; i < kColumnCount; ++i) {
            const QString column = QString::fromLatin1(kColumns[i].name);
            if (column.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            FilterField f;
            f.index = i;
            f.type = kColumns[i].type;
            // A field declared a non-column keeps its index and kind, because select() still reads
            // its value; only the right to appear in SQL is taken away.
            f.isColumn = !m_nonColumns.contains(column);
            f.sqlExpression = f.isColumn ? column : QString();
            return f;
        }
        // Reached for a name such as COLOR, for which binding must fail.
        return std::nullopt;
    }

private:
    QStringList m_nonColumns;
};

// One field F of a given type, not a database column, as a memory table has it.
class SingleFieldResolver : public FilterFieldResolver
{
public:
    explicit SingleFieldResolver(FilterFieldType type) : m_type(type) {}

    // Any name but F is unknown. The index is 0, so the filter is evaluated on a list holding a
    // single value.
    std::optional<FilterField> resolveField(const QString &name) const override
    {
        if (name.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return FilterField{0, m_type, false, QString()};
    }

private:
    FilterFieldType m_type;
};

// A fetched row with the calculated field computed on demand.
class TableRow : public FilterRow
{
public:
    // Keeps a reference and no copy, so the list must outlive this object. The tests meet this by
    // creating it as a temporary within the call that evaluates a row still held by the loop.
    explicit TableRow(const QList<QVariant> &values) : m_values(values) {}

    // Fetched values are returned by their position; the index just past them is worked out from
    // AMOUNT, so -2 in row 2 gives 2.
    QVariant value(int fieldIndex) const override
    {
        if (fieldIndex == kAbsAmountIndex) {
            const QVariant amount = m_values.at(kAmountIndex);
            // An empty AMOUNT must give an empty result. Converting the null to a number would
            // give 0, and row 9 would then satisfy a condition such as ABSAMOUNT<2.
            return amount.isNull() ? QVariant() : QVariant(std::fabs(amount.toDouble()));
        }
        return m_values.at(fieldIndex);
    }

private:
    // Borrowed from the caller, see the constructor.
    const QList<QVariant> &m_values;
};

// Relies on ID being the first column. The order of the rows is kept, so the result can be
// compared directly with an ascending list of expected ids.
QList<int> idsOf(const QList<QList<QVariant>> &rows)
{
    QList<int> ids;
    for (const QList<QVariant> &row : rows)
        ids.append(row.at(0).toInt());
    return ids;
}

// Turns "2,3" into the list 2, 3. Skipping empty parts makes an empty text mean "no rows";
// otherwise it would give one empty part, read as the id 0.
QList<int> parseIds(const QString &text)
{
    QList<int> ids;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        ids.append(part.trimmed().toInt());
    return ids;
}

// Naming the columns fixes their order in the rows to that of kColumns, whatever order the table
// itself has.
QString columnList()
{
    QStringList names;
    for (const Column &c : kColumns)
        names.append(QString::fromLatin1(c.name));
    return names.join(QStringLiteral(", "));
}

} // namespace

// Runs the query of a filter's SQL part; a database error fails the test row with its message.
#define SELECT_OR_FAIL(rows, where)                                                                \
    QList<QList<QVariant>> rows;                                                                   \
    try {                                                                                          \
        rows = select(where);                                                                      \
    } catch (const std::exception &e) {                                                            \
        QFAIL(e.what());                                                                           \
    }

// Qt Test runs the private slots in turn: initTestCase once before the tests, cleanupTestCase once
// after them. A slot ending in _data is not a test itself but fills the table of cases for the
// slot of the same name, which then runs once for each case.
class TestFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void shouldTreatBlankTextAsNoFilter_data();
    void shouldTreatBlankTextAsNoFilter();
    void shouldTranslateToParameterisedSql_data();
    void shouldTranslateToParameterisedSql();
    void shouldSelectSameRowsInDatabaseAndOnRows_data();
    void shouldSelectSameRowsInDatabaseAndOnRows();
    void shouldSplitTopLevelAndBetweenSqlAndRows_data();
    void shouldSplitTopLevelAndBetweenSqlAndRows();
    void shouldEvaluateValuesAsMemoryTablesHoldThem_data();
    void shouldEvaluateValuesAsMemoryTablesHoldThem();
    void shouldReportUnreadableTextWithPosition_data();
    void shouldReportUnreadableTextWithPosition();
    void shouldReportValuesThatDoNotFitTheirFields_data();
    void shouldReportValuesThatDoNotFitTheirFields();
    void shouldNameFullTextAndPositionInMessage();
    void shouldReadNumbersWithEitherDecimalSeparator_data();
    void shouldReadNumbersWithEitherDecimalSeparator();
    void shouldReadDatesInShortAndIsoForm_data();
    void shouldReadDatesInShortAndIsoForm();
    void shouldListFieldNamesOnce();

private:
    // Stands outside the slots section, as Qt Test would take a slot for a test. Errors leave it
    // as exceptions, so the tests call it through SELECT_OR_FAIL.
    QList<QList<QVariant>> select(const FilterSql &where);

    // Created in initTestCase and shared by the tests, which only read from it.
    std::unique_ptr<TempDatabase> m_db;
    // Read once after the table is complete. Evaluating these same values is what makes the
    // comparison with the database's own selection meaningful.
    QList<QList<QVariant>> m_rows; // the whole table, as the database gives it
};

// The steps depend on their order: the table, then the rows with 17 values, then the eighteenth
// column, then its values, and last the reading of the finished table.
void TestFilter::initTestCase()
{
    m_db = std::make_unique<TempDatabase>(QStringLiteral("filter"));
    m_db->exec(QString::fromUtf8(kCreateTable));
    m_db->exec(QString::fromUtf8(kRows));
    m_db->exec(QStringLiteral("alter table FT add SM smallint"));
    // Gives SM the values -4000 for ID 1 up to 3000 for ID 8. Row 9 is left out and so keeps SM
    // empty like its other fields.
    m_db->exec(QStringLiteral("update FT set SM = ID * 1000 - 5000 where ID < 9"));
    // An empty condition adds no WHERE, so the whole table is read.
    m_rows = select(FilterSql());
    QCOMPARE(m_rows.size(), 9);
}

void TestFilter::cleanupTestCase()
{
    m_db.reset();
}

// Runs the condition with its parameters and returns the rows as lists of values in kColumns
// order. An empty condition selects the whole table.
QList<QList<QVariant>> TestFilter::select(const FilterSql &where)
{
    QString text = QStringLiteral("select ") + columnList() + QStringLiteral(" from FT");
    if (!where.isEmpty())
        text += QStringLiteral(" where (") + where.where + u')';
    // The ids are compared as ordered lists, and without this clause the database is free to
    // return the rows in any order.
    text += QStringLiteral(" order by ID");
    sql::Statement st(m_db->db());
    st.prepare(text);
    // The parameters are bound from index 0 in list order, so the list must follow the order of
    // the question marks in the text.
    for (int i = 0; i < where.params.size(); ++i)
        st.setParam(i, where.params.at(i));
    st.execute(m_db->db().readTransaction());
    QList<QList<QVariant>> rows;
    while (st.next())
        rows.append(st.row());
    return rows;
}

// Covers texts that hold no condition. A leading AND is dropped, so a text of nothing but AND
// leaves nothing to check.
void TestFilter::shouldTreatBlankTextAsNoFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("  \t ");
    QTest::newRow("a lone AND left by a builder") << QStringLiteral("AND");
}

// An empty filter still has an SQL translation, namely an empty one. A missing translation means
// something else: that part of the filter can be evaluated only on the rows.
void TestFilter::shouldTreatBlankTextAsNoFilter()
{
    QFETCH(QString, text);
    const FilterExpression e = FilterExpression::parse(text);
    QVERIFY(e.isEmpty());
    const BoundFilter b = e.bind(TableResolver());
    QVERIFY(b.isEmpty());
    QVERIFY(b.sqlPart().isEmpty());
    QVERIFY(b.toSql().has_value() && b.toSql()->isEmpty());
    QVERIFY(!b.hasRowPart());
    // An empty filter lets through even row 9, whose fields other than ID are empty, although a
    // comparison with an empty field would be false.
    for (const QList<QVariant> &row : m_rows)
        QVERIFY(b.matches(row));
}

// The expected texts are compared to the letter, so they also fix where parentheses and casts
// appear. Literal values never show up in them, only question marks. Firebird gives a bare
// parameter the type of what it is compared with, and the casts keep a value from being squeezed
// into a narrower column type.
void TestFilter::shouldTranslateToParameterisedSql_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("params");

    QTest::newRow("receipts of a good")
        << QStringLiteral("(AMOUNT>0)AND(GOOD=17)")
        << QStringLiteral("AMOUNT > CAST(? AS DOUBLE PRECISION) AND GOOD = ?")
        << QVariantList{0.0, 17};
    // The doubled parentheses of the source disappear, but those around the OR must stay: without
    // them AND would take the second alternative, and sales with OPERATION=3 of other goods would
    // be selected.
    QTest::newRow("sales of a good")
        << QStringLiteral("((OPERATION=3)OR(OPERATION=8))AND(GOOD=17)")
        << QStringLiteral("(OPERATION = ? OR OPERATION = ?) AND GOOD = ?")
        << QVariantList{3, 8, 17};
    QTest::newRow("working date") << QStringLiteral("OPDATE='21.12.2026'")
                                  << QStringLiteral("OPDATE = ?")
                                  << QVariantList{QDate(2026, 12, 21)};
    QTest::newRow("selection period")
        << QStringLiteral("(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')")
        << QStringLiteral("OPDATE >= ? AND OPDATE <= ?")
        << QVariantList{QDate(2026, 12, 20), QDate(2026, 12, 20)};
    // A comparison of two fields has no parameter. It is not dropped as obvious, because it is not
    // true for an empty field: row 9 must fail it.
    QTest::newRow("all movements of a good: field with itself")
        << QStringLiteral("(GOOD=GOOD)") << QStringLiteral("GOOD = GOOD") << QVariantList{};
    QTest::newRow("leading AND of an empty class part")
        << QStringLiteral("AND(GOOD=17)") << QStringLiteral("GOOD = ?") << QVariantList{17};
    // The length in the cast is that of the value, not of the column. A value longer than the
    // column, such as 'SS' against the one-character FLAG, therefore compares as unequal and does
    // not raise a truncation error.
    QTest::newRow("flag in quotes")
        << QStringLiteral("FLAG='1'") << QStringLiteral("FLAG = CAST(? AS VARCHAR(1))")
        << QVariantList{QStringLiteral("1")};
    QTest::newRow("price with a decimal comma")
        << QStringLiteral("(PRICE>=1,5)AND(PRICE<=10)")
        << QStringLiteral(
               "PRICE >= CAST(? AS DOUBLE PRECISION) AND PRICE <= CAST(? AS DOUBLE PRECISION)")
        << QVariantList{1.5, 10.0};
    // Without the cast the parameter would take the integer type of GOOD and 17.5 would be rounded
    // to 18, so that goods numbered 18 would no longer count as greater.
    QTest::newRow("fraction against an integer column")
        << QStringLiteral("(GOOD>17.5)") << QStringLiteral("GOOD > CAST(? AS DOUBLE PRECISION)")
        << QVariantList{17.5};
    // DEPART is a 32-bit column, but the resolver reports only Integer, so the value has to
    // decide. 40000 is above 32767, the largest SMALLINT, and gets the cast, while 17 goes as a
    // bare parameter.
    QTest::newRow("whole number beyond a small integer")
        << QStringLiteral("(DEPART=40000)") << QStringLiteral("DEPART = CAST(? AS BIGINT)")
        << QVariantList{qlonglong(40000)};
    QTest::newRow("whole number beyond 32 bits")
        << QStringLiteral("(BIG>5000000000)") << QStringLiteral("BIG > CAST(? AS BIGINT)")
        << QVariantList{qlonglong(5000000000LL)};
    QTest::newRow("negative quantity bound")
        << QStringLiteral("(AMOUNT>=-5)AND(AMOUNT<=-1)")
        << QStringLiteral(
               "AMOUNT >= CAST(? AS DOUBLE PRECISION) AND AMOUNT <= CAST(? AS DOUBLE PRECISION)")
        << QVariantList{-5.0, -1.0};
    // The comparison is turned round to put the field first, and its sign is mirrored with it:
    // 17<GOOD becomes GOOD > 17.
    QTest::newRow("value on the left")
        << QStringLiteral("(17<GOOD)") << QStringLiteral("GOOD > ?") << QVariantList{17};
    // In SQL, NOT of an unknown result is unknown and drops the row. IS NOT TRUE turns both false
    // and unknown into true, so rows with an empty PAYDATE are kept, as in the evaluation on rows.
    QTest::newRow("NOT keeps empty fields")
        << QStringLiteral("NOT(PAYDATE>='01.01.2027')")
        << QStringLiteral("(PAYDATE >= ?) IS NOT TRUE") << QVariantList{QDate(2027, 1, 1)};
    QTest::newRow("NOT inside AND")
        << QStringLiteral("(GOOD=17)AND NOT((OPERATION=3)OR(OPERATION=8))")
        << QStringLiteral("GOOD = ? AND ((OPERATION = ? OR OPERATION = ?) IS NOT TRUE)")
        << QVariantList{17, 3, 8};
    // The AND group gets its own parentheses inside the OR; they do not change the meaning but
    // make the grouping visible.
    QTest::newRow("AND binds tighter than OR")
        << QStringLiteral("(GOOD=18)or(GOOD=19)and(OPERATION=8)")
        << QStringLiteral("GOOD = ? OR (GOOD = ? AND OPERATION = ?)") << QVariantList{18, 19, 8};
    // The doubled quote stands for one quote, so the value has 12 characters, as the cast says.
    // The whole of it, including the part that looks like SQL, reaches the database as data.
    QTest::newRow("a quote in a value stays in the parameter")
        << QStringLiteral("NAME='x'' OR 1=1 --'") << QStringLiteral("NAME = CAST(? AS VARCHAR(12))")
        << QVariantList{QStringLiteral("x' OR 1=1 --")};
    // QDateTime compares moments in time, so the expected value in UTC would differ from a
    // parameter built in local time on a machine whose zone is not UTC.
    QTest::newRow("timestamp and time")
        << QStringLiteral("(STAMP<'20.12.2026 10:00')AND(TM>='08:15:30')")
        << QStringLiteral("STAMP < ? AND TM >= ?")
        << QVariantList{QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC), QTime(8, 15, 30)};
    QTest::newRow("logical") << QStringLiteral("OK=true") << QStringLiteral("OK = ?")
                             << QVariantList{true};
}

// Checks the text, the parameters and their types without running the query;
// shouldSelectSameRowsInDatabaseAndOnRows runs such conditions.
void TestFilter::shouldTranslateToParameterisedSql()
{
    QFETCH(QString, text);
    QFETCH(QString, where);
    QFETCH(QVariantList, params);

    const BoundFilter b = FilterExpression::parse(text).bind(TableResolver());
    const std::optional<FilterSql> sql = b.toSql();
    // Must come before the translation is used: a failed check leaves the test here.
    QVERIFY(sql.has_value());
    QCOMPARE(sql->where, where);
    // The sizes are compared first so that the loop cannot read past the end of the shorter list.
    QCOMPARE(sql->params.size(), params.size());
    for (int i = 0; i < params.size(); ++i) {
        // The types are compared separately because QVariant treats equal numbers of different
        // types as equal: 17 as int, as qlonglong and as double would pass the comparison of
        // values alone.
        QCOMPARE(QMetaType(sql->params.at(i).typeId()).name(),
                 QMetaType(params.at(i).typeId()).name());
        QCOMPARE(sql->params.at(i), params.at(i));
    }
    // Everything is a column: the split sends it all to SQL.
    QVERIFY(!b.hasRowPart());
    QCOMPARE(b.sqlPart().where, where);
}

// The ids are those of the rows in kRows, in ascending order; an empty text means that no row may
// be selected. A row whose field is empty fails each comparison with that field, including <>, so
// row 9 appears only where a NOT turns such a failure round.
void TestFilter::shouldSelectSameRowsInDatabaseAndOnRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ids");

    // Filters the journals build.
    QTest::newRow("receipts of a good") << "(AMOUNT>0)AND(GOOD=17)"
                                        << "1";
    QTest::newRow("sales of a good") << "((OPERATION=3)OR(OPERATION=8))AND(GOOD=17)"
                                     << "2,3";
    QTest::newRow("selection of one good, operation, sign and period")
        << "(GOOD=17)AND(OPERATION=3)AND(AMOUNT<0)AND(OPDATE>='01.12.2026')AND"
           "(OPDATE<='20.12.2026')"
        << "2";
    QTest::newRow("working date without parentheses") << "OPDATE='20.12.2026'"
                                                      << "2,3,8";
    QTest::newRow("working date in ISO form") << "OPDATE='2026-12-20'"
                                              << "2,3,8";
    QTest::newRow("one-day period") << "(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')"
                                    << "2,3,8";
    // '1.12.2026' is 1 December, the date of row 1, so row 1 is left out by the strict sign; row 5
    // is earlier and row 9 has no date.
    QTest::newRow("date with one-digit day") << "OPDATE>'1.12.2026'"
                                             << "2,3,4,6,7,8";
    QTest::newRow("prices of a good") << "GOOD=17"
                                      << "1,2,3";
    QTest::newRow("all movements of a good; empty good compares false") << "(GOOD=GOOD)"
                                                                        << "1,2,3,4,5,6,7,8";
    QTest::newRow("leading AND of an empty class part") << "AND(GOOD=17)"
                                                        << "1,2,3";
    // 200 levels are the most that may be read; the test of unreadable texts expects an error at
    // the 201st.
    QTest::newRow("deepest nesting read")
        << QString(200, u'(') + "GOOD=17" + QString(200, u')') << "1,2,3";
    QTest::newRow("quantity 0 to 5") << "(AMOUNT>=0)AND(AMOUNT<=5)"
                                     << "1,6,8";
    QTest::newRow("quantity 1 to 5 matches receipts only") << "(AMOUNT>=1)AND(AMOUNT<=5)"
                                                           << "1,6";
    QTest::newRow("negative quantities") << "(AMOUNT>=-3)AND(AMOUNT<=-1)"
                                         << "2,3,4";
    QTest::newRow("decimal commas") << "(AMOUNT>=-0,5)AND(AMOUNT<=1,5)"
                                    << "6,7,8";
    // Row 6 has no price and is left out; rows 2 and 3 are exactly 150.5 and are kept.
    QTest::newRow("price with a comma; empty price compares false") << "(PRICE>=150,5)"
                                                                    << "2,3,7";
    QTest::newRow("exponent") << "(PRICE<1E3)"
                              << "1,2,3,4,5,8";
    // Letting QLocale write the numbers brings in the non-breaking blank it puts between groups of
    // digits, as in 1 234,5. An ordinary blank in that place is refused, as the test of
    // parseNumber shows. Only the price 1e20 of row 7 lies between the two bounds.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QTest::newRow("numbers as the Russian locale writes them")
        << QStringLiteral("(PRICE>=%1)AND(PRICE<=%2)")
               .arg(russian.toString(1234.5), russian.toString(1e21, 'g'))
        << "7";
    // U+2212 is the typographic minus, a different character from the hyphen on the keyboard, and
    // must be read as the same sign. The smallest AMOUNT is -3 in row 4, so only row 9, where it
    // is empty, is left out.
    QTest::newRow("minus sign of typography")
        << QStringLiteral("(AMOUNT>=\u22123)") << "1,2,3,4,5,6,7,8";
    QTest::newRow("payouts") << "(PAYSUM>0)"
                             << "2,7";
    QTest::newRow("payout period") << "(PAYDATE>='01.01.2027')"
                                   << "7";
    QTest::newRow("empty payout date compares false") << "(PAYDATE<'01.01.2027')"
                                                      << "2";
    QTest::newRow("OR without outer parentheses") << "(OPERATION=3)OR(OPERATION=8)"
                                                  << "2,3,4,7,8";
    QTest::newRow("keywords and names in any case") << "(good=17)and(Operation=1)"
                                                    << "1";
    QTest::newRow("blanks between tokens") << "  ( OPDATE = '20.12.2026' )  "
                                           << "2,3,8";
    QTest::newRow("AND before OR") << "(GOOD=17)AND(OPERATION=1)OR(GOOD=20)"
                                   << "1,8";
    // Tells the two readings apart: with AND first, rows 4 and 5 pass by GOOD=18 and row 7 by the
    // pair. Taken from left to right, the condition OPERATION=8 would apply to both goods and
    // leave row 7 alone.
    QTest::newRow("AND before OR on the right") << "(GOOD=18)OR(GOOD=19)AND(OPERATION=8)"
                                                << "4,5,7";
    // Row 9 is missing, since an empty OPERATION is not "different from 3" but simply fails the
    // comparison.
    QTest::newRow("not equal") << "(OPERATION<>3)"
                               << "1,3,5,6,7";
    QTest::newRow("not equal, C style") << "(OPERATION!=3)"
                                        << "1,3,5,6,7";
    QTest::newRow("value on the left") << "(17=GOOD)"
                                       << "1,2,3";
    QTest::newRow("value on the left, ordered") << "(0<AMOUNT)"
                                                << "1,5,6";
    QTest::newRow("number in quotes for a number field") << "(GOOD='18')"
                                                         << "4,5";

    // NOT: a comparison with an empty field is false, so NOT of it is true.
    QTest::newRow("NOT of a comparison with empty fields") << "NOT(PAYDATE>='01.01.2027')"
                                                           << "1,2,3,4,5,6,8,9";
    // Row 9 fails both comparisons, so the OR is false and its NOT true; under SQL's own NOT the
    // row would be lost.
    QTest::newRow("NOT of OR") << "NOT((OPERATION=3)OR(OPERATION=8))"
                               << "1,5,6,9";
    // Two NOTs give back the original result even for empty fields: for row 9 the comparison is
    // false, then true, then false again.
    QTest::newRow("double NOT") << "NOT NOT (PAYSUM>0)"
                                << "2,7";
    QTest::newRow("AND NOT") << "(GOOD=17)AND NOT(AMOUNT<0)"
                             << "1";

    // Field with field.
    QTest::newRow("quantity below price") << "(AMOUNT<PRICE)"
                                          << "1,2,3,4,7,8";
    QTest::newRow("paid after the movement") << "(PAYDATE>OPDATE)"
                                             << "2,7";
    QTest::newRow("integer fields") << "(DEPART=OPERATION)"
                                    << "1,5";
    // The date is compared as midnight of its day, so only rows 2 and 6, stamped 00:00:00, are
    // equal to it.
    QTest::newRow("timestamp with date") << "(STAMP=OPDATE)"
                                         << "2,6";

    // Texts: case-sensitive, code point order, trailing blanks do not count.
    QTest::newRow("text equal, trailing blanks ignored") << "(NAME='Шкаф')"
                                                         << "1,3";
    // By code point, the small letters ш and е come after the capital Ш, while Ё comes before it.
    // Rows 2 and 5 therefore pass and row 4 does not; an alphabetical order would give another
    // result.
    QTest::newRow("Cyrillic order") << "(NAME>'Шкаф')"
                                    << "2,5";
    // The shorter text is compared as if padded with blanks. Row 8 holds "ab" and a tab, and a tab
    // (9) is below a blank (32), so it is less than 'ab'. Row 7 passes because capital A is below
    // small a.
    QTest::newRow("case and a tab below blank") << "(NAME<'ab')"
                                                << "7,8";
    QTest::newRow("a quote inside a value") << "NAME='x'' OR 1=1 --'"
                                            << "";
    QTest::newRow("operation class letter") << "FLAG='S'"
                                            << "3,7,8";
    QTest::newRow("receipt flag") << "FLAG='1'"
                                  << "1,6";
    QTest::newRow("value longer than the column") << "(FLAG='SS')"
                                                  << "";
    // 'S' is compared as 'S' and a blank, which is less than 'SS'. Rows 5 and 9 have no FLAG and
    // are left out.
    QTest::newRow("shorter column value padded") << "(FLAG<'SS')"
                                                 << "1,2,3,4,6,7,8";
    // The field decides how the value is read: 1 becomes the text '1', and the column is not
    // converted to a number.
    QTest::newRow("number against a text field is its text") << "(FLAG=1)"
                                                             << "1,6";

    // Other types.
    QTest::newRow("timestamp from a date") << "(STAMP>='20.12.2026')"
                                           << "2,3,6,7,8";
    // Row 8 is stamped exactly 10:00 on that day and is left out by the strict sign; row 2 at
    // midnight passes.
    QTest::newRow("timestamp with time") << "(STAMP<'20.12.2026 10:00')"
                                         << "1,2,5";
    QTest::newRow("time of day") << "(TM>='10:00')"
                                 << "1,3,5,8";
    QTest::newRow("logical true") << "(OK=TRUE)"
                                  << "1,4,7";
    // Differs from the NOT two cases below: rows 3, 6 and 9, with an empty OK, fail this
    // comparison but satisfy NOT(OK=TRUE).
    QTest::newRow("logical not true") << "(OK<>TRUE)"
                                      << "2,5,8";
    QTest::newRow("logical NOT with empty") << "NOT(OK=TRUE)"
                                            << "2,3,5,6,8,9";
    QTest::newRow("big positive") << "(BIG>4000000000)"
                                  << "2";
    QTest::newRow("big negative") << "(BIG<-4000000000)"
                                  << "3";
    QTest::newRow("big against a fraction") << "(BIG>=1,5)"
                                            << "2,6,8";
    // Rounding 17.5 to 18 would lose rows 4 and 5, whose GOOD is 18.
    QTest::newRow("integer above a fraction is not rounded") << "(GOOD>17,5)"
                                                             << "4,5,6,7,8";
    QTest::newRow("integer below a fraction") << "(GOOD<=17.5)"
                                              << "1,2,3";
    QTest::newRow("numeric equal to a fraction") << "(NUM=0,1)"
                                                 << "6";
    QTest::newRow("numeric range") << "(NUM>=2,25)"
                                   << "2,7,8";
    // 0.1 kept in single precision is about 0.1000000015, so it is not equal to the double 0.1 and
    // is slightly above it. That is why row 1 belongs to the next case and not to this one.
    QTest::newRow("single float is not equal to the double") << "(FLT=0.1)"
                                                             << "";
    QTest::newRow("single float above the double") << "(FLT>0.1)"
                                                   << "1,2,4,7";
    // 1.5 has an exact binary form in both precisions, so equality holds here.
    QTest::newRow("single float exact") << "(FLT=1,5)"
                                        << "2";
    QTest::newRow("single float negative") << "(FLT<0)"
                                           << "3,8";
    // 100000 does not fit a SMALLINT. The query must run and find nothing, not fail while the
    // parameter is converted to the type of the column.
    QTest::newRow("small integer against a value beyond its range") << "(SM>100000)"
                                                                    << "";
    QTest::newRow("small integer below a value beyond its range") << "(SM<40000)"
                                                                  << "1,2,3,4,5,6,7,8";
    // With SM = ID * 1000 - 5000, the bounds -3000 and 0 are met exactly by rows 2 and 5.
    QTest::newRow("small integer range") << "(SM>=-3000)AND(SM<=0)"
                                         << "2,3,4,5";
}

// Selects by the same text in three ways, and each must give the expected ids: the database alone,
// evaluation alone on the stored rows, and the database followed by evaluation of what it could
// not do. A difference between the first two means that the SQL and the evaluator disagree on some
// rule of comparison.
void TestFilter::shouldSelectSameRowsInDatabaseAndOnRows()
{
    QFETCH(QString, text);
    QFETCH(QString, ids);
    const QList<int> expected = parseIds(ids);
    const FilterExpression e = FilterExpression::parse(text);

    // All in SQL.
    const BoundFilter inSql = e.bind(TableResolver());
    const std::optional<FilterSql> sql = inSql.toSql();
    QVERIFY(sql.has_value());
    SELECT_OR_FAIL(sqlRows, *sql);
    QCOMPARE(idsOf(sqlRows), expected);

    // All on the rows.
    QList<int> evaluated;
    // matches() evaluates the complete filter, also the conditions that have an SQL form, so this
    // result does not depend on the query above.
    for (const QList<QVariant> &row : m_rows) {
        if (inSql.matches(row))
            evaluated.append(row.at(0).toInt());
    }
    QCOMPARE(evaluated, expected);

    // Split: text, price, dates, timestamp and logical fields are not columns.
    const BoundFilter split = e.bind(
        TableResolver({QStringLiteral("NAME"), QStringLiteral("PRICE"), QStringLiteral("OPDATE"),
                       QStringLiteral("STAMP"), QStringLiteral("OK")}));
    // The SQL part may select more rows than expected, never fewer, since the loop below can only
    // remove rows. The query still reads the columns hidden from SQL, so their values are there
    // for the rest of the filter.
    SELECT_OR_FAIL(splitRows, split.sqlPart());
    QList<int> splitIds;
    for (const QList<QVariant> &row : splitRows) {
        if (split.matchesRowPart(TableRow(row)))
            splitIds.append(row.at(0).toInt());
    }
    QCOMPARE(splitIds, expected);
}

// sqlWhere is the part the database may take on and hasRowPart tells whether anything is left for
// the rows. Only conditions joined by AND at the top level can be divided, because both halves
// must hold anyway.
void TestFilter::shouldSplitTopLevelAndBetweenSqlAndRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sqlWhere");
    QTest::addColumn<bool>("hasRowPart");
    QTest::addColumn<QString>("ids");

    // GOOD=17 fetches rows 1, 2 and 3 with the absolute amounts 5, 2 and 1; the condition on the
    // rows then removes row 3.
    QTest::newRow("calculated field beside a column") << "(ABSAMOUNT>=2)AND(GOOD=17)"
                                                      << "GOOD = ?" << true << "1,2";
    QTest::newRow("nested top-level ANDs are flattened")
        << "((GOOD=17)AND(AMOUNT<0))AND(ABSAMOUNT<2)"
        << "GOOD = ? AND AMOUNT < CAST(? AS DOUBLE PRECISION)" << true << "3";
    // Sending GOOD=17 to the database would lose rows 4 and 5, which pass only by their amounts 3
    // and 10. The SQL part therefore stays empty and the whole table is fetched.
    QTest::newRow("OR with a calculated field stays on the rows") << "(ABSAMOUNT>=2)OR(GOOD=17)"
                                                                  << "" << true << "1,2,3,4,5";
    QTest::newRow("calculated field with a column") << "(GOOD=17)AND(ABSAMOUNT=AMOUNT)"
                                                    << "GOOD = ?" << true << "1";
    // Rows 1 and 2 have the absolute amounts 5 and 2 and are rejected. Row 3 has exactly 1, which
    // is not above 1, so the NOT holds for it.
    QTest::newRow("NOT of a calculated field") << "(GOOD=17)AND NOT(ABSAMOUNT>1)"
                                               << "GOOD = ?" << true << "3";
    // Row 1 has exactly 5 and is not above it, which leaves only row 5 with 10.
    QTest::newRow("calculated field only") << "ABSAMOUNT>5"
                                           << "" << true << "5";
    QTest::newRow("columns only") << "(GOOD=18)AND(AMOUNT>0)"
                                  << "GOOD = ? AND AMOUNT > CAST(? AS DOUBLE PRECISION)" << false
                                  << "5";
}

// Checks how the filter is divided and that the two parts, used one after the other, select the
// same rows as the undivided filter.
void TestFilter::shouldSplitTopLevelAndBetweenSqlAndRows()
{
    QFETCH(QString, text);
    QFETCH(QString, sqlWhere);
    QFETCH(bool, hasRowPart);
    QFETCH(QString, ids);
    const QList<int> expected = parseIds(ids);

    const BoundFilter b = FilterExpression::parse(text).bind(TableResolver());
    QCOMPARE(b.sqlPart().where, sqlWhere);
    QCOMPARE(b.hasRowPart(), hasRowPart);
    // A full translation exists only when nothing remains for the rows; one condition on ABSAMOUNT
    // is enough to take it away.
    QCOMPARE(b.toSql().has_value(), !hasRowPart);
    if (hasRowPart)
        QVERIFY(b.rowPartFieldIndexes().contains(kAbsAmountIndex));

    SELECT_OR_FAIL(splitRows, b.sqlPart());
    QList<int> splitIds;
    for (const QList<QVariant> &row : splitRows) {
        // Only the remaining part is checked here. The wrapper is needed because the fetched list
        // ends at index 17 and ABSAMOUNT is asked for by index 18.
        if (b.matchesRowPart(TableRow(row)))
            splitIds.append(row.at(0).toInt());
    }
    QCOMPARE(splitIds, expected);

    QList<int> evaluated;
    // Starts from the whole table and checks the complete filter, independently of the rows the
    // SQL part chose.
    for (const QList<QVariant> &row : m_rows) {
        if (b.matches(TableRow(row)))
            evaluated.append(row.at(0).toInt());
    }
    QCOMPARE(evaluated, expected);
}

// The type of the value may differ from that of the field, as each case pairs them on purpose: the
// evaluation has to cope with both. The field type travels as an int and is turned back in the
// test.
void TestFilter::shouldEvaluateValuesAsMemoryTablesHoldThem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    const auto integer = int(FilterFieldType::Integer);
    const auto string = int(FilterFieldType::String);
    const auto date = int(FilterFieldType::Date);
    const auto dateTime = int(FilterFieldType::DateTime);
    const auto boolean = int(FilterFieldType::Boolean);
    // This variant is null but knows its type, so it counts as an empty field. In Qt 6 a variant
    // made from QString() is not null, and so it counts as a value, the empty text. The cases
    // below rely on this difference.
    const QVariant nullText(QMetaType::fromType<QString>());

    QTest::newRow("64-bit integer") << integer << QVariant(qlonglong(17)) << "F=17" << true;
    // The stored 17.5 must not be cut to 17 on account of the field type, or the comparison would
    // be false.
    QTest::newRow("fraction held in an integer field")
        << integer << QVariant(17.5) << "F>17" << true;
    QTest::newRow("typed null text") << string << nullText << "F=''" << false;
    QTest::newRow("NOT of typed null text") << string << nullText << "NOT(F='')" << true;
    QTest::newRow("empty text is a value") << string << QVariant(QString()) << "F=''" << true;
    QTest::newRow("invalid value is empty") << integer << QVariant() << "F<>1" << false;
    QTest::newRow("date held as date and time")
        << date << QVariant(QDateTime(QDate(2026, 12, 21), QTime(0, 0))) << "F='21.12.2026'"
        << true;
    QTest::newRow("date and time held as date")
        << dateTime << QVariant(QDate(2026, 12, 21)) << "F='21.12.2026'" << true;
    // The date stands for its midnight, so 09:30 on the same day is greater than it.
    QTest::newRow("date and time later that day")
        << dateTime << QVariant(QDateTime(QDate(2026, 12, 21), QTime(9, 30))) << "F>'21.12.2026'"
        << true;
    // An invalid QDate inside a valid variant counts as empty: the comparison is false and the NOT
    // makes it true.
    QTest::newRow("invalid date is empty")
        << date << QVariant(QDate()) << "NOT(F>'01.01.2000')" << true;
    QTest::newRow("logical false") << boolean << QVariant(false) << "F=FALSE" << true;
    QTest::newRow("logical in quotes") << boolean << QVariant(true) << "F='T'" << true;
}

// F is never a column, so there is no SQL at all and the part for the rows is the whole filter.
// matches() and matchesRowPart() must therefore agree.
void TestFilter::shouldEvaluateValuesAsMemoryTablesHoldThem()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    const BoundFilter b =
        FilterExpression::parse(text).bind(SingleFieldResolver(FilterFieldType(type)));
    QVERIFY(!b.toSql().has_value());
    QVERIFY(b.sqlPart().isEmpty());
    QCOMPARE(b.matches(QList<QVariant>{value}), matches);
    QCOMPARE(b.matchesRowPart(QList<QVariant>{value}), matches);
}

// Positions count characters from 1. They point at the unexpected token, or one past the end if
// the text breaks off: "(AMOUNT>0" has 9 characters and the error is at 10. For a malformed number
// they point at its first character, and for an unclosed quote at the opening quote.
void TestFilter::shouldReportUnreadableTextWithPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("detail");

    QTest::newRow("missing value")
        << "(AMOUNT>)AND(GOOD=17)" << 9 << "ожидается имя поля или значение, а стоит «)»";
    QTest::newRow("unclosed parenthesis")
        << "(AMOUNT>0" << 10 << "выражение оборвано, ожидается «)»";
    QTest::newRow("extra parenthesis")
        << "(AMOUNT>0))" << 11 << "ожидается конец выражения (лишняя «)»), а стоит «)»";
    QTest::newRow("unclosed quote") << "OPDATE='21.12.2026" << 8 << "не закрыта кавычка";
    QTest::newRow("trailing AND") << "(AMOUNT>0)AND" << 14
                                  << "выражение оборвано, ожидается условие";
    QTest::newRow("conditions without a join") << "(AMOUNT>0)(GOOD=17)" << 11
                                               << "ожидается AND, OR или конец выражения, а "
                                                  "стоит «(»";
    QTest::newRow("no operator") << "(AMOUNT 0)" << 9
                                 << "ожидается знак сравнения (=, <>, <, >, <=, >=), а стоит «0»";
    QTest::newRow("separator without digits") << "(AMOUNT>1,)" << 9 << "неверное число «1,»";
    QTest::newRow("two separators") << "(AMOUNT>1.5.6)" << 9 << "неверное число «1.5.6»";
    QTest::newRow("letters after a number") << "(GOOD=17x)" << 7 << "неверное число «17x»";
    QTest::newRow("unknown character") << "(AMOUNT#0)" << 8 << "недопустимый символ «#»";
    QTest::newRow("empty parentheses") << "()" << 2 << "ожидается условие, а стоит «)»";
    QTest::newRow("sign without a number")
        << "(AMOUNT>-)" << 10 << "ожидается число после знака, а стоит «)»";
    QTest::newRow("two joins") << "(AMOUNT>0)AND AND(GOOD=1)" << 15
                               << "ожидается условие, а стоит «AND»";
    // The 201st opening parenthesis is the first beyond the limit, so the error is at 201, before
    // the comparison is reached.
    QTest::newRow("nesting too deep")
        << QString(201, u'(') + QStringLiteral("GOOD=1") + QString(201, u')') << 201
        << "слишком глубокая вложенность (больше 200 уровней)";
    // NOT counts towards the same limit of nesting as parentheses. It takes four characters with
    // its blank, so the 201st begins at 200 * 4 + 1 = 801.
    QTest::newRow("NOT chain too deep") << QStringLiteral("NOT ").repeated(201) + "GOOD=1" << 801
                                        << "слишком глубокая вложенность (больше 200 уровней)";
    QTest::newRow("a comparison as a value")
        << "(AMOUNT>(GOOD=1))" << 9 << "ожидается имя поля или значение, а стоит «(»";
}

void TestFilter::shouldReportUnreadableTextWithPosition()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, detail);
    try {
        FilterExpression::parse(text);
        // Reached only if no exception was thrown; without it, a text accepted by mistake would
        // pass the test.
        QFAIL("the text was accepted");
    } catch (const FilterError &e) {
        QCOMPARE(e.filterText(), text);
        QCOMPARE(e.detail(), detail);
        QCOMPARE(e.position(), position);
    }
}

// These texts follow the grammar and fail only when bound to the table, where the kinds of the
// fields are known. The position is that of the unsuitable value, with its opening quote, or of
// the field name if the fault lies in the field or in the pair compared.
void TestFilter::shouldReportValuesThatDoNotFitTheirFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("detail");

    QTest::newRow("unknown field") << "(GOOD=17)AND(COLOR=1)" << 14 << "неизвестное поле «COLOR»";
    QTest::newRow("no such day") << "(OPDATE='31.02.2026')" << 9
                                 << "поле «OPDATE» — дата, а «31.02.2026» — не дата вида "
                                    "'дд.мм.гггг'";
    QTest::newRow("two-digit year") << "OPDATE='21.12.26'" << 8
                                    << "поле «OPDATE» — дата, а «21.12.26» — не дата вида "
                                       "'дд.мм.гггг'";
    QTest::newRow("date without quotes") << "(OPDATE=20)" << 9
                                         << "поле «OPDATE» — дата, а «20» — не дата вида "
                                            "'дд.мм.гггг'";
    QTest::newRow("word for a number")
        << "(GOOD='abc')" << 7 << "поле «GOOD» числовое, а «abc» — не число";
    QTest::newRow("no field") << "(1=2)" << 2 << "в условии нет ни одного поля";
    QTest::newRow("text with number")
        << "(NAME=GOOD)" << 2 << "поля «NAME» и «GOOD» разных типов, их нельзя сравнить";
    // The position is that of the field, not of the sign or the value, because TRUE itself is a
    // proper value for OK.
    QTest::newRow("ordered logical")
        << "(OK>TRUE)" << 2 << "логические значения сравниваются только знаками = и <>";
    QTest::newRow("no logical value")
        << "(OK='maybe')" << 5 << "поле «OK» логическое, а «maybe» — не TRUE и не FALSE";
    QTest::newRow("no time") << "(TM='25:00')" << 5
                             << "поле «TM» — время, а «25:00» — не время вида 'чч:мм:сс'";
    QTest::newRow("logical for a number")
        << "(GOOD=TRUE)" << 7 << "поле «GOOD» числовое, с «TRUE» его сравнить нельзя";
}

void TestFilter::shouldReportValuesThatDoNotFitTheirFields()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, detail);
    // Kept outside the try block, so that a parsing error cannot be taken for the expected binding
    // error.
    const FilterExpression e = FilterExpression::parse(text); // reads fine
    try {
        e.bind(TableResolver());
        QFAIL("the filter was bound");
    } catch (const FilterError &err) {
        QCOMPARE(err.detail(), detail);
        QCOMPARE(err.position(), position);
    }
}

// what() must carry the same text as message(), in UTF-8, since code that catches std::exception,
// such as SELECT_OR_FAIL, sees nothing else.
void TestFilter::shouldNameFullTextAndPositionInMessage()
{
    try {
        FilterExpression::parse(QStringLiteral("(AMOUNT>)"));
        QFAIL("the text was accepted");
    } catch (const FilterError &e) {
        const QString expected = QStringLiteral("Ошибка в выражении фильтра «(AMOUNT>)» в позиции "
                                                "9: ожидается имя поля или значение, а стоит «)».");
        QCOMPARE(e.message(), expected);
        QCOMPARE(QString::fromUtf8(e.what()), expected);
    }
}

// For texts that must be refused, the number in the last column is only a filler and is not
// compared.
void TestFilter::shouldReadNumbersWithEitherDecimalSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << "17" << true << 17.0;
    QTest::newRow("negative") << "-3" << true << -3.0;
    QTest::newRow("point") << "1.5" << true << 1.5;
    QTest::newRow("comma") << "1,5" << true << 1.5;
    QTest::newRow("comma with exponent") << "-1,5E-5" << true << -1.5e-5;
    QTest::newRow("exponent with sign") << "2e+10" << true << 2e10;
    QTest::newRow("leading separator") << ",25" << true << 0.25;
    QTest::newRow("blanks around") << " 7 " << true << 7.0;
    // An ordinary blank inside a number is refused, while blanks around it are ignored.
    QTest::newRow("group separator") << "1 000" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    // Point and comma are both decimal separators, so neither can be taken as a mark between
    // thousands.
    QTest::newRow("two separators") << "1,000.5" << false << 0.0;
    // The value is too large for a double and must be refused, not returned as infinity.
    QTest::newRow("overflow") << "1e999" << false << 0.0;
}

void TestFilter::shouldReadNumbersWithEitherDecimalSeparator()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> n = FilterValueParser::parseNumber(text);
    QCOMPARE(n.has_value(), valid);
    if (valid)
        QCOMPARE(*n, value);
}

// An invalid QDate marks a text that must be refused.
void TestFilter::shouldReadDatesInShortAndIsoForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    QTest::newRow("short") << "21.12.2026" << QDate(2026, 12, 21);
    // Day before month: this is 1 February, not 2 January.
    QTest::newRow("one-digit day and month") << "1.2.2026" << QDate(2026, 2, 1);
    QTest::newRow("ISO") << "2026-12-21" << QDate(2026, 12, 21);
    QTest::newRow("leap day") << "29.02.2028" << QDate(2028, 2, 29);
    // 2027 is not a leap year. The text must be refused, not moved on to 1 March.
    QTest::newRow("no leap day") << "29.02.2027" << QDate();
    QTest::newRow("month 13") << "01.13.2026" << QDate();
    QTest::newRow("two-digit year") << "21.12.26" << QDate();
    QTest::newRow("slashes") << "21/12/2026" << QDate();
    QTest::newRow("with time") << "21.12.2026 10:00" << QDate();
}

// Whether a result is expected follows from the validity of the date in the table, so no separate
// flag is needed.
void TestFilter::shouldReadDatesInShortAndIsoForm()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> d = FilterValueParser::parseDate(text);
    QCOMPARE(d.has_value(), date.isValid());
    if (d)
        QCOMPARE(*d, date);
}

// Names that differ only in case count as one field, listed in the spelling and at the place of
// its first appearance: OPERATION stays and the later "operation" adds nothing.
void TestFilter::shouldListFieldNamesOnce()
{
    const FilterExpression e = FilterExpression::parse(
        QStringLiteral("((OPERATION=3)OR(operation=8))AND(GOOD=GOOD)AND(OK=TRUE)"));
    QCOMPARE(e.fieldNames(), QStringList({QStringLiteral("OPERATION"), QStringLiteral("GOOD"),
                                          QStringLiteral("OK")}));
    // The parsed tree is shared by copies and binds to different datasets alike.
    const FilterExpression copy = e;
    // The copy must hold the very same tree and not a new one built from the text.
    QCOMPARE(copy.root(), e.root());
    const BoundFilter b = copy.bind(TableResolver());
    // These are the positions of OPERATION, GOOD and OK in kColumns, in the order in which the
    // text first names them.
    QCOMPARE(b.fieldIndexes(), QList<int>({2, 1, 13}));
}

// Starts the tests with a QCoreApplication, so no display is needed. The include that follows
// brings in the meta-object code, which has to be compiled here because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFilter)
#include "tst_filter.moc"
