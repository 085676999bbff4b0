// The update tool run as a process on a database of its own: a script applied and counted,
// scripts for another database refused untouched, an update resumed after a failed command,
// the password taken from standard input only.

#include "tests/fixtures/TempDatabase.h"
#include "tests/tools/ziviredid/ToolRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The same name goes into the aliases file and onto the command line, so the runs also carry
// Cyrillic text through both.
const QString kAlias = QStringLiteral("Магазин");

} // namespace

// Each test, and each data row, gets a new database, a new aliases file and an empty T_LOG from
// init(). The new database stands at version 1.2.2 with counter 0. The tests judge a run by its
// exit code and messages, by the record in R_VERSION and by the rows the script left in the
// database.
class TestZiviredid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldApplyTwoCommandsCountingEachAndRaiseTheVersion();
    void shouldRefuseAScriptForAnotherDatabaseAndChangeNothing_data();
    void shouldRefuseAScriptForAnotherDatabaseAndChangeNothing();
    void shouldResumeAfterAFailedCommandWithoutRepeatingTheOnesDone_data();
    void shouldResumeAfterAFailedCommandWithoutRepeatingTheOnesDone();
    void shouldSayNothingIsToDoWhenTheVersionIsReached();
    void shouldRefuseAPasswordOnTheCommandLineWithoutRepeatingIt_data();
    void shouldRefuseAPasswordOnTheCommandLineWithoutRepeatingIt();
    void shouldWaitForThePasswordOnStandardInput();
    void shouldRefuseABadScriptOrAnUnknownAlias_data();
    void shouldRefuseABadScriptOrAnUnknownAlias();

private:
    // Writes the script and runs "r <script> -alias Магазин -user SYSDBA" with the database
    // detached (the embedded engine lets one process at a time open the file).
    ToolRun update(const QString &script, const QStringList &extra = {},
                   const QString &password = QStringLiteral("masterkey\n"));
    void setVersion(const QString &version, int counter);
    // Gives DBCODE, VERSION and COUNTER, or an empty list unless the table holds exactly one row,
    // so a lost or doubled record fails the comparison.
    QVariantList versionRecord();
    QVariant scalar(const QString &query);

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_config;
    // Numbers the script files. It is not reset by init(), so several updates within one test get
    // distinct file names.
    int m_scripts = 0;
};

void TestZiviredid::init()
{
    m_db = std::make_unique<TempDatabase>(QStringLiteral("shop"));
    // A table of the test's own that the scripts write to, so that a command run twice shows.
    m_db->exec(QStringLiteral("CREATE TABLE T_LOG (ID INTEGER);"));
    m_config = std::make_unique<QTemporaryDir>();
    QFile aliases(m_config->filePath(QStringLiteral("aliases.ini")));
    QVERIFY(aliases.open(QIODevice::WriteOnly));
    // Two aliases are written: one points to a file that does not exist, for the failed connection
    // test, and kAlias points to the test's database. The text is stored as UTF-8 because the
    // section names are Cyrillic.
    aliases.write(QStringLiteral("[Прочее]\nDRIVER=INTRBASE\nSERVER NAME=/nonexistent/x.fdb\n\n"
                                 "[%1]\nDRIVER=INTRBASE\nSERVER NAME=%2\nUSER NAME=SYSDBA\n")
                      .arg(kAlias, m_db->path())
                      .toUtf8());
}

void TestZiviredid::cleanup()
{
    m_db.reset();
    m_config.reset();
}

ToolRun TestZiviredid::update(const QString &script, const QStringList &extra,
                              const QString &password)
{
    // The number is raised before use, so the first script is update1.rSql. The file is closed
    // before the tool starts, which ensures its whole text is on disk.
    const QString path = m_db->dir() + QStringLiteral("/update%1.rSql").arg(++m_scripts);
    QFile file(path);
    // QVERIFY returns without a value and so cannot be used in a function that returns a ToolRun;
    // qFatal stops the whole program instead.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(script.toUtf8());
    file.close();
    QStringList args{QStringLiteral("r"),      path,
                     QStringLiteral("-alias"), kAlias,
                     QStringLiteral("-user"),  QStringLiteral("SYSDBA")};
    // Extra arguments come last, after the default alias. A test that passes a second -alias
    // relies on the later one taking effect.
    args << extra;
    // The test's connection is closed for the length of the run and opened again whatever the exit
    // code, so that callers can query the result straight away. Leaving out the detach would keep
    // the tool from opening the file.
    m_db->db().detach();
    const ToolRun run = ToolRun::start(args, m_config->path(), password);
    m_db->db().attach(m_db->params());
    return run;
}

