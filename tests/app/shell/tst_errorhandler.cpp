// The error handler: the title, message, details and log decision of each error kind (the
// database engine's error taken from a real Firebird database), the translation of engine
// messages, the log entry and where it goes, the silent abort, and errors that escape event
// handlers or are reported through the program's entry points.

#include "app/shell/ErrorFormatterRegistry.h"
#include "app/shell/ShowError.h"
#include "app/shell/StandardErrorFormatters.h"
#include "app/shell/TErrorHandler.h"
#include "app/shell/TrApplication.h"
#include "app/shell/TrFormErrorMes.h"
#include "db/TrDBConnect.h"
#include "fixtures/TempDatabase.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/errors/AbortError.h"
#include "platform/errors/EAnyError.h"
#include "platform/errors/ESystemError.h"
#include "platform/help/HelpError.h"
#include "platform/registry/RegistryError.h"
#include "platform/report/ReportError.h"
#include "platform/resources/ApplicationTitle.h"
#include "platform/sql/SqlError.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>

// Feeds exception pointers to a TErrorHandler and checks the title, message, details and log flag
// it ends up with, then the log file, the error window and the calls that lead to the handler.
// Test rows carry their errors as std::exception_ptr, which is why the type is declared to Qt's
// meta system here. The errors are either built by hand or caught from statements that a real
// database refuses. Three things outlive a single test: the database, the table of registered
// formatters and the pointer to the installed handler, so tests that change them put them back or
// rely on a destructor to do it. The temporary folder, in contrast, is new for each row. The run
// needs the program's own application object, because the tests of escaping errors depend on how
// it delivers events.
Q_DECLARE_METATYPE(std::exception_ptr)

// A program error class of its own that nobody registered a formatter for.
class RefusedDatabaseError : public EAnyError
{
public:
    using EAnyError::EAnyError;
};

namespace {

// The tail added to the message of an error that has no registered formatter. Its line breaks are
// single carriage returns, and the comparisons are exact, so they must not be turned into line
// feeds.
const QString kAdvice = QStringLiteral("\r\rЕсли это сообщение будет появляться еще,\r"
                                       "обратитесь к программисту.");

// Stores a copy under the static type E, and the handler looks formatters up by class name. Pass
// the object as its own class: through a reference to a base class it would be cut down to that
// base and be formatted as such.
template<class E> std::exception_ptr errorOf(const E &e)
{
    return std::make_exception_ptr(e);
}

// Builds an error stack by hand, for combinations of entries that a test server would not produce
// on demand.
sql::SqlError engineError(const QList<sql::SqlErrorEntry> &entries)
{
    return sql::SqlError(entries);
}

// A file that cannot be opened gives an empty string, so a caller that looks for some text in it
// fails in its own comparison.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Replaces the whole content. The file object is closed on return, so the text is on disk before
// the caller lets a handler read it. QVERIFY returns from this helper alone: after a failed open
// the test is marked as failed, but the caller goes on.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Closes every modal window that comes up while it lives and remembers what it saw.
class ModalWatcher
{
public:
    // Lets a test call code that opens a modal window and blocks. The window's own event loop
    // keeps delivering this timer, so within about 10 ms the window is found and closed, and the
    // blocked call returns. Create the watcher before the call under test. The callback uses this
    // object's address, and the connection ends with the timer member.
    ModalWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            // Closing hides the window, so the next tick no longer finds it and each window is
            // counted once.
            ++shown;
            // A message box is remembered by its text, any other window by its class name. Tests
            // can thus tell the plain box from the program's error form.
            if (auto *box = qobject_cast<QMessageBox *>(w))
                texts << box->text();
            else
                texts << w->metaObject()->className();
            // Rejecting a dialog ends its exec() loop, which is what lets the blocked caller
            // continue.
            if (auto *dlg = qobject_cast<QDialog *>(w))
                dlg->reject();
            else
                w->close();
        });
        m_timer.start(10);
    }

    int shown = 0;
    QStringList texts;

private:
    QTimer m_timer;
};

// The sql::SqlError of a real primary key violation, raised anew on each call.
std::exception_ptr uniqueViolation(TempDatabase &db, sql::SqlError *copy = nullptr)
{
    // The database is shared by all tests of the run, so the table may be there already from an
    // earlier call. Creating it twice would fail.
    if (db.scalar(QStringLiteral("select count(*) from rdb$relations "
                                 "where rdb$relation_name = 'T_ERR'"))
            .toInt() == 0) {
        db.exec(QStringLiteral("create table T_ERR (ID integer not null primary key, "
                               "NAME varchar(20));"));
        // Occupies key 1, so that the insert below is refused on this call and on later ones.
        db.scalar(QStringLiteral("insert into T_ERR values (1, 'first')"));
    }
    try {
        // The same key with another name: the primary key refuses it and no row is added, so the
        // call can be repeated.
        db.scalar(QStringLiteral("insert into T_ERR values (1, 'second')"));
    } catch (const sql::SqlError &e) {
        if (copy)
            *copy = e;
        // Has to be taken inside the catch block. The pointer keeps the exception alive after the
        // block has ended.
        return std::current_exception();
    }
    // A null pointer means that the server accepted the duplicate. Callers check for it before
    // they use the error.
    return {};
}

// The leading colon makes this a Qt resource path: the default translation is built into the
// executable and needs no file on disk.
const QString kShipped = QStringLiteral(":/shell/MercErr.ini");
// The sentence expected for a client number already in use, with the number in place of %1. Both
// ways of being refused, by the trigger and by the primary key, must end in it.
const QString kTakenText = QStringLiteral(
    "Комитент с номером %1 уже есть (возможно, его только что ввели на другом рабочем месте). "
    "Обновите список и введите другой номер.");

// A handler set up as the program's: the user's "MercErr.ini" with the shipped default.
void configureAsProgram(TErrorHandler &handler)
{
    handler.setIniLocation(TErrorHandler::flDefault);
    handler.setIniFile(QStringLiteral("MercErr.ini"));
    handler.setDefaultIniFile(kShipped);
}

// The user's own translation file of the program's handler, where it is looked for.
QString userIniPath()
{
    // Asks a throwaway handler for the path, so the tests follow the handler's own rules of
    // location and do not repeat them.
    TErrorHandler handler;
    configureAsProgram(handler);
    return handler.iniFilePath();
}

// The error of a statement the server refuses, raised anew on each call.
std::exception_ptr refusal(TempDatabase &db, const QString &statement,
                           sql::SqlError *copy = nullptr)
{
    // Works like uniqueViolation() for any statement: the caught error comes back as a pointer
    // and, if wanted, as a copy whose entries can be inspected. A null result means the server
    // accepted the statement.
    try {
        db.scalar(statement);
    } catch (const sql::SqlError &e) {
        if (copy)
            *copy = e;
        return std::current_exception();
    }
    return {};
}

} // namespace

// QtTest runs the private slots in the order of declaration and feeds each one the rows of the
// slot with the same name plus "_data". init() and cleanup() surround every row, while the members
// of the object live for the whole run.
class TestErrorHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldFormatErrorByItsClass_data();
    void shouldFormatErrorByItsClass();
    void shouldUseRegisteredFormatterForExactClassOnly();
    void shouldListRealEngineErrorStackInDetails();
    void shouldTranslateRealEngineError_data();
    void shouldTranslateRealEngineError();
    void shouldFormatEngineErrorStack_data();
    void shouldFormatEngineErrorStack();
    void shouldReadTranslationAnewForEachError();
    void shouldShowOwnRefusalTextWithLocationsInDetailsOnly_data();
    void shouldShowOwnRefusalTextWithLocationsInDetailsOnly();
    void shouldReadConcurrentDuplicateNumberAsTheSameSentence();
    void shouldShowDuplicateNumberRefusalInErrorWindow();
    void shouldTranslateEveryConstraintAndExceptionOfSchema();
    void shouldReadUsersTranslationFileInsteadOfShippedOne();
    void shouldExplainDatabaseOpenInAnotherProgram();

    void shouldWriteLogEntryLayout_data();
    void shouldWriteLogEntryLayout();
    void shouldAppendEntriesAsUtf8();
    void shouldLogOnlyErrorsThatDeserveIt_data();
    void shouldLogOnlyErrorsThatDeserveIt();
    void shouldResolveFileLocations_data();
    void shouldResolveFileLocations();
    void shouldLogToUserDataFolderWhenProgramFolderRefuses();
    void shouldShowWindowWhenLogCannotBeWritten();

    void shouldIgnoreSilentAbort_data();
    void shouldIgnoreSilentAbort();
    void shouldHandleErrorsEscapingEventHandlers_data();
    void shouldHandleErrorsEscapingEventHandlers();
    void shouldReportThroughEntryPoints();
    void shouldShowMessageBoxWithoutInstalledHandler();

