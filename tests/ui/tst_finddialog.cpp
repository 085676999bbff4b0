// The find dialog and its finder over a table of a real database: the column offered, the
// case and match options, find next from the record after the one found or from the record
// the user moved to, a search that finds nothing, find next past the last match, a cancelled
// dialog, the history of texts, and a search that the server answers without the table being
// read into the client.

#include "platform/dataset/DataSource.h"
#include "platform/dataset/SqlTable.h"
#include "platform/errors/EAnyError.h"
#include "platform/resources/ApplicationTitle.h"
#include "tests/fixtures/TempDatabase.h"
#include "ui/TrCommonFindDlg.h"
#include "ui/TrDBGrid.h"
#include "ui/TrLocateDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// What a user does in the dialog of a first search.
struct Answer
{
    // The caption shown in the field list, not the field's name in the table: "Фамилия", not NAME.
    QString field;
    QString text;
    bool caseInsensitive = true;
    // False accepts a match only at the start of the value, true accepts it anywhere inside: with
    // "ива", Сиваков is found only when this is true.
    bool atEntry = false;
    // When set, the driver presses Cancel before it looks at the other members, so they can stay
    // at their defaults.
    bool cancel = false;
};

// Answers the find dialogs and message boxes that come up, remembering the boxes' texts.
class Driver
{
public:
    // A modal dialog holds up the test inside ExecuteFind until it is closed, but its own event
    // loop still fires this timer. That is how the dialog gets answered, so a Driver must exist
    // before the call that opens one.
    Driver()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    // One answer serves one dialog. While this is empty a find dialog stays open untouched, so a
    // test sets it again before each first search.
    std::optional<Answer> answer;
    // One text per box in order of appearance, so an empty list means that no message came up.
    QStringList boxes;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            boxes << box->text();
            // A wrong title is added to the text, so that a test comparing only texts fails on it
            // too.
            if (box->windowTitle() != ApplicationTitle())
                boxes.last() += QStringLiteral(" (title: ") + box->windowTitle() + u')';
            // Closing the box lets the ExecuteFind that waits on it return to the test.
            box->accept();
            return;
        }
        auto *dlg = qobject_cast<TrCommonFindDlg *>(w);
        // A dialog that is not ready, or has no answer waiting, is left for a later tick.
        if (!dlg || !answer || !dlg->Criteria->isEnabled())
            return;
        const Answer a = *answer;
        // Cleared before any button is pressed, so the next tick cannot fill in the same answer
        // again.
        answer.reset();
        if (a.cancel) {
            dlg->CancelBtn->click();
            return;
        }
        // A caption that is not in the list gives index -1, which leaves no field selected.
        dlg->FieldBox->setCurrentIndex(dlg->FieldBox->findText(a.field));
        dlg->ValueBox->setEditText(a.text);
        // Despite its name, the box is checked to ignore case.
        dlg->CaseSens->setChecked(a.caseInsensitive);
        dlg->FindAtEntry->setChecked(a.atEntry);
        // A click on a disabled button does nothing, and this button is disabled while the text is
        // blank, so the text has to be filled in first.
        dlg->FindBtn->click();
    }
    QTimer m_timer;
};

} // namespace

// The database is made once for the whole class, while the table, its data source link and the
// finder are renewed for each test and each data row. Position, labels and search state therefore
// never carry over from one test to another.
class TestFindDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldFindAsTheOptionsSay_data();
    void shouldFindAsTheOptionsSay();
    void shouldGoOnFromTheRecordTheUserMovedTo();
    void shouldLeaveTheRecordWhereItWasWhenNothingIsFound();
    void shouldStayOnTheLastMatchWhenFindNextGoesPastIt();
    void shouldLeaveFindNextUnavailableAfterACancel();
    void shouldSearchAfreshInAnotherTable();
    void shouldOfferTheGridsTextColumnsOnly();
    void shouldKeepSixteenTextsInTheHistory();
    void shouldRefuseASearchWithoutText();
    void shouldRefuseWhileTheDataIsEdited();
    void shouldFindWithoutReadingTheTableIntoTheClient();