void TestZiviredid::setVersion(const QString &version, int counter)
{
    // There is no WHERE clause: R_VERSION is expected to hold a single record. This lets a test
    // begin at any version and in the middle of an update.
    m_db->exec(QStringLiteral("UPDATE R_VERSION SET VERSION = '%1', COUNTER = %2;")
                   .arg(version)
                   .arg(counter));
}

QVariantList TestZiviredid::versionRecord()
{
    const QList<QVariantList> rows =
        m_db->rows(QStringLiteral("SELECT DBCODE, VERSION, COUNTER FROM R_VERSION"));
    return rows.size() == 1 ? rows.first() : QVariantList();
}

QVariant TestZiviredid::scalar(const QString &query)
{
    return m_db->scalar(query);
}

void TestZiviredid::shouldApplyTwoCommandsCountingEachAndRaiseTheVersion()
{
    // The second command sees the table the first one made (its DDL is committed) and the
    // counter as counted in its own transaction.
    const ToolRun run = update(QStringLiteral("-- the new column of the goods\n"
                                              "UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\n"
                                              "CREATE TABLE T_NEW (ID INTEGER);\n"
                                              "INSERT INTO T_NEW (ID)\n"
                                              "  SELECT COUNTER FROM R_VERSION;\n"),
                               {QStringLiteral("-v")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // COUNTER counts commands done toward the next version, so it is back at 0 once version 1.2.3
    // is reached.
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), QStringLiteral("1.2.3"), 0}));
    // The first command leaves the counter at 1. The second is counted within its own transaction
    // before it runs, so its SELECT reads 2 and that is the single value stored.
    QCOMPARE(scalar(QStringLiteral("SELECT LIST(ID) FROM T_NEW")).toString(), QStringLiteral("2"));
    QVERIFY2(run.out.contains(QStringLiteral("Команда 1 из 2: CREATE TABLE T_NEW (ID INTEGER)")),
             qPrintable(run.out));
    // The line break right after the first line of the INSERT shows that the progress message
    // quotes just the first line of a command that spans several.
    QVERIFY2(run.out.contains(QStringLiteral("Команда 2 из 2: INSERT INTO T_NEW (ID)\n")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("База данных «Магазин» обновлена с версии 1.2.2 до "
                                             "версии 1.2.3 (выполнено команд: 2).")),
             qPrintable(run.out));
    QVERIFY(run.err.isEmpty());
}

void TestZiviredid::shouldRefuseAScriptForAnotherDatabaseAndChangeNothing_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("message");

    // All rows use the same two writes to T_LOG, so a command that ran in spite of the refusal
    // would leave a row behind.
    const QString two =
        QStringLiteral("INSERT INTO T_LOG VALUES (1);\nINSERT INTO T_LOG VALUES (2);\n");
    QTest::newRow("an older script")
        << "1.2.2" << 0 << "UPGRADE MERCAT FROM 1.2.0 TO 1.2.1;\n" + two
        << QStringList{"Скрипт обновляет базу данных версии 1.2.0 до версии 1.2.1, а база данных "
                       "имеет версию 1.2.2. Нужен скрипт обновления с версии 1.2.2."};
    QTest::newRow("a script of the next update")
        << "1.2.2" << 0 << "UPGRADE MERCAT FROM 1.2.3 TO 1.3;\n" + two
        << QStringList{"версии 1.2.3 до версии 1.3", "имеет версию 1.2.2"};
    QTest::newRow("another type")
        << "1.2.2" << 0 << "UPGRADE STORE FROM 1.2.2 TO 1.2.3;\n" + two
        << QStringList{"Скрипт предназначен для базы данных типа STORE, а эта база данных имеет "
                       "тип MERCAT."};
    // The counter says 3 commands are already done, but this script has just 2, so it cannot be
    // the one that began the update.
    QTest::newRow("started by a longer script")
        << "1.2.2" << 3 << "UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\n" + two
        << QStringList{"выполнено команд перехода на следующую версию: 3",
                       "в скрипте обновления до версии 1.2.3 команд 2"};
    // The target version is already reached, but a counter of 1 shows that the following update
    // has begun. This must be refused, unlike the same version with counter 0, which ends as
    // nothing to do.
    QTest::newRow("the next update begun")
        << "1.2.3" << 1 << "UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\n" + two
        << QStringList{"а база данных имеет версию 1.2.3 (выполнено команд перехода на следующую "
                       "версию: 1)"};
}