private:
    // Gives the shared database, created at the first call. Use it instead of m_db, which is null
    // until then.
    TempDatabase &db();

    // Holds the translation and log files of one row; replaced before the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept from the first use to the end of the run, so rows inserted by one test are still there
    // in the next.
    std::unique_ptr<TempDatabase> m_db;
};

// Gives each row an empty folder. Tests that treat the mere existence of a log file as their
// result depend on that.
void TestErrorHandler::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Destroying the object deletes the folder with its content, so no translation or log file reaches
// the next row.
void TestErrorHandler::cleanup()
{
    m_dir.reset();
}

TempDatabase &TestErrorHandler::db()
{
    // Creating a database takes time, and most tests use hand-made errors, so it is put off until
    // a test asks for it.
    if (!m_db)
        m_db = std::make_unique<TempDatabase>(QStringLiteral("errors"));
    return *m_db;
}

// Each row pairs an error with the four values that the handler must hold afterwards. An EAnyError
// takes its title, details and message in that order, which is not the order of the columns.
void TestErrorHandler::shouldFormatErrorByItsClass_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("description");
    QTest::addColumn<bool>("saveLog");

    // The texts of an EAnyError carry escapes that the formatter decodes. The two characters \t
    // become a tab, \n splits the details into two lines, and \49 is the character with decimal
    // code 49, the digit 1, so "Версия \49" reads "Версия 1". Because there are details, the error
    // is to be logged.
    QTest::newRow("program error with details")
        << errorOf(EAnyError(QStringLiteral("Неверная база:\\t1"),
                             QStringLiteral("Строка 1\\nСтрока 2"), QStringLiteral("Версия \\49")))
        << QStringLiteral("Неверная база:\t1") << QStringLiteral("Версия 1")
        << QStringList({"Строка 1", "Строка 2"}) << true;
    // The same class without details: the list stays empty and the error is not logged.
    QTest::newRow("program error without details")
        << errorOf(EAnyError(QStringLiteral("Внимание:"), QString(), QStringLiteral("Текст")))
        << QStringLiteral("Внимание:") << QStringLiteral("Текст") << QStringList() << false;
    // The program's own kinds of EAnyError keep their titles.
    QTest::newRow("help error") << errorOf(
                                       help::HelpError(QStringLiteral("Нет справки \"X.hlp\".")))
                                << QStringLiteral("Ошибка справки:")
                                << QStringLiteral("Нет справки \"X.hlp\".") << QStringList()
                                << false;
    // The third argument becomes the details, and with details present this kind is logged,
    // following the same rule as a plain EAnyError.
    QTest::newRow("store error") << errorOf(registry::RegistryError(
                                        registry::RegistryError::TooLarge,
                                        QStringLiteral("Слишком глубокая вложенность"),
                                        QStringLiteral("строка 7")))
                                 << QStringLiteral("Ошибка личных настроек:")
                                 << QStringLiteral("Слишком глубокая вложенность")
                                 << QStringList({"строка 7"}) << true;
    QTest::newRow("report error") << errorOf(report::ReportError(
                                         report::ReportError::NotAReport,
                                         QStringLiteral("Это не сохраненный отчет.")))
                                  << QStringLiteral("Ошибка отчета:")
                                  << QStringLiteral("Это не сохраненный отчет.") << QStringList()
                                  << false;
    // Without a text of its own, the detail line takes the system's description of the error
    // number. The expected line is built with the same strerror() call, so the row holds on
    // systems that word it differently or in another language.
    QTest::newRow("system error")
        << errorOf(ESystemError(QStringLiteral("Файл ZIVIREDID не найден."), ENOENT))
        << QStringLiteral("Системная ошибка:") << QStringLiteral("Файл ZIVIREDID не найден.")
        << QStringList({QStringLiteral("Ошибка %1: %2")
                            .arg(ENOENT)
                            .arg(QString::fromLocal8Bit(std::strerror(ENOENT)))})
        << true;
    // A third argument takes the place of the system's description, while the number stays in the
    // line.
    QTest::newRow("system error with the file's own text")
        << errorOf(ESystemError(QStringLiteral("Нельзя записать"), EACCES,
                                QStringLiteral("Отказано в доступе")))
        << QStringLiteral("Системная ошибка:") << QStringLiteral("Нельзя записать")
        << QStringList({QStringLiteral("Ошибка %1: Отказано в доступе").arg(EACCES)}) << true;
    QTest::newRow("dataset error")
        << errorOf(ds::DatabaseError(QStringLiteral("Поле 'Имя' должно иметь значение")))
        << QStringLiteral("Ошибка при работе с данными:")
        << QStringLiteral("Поле 'Имя' должно иметь значение") << QStringList() << false;
    // Details alone do not cause logging here: a dataset error stays out of the log even with
    // them, unlike an EAnyError.
    QTest::newRow("dataset error with details")
        << errorOf(ds::DatabaseError(QStringLiteral("Запись изменена другим пользователем"),
                                     QStringLiteral("update conflicts with concurrent update")))
        << QStringLiteral("Ошибка при работе с данными:")
        << QStringLiteral("Запись изменена другим пользователем")
        << QStringList({"update conflicts with concurrent update"}) << false;
    // No formatter is registered for this class, so the general text applies: a fixed title,
    // what() followed by the advice, and one detail line that names the class. Such errors are
    // logged.
    QTest::newRow("conversion error is not registered")
        << errorOf(std::invalid_argument("stoi")) << QStringLiteral("Ошибка в программе:")
        << QStringLiteral("stoi") + kAdvice << QStringList({"Ошибка std::invalid_argument: stoi"})
        << true;
    // The class derives from EAnyError, which has a formatter, yet the lookup goes by the exact
    // class name. Its own title "Т" is dropped and the general text is used.
    QTest::newRow("descendant of a registered class is not matched")
        << errorOf(RefusedDatabaseError(QStringLiteral("Т"), QString(), QStringLiteral("Чужая")))
        << QStringLiteral("Ошибка в программе:") << QStringLiteral("Чужая") + kAdvice
        << QStringList({"Ошибка RefusedDatabaseError: Чужая"}) << true;
    // The general text does not decode escapes. If it did, the \n and \t in this path would turn
    // into a line break and a tab.
    QTest::newRow("backslashes of the message stay")
        << errorOf(std::runtime_error("C:\\new\\table")) << QStringLiteral("Ошибка в программе:")
        << QStringLiteral("C:\\new\\table") + kAdvice
        << QStringList({"Ошибка std::runtime_error: C:\\new\\table"}) << true;
    // A thrown int has no what(), so a fixed phrase stands in for the message, while the type name
    // still appears in the details.
    QTest::newRow("not a standard exception")
        << std::make_exception_ptr(42) << QStringLiteral("Ошибка в программе:")
        << QStringLiteral("Неизвестная ошибка") + kAdvice
        << QStringList({"Ошибка int: Неизвестная ошибка"}) << true;
}