private:
    // Every ID the finder stands on: the first search, then find next until nothing is found.
    QList<int> visit(const Answer &answer, QStringList *boxes = nullptr);
    // Reads the shared table only. A test that searches a table of its own has to read the ID from
    // that one.
    int currentId() const { return m_table->fieldByName(QStringLiteral("ID"))->asInteger(); }
    // Moves the record through the table and not through the finder, as a user's own move would.
    void standOn(int id) { QVERIFY(m_table->locate(QStringLiteral("ID"), id)); }

    // Members are destroyed in reverse order, so the database outlives the table and the finder
    // that work on it.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ds::SqlTable> m_table;
    ds::DataSource m_source;
    std::unique_ptr<TrLocateDlg> m_locate;
};

void TestFindDialog::initTestCase()
{
    // Dates are searched as they are shown, so the rows that look for "04.03.1971" and ".12."
    // depend on this locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The driver compares the title of each message box with this one.
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
    m_db = std::make_unique<TempDatabase>(QStringLiteral("find"));
    // The names differ in where "ива" stands and in its case: at the start in 2, 4 and 6, inside
    // in 3, in small letters in 3 and 6. Records 2 and 5 share a date and 4 has none. The note of
    // record 1 holds "иванов", which a search by name must not find.
    m_db->exec(QStringLiteral(
        "CREATE TABLE FIND_PERSON (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
        "NOTE BLOB SUB_TYPE TEXT, BORN DATE);"
        "CREATE INDEX FIND_PERSON_NAME ON FIND_PERSON (NAME);"
        "INSERT INTO FIND_PERSON VALUES (1, 'Петров', 'иванов брат', '1970-01-02');"
        "INSERT INTO FIND_PERSON VALUES (2, 'Иванов', NULL, '1971-03-04');"
        "INSERT INTO FIND_PERSON VALUES (3, 'Сиваков', NULL, '1972-05-06');"
        "INSERT INTO FIND_PERSON VALUES (4, 'Иванова', NULL, NULL);"
        "INSERT INTO FIND_PERSON VALUES (5, 'Смирнов', NULL, '1971-03-04');"
        "INSERT INTO FIND_PERSON VALUES (6, 'иванченко', NULL, '1980-12-31');"));
}

void TestFindDialog::init()
{
    m_table = std::make_unique<ds::SqlTable>();
    m_table->setObjectName(QStringLiteral("Persons"));
    m_table->setDatabase(&m_db->db());
    m_table->setTableName(QStringLiteral("FIND_PERSON"));
    // The expected lists of IDs rely on this order, since the finder goes through the records as
    // the table sorts them.
    m_table->setIndexFieldNames(QStringLiteral("ID"));
    m_table->open();
    // These labels become the captions offered in the dialog, and the tests choose fields by them.
    m_table->fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("Номер"));
    m_table->fieldByName(QStringLiteral("NAME"))->setDisplayLabel(QStringLiteral("Фамилия"));
    m_table->fieldByName(QStringLiteral("NOTE"))->setDisplayLabel(QStringLiteral("Заметка"));
    m_table->fieldByName(QStringLiteral("BORN"))->setDisplayLabel(QStringLiteral("Родился"));
    m_table->first();
    m_source.setDataset(m_table.get());
    m_locate = std::make_unique<TrLocateDlg>();
    m_locate->setDataSource(&m_source);
}

void TestFindDialog::cleanup()
{
    // The finder goes first because it holds a pointer to the data source. The source then lets go
    // of the table before the table is destroyed.
    m_locate.reset();
    m_source.setDataset(nullptr);
    m_table.reset();
}