void TestZiviredid::shouldRefuseAScriptForAnotherDatabaseAndChangeNothing()
{
    QFETCH(QString, version);
    QFETCH(int, counter);
    QFETCH(QString, header);
    QFETCH(QStringList, message);
    // The database is put into the row's state first, and that same state is the expected record
    // after the run.
    setVersion(version, counter);

    const ToolRun run = update(header);
    // Exit code 4 stands for a script that does not suit the database's type, version or counter.
    // The messages are checked as fragments, so the text around them may vary.
    QCOMPARE(run.exitCode, 4);
    for (const QString &part : message)
        QVERIFY2(run.err.contains(part), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("База данных не изменена.")), qPrintable(run.err));
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), version, counter}));
    // The version record alone would not show a command that ran without being counted; the empty
    // T_LOG does.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOG")).toInt(), 0);
}

void TestZiviredid::shouldResumeAfterAFailedCommandWithoutRepeatingTheOnesDone_data()
{
    // The failing command is given without its closing semicolon, which the test adds when it
    // builds the script. The serverSays column is a name that the server's own error text has to
    // contain.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("serverSays");

    // A write fails as it runs; a table made twice fails only when its DDL is committed.
    QTest::newRow("a write to a missing table") << "INSERT INTO T_MISSING (ID)\n  VALUES (2)"
                                                << "T_MISSING";
    // T_LOG already exists because init() creates it.
    QTest::newRow("DDL refused by the server") << "CREATE TABLE T_LOG (ID INTEGER)"
                                               << "T_LOG";
    QTest::newRow("a broken rule") << "INSERT INTO R_VERSION (DBCODE, VERSION) VALUES (NULL, '1')"
                                   << "DBCODE";
}

void TestZiviredid::shouldResumeAfterAFailedCommandWithoutRepeatingTheOnesDone()
{
    QFETCH(QString, failing);
    QFETCH(QString, serverSays);
    // Both runs start with this same header and first command. The repeated run depends on it,
    // because the tool skips by position: it passes over as many commands as COUNTER says.
    const QString header = QStringLiteral("UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\n"
                                          "INSERT INTO T_LOG (ID) VALUES (1);\n");

    const ToolRun broken = update(header + failing +
                                  QStringLiteral(";\n"
                                                 "INSERT INTO T_LOG VALUES (3);\n"));
    QCOMPARE(broken.exitCode, 5);
    // The error message quotes the first line of the command, so the INSERT that spans two lines
    // is cut at its line break.
    const QString firstLine = failing.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(broken.err.startsWith(QStringLiteral("Команда 2 из 3 не выполнена: ") + firstLine +
                                   QLatin1Char('\n')),
             qPrintable(broken.err));
    QVERIFY2(broken.err.contains(serverSays), qPrintable(broken.err));
    QVERIFY2(broken.err.contains(QStringLiteral("Команда 1 выполнена и учтена в "
                                                "R_VERSION.COUNTER")),
             qPrintable(broken.err));
    // After the failure the version is still 1.2.2 and the counter is 1: the first command stays
    // committed and the failed one is not counted. T_LOG holds just 1, so the third command was
    // not tried.
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), QStringLiteral("1.2.2"), 1}));
    QCOMPARE(scalar(QStringLiteral("SELECT LIST(ID) FROM T_LOG")).toString(), QStringLiteral("1"));

    // The second script has three commands again, with a working one in second place. With the
    // counter at 1, the first is skipped and the other two run, which raises the version and
    // returns the counter to 0.
    const ToolRun fixed = update(header + QStringLiteral("INSERT INTO T_LOG (ID) VALUES (2);\n"
                                                         "INSERT INTO T_LOG VALUES (3);\n"),
                                 {QStringLiteral("-v")});
    QVERIFY2(fixed.exitCode == 0, qPrintable(fixed.err));
    QVERIFY2(fixed.out.contains(QStringLiteral("Команда 1 уже выполнена, пропускается.")),
             qPrintable(fixed.out));
    QVERIFY2(!fixed.out.contains(QStringLiteral("Команда 1 из 3")), qPrintable(fixed.out));
    QVERIFY2(fixed.out.contains(QStringLiteral("(выполнено команд: 2, пропущено выполненных "
                                               "ранее: 1).")),
             qPrintable(fixed.out));
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), QStringLiteral("1.2.3"), 0}));
    // LIST joins values in the order they reach it, so the inner query sorts them first. A first
    // command run twice would show as 1,1,2,3.
    QCOMPARE(scalar(QStringLiteral("SELECT LIST(ID, ',') FROM (SELECT ID FROM T_LOG ORDER BY ID)"))
                 .toString(),
             QStringLiteral("1,2,3"));
}