void TestErrorHandler::shouldFormatErrorByItsClass()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QStringList, description);
    QFETCH(bool, saveLog);

    TErrorHandler handler;
    // The handler is filled with leftovers and with the opposite log flag. A value that
    // PrepareError() forgot to set would then show up as a difference instead of matching by
    // chance.
    handler.setMessage(QStringLiteral("left from before"));
    handler.setDescription({QStringLiteral("left from before")});
    handler.setSaveLog(!saveLog);
    handler.PrepareError(error);
    QCOMPARE(handler.titleMessage(), title);
    QCOMPARE(handler.message(), message);
    QCOMPARE(handler.description(), description);
    QCOMPARE(handler.saveLog(), saveLog);
}

// Works on the formatter table that all handlers share, so the entries added here are taken out
// again before the end. Tests that run later count on the standard set.
void TestErrorHandler::shouldUseRegisteredFormatterForExactClassOnly()
{
    // This formatter sets a title and a message and leaves the log flag alone, which is why the
    // flag is expected to be off further down.
    RegisterErrorFormatter(QStringLiteral("std::out_of_range"),
                           [](const std::exception &e, TErrorHandler &h) {
                               h.setTitleMessage(QStringLiteral("Вне диапазона:"));
                               h.setMessage(QString::fromUtf8(e.what()));
                           });
    // A second entry of a registered name is never reached.
    RegisterErrorFormatter(QStringLiteral("EAnyError"),
                           [](const std::exception &, TErrorHandler &h) {
                               h.setTitleMessage(QStringLiteral("second"));
                           });
    // A formatter that fails leaves the error to the general text.
    RegisterErrorFormatter(QStringLiteral("std::length_error"),
                           [](const std::exception &, TErrorHandler &) {
                               throw std::runtime_error("formatter failed");
                           });

    TErrorHandler handler;
    handler.PrepareError(errorOf(std::out_of_range("index 7")));
    QCOMPARE(handler.titleMessage(), QStringLiteral("Вне диапазона:"));
    QCOMPARE(handler.message(), QStringLiteral("index 7"));
    QVERIFY(!handler.saveLog());

    // std::logic_error is the base class of std::out_of_range. The formatter registered for the
    // derived class must not be used for it.
    handler.PrepareError(errorOf(std::logic_error("base class")));
    QCOMPARE(handler.titleMessage(), QStringLiteral("Ошибка в программе:"));

    // Two entries now bear the name EAnyError, and the earlier one is used: the title is the
    // error's own and not "second".
    handler.PrepareError(errorOf(EAnyError(QStringLiteral("first"), QString(), QString())));
    QCOMPARE(handler.titleMessage(), QStringLiteral("first"));

    // The details must describe the error being reported, not the "formatter failed" exception
    // thrown on the way.
    handler.PrepareError(errorOf(std::length_error("too long")));
    QCOMPARE(handler.titleMessage(), QStringLiteral("Ошибка в программе:"));
    QCOMPARE(handler.description(), QStringList({"Ошибка std::length_error: too long"}));

    UnregisterErrorFormatter(QStringLiteral("std::out_of_range"));
    UnregisterErrorFormatter(QStringLiteral("std::length_error"));
    // Taken by value before the next removal, so the original formatter is still at hand after its
    // entry has left the table. The one entry above the standard count is the second EAnyError.
    const QList<TrEH> list = ErrorFormatters();
    QCOMPARE(list.size(), StandardErrorFormatters().size() + 1);
    UnregisterErrorFormatter(QStringLiteral("EAnyError"));
    // Puts the original formatter back under its name. This relies on the entry of EAnyError being
    // the first of the list; if the standard order changes, this line must change too.
    RegisterErrorFormatter(QStringLiteral("EAnyError"), list.first().formatter);
    // With its entry removed, the class that had a title of its own above is back to the general
    // text.
    handler.PrepareError(errorOf(std::out_of_range("index 7")));
    QCOMPARE(handler.titleMessage(), QStringLiteral("Ошибка в программе:"));
}

// Compares the details with the entries of the very error that was caught. The wording comes from
// the server, so apart from the start of the first line the expected text is computed.
void TestErrorHandler::shouldListRealEngineErrorStackInDetails()
{
    // Starts with no entries and is overwritten by the copy of the caught error.
    sql::SqlError raised({});
    const std::exception_ptr error = uniqueViolation(db(), &raised);
    QVERIFY(error);
    // With a single entry the first and the last would be the same, and the check of the message
    // below could not tell which one was chosen.
    QVERIFY2(raised.entries().size() >= 2, qPrintable(raised.message()));

    TErrorHandler handler;
    handler.PrepareError(error);
    QCOMPARE(handler.titleMessage(), QStringLiteral("Ошибка при работе с базой данных:"));
    const QStringList lines = handler.description();
    QCOMPARE(lines.size(), raised.entries().size());
    QVERIFY2(lines.first().startsWith(QStringLiteral("Ошибка сервера 335544665: violation of "
                                                     "PRIMARY or UNIQUE KEY constraint")),
             qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("on table \"T_ERR\"")),
             qPrintable(lines.first()));
    // One line for each entry, in the server's order, with the spaces and line ends around the
    // message removed.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const sql::SqlErrorEntry &entry = raised.entries().at(i);
        QCOMPARE(lines.at(i), QStringLiteral("Ошибка сервера %1: %2")
                                  .arg(entry.errorNumber)
                                  .arg(entry.message.trimmed()));
    }
    // Without a translation file: the last entry's message, and the error is logged.
    QCOMPARE(handler.message(), raised.entries().last().message);
    QVERIFY(handler.saveLog());
}

// Each row is the text of a translation file, applied to the same primary key violation. An empty
// expected message stands for the text of the first entry, which is known only at run time.
void TestErrorHandler::shouldTranslateRealEngineError_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saveLog");

    // A section applies when its name occurs in the message, whatever the case of the letters.
    // Within it, a key may list alternatives separated by semicolons: NOSUCH is not in the
    // message, but ON TABLE "T_ERR" is, so the entry is used. A translated error is not logged.
    QTest::newRow("entry with either of two words")
        << QStringLiteral("[Violation of PRIMARY or UNIQUE KEY]\nNOSUCH;ON TABLE \"T_ERR\"=Такой "
                          "номер уже есть\n")
        << QStringLiteral("Такой номер уже есть") << false;
    // Part of the message is enough as a section name. <LOGGING>=1 turns the log back on for
    // errors translated by this section.
    QTest::newRow("logged when the section says so")
        << QStringLiteral("[violation of primary]\n<LOGGING>=1\nT_ERR=Такой номер уже есть\n")
        << QStringLiteral("Такой номер уже есть") << true;
    // The words around <MESSAGE> say where to cut. From on table "T_ERR" the part between table "
    // and the next quotation mark remains, which is T_ERR.
    QTest::newRow("table name cut out of the message")
        << QStringLiteral("[violation of]\n<DEFAULT>=table \"<MESSAGE>\"\n")
        << QStringLiteral("T_ERR") << false;
    // A translation file without a fitting section is not the same as no file: here the first
    // entry's message is shown and nothing is logged, while without a file the last entry's
    // message is shown and the error is logged.
    QTest::newRow("no applying section: the top entry's own message, not logged")
        << QStringLiteral("[lock conflict]\n<DEFAULT>=Занято\n") << QString() << false;
}

void TestErrorHandler::shouldTranslateRealEngineError()
{
    QFETCH(QString, ini);
    QFETCH(QString, message);
    QFETCH(bool, saveLog);

    sql::SqlError raised({});
    const std::exception_ptr error = uniqueViolation(db(), &raised);
    QVERIFY(error);

    const QString iniPath = m_dir->filePath(QStringLiteral("MercErr.ini"));
    writeFile(iniPath, ini);
    TErrorHandler handler;
    handler.setIniFile(iniPath);
    handler.PrepareError(error);
    QCOMPARE(handler.message(), message.isEmpty() ? raised.entries().first().message : message);
    QCOMPARE(handler.saveLog(), saveLog);
    // Translation replaces the message alone; the details still list the whole stack.
    QCOMPARE(handler.description().size(), raised.entries().size());
}