QList<int> TestFindDialog::visit(const Answer &answer, QStringList *boxes)
{
    Driver driver;
    driver.answer = answer;
    QList<int> ids;
    // True starts a first search through the dialog, false repeats the last one without it.
    m_locate->ExecuteFind(true);
    // A box at this point means that the first search found nothing, so the current record is not
    // a match and the list stays empty.
    if (!driver.boxes.isEmpty()) {
        if (boxes)
            *boxes = driver.boxes;
        return ids;
    }
    ids << currentId();
    // The limit ends the loop even if the finder never reports the end; the test then fails on a
    // list that is too long. For matches 2, 3, 4, 6 the first search gives 2, three calls give the
    // others and the fourth brings the box.
    for (int i = 0; i < 10 && driver.boxes.isEmpty(); ++i) {
        m_locate->ExecuteFind(false);
        // After the box the record is still the last match, and adding it would list it twice.
        if (driver.boxes.isEmpty())
            ids << currentId();
    }
    if (boxes)
        *boxes = driver.boxes;
    return ids;
}

void TestFindDialog::shouldFindAsTheOptionsSay_data()
{
    // The names here must be the same as those that QFETCH asks for in the test.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("atEntry");
    QTest::addColumn<QList<int>>("found");

    using L = QList<int>;
    // Иванов, Иванова and иванченко begin with the text once case is ignored. Сиваков has it from
    // the second letter, so record 3 is left out.
    QTest::newRow("at the start, any case: Иванов, not Сиваков")
        << "Фамилия"
        << "ива" << true << false << L{2, 4, 6};
    QTest::newRow("anywhere, any case: Сиваков too") << "Фамилия"
                                                     << "ива" << true << true << L{2, 3, 4, 6};
    QTest::newRow("at the start, this case: not Иванов") << "Фамилия"
                                                         << "ива" << false << false << L{6};
    // Small "ива" stands inside Сиваков and at the start of иванченко. Иванов and Иванова have it
    // only with a capital letter.
    QTest::newRow("anywhere, this case") << "Фамилия"
                                         << "ива" << false << true << L{3, 6};
    QTest::newRow("blanks around the text are dropped") << "Фамилия"
                                                        << "  смир " << true << false << L{5};
    // Иванов is one letter shorter than the text, so record 2 does not match.
    QTest::newRow("a whole name") << "Фамилия"
                                  << "Иванова" << true << false << L{4};
    QTest::newRow("a number as it is shown") << "Номер"
                                             << "3" << true << false << L{3};
    // Two records share this date, so find next has to work on a date as well. The empty date of
    // record 4 matches nothing.
    QTest::newRow("a date as it is shown") << "Родился"
                                           << "04.03.1971" << true << false << L{2, 5};
    QTest::newRow("part of a date anywhere") << "Родился"
                                             << ".12." << true << true << L{6};
}

void TestFindDialog::shouldFindAsTheOptionsSay()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, atEntry);
    QFETCH(QList<int>, found);
    QStringList boxes;
    QCOMPARE(visit({field, text, caseInsensitive, atEntry}, &boxes), found);
    // Find next past the last match says so and stays on it.
    QCOMPARE(boxes, QStringList{QStringLiteral("Подстрока \"%1\" в поле \"%2\" не найдена.")
                                    .arg(text.trimmed(), field)});
    // The record must not run on to the end of the table when no further match exists.
    QCOMPARE(currentId(), found.last());
    // A find next that fails does not end the search: its text, field and options stay for another
    // try.
    QVERIFY(m_locate->previousSearch());
    QCOMPARE(m_locate->lastText(), text.trimmed());
    QCOMPARE(m_locate->lastField(), field);
    QCOMPARE(m_locate->AtEntry, atEntry);
    QCOMPARE(m_locate->caseInsensitive(), caseInsensitive);
}

void TestFindDialog::shouldGoOnFromTheRecordTheUserMovedTo()
{
    Driver driver;
    // The default options apply, any case and at the start, so the matches are 2, 4 and 6.
    driver.answer = Answer{QStringLiteral("Фамилия"), QStringLiteral("ива")};
    m_locate->ExecuteFind(true);
    QCOMPARE(currentId(), 2);
    // From the record found: the next one on.
    m_locate->ExecuteFind(false);
    QCOMPARE(currentId(), 4);
    // The user moves on: the search starts at that record, which is taken too.
    standOn(6);
    m_locate->ExecuteFind(false);
    QCOMPARE(currentId(), 6);
    // Moving back works the same way: record 1 does not match, so the search goes on to 2.
    standOn(1);
    m_locate->ExecuteFind(false);
    QCOMPARE(currentId(), 2);
    QVERIFY(driver.boxes.isEmpty());
}