void TestZiviredid::shouldSayNothingIsToDoWhenTheVersionIsReached()
{
    const QString script = QStringLiteral("UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\n"
                                          "INSERT INTO T_LOG VALUES (1);\n");
    // The first run brings the database to 1.2.3. The second finds the target version reached with
    // counter 0, reports success and runs nothing, so T_LOG keeps one row instead of two.
    QCOMPARE(update(script).exitCode, 0);
    const ToolRun again = update(script);
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QVERIFY2(again.out.contains(QStringLiteral("уже имеет версию 1.2.3: обновлять нечего.")),
             qPrintable(again.out));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOG")).toInt(), 1);
}

void TestZiviredid::shouldRefuseAPasswordOnTheCommandLineWithoutRepeatingIt_data()
{
    QTest::addColumn<QStringList>("extra");
    // The rows cover the option with its value as a separate argument, the same in another letter
    // case, and the value joined on with an equals sign.
    QTest::newRow("-pass, as the old command line had it") << QStringList{"-pass", "s3cr3t"};
    QTest::newRow("in capitals") << QStringList{"-PASS", "s3cr3t"};
    QTest::newRow("-password=") << QStringList{"-password=s3cr3t"};
}

void TestZiviredid::shouldRefuseAPasswordOnTheCommandLineWithoutRepeatingIt()
{
    QFETCH(QStringList, extra);
    const ToolRun run = update(QStringLiteral("UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\n"
                                              "INSERT INTO T_LOG VALUES (1);\n"),
                               extra);
    // The refusal comes under exit code 1, the code for bad arguments, although a password is also
    // waiting on standard input. Both output streams are searched, because a message that quoted
    // the arguments would put the password on the screen or into a log.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Пароль в командной строке не принимается")),
             qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("s3cr3t")));
    QVERIFY(!run.out.contains(QStringLiteral("s3cr3t")));
    // The script itself is valid for this database, so an unchanged version and an empty T_LOG
    // show that the refusal came before any command ran.
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), QStringLiteral("1.2.2"), 0}));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOG")).toInt(), 0);
}

