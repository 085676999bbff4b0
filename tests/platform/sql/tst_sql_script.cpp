// Scripts: splitting isql-style text into statements, running them, creating a database
// from scripts and cleaning up after a failure; the TempDatabase fixture built on that.

#include "TestSql.h"

#include "fixtures/TempDatabase.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <QFile>
#include <QTest>

using namespace sql;

// Each row pairs a script with the exact statements expected from it. The comparison is literal,
// so the rows also pin down which blanks, line breaks and comments survive the split.
void TestSql::shouldSplitScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("two statements")
        << "create table A (X int);\ninsert into A values (1);\n"
        << QStringList{"create table A (X int)", "insert into A values (1)"};
    // The semicolon inside 'a;b' must not split the statement, and the second insert ends with the
    // text instead of a terminator.
    QTest::newRow("terminator in string literal")
        << "insert into A values ('a;b'); insert into A values ('c')"
        << QStringList{"insert into A values ('a;b')", "insert into A values ('c')"};
    // The doubled quote stays doubled in the result: statements are cut out of the script, not
    // unescaped.
    QTest::newRow("doubled quote in literal")
        << "insert into A values ('it''s; fine');"
        << QStringList{"insert into A values ('it''s; fine')"};
    QTest::newRow("terminator in quoted name")
        << "create table \"A;B\" (X int);" << QStringList{"create table \"A;B\" (X int)"};
    // In Firebird's q'{...}' form the literal ends only at the closing brace followed by a quote,
    // so the semicolon between the braces is text.
    QTest::newRow("terminator in q-literal")
        << "insert into A values (q'{a;b}');" << QStringList{"insert into A values (q'{a;b}')"};
    // Comments before a statement or after the last one vanish, and the semicolons in them yield
    // no empty statements.
    QTest::newRow("line comments")
        << "-- a note; with a terminator\ncreate table B (Y int); -- trailing; comment\n"
        << QStringList{"create table B (Y int)"};
    // A comment between the text of a statement and its terminator belongs to that statement and
    // is kept; those before its first word and after the last terminator are dropped.
    QTest::newRow("block comments")
        << "/* head;\n more; */ create table C (Z int) /* inside; */;\n/* tail; */"
        << QStringList{"create table C (Z int) /* inside; */"};
    // Once ^ is the terminator, the semicolons of the procedure body are plain text, so the body
    // comes out whole with its inner comment. The line that switches back is itself ended by ^,
    // and neither SET TERM line appears in the result.
    QTest::newRow("set term block")
        << "SET TERM ^ ;\n"
           "create procedure P as\nbegin\n  insert into A values (1); -- one; row\nend^\n"
           "SET TERM ; ^\n"
           "insert into A values (2);"
        << QStringList{"create procedure P as\nbegin\n  insert into A values (1); -- one; row\nend",
                       "insert into A values (2)"};
    // Keywords match in either case, and the new terminator may stand directly against the old
    // one, as in "^;" and ";^".
    QTest::newRow("set term lower case without spaces")
        << "set term ^;\ncreate trigger T1 for A before insert as begin new.X = 1; end^\n"
           "set term ;^\n"
        << QStringList{"create trigger T1 for A before insert as begin new.X = 1; end"};
    QTest::newRow("terminator in comment of block")
        << "SET TERM ^ ;\nexecute block as begin /* ^ */ end^\nSET TERM ; ^"
        << QStringList{"execute block as begin /* ^ */ end"};
    QTest::newRow("terminator of two characters")
        << "SET TERM !! ;\nexecute block as begin end!!\nSET TERM ; !!\nselect 1 from T;"
        << QStringList{"execute block as begin end", "select 1 from T"};
    // Of these eight statements only the create table is left. The others are settings and
    // commands of isql, a CREATE DATABASE, and commits, which the runner does by itself after each
    // statement.
    QTest::newRow("isql statements left out")
        << "SET SQL DIALECT 3;\nSET NAMES UTF8;\nSET AUTODDL ON;\n"
           "CREATE DATABASE 'x.fdb' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;\n"
           "create table D (X int);\nCOMMIT WORK;\ncommit;\nset echo on;"
        << QStringList{"create table D (X int)"};
    // The word SET alone is not enough to drop a statement: these two are real SQL for the server
    // and have to reach it.
    QTest::newRow("sql that starts with set is kept")
        << "SET GENERATOR G TO 5;\nSET STATISTICS INDEX I1;"
        << QStringList{"SET GENERATOR G TO 5", "SET STATISTICS INDEX I1"};
    QTest::newRow("last statement without terminator") << "select 1 from RDB$DATABASE\n"
                                                       << QStringList{"select 1 from RDB$DATABASE"};
    // The result is an empty list, not a list holding one empty string.
    QTest::newRow("nothing but comments") << "-- nothing\n/* at all */\n  " << QStringList{};
    QTest::newRow("comment after leading blanks and a comment of the statement")
        << "  /* dropped */\n  -- dropped\n  select /* kept */ 1 -- kept\nfrom T /* kept */;"
        << QStringList{"select /* kept */ 1 -- kept\nfrom T /* kept */"};
    // The longest terminator that is accepted; shouldRefuseTerminatorLongerThanIsqlAllows takes
    // one character more. A single arg() call fills both %1 marks, so the terminator that is set
    // and the one that ends the select are the same.
    QTest::newRow("terminator of 32 characters")
        << QStringLiteral("SET TERM %1 ;\nselect 1 from T%1").arg(QString(32, u'#'))
        << QStringList{"select 1 from T"};
    QTest::newRow("cyrillic literal") << "insert into A values ('Приём; выдача');"
                                      << QStringList{"insert into A values ('Приём; выдача')"};
}