void TestFindDialog::shouldLeaveTheRecordWhereItWasWhenNothingIsFound()
{
    // Record 3 is neither the first nor the last, so a finder that stopped at either end of the
    // table would be noticed.
    standOn(3);
    QStringList boxes;
    QCOMPARE(visit({QStringLiteral("Фамилия"), QStringLiteral("Зайцев")}, &boxes), QList<int>{});
    QCOMPARE(boxes,
             QStringList{QStringLiteral("Подстрока \"Зайцев\" в поле \"Фамилия\" не найдена.")});
    QCOMPARE(currentId(), 3);
    // A number walked record by record goes back as well.
    QCOMPARE(visit({QStringLiteral("Номер"), QStringLiteral("77")}, &boxes), QList<int>{});
    QCOMPARE(currentId(), 3);
}

void TestFindDialog::shouldStayOnTheLastMatchWhenFindNextGoesPastIt()
{
    Driver driver;
    // Only record 3 begins with this text, so the first find next already goes past the last
    // match.
    driver.answer = Answer{QStringLiteral("Фамилия"), QStringLiteral("Сива")};
    m_locate->ExecuteFind(true);
    QCOMPARE(currentId(), 3);
    m_locate->ExecuteFind(false);
    QCOMPARE(driver.boxes,
             QStringList{QStringLiteral("Подстрока \"Сива\" в поле \"Фамилия\" не найдена.")});
    QCOMPARE(currentId(), 3);
    // And again, from the same record: still nothing after it.
    m_locate->ExecuteFind(false);
    // Each failed call shows its own box, so two calls leave two texts.
    QCOMPARE(driver.boxes.size(), 2);
    QCOMPARE(currentId(), 3);
    QVERIFY(m_locate->previousSearch());
}

void TestFindDialog::shouldLeaveFindNextUnavailableAfterACancel()
{
    Driver driver;
    driver.answer = Answer{QStringLiteral("Фамилия"), QStringLiteral("Иван")};
    m_locate->ExecuteFind(true);
    QCOMPARE(currentId(), 2);
    QVERIFY(m_locate->previousSearch());
    // Away from the match at 2, so that a cancelled dialog that moved the record would show up.
    standOn(5);
    Answer cancel;
    cancel.cancel = true;
    driver.answer = cancel;
    m_locate->ExecuteFind(true);
    QCOMPARE(currentId(), 5);
    // Opening a first search and cancelling it also drops the earlier search that had succeeded.
    QVERIFY(!m_locate->previousSearch());
    // No dialog comes up here: the finder only says that a first search is needed and leaves the
    // record alone.
    m_locate->ExecuteFind(false);
    QCOMPARE(driver.boxes, QStringList{QStringLiteral("Необходимо провести первый поиск.")});
    QCOMPARE(currentId(), 5);
}

void TestFindDialog::shouldSearchAfreshInAnotherTable()
{
    Driver driver;
    driver.answer = Answer{QStringLiteral("Фамилия"), QStringLiteral("Иван")};
    m_locate->ExecuteFind(true);
    QVERIFY(m_locate->previousSearch());
    ds::DataSource other;
    ds::SqlTable persons;
    persons.setDatabase(&m_db->db());
    persons.setTableName(QStringLiteral("FIND_PERSON"));
    persons.open();
    other.setDataset(&persons);
    // A new data source clears the text, the field and the search itself, but the history of texts
    // is kept.
    m_locate->setDataSource(&other);
    QVERIFY(!m_locate->previousSearch());
    QVERIFY(m_locate->lastText().isEmpty());
    QVERIFY(m_locate->lastField().isEmpty());
    QCOMPARE(m_locate->history(), QStringList{QStringLiteral("Иван")});
    // The finder lives until cleanup, while the source and the table are local, so it has to let
    // go of them here.
    m_locate->setDataSource(nullptr);
}

