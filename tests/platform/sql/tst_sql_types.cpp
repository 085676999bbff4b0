// Values both ways: every column type with its parameter conversions, typed NULLs, text in
// the column's character set, column descriptions and values that do not fit.

#include "TestSql.h"

#include "platform/sql/ScopedTransaction.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>

using namespace sql;

// Runs the conversions between QVariant and SQL columns against the ALLTYPES table of m_db. A data
// function names a column and a value, and the test of the same name splices the column into its
// SQL and binds the value as a parameter. Where a value is written and then selected, the writing
// transaction is committed first, because the select runs in the read transaction of m_db. The
// tests share the table but keep to their own IDs: a rising count from 1 for the round trips, -1
// for the NULLs and -2 for the character sets.
void TestSql::shouldRoundTripEveryColumnType_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    // Leap day, with milliseconds, so that both a wrong calendar and a lost fraction of a second
    // show. The same stamp serves the "datetime into date" row, where just the day may come back.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // The lowest 16-bit value. It is expected back as an int, since smallint has no variant type
    // of its own here.
    QTest::newRow("smallint") << "C_SMALL" << QVariant(-32768) << QVariant(-32768);
    QTest::newRow("integer") << "C_INT" << QVariant(2147483647) << QVariant(2147483647);
    // This is -(2^53 + 1), which a double cannot hold: a detour through floating point would bring
    // back ...992 instead of ...993.
    QTest::newRow("bigint") << "C_BIG" << QVariant(qlonglong(-9007199254740993LL))
                            << QVariant(qlonglong(-9007199254740993LL));
    // The expected value is a qlonglong, not the int that went in: the type read back follows the
    // column, and the test compares types before values.
    QTest::newRow("int into bigint") << "C_BIG" << QVariant(42) << QVariant(qlonglong(42));
    QTest::newRow("double") << "C_DOUBLE" << QVariant(1.0 / 3.0) << QVariant(1.0 / 3.0);
    QTest::newRow("int into double") << "C_DOUBLE" << QVariant(7) << QVariant(7.0);
    QTest::newRow("float") << "C_FLOAT" << QVariant(0.5) << QVariant(0.5);
    QTest::newRow("numeric") << "C_NUM" << QVariant(1234567.89) << QVariant(1234567.89);
    // The column keeps two decimals. 2.675001 lies just above the half, so rounding gives 2.68,
    // while cutting off would give 2.67 and miss by far more than the tolerance.
    QTest::newRow("numeric rounded") << "C_NUM" << QVariant(2.675001) << QVariant(2.68);
    QTest::newRow("negative numeric") << "C_NUM" << QVariant(-0.01) << QVariant(-0.01);
    QTest::newRow("int into numeric") << "C_NUM" << QVariant(15) << QVariant(15.0);
    QTest::newRow("decimal") << "C_DEC" << QVariant(-98765.4321) << QVariant(-98765.4321);
    // A CHAR column has a fixed width, here 10 characters, so the padding after "ab" has to be
    // gone from the value read.
    QTest::newRow("char trimmed") << "C_CHAR" << QVariant(QStringLiteral("ab"))
                                  << QVariant(QStringLiteral("ab"));
    QTest::newRow("char cyrillic")
        << "C_CHAR" << QVariant(QStringLiteral("Ёлка")) << QVariant(QStringLiteral("Ёлка"));
    // Unlike CHAR, the blanks of a VARCHAR belong to the value: the leading one and the two
    // trailing ones must survive.
    QTest::newRow("varchar") << "C_VARCHAR" << QVariant(QStringLiteral(" keeps blanks  "))
                             << QVariant(QStringLiteral(" keeps blanks  "));
    QTest::newRow("varchar cyrillic")
        << "C_VARCHAR" << QVariant(QStringLiteral("Комиссионный магазин «Меркат»"))
        << QVariant(QStringLiteral("Комиссионный магазин «Меркат»"));
    QTest::newRow("varchar empty") << "C_VARCHAR" << QVariant(QString(QLatin1String("")))
                                   << QVariant(QString(QLatin1String("")));
    // Numbers may go into text columns. The opposite way, text into a number, is refused even when
    // the text is numeric.
    QTest::newRow("int into varchar")
        << "C_VARCHAR" << QVariant(123) << QVariant(QStringLiteral("123"));
    QTest::newRow("date") << "C_DATE" << QVariant(QDate(1858, 11, 17))
                          << QVariant(QDate(1858, 11, 17));
    QTest::newRow("date today") << "C_DATE" << QVariant(QDate(2025, 12, 31))
                                << QVariant(QDate(2025, 12, 31));
    // The time of day is dropped without an error when a date column takes a timestamp.
    QTest::newRow("datetime into date")
        << "C_DATE" << QVariant(stamp) << QVariant(QDate(2024, 2, 29));
    QTest::newRow("time") << "C_TIME" << QVariant(QTime(13, 45, 7, 250))
                          << QVariant(QTime(13, 45, 7, 250));
    QTest::newRow("timestamp") << "C_STAMP" << QVariant(stamp) << QVariant(stamp);
    // A date without a time becomes midnight of that day.
    QTest::newRow("date into timestamp") << "C_STAMP" << QVariant(QDate(2020, 1, 2))
                                         << QVariant(QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    QTest::newRow("text blob") << "C_TEXT" << QVariant(QStringLiteral("Строка 1\nLine 2"))
                               << QVariant(QStringLiteral("Строка 1\nLine 2"));
    // 14 characters repeated 10000 times make 140000, more than a 16-bit length can count, so the
    // text cannot pass in one piece of that size.
    const QString longText = QStringLiteral("Длинный текст ").repeated(10000);
    QTest::newRow("long text blob") << "C_TEXT" << QVariant(longText) << QVariant(longText);
    QTest::newRow("empty text blob")
        << "C_TEXT" << QVariant(QString(QLatin1String(""))) << QVariant(QString(QLatin1String("")));
    QByteArray bytes;
    // 7 and 256 have no common factor, so any 256 bytes in a row hold each byte value once, zero
    // included. A blob cut at a zero byte or passed through a text conversion would not compare
    // equal.
    for (int i = 0; i < 100000; ++i)
        bytes.append(char(i * 7 % 256));
    QTest::newRow("binary blob") << "C_BLOB" << QVariant(bytes) << QVariant(bytes);
    // The length has to be given: the first byte is zero, and a constructor that looks for the
    // terminator would yield an empty array. The blank after \xff also ends the escape, as the
    // letters a and b would otherwise be read as hex digits.
    const QByteArray raw("\x00\x01\xfe\xff ab", 7);
    QTest::newRow("octets") << "C_OCTETS" << QVariant(raw) << QVariant(raw);
    QTest::newRow("cyrillic into win1251")
        << "C_CP1251" << QVariant(QStringLiteral("Щётка")) << QVariant(QStringLiteral("Щётка"));
    QTest::newRow("cyrillic into win1251 text blob")
        << "C_TEXT1251" << QVariant(QStringLiteral("Щётка для обуви"))
        << QVariant(QStringLiteral("Щётка для обуви"));
    QTest::newRow("boolean true") << "C_BOOL" << QVariant(true) << QVariant(true);
    QTest::newRow("boolean false") << "C_BOOL" << QVariant(false) << QVariant(false);
}