void TestSql::shouldSplitScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(ScriptRunner::splitStatements(script), statements);
}

// The limit is checked while splitting, so the case needs no database. QFAIL leaves the test
// function, which means the case passes only through the catch block.
void TestSql::shouldRefuseTerminatorLongerThanIsqlAllows()
{
    const QString script =
        QStringLiteral("SET TERM %1 ;\nselect 1 from T%1").arg(QString(33, u'#'));
    try {
        ScriptRunner::splitStatements(script);
        QFAIL("a terminator of 33 characters was taken");
    } catch (const SqlError &e) {
        QCOMPARE(e.code(), int(ScriptTerminatorTooLong));
    }
}

// The statements build on each other: the trigger and the inserts need the table committed first.
// Row 1 gives no NAME, so the trigger fills it in with a text that has a semicolon in it; row 2
// brings its own name, which the trigger leaves alone.
void TestSql::shouldRunScriptCommittingEachStatement()
{
    ScriptRunner::run(m_db,
                      QStringLiteral("create table S1 (ID integer not null primary key, NAME "
                                     "varchar(30));\n"
                                     "SET TERM ^ ;\n"
                                     "create trigger S1_BI for S1 before insert as\n"
                                     "begin\n"
                                     "  if (new.NAME is null) then new.NAME = 'без имени; ок';\n"
                                     "end^\n"
                                     "SET TERM ; ^\n"
                                     "insert into S1 (ID) values (1);\n"
                                     "insert into S1 (ID, NAME) values (2, 'Вася');\n"
                                     "commit;\n"));
    QCOMPARE(scalar(QStringLiteral("select NAME from S1 where ID = 1")).toString(),
             QStringLiteral("без имени; ок"));
    QCOMPARE(scalar(QStringLiteral("select NAME from S1 where ID = 2")).toString(),
             QStringLiteral("Вася"));
}

// The first statement succeeds, the second fails on converting a text to integer, and the third
// must never start. The final count of 1 shows that S2 was kept and S3 was not made.
void TestSql::shouldNameFailedStatementOfScript()
{
    try {
        ScriptRunner::run(m_db, QStringLiteral("create table S2 (X integer);\n"
                                               "insert into S2 values ('not a number');\n"
                                               "create table S3 (Y integer);\n"));
        QFAIL("the script ran through a failing statement");
    } catch (const SqlError &e) {
        QCOMPARE(e.category(), SqlErrorCategory::Server);
        QVERIFY(e.errorNumber() != 0); // the server's entries are kept
        // At least one entry comes from the server and one from the runner. The runner's is added
        // last, counts statements from 1 and quotes the failed one without its terminator.
        QVERIFY(e.entries().size() >= 2);
        QCOMPARE(e.entries().last().message,
                 QStringLiteral("Statement 2 of the script failed: insert into S2 values ('not "
                                "a number')"));
    }
    // The statement before the failure is committed; nothing after it ran.
    QCOMPARE(scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME "
                                   "in ('S2', 'S3')"))
                 .toLongLong(),
             1);
}