void TestErrorHandler::shouldFormatEngineErrorStack_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("description");
    QTest::addColumn<bool>("saveLog");

    // An entry with error number 0 did not come from the server. It is listed with a category and
    // a code, while the next one, with its server number, gets the server form of the line.
    const sql::SqlErrorEntry general{QStringLiteral("General SQL error.\n"), 0, 0, {}};
    const sql::SqlErrorEntry lock{
        QStringLiteral("lock conflict on no wait transaction"), 335544345, -901, {}};

    QTest::newRow("second entry from the server, no translation file")
        << errorOf(engineError({general, lock})) << QString()
        << QStringLiteral("lock conflict on no wait transaction")
        << QStringList({"Ошибка BDE 0 (категория: 0, код: 0): General SQL error.",
                        "Ошибка сервера 335544345: lock conflict on no wait transaction"})
        << true;
    // Entries that hold nothing but a line end yield no detail line and are passed over in the
    // choice of the message. From "  deadlock  \n" the message loses just the line end and keeps
    // its spaces, whereas the detail line is trimmed on both sides.
    QTest::newRow("empty entries skipped, one line end taken off")
        << errorOf(engineError({{QStringLiteral("\n"), 0, 0, {}},
                                {QStringLiteral("  deadlock  \n"), 335544336, -913, {}},
                                {QStringLiteral("\r"), 0, 0, {}}}))
        << QString() << QStringLiteral("  deadlock  ")
        << QStringList({"Ошибка сервера 335544336: deadlock"}) << true;
    // The number in the line joins category and code: 2 * 256 + 6 = 518.
    QTest::newRow("error of the client layer")
        << errorOf(sql::SqlError(sql::SqlErrorCategory::Statement, sql::NoSuchColumn,
                                 QStringLiteral("Нет колонки NAME")))
        << QString() << QStringLiteral("Нет колонки NAME")
        << QStringList({"Ошибка BDE 518 (категория: 2, код: 6): Нет колонки NAME"}) << true;
    // By the same sum, category 1 and code 1 give 1 * 256 + 1 = 257.
    QTest::newRow("connection error of the client layer")
        << errorOf(sql::SqlError(sql::SqlErrorCategory::Connection, sql::NotConnected,
                                 QStringLiteral("Нет подключения")))
        << QString() << QStringLiteral("Нет подключения")
        << QStringList({"Ошибка BDE 257 (категория: 1, код: 1): Нет подключения"}) << true;
    // The leading entry has no server number, so the translation is looked up for the second one.
    QTest::newRow("server entry translated")
        << errorOf(engineError({general, lock}))
        << QStringLiteral("[lock conflict]\n<DEFAULT>=Запись занята другим пользователем\n")
        << QStringLiteral("Запись занята другим пользователем")
        << QStringList({"Ошибка BDE 0 (категория: 0, код: 0): General SQL error.",
                        "Ошибка сервера 335544345: lock conflict on no wait transaction"})
        << false;
    // The section would fit the second entry, but the lookup stops at the first entry from the
    // server. Nothing fits "deadlock", so its own text is shown, and as a translation file is
    // present the error is not logged.
    QTest::newRow("first server entry decides even without a section")
        << errorOf(engineError(
               {{QStringLiteral("deadlock"), 335544336, -913, {}},
                {QStringLiteral("update conflicts with concurrent update"), 335544451, -913, {}}}))
        << QStringLiteral("[update conflicts]\n<DEFAULT>=Запись изменена\n")
        << QStringLiteral("deadlock")
        << QStringList({"Ошибка сервера 335544336: deadlock",
                        "Ошибка сервера 335544451: update conflicts with concurrent update"})
        << false;
    // When no entry comes from the server, the last one is translated. Both entries fit the
    // section, so the key that was matched tells which entry was used: "Последняя" for the last,
    // "Первая" for the first.
    QTest::newRow("last entry translated though not from the server")
        << errorOf(engineError(
               {{QStringLiteral("lock first"), 0, 0, {}}, {QStringLiteral("lock last"), 0, 0, {}}}))
        << QStringLiteral("[lock]\nlast=Последняя\nfirst=Первая\n<LOGGING>=1\n")
        << QStringLiteral("Последняя")
        << QStringList({"Ошибка BDE 0 (категория: 0, код: 0): lock first",
                        "Ошибка BDE 0 (категория: 0, код: 0): lock last"})
        << true;
}

void TestErrorHandler::shouldFormatEngineErrorStack()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, ini);
    QFETCH(QString, message);
    QFETCH(QStringList, description);
    QFETCH(bool, saveLog);

    TErrorHandler handler;
    // An empty text means that the handler gets no translation file at all, which is a different
    // case from a file in which nothing fits.
    if (!ini.isEmpty()) {
        const QString iniPath = m_dir->filePath(QStringLiteral("MercErr.ini"));
        writeFile(iniPath, ini);
        handler.setIniFile(iniPath);
    }
    handler.PrepareError(error);
    QCOMPARE(handler.titleMessage(), QStringLiteral("Ошибка при работе с базой данных:"));
    QCOMPARE(handler.message(), message);
    QCOMPARE(handler.description(), description);
    QCOMPARE(handler.saveLog(), saveLog);
}

// Uses one handler throughout and changes the file between errors. handleException() has to pick
// up the new content by itself, since nothing here asks it to reload.
void TestErrorHandler::shouldReadTranslationAnewForEachError()
{
    const QString iniPath = m_dir->filePath(QStringLiteral("MercErr.ini"));
    const std::exception_ptr error = errorOf(engineError(
        {{QStringLiteral("lock conflict on no wait transaction"), 335544345, -901, {}}}));
    TErrorHandler handler;
    handler.setIniFile(iniPath);
    // The window is modal and would wait for a user, so tests that look at the handler's values or
    // the log switch it off.
    handler.setShowForm(false);

    // The name is set, but no file exists yet: the engine's text is shown and the error counts as
    // untranslated, so it is to be logged.
    handler.handleException(error);
    QCOMPARE(handler.message(), QStringLiteral("lock conflict on no wait transaction"));
    QVERIFY(handler.saveLog());

    writeFile(iniPath, QStringLiteral("[lock]\n<DEFAULT>=Занято\n"));
    handler.handleException(error);
    QCOMPARE(handler.message(), QStringLiteral("Занято"));
    QVERIFY(!handler.saveLog());

    // Names defined under [<CONSTANTS>] may be used in angle brackets in any entry's text, so
    // <Who> is replaced by its value.
    writeFile(iniPath,
              QStringLiteral("[<CONSTANTS>]\nWho=кассой\n[lock]\n<DEFAULT>=Занято <Who>\n"));
    handler.handleException(error);
    QCOMPARE(handler.message(), QStringLiteral("Занято кассой"));
}

void TestErrorHandler::shouldShowOwnRefusalTextWithLocationsInDetailsOnly_data()
{
    QTest::addColumn<bool>("shipped");

    QTest::newRow("without a translation file") << false;
    QTest::newRow("with the shipped translation") << true;
}