// Writes one value in its own transaction, reads it back in another and compares first the type,
// then the value.
void TestSql::shouldRoundTripEveryColumnType()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);

    // Static, because the function runs anew for each data row. A fresh ID keeps the rows apart;
    // the check at the end that no second record follows depends on it.
    static int id = 0;
    ++id;
    {
        // The inner block ends the insert and its transaction before the select begins. Without
        // the commit the read transaction would not see the record.
        ScopedTransaction tr(m_db);
        Statement ins(m_db);
        // A column name cannot be a parameter, so it is put into the text before preparing. The
        // markers :Id and :Value are left alone by arg, which replaces %1.
        ins.prepare(
            QStringLiteral("insert into ALLTYPES (ID, %1) values (:Id, :Value)").arg(column),
            &tr.transaction());
        ins.setParam(QStringLiteral("Id"), id);
        ins.setParam(QStringLiteral("Value"), value);
        ins.execute(tr.transaction());
        QCOMPARE(ins.rowsAffected(), 1);
        tr.commit();
    }
    Statement sel(m_db);
    sel.prepare(QStringLiteral("select %1 from ALLTYPES where ID = ?").arg(column));
    sel.setParam(0, id);
    sel.execute(m_db.readTransaction());
    QVERIFY(sel.next());
    const QVariant got = sel.value(0);
    // Needed besides the comparison of values, because QVariant finds an int 42 and a qlonglong 42
    // equal.
    QCOMPARE(got.metaType(), expected.metaType());
    // The tolerance is relative above 1 and a flat 1e-6 below it: 2.68 may be off by 2.68e-6, 0.5
    // by 1e-6. Exact equality would be too strict for values that pass through decimal columns.
    if (expected.typeId() == QMetaType::Double)
        QVERIFY2(qAbs(got.toDouble() - expected.toDouble()) <=
                     1e-6 * qMax(1.0, qAbs(expected.toDouble())),
                 qPrintable(QString::number(got.toDouble(), 'g', 17)));
    else
        QCOMPARE(got, expected);
    // This call runs past the last record, and that is what closes the cursor, as the next check
    // shows without any closeCursor.
    QVERIFY(!sel.next());
    QVERIFY(!sel.isCursorOpen());
}