// The second script uses table K of the first, so the scripts must run in list order on the same
// database. One row is inserted, hence K_COUNT returns 1.
void TestSql::shouldCreateDatabaseFromScripts()
{
    const ConnectParams p = paramsFor(QStringLiteral("scripted"));
    ScriptRunner::createDatabase(
        p, {QStringLiteral("create table K (ID integer not null primary key, NAME varchar(10));"),
            QStringLiteral("SET TERM ^ ;\ncreate procedure K_COUNT returns (N integer) as\n"
                           "begin select count(*) from K into :N; end^\nSET TERM ; ^\n"
                           "insert into K values (1, 'один');")});
    Database db;
    db.attach(p);
    Statement st(db);
    st.prepare(QStringLiteral("execute procedure K_COUNT"));
    st.execute(db.readTransaction());
    // The output of execute procedure is readable straight after execute(), with no call to
    // next().
    QCOMPARE(st.value(0).toInt(), 1);
}

// Statement numbers start again in each script: the repeated create table H is the third statement
// overall but is reported as statement 2, followed by an entry saying which script it was in.
void TestSql::shouldRemoveHalfMadeDatabaseWhenScriptFails()
{
    const ConnectParams p = paramsFor(QStringLiteral("half-made"));
    try {
        ScriptRunner::createDatabase(p, {QStringLiteral("create table H (X integer);"),
                                         QStringLiteral("create table H2 (X integer);\n"
                                                        "create table H (Y integer);")});
        QFAIL("a failing script made a database");
    } catch (const SqlError &e) {
        QVERIFY(e.message().contains(QStringLiteral("Statement 2 of the script failed: create "
                                                    "table H (Y integer)")));
        QCOMPARE(e.entries().last().message, QStringLiteral("in script 2 of 2"));
    }
    QVERIFY(!QFile::exists(p.serverName));
}

void TestSql::shouldLeaveExistingFileAloneWhenCreateFails()
{
    const ConnectParams p = paramsFor(QStringLiteral("existing"));
    ScriptRunner::createDatabase(p, {QStringLiteral("create table KEEP (X integer);")});
    // Taken before the second attempt, so that a file which was emptied or made anew would show up
    // as a different size.
    const qint64 size = QFileInfo(p.serverName).size();
    try {
        // This call fails at creating the file. The removal after a failure must therefore cover
        // only a file the call itself has made, or it would delete someone's existing database
        // here.
        ScriptRunner::createDatabase(p, {QStringLiteral("create table OTHER (X integer);")});
        QFAIL("a database was made over an existing file");
    } catch (const SqlError &e) {
        QCOMPARE(e.category(), SqlErrorCategory::Server);
    }
    QVERIFY(QFile::exists(p.serverName));
    QCOMPARE(QFileInfo(p.serverName).size(), size);
    Database db;
    db.attach(p);
    Statement st(db);
    // Preparing this select already throws if KEEP is gone; the count itself, which is one row
    // even for an empty table, is not compared.
    st.prepare(QStringLiteral("select count(*) from KEEP"));
    st.execute(db.readTransaction());
    QVERIFY(st.next());
}

void TestSql::shouldMakeTempDatabaseFromSchema()
{
    // The paths are copied out because they are checked after the inner block, where leaving the
    // scope destroys the fixture and has to remove both the file and its folder.
    QString path;
    QString dir;
    {
        TempDatabase tmp(QStringLiteral("fixture"));
        path = tmp.path();
        dir = tmp.dir();
        QVERIFY(QFile::exists(path));
        QVERIFY(tmp.db().isConnected());
        tmp.exec(QStringLiteral("create table FIX_T (X integer); insert into FIX_T values (7);"));
        QCOMPARE(tmp.scalar(QStringLiteral("select X from FIX_T")).toInt(), 7);
        // A query that finds no row gives a null QVariant, not an error.
        QVERIFY(tmp.scalar(QStringLiteral("select X from FIX_T where X = 0")).isNull());
        tmp.exec(QStringLiteral("insert into FIX_T values (8);"));
        QCOMPARE(tmp.rows(QStringLiteral("select X, 'Ы' from FIX_T order by X")),
                 (QList<QVariantList>{{7, QStringLiteral("Ы")}, {8, QStringLiteral("Ы")}}));
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(dir));
}