// The refusal is raised by a trigger, and the server adds an entry that says where it happened.
// The user must see the sentence alone, with or without a translation file, and the location must
// still be found in the details.
void TestErrorHandler::shouldShowOwnRefusalTextWithLocationsInDetailsOnly()
{
    QFETCH(bool, shipped);
    // The row stays in the shared database, and this test runs twice, so it is inserted only when
    // it is not there yet.
    if (db().scalar(QStringLiteral("select count(*) from CLIENT where ID = 71")).toInt() == 0)
        db().exec(QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (71, 'A', '1');"));
    sql::SqlError raised({});
    const std::exception_ptr error = refusal(
        db(), QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (71, 'B', '1')"), &raised);
    QVERIFY(error);
    // Makes sure the stack really ends with a location. Otherwise taking the last entry as the
    // message would pass without any location having been skipped.
    QVERIFY2(raised.entries().last().isLocation(), qPrintable(raised.message()));

    TErrorHandler handler;
    if (shipped)
        configureAsProgram(handler);
    handler.PrepareError(error);
    QCOMPARE(handler.message(), kTakenText.arg(71));
    // The shown sentence is the same in both rows, but without a file the error counts as
    // untranslated and is logged.
    QCOMPARE(handler.saveLog(), !shipped);
    const QStringList details = handler.description();
    QCOMPARE(details.size(), raised.entries().size());
    QVERIFY2(details.last().contains(QStringLiteral("At trigger 'CLIENT_NUMBER_TAKEN'")),
             qPrintable(details.join('\n')));
}

void TestErrorHandler::shouldReadConcurrentDuplicateNumberAsTheSameSentence()
{
    // Two workstations posting the same number at the same instant both pass the trigger;
    // the primary key refuses the second. With the trigger off the key alone refuses.
    if (db().scalar(QStringLiteral("select count(*) from CLIENT where ID = 72")).toInt() == 0)
        db().exec(QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (72, 'A', '1');"));
    // Leaves the primary key as the one obstacle, which gives the state of two simultaneous
    // inserts without needing two connections.
    db().exec(QStringLiteral("alter trigger CLIENT_NUMBER_TAKEN inactive;"));
    sql::SqlError raised({});
    const std::exception_ptr error = refusal(
        db(), QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (72, 'B', '1')"), &raised);
    // Switched on again before the first check, because a failing check leaves the function at
    // once and later tests on this database need the trigger.
    db().exec(QStringLiteral("alter trigger CLIENT_NUMBER_TAKEN active;"));
    QVERIFY(error);
    // Confirms that the key and not the trigger refused the row, as the trigger's own sentence
    // would let the comparison below pass as well.
    QVERIFY2(raised.message().contains(QStringLiteral("PK_CLIENT")), qPrintable(raised.message()));

    TErrorHandler handler;
    configureAsProgram(handler);
    handler.PrepareError(error);
    // The number 72 has to be cut out of the server's message by the translation; in this case no
    // sentence came with the error.
    QCOMPARE(handler.message(), kTakenText.arg(72));
    QVERIFY(!handler.saveLog());
}

void TestErrorHandler::shouldShowDuplicateNumberRefusalInErrorWindow()
{
    if (db().scalar(QStringLiteral("select count(*) from CLIENT where ID = 73")).toInt() == 0)
        db().exec(QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (73, 'A', '1');"));
    const std::exception_ptr error =
        refusal(db(), QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (73, 'B', '1')"));
    QVERIFY(error);

    TErrorHandler handler;
    configureAsProgram(handler);
    QString shownMessage;
    QString shownDetails;
    QTimer timer;
    // handleException() does not return while the form is open, so the form is read from a timer
    // that runs inside its event loop. The texts are copied before reject(), because the form may
    // no longer exist once the call has returned.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TrFormErrorMes *>(QApplication::activeModalWidget());
        if (!form)
            return;
        shownMessage = form->LMessage->text();
        shownDetails = form->MError->toPlainText();
        form->reject();
    });
    timer.start(10);
    handler.handleException(error);
    QCOMPARE(shownMessage, kTakenText.arg(73));
    QVERIFY2(!shownMessage.contains(QStringLiteral("At trigger")), qPrintable(shownMessage));
    QVERIFY2(shownDetails.contains(QStringLiteral("At trigger 'CLIENT_NUMBER_TAKEN'")),
             qPrintable(shownDetails));
}

// Takes the constraints and exceptions from the database's own system tables, composes for each
// the message the server would send, and passes it through the shipped translation. A constraint
// added to the schema without a sentence in that file therefore makes this test fail.
void TestErrorHandler::shouldTranslateEveryConstraintAndExceptionOfSchema()
{
    TErrorHandler handler;
    handler.setIniFile(QStringLiteral("/nonexistent/MercErr.ini"));
    QVERIFY(QFile::exists(kShipped));
    handler.setIniFile(kShipped);
    // TranslateDBMessage() is called directly below, without an error being handled first, so the
    // file has to be loaded explicitly.
    handler.reloadTranslation();
    QVERIFY(handler.hasTranslation());

    // Each constraint's refusal as the server words it, its lines joined as the formatter
    // gives them to the translation.
    const QList<QVariantList> constraints = db().rows(QStringLiteral(
        "select trim(c.rdb$constraint_name), trim(c.rdb$constraint_type), "
        "trim(c.rdb$relation_name), trim(c.rdb$index_name) from rdb$relation_constraints c "
        "join rdb$relations r on r.rdb$relation_name = c.rdb$relation_name "
        "where coalesce(r.rdb$system_flag, 0) = 0 and c.rdb$relation_name <> 'T_ERR' "
        "and c.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY', 'CHECK')"));
    // Guards against a query that finds little or nothing, in which case the loop below would pass
    // without checking anything.
    QVERIFY(constraints.size() > 40);
    QStringList missing;
    // Collects failures instead of stopping at the first, so that one run lists all the sentences
    // still to be written.
    const auto check = [&](const QString &what, const QString &message,
                           const QString &expected = QString()) {
        const QString text = handler.TranslateDBMessage(message);
        // A good sentence starts with a Russian capital, ends with a full stop and has no Latin
        // letter in it. Table or constraint names and unreplaced placeholders that leak into the
        // text are caught this way.
        static const QRegularExpression russian(QStringLiteral("^[А-Я][^A-Za-z]*[.]$"));
        if (text.isEmpty() || !russian.match(text).hasMatch() ||
            (!expected.isEmpty() && text != expected))
            missing << what + QStringLiteral(": ") + (text.isEmpty() ? message : text);
    };
    for (const QVariantList &row : constraints) {
        const QString name = row.at(0).toString();
        const QString type = row.at(1).toString();
        const QString table = row.at(2).toString();
        // The key value as the server tells it: ("CLIENT" = 5, "INVNUMBER" = 6).
        QStringList values;
        // The columns of a compound key must come in index order. The values count up from 5: the
        // list is empty for the first column, which gets 5, and the second gets 6.
        for (const QVariantList &column :
             db().rows(QStringLiteral("select trim(rdb$field_name) from rdb$index_segments "
                                      "where rdb$index_name = '%1' order by rdb$field_position")
                           .arg(row.at(3).toString())))
            values << QStringLiteral("\"%1\" = %2")
                          .arg(column.at(0).toString())
                          .arg(5 + values.size());
        const QString keyValue = QStringLiteral("\nProblematic key value is (%1)")
                                     .arg(values.join(QStringLiteral(", ")));
        if (type == QLatin1String("CHECK")) {
            check(name, QStringLiteral("Operation violates CHECK constraint %1 on view or table %2")
                            .arg(name, table));
        } else if (type == QLatin1String("FOREIGN KEY")) {
            // A foreign key refuses in two situations, a child row without its parent and a parent
            // that still has children. They need different sentences, so both wordings are tried
            // under the same heading.
            const QString head =
                QStringLiteral("violation of FOREIGN KEY constraint \"%1\" on table \"%2\"\n")
                    .arg(name, table);
            check(name,
                  head + QStringLiteral("Foreign key reference target does not exist") + keyValue);
            check(name, head + QStringLiteral("Foreign key references are present for the record") +
                            keyValue);
        } else {
            check(name, QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"%1\" on "
                                       "table \"%2\"")
                                .arg(name, table) +
                            keyValue);
        }
    }
    const QList<QVariantList> exceptions = db().rows(
        QStringLiteral("select trim(rdb$exception_name), rdb$exception_number, rdb$message "
                       "from rdb$exceptions where coalesce(rdb$system_flag, 0) = 0"));
    // An exact count, so adding an exception to the schema or dropping one means changing this
    // number as well.
    QCOMPARE(exceptions.size(), 10);
    for (const QVariantList &row : exceptions) {
        // @1 and @2 are the places for the arguments of an exception. They are filled in here
        // because the server sends the finished text.
        const QString text = row.at(2)
                                 .toString()
                                 .replace(QStringLiteral("@1"), QStringLiteral("5"))
                                 .replace(QStringLiteral("@2"), QStringLiteral("6"));
        // The message consists of the number, the name and the text, one to a line, and the text
        // has to come back unchanged. Name and text are filled in by a single arg() call, so a
        // percent sign within the text is not taken for another place marker.
        check(row.at(0).toString(),
              QStringLiteral("exception %1\n%2\n%3")
                  .arg(row.at(1).toInt())
                  .arg(row.at(0).toString(), text),
              text);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// Checks the order of lookup: the user's file if it exists, otherwise the shipped one. The handler
// keeps what it has loaded, so each change on disk is followed by reloadTranslation().
void TestErrorHandler::shouldReadUsersTranslationFileInsteadOfShippedOne()
{
    TErrorHandler handler;
    configureAsProgram(handler);
    const QString userFile = userIniPath();
    // A file left at this place would take precedence over the shipped one and spoil the first
    // half of the test.
    QFile::remove(userFile);
    handler.reloadTranslation();
    QCOMPARE(handler.translationFilePath(), kShipped);
    const QString message = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint "
                                           "\"PK_CLIENT\" on table \"CLIENT\"\n"
                                           "Problematic key value is (\"ID\" = 4)");
    // The 4 comes from the "Problematic key value" line, not from the constraint's name.
    QCOMPARE(handler.TranslateDBMessage(message), kTakenText.arg(4));

    // Opening a file for writing does not create its folder, so the folder is made first.
    QVERIFY(QDir().mkpath(QFileInfo(userFile).absolutePath()));
    writeFile(userFile, QStringLiteral("[violation of PRIMARY]\n<DEFAULT>=Свой текст\n"));
    handler.reloadTranslation();
    QCOMPARE(handler.translationFilePath(), userFile);
    QCOMPARE(handler.TranslateDBMessage(message), QStringLiteral("Свой текст"));
    // Removed again because later tests set the handler up as the program does and expect the
    // shipped sentences.
    QFile::remove(userFile);

    // A file named with its folder has no default behind it.
    handler.setIniFile(m_dir->filePath(QStringLiteral("MercErr.ini")));
    handler.reloadTranslation();
    // The file named last does not exist in the row's folder. The shipped default is still set on
    // this handler, yet it must not be used for a name that includes a folder.
    QVERIFY(!handler.hasTranslation());
}

void TestErrorHandler::shouldExplainDatabaseOpenInAnotherProgram()
{
    // The stack the embedded engine gives a second program attaching to the same file.
    const std::exception_ptr error = errorOf(engineError(
        {{QStringLiteral("I/O error during \"lock\" operation for file \"/home/anna/mercat.fdb\""),
          335544344,
          -902,
          {}},
         {QStringLiteral("Database already opened with engine instance, incompatible with current"),
          335545107,
          -902,
          {}}}));
    // The handler needs the shipped file here: the sentence about the other program is in neither
    // of the two entries.
    TErrorHandler handler;
    configureAsProgram(handler);
    handler.PrepareError(error);
    QVERIFY2(handler.message().startsWith(
                 QStringLiteral("База данных уже открыта другой программой на этом компьютере")),
             qPrintable(handler.message()));
    // The sentence points the user to this document, so renaming the document means changing the
    // translation too.
    QVERIFY(handler.message().contains(QStringLiteral("docs/deployment.md")));
    QCOMPARE(handler.description().size(), 2);
    QVERIFY(!handler.saveLog());
}

// The expected lines start after the header line, which holds the time and is checked by a pattern
// instead. An entry with details ends with an empty line, hence the empty string at the end of
// each list.
void TestErrorHandler::shouldWriteLogEntryLayout_data()
{
    QTest::addColumn<QString>("window"); // "", "plain", "child"
    QTest::addColumn<bool>("focusControl");
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QStringList>("afterFirstLine");

    // The escapes are decoded into three detail lines. The message "М" appears in none of the
    // lists, because an entry with details leaves the message out.
    const std::exception_ptr threeLines =
        errorOf(EAnyError(QStringLiteral("Т"), QStringLiteral("Строка 1\\nСтрока 2\\nСтрока 3"),
                          QStringLiteral("М")));
    QTest::newRow("window and control, three detail lines")
        << "plain" << true << threeLines
        << QStringList({"Форма: FormClientList, Комитенты", "Элемент: EditName", "Строка 1",
                        "Строка 2", "Строка 3", ""});
    QTest::newRow("window without a control")
        << "plain" << false << threeLines
        << QStringList(
               {"Форма: FormClientList, Комитенты", "Строка 1", "Строка 2", "Строка 3", ""});
    QTest::newRow("no window") << "" << false << threeLines
                               << QStringList({"Строка 1", "Строка 2", "Строка 3", ""});
    // The active document window is named, not the frame around it, although the frame has an
    // object name and a title too.
    QTest::newRow("child window of the frame")
        << "child" << true << threeLines
        << QStringList({"Форма: FormMoving, Движение товаров", "Элемент: EditCode", "Строка 1",
                        "Строка 2", "Строка 3", ""});
}

void TestErrorHandler::shouldWriteLogEntryLayout()
{
    QFETCH(QString, window);
    QFETCH(bool, focusControl);
    QFETCH(std::exception_ptr, error);
    QFETCH(QStringList, afterFirstLine);

    // Owns whichever window the row asks for and stays alive until the entry has been written. In
    // the row without a window it stays null.
    std::unique_ptr<QWidget> top;
    QLineEdit *edit = nullptr;
    if (window == QLatin1String("plain")) {
        top = std::make_unique<QWidget>();
        top->setObjectName(QStringLiteral("FormClientList"));
        top->setWindowTitle(QStringLiteral("Комитенты"));
        auto *layout = new QVBoxLayout(top.get());
        edit = new QLineEdit(top.get());
        edit->setObjectName(QStringLiteral("EditName"));
        layout->addWidget(edit);
        // Keeps Qt from giving the edit the focus when the window becomes active; otherwise the
        // entry would get a line for the control.
        if (!focusControl)
            edit->setFocusPolicy(Qt::NoFocus);
    } else if (window == QLatin1String("child")) {
        auto frame = std::make_unique<QMainWindow>();
        frame->setObjectName(QStringLiteral("MainForm"));
        frame->setWindowTitle(QStringLiteral("Комиссионный магазин"));
        auto *area = new QMdiArea(frame.get());
        frame->setCentralWidget(area);
        // Created without a parent because addSubWindow() wraps it in a sub-window that takes
        // ownership.
        auto *child = new QWidget;
        child->setObjectName(QStringLiteral("FormMoving"));
        child->setWindowTitle(QStringLiteral("Движение товаров"));
        auto *layout = new QVBoxLayout(child);
        edit = new QLineEdit(child);
        edit->setObjectName(QStringLiteral("EditCode"));
        layout->addWidget(edit);
        area->addSubWindow(child)->show();
        top = std::move(frame);
    }
    if (top) {
        top->show();
        // The entry describes the window and control in use at the moment of the error. Activation
        // and focus may arrive later than requested, so the test waits for both before it raises
        // the error.
        QApplication::setActiveWindow(top.get());
        QVERIFY(QTest::qWaitForWindowActive(top.get()));
        if (focusControl) {
            edit->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), edit);
        }
    }

    const QString logPath = m_dir->filePath(QStringLiteral("MercErr.log"));
    TErrorHandler handler;
    handler.setLogFile(logPath);
    handler.setUserName(QStringLiteral("SYSDBA (БД)"));
    handler.setShowForm(false);
    handler.handleException(error);

    QStringList lines = fileText(logPath).split(QLatin1Char('\n'));
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.takeLast(), QString()); // the file ends with a line break
    const QString first = lines.takeFirst();
    // The date and time vary, so only their digits are matched, and anything may stand between the
    // time and the user. The program path is escaped because dots in it would otherwise match any
    // character.
    const QRegularExpression header(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d.* Пользователь: SYSDBA "
                       "\\(БД\\) Программа: ") +
        QRegularExpression::escape(QCoreApplication::applicationFilePath()) + QStringLiteral("$"));
    QVERIFY2(header.match(first).hasMatch(), qPrintable(first));
    QCOMPARE(lines, afterFirstLine);
}