void TestSql::shouldStoreTextInCharacterSetOfColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("bytesPerLetter");
    QTest::newRow("utf8 varchar") << "C_VARCHAR" << 2;
    QTest::newRow("win1251 varchar") << "C_CP1251" << 1;
    QTest::newRow("utf8 text blob") << "C_TEXT" << 2;
    QTest::newRow("win1251 text blob") << "C_TEXT1251" << 1;
}

// Measures the stored bytes on the server as well as the text read back. Text kept in the wrong
// character set could still read back unchanged, but its byte count would give it away.
void TestSql::shouldStoreTextInCharacterSetOfColumn()
{
    QFETCH(QString, column);
    QFETCH(int, bytesPerLetter);
    // Five letters, all Cyrillic: 10 bytes in UTF-8 and 5 in win1251.
    const QString text = QStringLiteral("Щётка");
    ScopedTransaction tr(m_db);
    Statement st(m_db);
    // One arg fills all three places of %1. Matching on ID lets the four data rows reuse record
    // -2, each setting its own column.
    st.prepare(QStringLiteral("update or insert into ALLTYPES (ID, %1) values (-2, ?) matching "
                              "(ID) returning octet_length(%1), %1")
                   .arg(column),
               &tr.transaction());
    st.setParam(0, text);
    st.execute(tr.transaction());
    // The values of the returning clause are there right after execute, with no call of next.
    QCOMPARE(st.value(0).toLongLong(), qlonglong(text.size() * bytesPerLetter));
    QCOMPARE(st.value(1).toString(), text);
    tr.commit();
}

// Lists the variant type each column gives. Several SQL types share one: smallint and integer come
// as int, and double, float and numeric as double.
void TestSql::shouldGiveTypedNullForEveryColumnType_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QMetaType>("type");
    QTest::newRow("smallint") << "C_SMALL" << QMetaType::fromType<int>();
    QTest::newRow("integer") << "C_INT" << QMetaType::fromType<int>();
    QTest::newRow("bigint") << "C_BIG" << QMetaType::fromType<qlonglong>();
    QTest::newRow("double") << "C_DOUBLE" << QMetaType::fromType<double>();
    QTest::newRow("float") << "C_FLOAT" << QMetaType::fromType<double>();
    QTest::newRow("numeric") << "C_NUM" << QMetaType::fromType<double>();
    QTest::newRow("char") << "C_CHAR" << QMetaType::fromType<QString>();
    QTest::newRow("varchar") << "C_VARCHAR" << QMetaType::fromType<QString>();
    QTest::newRow("date") << "C_DATE" << QMetaType::fromType<QDate>();
    QTest::newRow("time") << "C_TIME" << QMetaType::fromType<QTime>();
    QTest::newRow("timestamp") << "C_STAMP" << QMetaType::fromType<QDateTime>();
    QTest::newRow("text blob") << "C_TEXT" << QMetaType::fromType<QString>();
    QTest::newRow("binary blob") << "C_BLOB" << QMetaType::fromType<QByteArray>();
    QTest::newRow("boolean") << "C_BOOL" << QMetaType::fromType<bool>();
    QTest::newRow("octets") << "C_OCTETS" << QMetaType::fromType<QByteArray>();
}

// Stores NULL in the column of record -1, then checks that the variant read is null and still
// carries the type of the column.
void TestSql::shouldGiveTypedNullForEveryColumnType()
{
    QFETCH(QString, column);
    QFETCH(QMetaType, type);
    {
        ScopedTransaction tr(m_db);
        Statement ins(m_db);
        ins.prepare(QStringLiteral("update or insert into ALLTYPES (ID, %1) values (-1, ?) "
                                   "matching (ID)")
                        .arg(column),
                    &tr.transaction());
        // The variant bound has no type at all, so the type found later can come from the column
        // description alone.
        ins.setParam(0, QVariant());
        ins.execute(tr.transaction());
        tr.commit();
    }
    Statement sel(m_db);
    sel.prepare(QStringLiteral("select %1 from ALLTYPES where ID = -1").arg(column));
    sel.execute(m_db.readTransaction());
    QVERIFY(sel.next());
    QVERIFY(sel.isNull(0));
    const QVariant got = sel.value(0);
    QVERIFY(got.isNull());
    QCOMPARE(got.metaType(), type);
    // next was called just once and the end was not reached, so the cursor is closed by hand.
    sel.closeCursor();
}