void TestZiviredid::shouldWaitForThePasswordOnStandardInput()
{
    // Until the password line comes the tool has not opened the database: the test can still
    // open the file, which the embedded engine gives to one process at a time.
    const QString path = m_db->dir() + QStringLiteral("/wait.rSql");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\nINSERT INTO T_LOG VALUES (1);\n");
    file.close();
    // The connection is released before the tool starts. Otherwise the tool could fail on a locked
    // file, and the test would not show that it waits.
    m_db->db().detach();

    // ToolRun::start() writes the input and closes it at once, so the process is driven by hand
    // here to leave a gap before the password.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERCAT_CONFIG_DIR"), m_config->path());
    process.setProcessEnvironment(env);
    // No -user is given in this run; the alias entry written by init() carries the user name.
    process.start(QStringLiteral(MERCAT_ZIVIREDID_PROGRAM),
                  {QStringLiteral("r"), path, QStringLiteral("-alias"), kAlias});
    QVERIFY(process.waitForStarted());
    // The wait is meant to time out: after half a second the tool must still be running.
    QVERIFY(!process.waitForFinished(500));
    m_db->db().attach(m_db->params());
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), QStringLiteral("1.2.2"), 0}));
    // The file has to be free again before the password is sent, because from then on the tool
    // opens the database.
    m_db->db().detach();

    // The first line alone is the password. If the tool took the whole input, the second line
    // would become part of it.
    process.write("masterkey\nnot a password: the second line is never read\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    for (const QString &arg : process.arguments())
        QVERIFY(!arg.contains(QStringLiteral("masterkey")));
    m_db->db().attach(m_db->params());
    // Version 1.2.3 shows that the waiting process went on to apply the script once it had the
    // password.
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), QStringLiteral("1.2.3"), 0}));
}

void TestZiviredid::shouldRefuseABadScriptOrAnUnknownAlias_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // A script that would succeed by itself, so in the rows that use it once the extra arguments
    // are the sole cause of the failure.
    const QString ok =
        QStringLiteral("UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\nINSERT INTO T_LOG VALUES (1);\n");
    QTest::newRow("no header") << "INSERT INTO T_LOG VALUES (1);\n"
                               << QStringList() << 2
                               << "первой командой должен быть заголовок «UPGRADE <тип БД> FROM "
                                  "<версия> TO <версия>;»";
    // Versions are compared by their numeric parts: 1.02.2 equals 1.2.2, so this script would lead
    // nowhere.
    QTest::newRow("the same version") << "UPGRADE MERCAT FROM 1.2.2 TO 1.02.2;\n"
                                      << QStringList() << 2 << "до той же самой версии 1.02.2";
    // The target version has 13 digits and 10 dots, 23 characters in all, which is over the limit
    // of 20.
    QTest::newRow("a version longer than R_VERSION keeps")
        << "UPGRADE MERCAT FROM 1.2.2 TO 1.2.3.4.5.6.7.8.9.10.11;\n"
        << QStringList() << 2 << "не длиннее 20 знаков";
    // The header is not counted as a command. The first INSERT is command 1, so the second header
    // is reported as command 2.
    QTest::newRow("two scripts pasted together")
        << ok + ok << QStringList() << 2 << "Команда 2 скрипта — второй заголовок UPGRADE";
    QTest::newRow("an unknown alias")
        << ok << QStringList{"-alias", "Нет такой"} << 3 << "Псевдоним «Нет такой» не найден";
    // The alias is typed in lower case and still found, since the message names it as the aliases
    // file spells it. It then fails on connecting, because its database file does not exist.
    QTest::newRow("an alias of no database") << ok << QStringList{"-alias", "прочее"} << 3
                                             << "Не удалось подключиться к базе данных «Прочее»";
    QTest::newRow("a word too many")
        << ok << QStringList{"again"} << 1 << "Лишние параметры: again.";
}

void TestZiviredid::shouldRefuseABadScriptOrAnUnknownAlias()
{
    QFETCH(QString, script);
    QFETCH(QStringList, extra);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const ToolRun run = update(script, extra);
    // The code tells the stage of the failure: 1 for the arguments, 2 for the script, 3 for the
    // alias or the connection.
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Whatever the stage, the database must be as init() left it, with no command run and none
    // counted.
    QCOMPARE(versionRecord(), (QVariantList{QStringLiteral("MERCAT"), QStringLiteral("1.2.2"), 0}));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOG")).toInt(), 0);
}

// The guiless variant creates a QCoreApplication, which is enough for running processes and
// queries and needs no display.
QTEST_GUILESS_MAIN(TestZiviredid)
#include "tst_ziviredid.moc"