// Calls WriteErrorLog() directly, with the values set by hand. The first entry has no details, so
// its message is written and no empty line follows; the second is written with its details and an
// empty line.
void TestErrorHandler::shouldAppendEntriesAsUtf8()
{
    const QString logPath = m_dir->filePath(QStringLiteral("MercErr.log"));
    // Text already in the file must still be there afterwards, which shows that entries are
    // appended.
    writeFile(logPath, QStringLiteral("старая запись\n"));
    TErrorHandler handler;
    handler.setLogFile(logPath);
    handler.setUserName(QStringLiteral("кассир (ОС)"));

    handler.setMessage(QStringLiteral("Только сообщение"));
    handler.setDescription({});
    handler.WriteErrorLog();
    handler.setMessage(QStringLiteral("Второе"));
    handler.setDescription({QStringLiteral("Подробно")});
    handler.WriteErrorLog();

    QFile f(logPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // One old line, two of the first entry, three of the second and the empty piece after the last
    // line break make 7. Checked first, since the accesses below need that many elements.
    QVERIFY2(lines.size() == 7, qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.at(0), QStringLiteral("старая запись"));
    QVERIFY(lines.at(1).contains(QStringLiteral(" Пользователь: кассир (ОС) Программа: ")));
    QCOMPARE(lines.at(2), QStringLiteral("Только сообщение"));
    QVERIFY(lines.at(3).contains(QStringLiteral(" Пользователь: кассир (ОС) Программа: ")));
    QCOMPARE(lines.at(4), QStringLiteral("Подробно"));
    QCOMPARE(lines.at(5), QString()); // the empty line after the details
    QCOMPARE(lines.at(6), QString()); // after the last line break
    // Looks at the raw bytes, independent of the decoding done above.
    QVERIFY(bytes.contains(QStringLiteral("Подробно").toUtf8()));
}

// Covers the rule for each kind of error: an EAnyError is logged if it has details, a system or
// unregistered error is logged, a dataset error is not, and an engine error is logged while it has
// no translation.
void TestErrorHandler::shouldLogOnlyErrorsThatDeserveIt_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("logged");

    QTest::newRow("program error with details")
        << errorOf(EAnyError(QStringLiteral("Т"), QStringLiteral("Д"), QStringLiteral("М")))
        << true;
    QTest::newRow("program error without details")
        << errorOf(EAnyError(QStringLiteral("Т"), QString(), QStringLiteral("М"))) << false;
    QTest::newRow("system error") << errorOf(ESystemError(QStringLiteral("М"), EIO)) << true;
    QTest::newRow("dataset error") << errorOf(ds::DatabaseError(QStringLiteral("М"))) << false;
    QTest::newRow("engine error without translation")
        << errorOf(engineError({{QStringLiteral("deadlock"), 335544336, -913, {}}})) << true;
    QTest::newRow("unregistered error") << errorOf(std::runtime_error("x")) << true;
    QTest::newRow("silent abort") << errorOf(AbortError()) << false;
}