// Prepares a select without executing it: the column descriptions are complete after prepare. The
// last column is an expression, which counts towards the six like the others.
void TestSql::shouldDescribeColumns()
{
    Statement st(m_db);
    st.prepare(QStringLiteral("select ID, C_VARCHAR as TITLE, C_NUM, C_CHAR, C_TEXT, "
                              "C_INT + 1 from ALLTYPES"));
    QVERIFY(st.isSelect());
    QCOMPARE(st.columnCount(), 6);
    QCOMPARE(st.columnInfo(0).name, QStringLiteral("ID"));
    QCOMPARE(st.columnInfo(0).relation, QStringLiteral("ALLTYPES"));
    QCOMPARE(st.columnInfo(0).type, SqlType::Integer);
    QVERIFY(!st.columnInfo(0).nullable);
    // name is the alias the query gives, field the column of the table behind it.
    QCOMPARE(st.columnInfo(1).name, QStringLiteral("TITLE"));
    QCOMPARE(st.columnInfo(1).field, QStringLiteral("C_VARCHAR"));
    QCOMPARE(st.columnInfo(1).type, SqlType::VarChar);
    // The size counts characters, not bytes.
    QCOMPARE(st.columnInfo(1).size, 40);
    QCOMPARE(st.columnInfo(2).type, SqlType::Numeric);
    QCOMPARE(st.columnInfo(2).scale, 2);
    QCOMPARE(st.columnInfo(3).type, SqlType::Char);
    QCOMPARE(st.columnInfo(3).size, 10);
    QCOMPARE(st.columnInfo(4).type, SqlType::TextBlob);
    // The lookup ignores case: "title" finds the alias TITLE. An unknown name gives -1 rather than
    // an exception, unlike an index out of range below.
    QCOMPARE(st.columnIndex(QStringLiteral("title")), 1);
    QCOMPARE(st.columnIndex(QStringLiteral("NOPE")), -1);
    try {
        // Indexes run from 0 to 5, so 6 is the first one past the end.
        st.columnInfo(6);
        QFAIL("column 7 of 6 described");
    } catch (const SqlError &e) {
        QCOMPARE(e.category(), SqlErrorCategory::Statement);
        QCOMPARE(e.code(), int(NoSuchColumn));
    }
}

void TestSql::shouldRefuseValueThatDoesNotFitParameter_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("code");
    // The text would parse as a number and is refused all the same: the type of the variant
    // decides, not its content.
    QTest::newRow("numeric text into integer")
        << "C_INT" << QVariant(QStringLiteral("12")) << int(WrongValueType);
    QTest::newRow("numeric text into double")
        << "C_DOUBLE" << QVariant(QStringLiteral("1.5")) << int(WrongValueType);
    QTest::newRow("numeric text into numeric")
        << "C_NUM" << QVariant(QStringLiteral("3")) << int(WrongValueType);
    QTest::newRow("text into date")
        << "C_DATE" << QVariant(QStringLiteral("2024-01-01")) << int(WrongValueType);
    QTest::newRow("date into integer")
        << "C_INT" << QVariant(QDate(2024, 1, 1)) << int(WrongValueType);
    // A 16-bit integer ends at 32767.
    QTest::newRow("smallint overflow") << "C_SMALL" << QVariant(40000) << int(ValueOutOfRange);
    // 2^40 is 1099511627776, far above the 2147483647 of a 32-bit integer.
    QTest::newRow("integer overflow")
        << "C_INT" << QVariant(qlonglong(1) << 40) << int(ValueOutOfRange);
    // With two decimals 1e18 becomes 1e20 hundredths, beyond the 9.2e18 of a 64-bit integer.
    QTest::newRow("numeric overflow") << "C_NUM" << QVariant(1e18) << int(ValueOutOfRange);
    // A double is an accepted type for the parameter, so NaN counts as a value out of range and
    // not as a wrong type.
    QTest::newRow("not a number") << "C_INT" << QVariant(qQNaN()) << int(ValueOutOfRange);
    // 161 one-byte letters are one byte more than 40 characters of four bytes, the longest UTF-8
    // form, would need.
    QTest::newRow("varchar too long")
        << "C_VARCHAR" << QVariant(QString(161, QLatin1Char('x'))) << int(ValueTooLong);
}

// The refusal must come from setParam itself. The statement is not executed, so it does not matter
// whether a record with ID 0 exists.
void TestSql::shouldRefuseValueThatDoesNotFitParameter()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(int, code);
    Statement st(m_db);
    st.prepare(QStringLiteral("update ALLTYPES set %1 = ? where ID = 0").arg(column));
    try {
        st.setParam(0, value);
        QFAIL("the value was taken");
    } catch (const SqlError &e) {
        QCOMPARE(e.category(), SqlErrorCategory::Conversion);
        QCOMPARE(e.code(), code);
        // The index passed is 0, but the message counts parameters from 1.
        QVERIFY(e.message().contains(QStringLiteral("parameter 1")));
    }
}