void TestFindDialog::shouldOfferTheGridsTextColumnsOnly()
{
    TrDBGrid grid;
    grid.setDataSource(&m_source);
    const auto column = [](const char *field, const QString &title) {
        TrDBGridColumn c;
        c.fieldName = QLatin1String(field);
        c.title = title;
        return c;
    };
    // GONE is not a field of the table, and the blanks around "Кто" must be cut off in the
    // caption.
    grid.setColumns({column("NAME", QStringLiteral("  Кто ")),
                     column("NOTE", QStringLiteral("Заметка")), column("BORN", QString()),
                     column("GONE", QStringLiteral("Нет"))});
    // From here the captions come from the grid's columns in their order, and ID is missing
    // because the grid has no column for it.
    m_locate->setDBGrid(&grid);
    QStringList captions;
    for (const auto &[caption, field] : m_locate->offeredFields())
        captions << caption;
    // The memo is not offered, a column without a title shows the field's name, a column
    // without its field is left out.
    QCOMPARE(captions, (QStringList{QStringLiteral("Кто"), QStringLiteral("Родился")}));

    // Without a grid: the data set's fields, hidden ones only when asked.
    m_table->fieldByName(QStringLiteral("BORN"))->setVisible(false);
    // Setting a data source takes the finder off the grid and back to the fields of the data set.
    m_locate->setDataSource(&m_source);
    captions.clear();
    for (const auto &[caption, field] : m_locate->offeredFields())
        captions << caption;
    QCOMPARE(captions, (QStringList{QStringLiteral("Номер"), QStringLiteral("Фамилия")}));
    // The hidden date comes back, while the memo stays out in this mode too.
    m_locate->OnlyVisible = false;
    captions.clear();
    for (const auto &[caption, field] : m_locate->offeredFields())
        captions << caption;
    QCOMPARE(captions, (QStringList{QStringLiteral("Номер"), QStringLiteral("Фамилия"),
                                    QStringLiteral("Родился")}));
}

void TestFindDialog::shouldKeepSixteenTextsInTheHistory()
{
    // The dialog is used directly, without the finder and never modal, so no Driver is needed.
    TrCommonFindDlg dialog(m_table.get());
    dialog.setFields(m_locate->offeredFields(), QString());
    QVERIFY(!dialog.FindBtn->isEnabled());
    for (int i = 1; i <= 16; ++i) {
        dialog.setText(QStringLiteral(" текст %1 ").arg(i));
        // Stands in for the user leaving the text box, the moment at which the text, without its
        // outer blanks, enters the history.
        dialog.ValueBoxExit();
    }
    QCOMPARE(dialog.history().size(), 16);
    QCOMPARE(dialog.history().constFirst(), QStringLiteral("текст 16"));
    QCOMPARE(dialog.ValueBox->count(), 16);
    // The same text again is not added twice.
    dialog.setText(QStringLiteral("текст 3"));
    dialog.ValueBoxExit();
    QCOMPARE(dialog.history().size(), 16);
    // The list is full, so the new text goes to the front and the oldest, "текст 1", drops out,
    // leaving "текст 2" last.
    dialog.setText(QStringLiteral("текст 17"));
    dialog.ValueBoxExit();
    QCOMPARE(dialog.history().size(), 16);
    QCOMPARE(dialog.history().constFirst(), QStringLiteral("текст 17"));
    QCOMPARE(dialog.history().constLast(), QStringLiteral("текст 2"));
    QVERIFY(dialog.FindBtn->isEnabled());
    // Blanks alone count as no text.
    dialog.setText(QStringLiteral("   "));
    QVERIFY(!dialog.FindBtn->isEnabled());
}