void TestErrorHandler::shouldLogOnlyErrorsThatDeserveIt()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, logged);

    const QString logPath = m_dir->filePath(QStringLiteral("MercErr.log"));
    TErrorHandler handler;
    handler.setLogFile(logPath);
    handler.setShowForm(false);
    handler.handleException(error);
    // The folder is empty at the start, so the existence of the file alone tells whether an entry
    // was written.
    QCOMPARE(QFile::exists(logPath), logged);
}

// The same name and location are given to the translation file and to the log. The two resolve
// differently only in the default place.
void TestErrorHandler::shouldResolveFileLocations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("iniPath");
    QTest::addColumn<QString>("logPath");

    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString program = QCoreApplication::applicationDirPath();
    // By default the translation file is looked for in the program's folder under the user's
    // configuration, while the log name is left as it is and thus refers to the current folder.
    QTest::newRow("default place")
        << "MercErr.txt" << int(TErrorHandler::flDefault)
        << QDir(config).filePath(QStringLiteral("Mercat/MercErr.txt")) << "MercErr.txt";
    QTest::newRow("program folder") << "MercErr.txt" << int(TErrorHandler::flProgram)
                                    << QDir(program).filePath(QStringLiteral("MercErr.txt"))
                                    << QDir(program).filePath(QStringLiteral("MercErr.txt"));
    // A name that includes a folder is used as given, whatever the location setting.
    QTest::newRow("name with a folder, default place")
        << "/srv/shop/MercErr.txt" << int(TErrorHandler::flDefault) << "/srv/shop/MercErr.txt"
        << "/srv/shop/MercErr.txt";
    // Relative folders count as well: the program folder is not put in front of it.
    QTest::newRow("name with a folder, program folder")
        << "logs/MercErr.txt" << int(TErrorHandler::flProgram) << "logs/MercErr.txt"
        << "logs/MercErr.txt";
    // A name of nothing but spaces counts as no name, so the result is empty and not the bare
    // program folder.
    QTest::newRow("blank name") << "  " << int(TErrorHandler::flProgram) << ""
                                << "";
}

void TestErrorHandler::shouldResolveFileLocations()
{
    QFETCH(QString, name);
    QFETCH(int, location);
    QFETCH(QString, iniPath);
    QFETCH(QString, logPath);

    TErrorHandler handler;
    handler.setIniFile(name);
    handler.setIniLocation(TErrorHandler::FileLocation(location)); // re-applies the name
    handler.setLogFile(name);
    // Here too the location comes after the name, and the path must follow it.
    handler.setLogLocation(TErrorHandler::FileLocation(location));
    QCOMPARE(handler.iniFilePath(), iniPath);
    QCOMPARE(handler.logFilePath(), logPath);
}

// Checks that an entry which cannot be written beside the program ends up in the user's data
// folder. The process number in the name keeps runs side by side from disturbing each other.
void TestErrorHandler::shouldLogToUserDataFolderWhenProgramFolderRefuses()
{
    // A folder in the log's place makes the program folder refuse the file.
    const QString name =
        QStringLiteral("MercErr-refused-%1.log").arg(QCoreApplication::applicationPid());
    const QString blocked = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // A folder cannot be opened as a file, so writing fails for any user, even one who may write
    // to the program folder.
    QVERIFY(QDir().mkpath(blocked));
    TErrorHandler handler;
    handler.setLogFile(name);
    handler.setLogLocation(TErrorHandler::flProgram);
    handler.setShowForm(false);
    const QString fallback = handler.fallbackLogFilePath();
    // Entries are appended, so text left by an earlier run could otherwise satisfy the check.
    QFile::remove(fallback);
    QCOMPARE(fallback, QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                           .filePath(QStringLiteral("Mercat/") + name));

    handler.handleException(errorOf(std::runtime_error("refused")));
    const QString text = fileText(fallback);
    // Both are removed before the check, because a failing check returns at once and would leave
    // them behind.
    QDir(blocked).removeRecursively();
    QFile::remove(fallback);
    QVERIFY2(text.contains(QStringLiteral("Ошибка std::runtime_error: refused")), qPrintable(text));
}

// A log that cannot be written must not keep the user from seeing the error.
void TestErrorHandler::shouldShowWindowWhenLogCannotBeWritten()
{
    TErrorHandler handler;
    handler.setLogFile(QStringLiteral("/nonexistent-folder/MercErr.log"));
    ModalWatcher watcher;
    handler.handleException(errorOf(std::runtime_error("no log")));
    // Exactly one window: the trouble with the log is not announced in a window of its own.
    QCOMPARE(watcher.shown, 1);
    QCOMPARE(watcher.texts, QStringList({"TrFormErrorMes"}));
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent-folder/MercErr.log")));
}

// The ways in which an abort can reach the error code: straight to the handler, through
// ShowError() with and without an installed handler, and out of an event handler.
void TestErrorHandler::shouldIgnoreSilentAbort_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("handler") << "handler";
    QTest::newRow("ShowError") << "ShowError";
    QTest::newRow("ShowError without handler") << "bare";
    QTest::newRow("escaping an event handler") << "event";
}

void TestErrorHandler::shouldIgnoreSilentAbort()
{
    QFETCH(QString, way);

    const QString logPath = m_dir->filePath(QStringLiteral("MercErr.log"));
    auto handler = std::make_unique<TErrorHandler>();
    handler->setLogFile(logPath);
    // A marker: an ignored abort must not touch the handler's values either.
    handler->setMessage(QStringLiteral("unchanged"));
    // The "bare" row needs the state without a handler, so the object is destroyed and not merely
    // left uninstalled.
    if (way != QLatin1String("bare"))
        handler->install();
    else
        handler.reset();

    ModalWatcher watcher;
    if (way == QLatin1String("handler")) {
        handler->handleException(errorOf(AbortError()));
    } else if (way == QLatin1String("event")) {
        // The call is queued and then delivered by the application object, so the exception leaves
        // an event handler as it would in the running program. Only events for this target are
        // sent.
        QObject target;
        QMetaObject::invokeMethod(
            &target, [] { Abort(); }, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(&target);
    } else {
        // HandleException() takes no argument and works on the exception being handled, so it has
        // to be called within a catch block.
        try {
            Abort();
        } catch (...) {
            HandleException();
        }
    }
    // The count is final here: a modal window would have held the calls above until the watcher
    // had closed it.
    QCOMPARE(watcher.shown, 0);
    QVERIFY(!QFile::exists(logPath));
    if (handler)
        QCOMPARE(handler->message(), QStringLiteral("unchanged"));
}

void TestErrorHandler::shouldHandleErrorsEscapingEventHandlers_data()
{
    QTest::addColumn<QString>("source");

    QTest::newRow("queued call") << "queued";
    QTest::newRow("button slot") << "button";
    QTest::newRow("timer") << "timer";
}

// The errors are thrown from inside event delivery and nothing here catches them. That the test
// goes on at all shows that the application object passed them to the installed handler.
void TestErrorHandler::shouldHandleErrorsEscapingEventHandlers()
{
    QFETCH(QString, source);
    // A plain QApplication would not catch what escapes an event handler, so the rest has meaning
    // only with the program's own class.
    QVERIFY(qobject_cast<TrApplication *>(QCoreApplication::instance()));

    const QString logPath = m_dir->filePath(QStringLiteral("MercErr.log"));
    // Set before the error because the handler's caption is expected to be this title.
    SetApplicationTitle(QStringLiteral("Комиссионный магазин - Mercat"));
    TErrorHandler handler;
    handler.setLogFile(logPath);
    handler.setShowForm(false);
    handler.install();

    const auto fail = [] {
        throw EAnyError(QStringLiteral("Отказ:"), QStringLiteral("подробности"),
                        QStringLiteral("Из обработчика"));
    };
    if (source == QLatin1String("queued")) {
        QObject target;
        QMetaObject::invokeMethod(&target, fail, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(&target);
    } else if (source == QLatin1String("button")) {
        QPushButton button(QStringLiteral("Выплата"));
        QObject::connect(&button, &QPushButton::clicked, fail);
        button.show();
        // The click is only sent once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        // The exception leaves through the mouse release, and the button must not stay pressed
        // because of it.
        QVERIFY(!button.isDown());
    } else {
        // The flag is set before the throw, so the waiting loop ends although the callback never
        // completes. The loop also runs the events that let the timer fire.
        bool fired = false;
        QTimer::singleShot(0, &handler, [&fired, fail] {
            fired = true;
            fail();
        });
        QTRY_VERIFY(fired);
    }
    QCOMPARE(handler.caption(), QStringLiteral("Комиссионный магазин - Mercat"));
    QCOMPARE(handler.titleMessage(), QStringLiteral("Отказ:"));
    QCOMPARE(handler.message(), QStringLiteral("Из обработчика"));
    // The line breaks on both sides show that the details have a line to themselves in the entry.
    QVERIFY(fileText(logPath).contains(QStringLiteral("\nподробности\n")));
}

// Sends errors by each entry point to one installed handler and reads them back from it. It also
// checks who is installed as handlers come and go.
void TestErrorHandler::shouldReportThroughEntryPoints()
{
    TErrorHandler handler;
    handler.setShowForm(false);
    handler.install();
    QCOMPARE(TErrorHandler::installed(), &handler);

    try {
        throw ds::DatabaseError(QStringLiteral("Из блока catch"));
    } catch (...) {
        HandleException();
    }
    QCOMPARE(handler.message(), QStringLiteral("Из блока catch"));

    ApplicationErrorReporter()(errorOf(ESystemError(QStringLiteral("Через перехватчик"), EIO)));
    QCOMPARE(handler.titleMessage(), QStringLiteral("Системная ошибка:"));
    QCOMPARE(handler.message(), QStringLiteral("Через перехватчик"));

    // A null pointer is no error: the call must leave the message of the previous one in place.
    ShowError(std::exception_ptr());
    QCOMPARE(handler.message(), QStringLiteral("Через перехватчик"));

    // The login component reports a failed login through the same handler.
    TrDBConnect connect;
    connect.setErrorReporter(ApplicationErrorReporter());
    connect.reportError(uniqueViolation(db()));
    QCOMPARE(handler.titleMessage(), QStringLiteral("Ошибка при работе с базой данных:"));
    QVERIFY(handler.description().first().startsWith(QStringLiteral("Ошибка сервера 335544665: ")));

    {
        // The handler installed last takes over. When it is destroyed, none is installed: the
        // outer one does not come back, although it still exists, and would have to be installed
        // again.
        TErrorHandler other;
        other.install();
        QCOMPARE(TErrorHandler::installed(), &other);
    }
    QCOMPARE(TErrorHandler::installed(), nullptr);
}

void TestErrorHandler::shouldShowMessageBoxWithoutInstalledHandler()
{
    // The state this test needs. It holds because a handler withdraws itself when destroyed, and
    // the earlier tests keep theirs as local objects.
    QCOMPARE(TErrorHandler::installed(), nullptr);
    ModalWatcher watcher;
    ShowError(errorOf(std::runtime_error("Без обработчика")));
    QCOMPARE(watcher.shown, 1);
    // A remembered text, not a class name, shows that a plain message box was used. It holds the
    // bare what(), without the advice that the handler adds.
    QCOMPARE(watcher.texts, QStringList({"Без обработчика"}));
}

// The application object of the program itself, so that errors escaping event handlers
// take the program's way.
int main(int argc, char *argv[])
{
    TrApplication app(argc, argv);
    // Keeps font sizes in the windows independent of the resolution of the screen in use.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is destroyed first, and the shared database goes while
    // the application object still exists.
    TestErrorHandler tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_errorhandler.moc"