void TestFindDialog::shouldRefuseASearchWithoutText()
{
    TrCommonFindDlg dialog(m_table.get());
    dialog.setFields(m_locate->offeredFields(), QStringLiteral("Фамилия"));
    QCOMPARE(dialog.FieldBox->currentText(), QStringLiteral("Фамилия"));
    dialog.show();
    dialog.setText(QStringLiteral("  "));
    try {
        // Called directly because the button is disabled for blank text and a click would do
        // nothing. The exception also comes straight to the test instead of passing through Qt's
        // event handling.
        dialog.FindBtnClick();
        QFAIL("no error");
    } catch (const EAnyError &e) {
        QCOMPARE(e.message(), QStringLiteral("Нет строки для поиска."));
    }
    // A refused search leaves the dialog open, so the user can correct the input.
    QVERIFY(dialog.isVisible());
    dialog.setFields({}, QString());
    // A text is given this time, so the refusal can only be about the field.
    dialog.setText(QStringLiteral("Иван"));
    // Makes it possible to enter a caption that the list does not contain.
    dialog.FieldBox->setEditable(true);
    dialog.FieldBox->setEditText(QStringLiteral("Отчество"));
    try {
        dialog.FindBtnClick();
        QFAIL("no error");
    } catch (const EAnyError &e) {
        QCOMPARE(e.message(), QStringLiteral("Не найдено поле \"Отчество\"."));
    }
    QVERIFY(dialog.isVisible());
}

void TestFindDialog::shouldRefuseWhileTheDataIsEdited()
{
    m_table->edit();
    QVERIFY(!m_locate->searchAvailable());
    try {
        // The error comes before any dialog is shown, which is why this test has no Driver to
        // answer one.
        m_locate->ExecuteFind(true);
        QFAIL("no error");
    } catch (const EAnyError &e) {
        QCOMPARE(e.message(), QStringLiteral("Поиск недоступен."));
    }
    // Cancelling also leaves the record unchanged for the tests that share the database.
    m_table->cancel();
    QVERIFY(m_locate->searchAvailable());
    m_locate->setDataSource(nullptr);
    QVERIFY(!m_locate->searchAvailable());
}

void TestFindDialog::shouldFindWithoutReadingTheTableIntoTheClient()
{
    // The terminator is switched to ^ so that the semicolons inside the block do not end the
    // statement early.
    m_db->exec(
        QStringLiteral("CREATE TABLE FIND_MANY (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40));"
                       "SET TERM ^ ;"
                       "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
                       "INSERT INTO FIND_MANY VALUES (:I, 'Товар ' || :I); I = I + 1; END END^"
                       "SET TERM ; ^"));
    ds::SqlTable many;
    many.setDatabase(&m_db->db());
    many.setTableName(QStringLiteral("FIND_MANY"));
    many.setIndexFieldNames(QStringLiteral("ID"));
    many.open();
    many.fieldByName(QStringLiteral("NAME"))->setDisplayLabel(QStringLiteral("Название"));
    many.first();
    ds::DataSource source;
    source.setDataset(&many);
    m_locate->setDataSource(&source);
    Driver driver;
    // The text fits 1999 and 19990 to 19999, so the first three matches lie at both ends of a long
    // stretch without any. The small first letter also makes the server ignore case.
    driver.answer = Answer{QStringLiteral("Название"), QStringLiteral("товар 1999"), true, true};
    m_locate->ExecuteFind(true);
    QCOMPARE(many.fieldByName(QStringLiteral("ID"))->asInteger(), 1999);
    m_locate->ExecuteFind(false);
    QCOMPARE(many.fieldByName(QStringLiteral("ID"))->asInteger(), 19990);
    m_locate->ExecuteFind(false);
    QCOMPARE(many.fieldByName(QStringLiteral("ID"))->asInteger(), 19991);
    QVERIFY(driver.boxes.isEmpty());
    // The search has gone as far as record 19991 of 20000. Walking there record by record would
    // have buffered nearly all of them, so a small count shows that the server did the looking.
    QVERIFY2(many.bufferCount() < 500, qPrintable(QString::number(many.bufferCount())));
    // The source and the table end with this function, before cleanup destroys the finder.
    m_locate->setDataSource(nullptr);
}

// Creates the QApplication that the widgets need. The .moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
