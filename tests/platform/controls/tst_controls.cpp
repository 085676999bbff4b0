// The data-aware controls over a memory table of goods: what each shows (display text without
// focus, edit text with it) and formats, what it writes on leaving, on a post and on Enter,
// null for an empty control, refused input kept with its reason.
#include "TestControls.h"

#include "ControlsTestBed.h"

#include "platform/controls/CalcEdit.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/DatabaseError.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

using namespace ds;
using namespace ctl;

// Runs once, before every test. The expected texts use the Russian decimal comma and group
// separator, so the locale has to be set before the first control is made.
void TestControls::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    catchUserMessages();
}

// Qt Test calls this before each data row as well as each test function, so a check that exactly
// one message came counts only its own row's messages.
void TestControls::init()
{
    userMessages().clear();
}

// ---------------------------------------------------------------- showing

void TestControls::shouldShowFieldValueWithAndWithoutFocus_data()
{
    // The expected texts all come from the first goods row. "display" is the text without the
    // focus, "editing" the text with it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("editing");

    QTest::newRow("edit") << "edit"
                          << "NAME"
                          << "Сапоги"
                          << "Сапоги";
    // PRICE is 1234.5: grouped for display, but without separators while it is edited.
    QTest::newRow("number edit groups thousands")
        << "number"
        << "PRICE" << ru("1 234,5") << QStringLiteral("1234,5");
    // The two fixed decimals pad the display text only; the edit text keeps the short "1234,5".
    QTest::newRow("calculator edit with two decimals")
        << "calc"
        << "PRICE" << ru("1 234,50") << QStringLiteral("1234,5");
    QTest::newRow("spin edit") << "spin"
                               << "ID"
                               << "1"
                               << "1";
    QTest::newRow("date edit") << "date"
                               << "DT"
                               << "05.03.2024"
                               << "05.03.2024";
    QTest::newRow("memo") << "memo"
                          << "NOTE"
                          << "Две\nстроки"
                          << "Две\nстроки";
    QTest::newRow("lookup by key field") << "lookup"
                                         << "DEPART"
                                         << "Одежда"
                                         << "Одежда";
    QTest::newRow("lookup by lookup field") << "lookupfield"
                                            << "DepartLookup"
                                            << "Одежда"
                                            << "Одежда";
    QTest::newRow("check box") << "check"
                               << "FLAG"
                               << "[x]"
                               << "[x]";
    // Field TYPE holds "0" in this row and the next. The radio group is read back as that value,
    // the combo box as the matching item's text.
    QTest::newRow("radio group") << "radio"
                                 << "TYPE"
                                 << "0"
                                 << "0";
    QTest::newRow("list of items") << "combo"
                                   << "TYPE"
                                   << "Юридическое лицо"
                                   << "Юридическое лицо";
    // An empty "editing" text marks a control that is not edited; the test stops after checking
    // what it displays.
    QTest::newRow("static text") << "text"
                                 << "NAME"
                                 << "Сапоги"
                                 << "";
}

// Goes through three states of one control: before it has had the focus, focused with the dataset
// in edit mode, and left again. The last comparison shows that the display text returns even
// though the record has not been posted.
void TestControls::shouldShowFieldValueWithAndWithoutFocus()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, display);
    QFETCH(QString, editing);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    QCOMPARE(shownState(c), display);
    if (editing.isEmpty())
        return;
    // Editing shows the edit text while the control has the focus.
    bed.goods->edit();
    ControlsBed::focus(c);
    QCOMPARE(shownState(c), editing);
    leave(c);
    QCOMPARE(shownState(c), display);
}

void TestControls::shouldFormatNumbersByDisplayFormat_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    // The part before the semicolon formats positive values, the part after it negative ones. The
    // comma turns on grouping and each "#" is a decimal shown only when needed: 1234.5 gives "1
    // 234,5", while -1234567.125 uses all three decimals.
    const QString qty = QStringLiteral(",0.###;-,0.###");
    QTest::newRow("quantity with thousands") << qty << 3 << 1234.5 << ru("1 234,5");
    QTest::newRow("quantity negative") << qty << 3 << -3.0 << "-3";
    QTest::newRow("quantity below one") << qty << 3 << 0.3 << "0,3";
    QTest::newRow("quantity three decimals") << qty << 3 << -1234567.125 << ru("-1 234 567,125");
    QTest::newRow("quantity zero") << qty << 3 << 0.0 << "0";
    // Zeros after the point are always filled, so -0.5 becomes "-0,50" and 0 becomes "0,00".
    const QString money = QStringLiteral(",0.00;-,0.00");
    QTest::newRow("money with thousands") << money << 2 << 1234.5 << ru("1 234,50");
    QTest::newRow("money negative") << money << 2 << -0.5 << "-0,50";
    QTest::newRow("money zero") << money << 2 << 0.0 << "0,00";
    QTest::newRow("money million") << money << 2 << 1000000.0 << ru("1 000 000,00");
    // With "#" alone a zero has no digit to show and the text is empty, and without a comma 1234
    // stays ungrouped.
    QTest::newRow("whole number") << "#" << 0 << 15.0 << "15";
    QTest::newRow("whole number zero shows nothing") << "#" << 0 << 0.0 << "";
    QTest::newRow("whole number without groups") << "#" << 0 << 1234.0 << "1234";
    QTest::newRow("whole number negative") << "#" << 0 << -7.0 << "-7";
    // Without a picture the number is written plainly: no groups, and no padding to the two
    // decimals allowed.
    QTest::newRow("no picture") << "" << 2 << 1234.5 << "1234,5";
}

// Runs one picture through a bound and an unbound edit, which have to agree. The bound one gets
// its value through the field and a post, the other directly through setValue().
void TestControls::shouldFormatNumbersByDisplayFormat()
{
    QFETCH(QString, picture);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, shown);

    ControlsBed bed;
    // The cast is unchecked, so the kind passed to add() must give a DBNumberEdit. The decimals
    // and picture set by add() are replaced by those of the row.
    auto *bound = static_cast<DBNumberEdit *>(bed.add(QStringLiteral("number"), "PRICE"));
    bound->setDecimals(decimals);
    bound->setDisplayFormat(picture);
    auto *plain = new NumberEdit(bed.dialog.get());
    // An unbound edit shows zero as empty by default, which would break the rows that expect "0"
    // or "0,00".
    plain->setZeroEmpty(false);
    plain->setDecimals(decimals);
    plain->setDisplayFormat(picture);
    bed.layout->insertWidget(0, plain);
    QVERIFY(bed.show());

    bed.goods->edit();
    fieldOf(bed, "PRICE")->setValue(value);
    bed.goods->post();
    plain->setValue(value);
    QCOMPARE(bound->text(), shown);
    QCOMPARE(plain->text(), shown);
}

// Showing zero as empty changes the text only. The number behind it stays 0 and a bound field
// stays 0 too, not null.
void TestControls::shouldShowZeroAsZeroUnlessZeroEmpty()
{
    ControlsBed bed;
    auto *bound = static_cast<DBNumberEdit *>(bed.add(QStringLiteral("calc"), "PRICE"));
    auto *percent = new CalcEdit(bed.dialog.get());
    percent->setDecimals(0);
    percent->setRange(-100, 10000);
    bed.layout->insertWidget(0, percent);
    QVERIFY(bed.show());
    bed.goods->edit();
    // There is no post here: the bound edit has to follow the field while the record is still
    // being edited.
    fieldOf(bed, "PRICE")->setValue(0.0);

    // Edits not bound to data show 0 as empty unless told; bound ones show it.
    percent->setValue(0);
    QCOMPARE(percent->text(), QString());
    QCOMPARE(percent->value(), 0.0);
    // The switch alone has to redraw the text; the value is not set again.
    percent->setZeroEmpty(false);
    QCOMPARE(percent->text(), QStringLiteral("0"));
    QCOMPARE(bound->text(), QStringLiteral("0,00"));
    bound->setZeroEmpty(true);
    QCOMPARE(bound->text(), QString());
    QVERIFY(!fieldOf(bed, "PRICE")->isNull());
}

// ---------------------------------------------------------------- writing

void TestControls::shouldWriteTypedValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("way");

    // One typed input and the value it should leave in the field. The type held by the expected
    // variant decides how compareValue() compares it.
    struct Case
    {
        const char *name, *kind, *field, *typed;
        QVariant expected;
    };
    // QTY is edited with three decimals, so "1,23456" is stored as 1.235. The group blank typed
    // here is an ordinary space, not the no-break space used for display. A two-digit year is read
    // as 2023, and eight digits without points as day, month, year.
    const QList<Case> cases = {
        {"edit", "edit", "NAME", "Ботинки", QStringLiteral("Ботинки")},
        {"number with comma", "number", "QTY", "1234,567", 1234.567},
        {"number with group blank", "number", "QTY", "1 234,5", 1234.5},
        {"number with point", "number", "QTY", "2.5", 2.5},
        {"number rounded to decimals", "number", "QTY", "1,23456", 1.235},
        {"calculator edit", "calc", "PRICE", "99,99", 99.99},
        {"spin edit", "spin", "ID", "42", 42},
        {"date", "date", "DT", "07.08.2023", QDate(2023, 8, 7)},
        {"date short", "date", "DT", "7.8.23", QDate(2023, 8, 7)},
        {"date digits only", "date", "DT", "07082023", QDate(2023, 8, 7)},
        {"memo", "memo", "NOTE", "Новая заметка", QStringLiteral("Новая заметка")},
    };
    // Every case is repeated for every way of finishing the input: 11 cases by 3 ways, less the
    // memo on Enter, makes 32 rows. The way is part of the row name to keep names unique.
    for (const char *way : {"leave", "post", "enter"}) {
        for (const Case &c : cases) {
            // The names are plain char pointers, and comparing those directly would compare
            // addresses; QByteArray compares the text.
            if (QByteArray(c.kind) == "memo" && QByteArray(way) == "enter")
                continue; // Enter starts a new line in a memo
            QTest::addRow("%s on %s", c.name, way)
                << c.kind << c.field << QString::fromUtf8(c.typed) << c.expected << way;
        }
    }
}

// Types into a control and finishes in one of three ways, each with its own expected dataset
// state, then checks the field in the same manner for all.
void TestControls::shouldWriteTypedValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);
    QFETCH(QString, way);

    ControlsBed bed;
    // With automatic editing off, typing cannot start an edit by itself, so the explicit edit()
    // before retype() is what makes the control writable.
    bed.source->setAutoEdit(false);
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    bed.goods->edit();
    retype(c, typed);
    Field *f = bed.goods->fieldByName(field);

    if (way == u"leave") {
        // Leaving writes the text to the field but does not post, so the record is still being
        // edited.
        leave(c);
        QCOMPARE(bed.goods->state(), DatasetState::Edit);
    } else if (way == u"post") {
        // The control still has the focus and its text has not been written by leaving, so the
        // post itself has to collect it.
        bed.goods->post();
        QCOMPARE(bed.goods->state(), DatasetState::Browse);
    } else {
        // Enter passes from the control to the default OK button, whose handler posts and accepts.
        // The errors are checked first so that a failure shows the reason and not just a wrong
        // dialog result.
        QTest::keyClick(c, Qt::Key_Return);
        QVERIFY2(bed.postErrors.isEmpty(), qPrintable(bed.postErrors.join(u'\n')));
        QCOMPARE(bed.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(bed.goods->state(), DatasetState::Browse);
    }
    compareValue(f->value(), expected);
    QVERIFY(userMessages().isEmpty());
}

void TestControls::shouldMakeFieldNullWhenEmptied_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");

    QTest::newRow("edit") << "edit"
                          << "NAME";
    QTest::newRow("number edit") << "number"
                                 << "QTY";
    QTest::newRow("calculator edit") << "calc"
                                     << "PRICE";
    QTest::newRow("spin edit") << "spin"
                               << "ID";
    QTest::newRow("date edit") << "date"
                               << "DT";
    QTest::newRow("memo") << "memo"
                          << "NOTE";
}

// The emptied control is left but the record is not posted, so the required NAME can be null here
// without the post's checks coming in.
void TestControls::shouldMakeFieldNullWhenEmptied()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    bed.goods->edit();
    Field *f = bed.goods->fieldByName(field);
    // Guards the test itself: were the field null from the start, the check after leaving would
    // prove nothing.
    QVERIFY(!f->isNull());
    ControlsBed::focus(c);
    clearText(c);
    leave(c);
    QVERIFY2(f->isNull(), qPrintable(f->asString()));
    QCOMPARE(shownState(c), QString());
}

// "reason" is a piece of the expected message, not the whole of it. The limits matter in the rows
// whose reason names a range; the rest pass 0 and 0.
void TestControls::shouldRefuseBadInputKeepingText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");

    QTest::newRow("number out of range") << "number"
                                         << "QTY" << 0.0 << 100.0 << "150"
                                         << "от 0 до 100";
    QTest::newRow("number not a number") << "number"
                                         << "QTY" << 0.0 << 0.0 << "12abc"
                                         << "не является числом";
    QTest::newRow("number with two commas") << "number"
                                            << "QTY" << 0.0 << 0.0 << "1,2,3"
                                            << "не является числом";
    QTest::newRow("spin below range") << "spin"
                                      << "ID" << 1.0 << 999999999.0 << "0"
                                      << "от 1 до 999999999";
    // The text is a proper number, but a spin edit takes whole ones only, so the reason differs
    // from that of "12abc".
    QTest::newRow("spin fraction") << "spin"
                                   << "ID" << 0.0 << 0.0 << "1,5"
                                   << "целым";
    QTest::newRow("calculator below range") << "calc"
                                            << "PRICE" << -100.0 << 10000.0 << "-101"
                                            << "от -100 до 10000";
    // The text has the shape of a date, yet January has no day 32, so the check has to go beyond
    // the pattern. February 30 in the next row tests the same for a shorter month.
    QTest::newRow("date with no such day") << "date"
                                           << "DT" << 0.0 << 0.0 << "32.01.2024"
                                           << "не является датой";
    QTest::newRow("date of February 30") << "date"
                                         << "DT" << 0.0 << 0.0 << "30.02.2024"
                                         << "не является датой";
    QTest::newRow("no date at all") << "date"
                                    << "DT" << 0.0 << 0.0 << "завтра"
                                    << "не является датой";
    // A plain edit takes any characters, but ID is an integer field, so "12x" is refused for what
    // the field can hold.
    QTest::newRow("edit over whole-number field") << "edit"
                                                  << "ID" << 0.0 << 0.0 << "12x"
                                                  << "не является целым числом";
}

// Tries the same bad text twice, by leaving and by posting. Typing happens only once: the second
// half depends on the first having kept the text and the edit state.
void TestControls::shouldRefuseBadInputKeepingText()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, reason);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    // For a control that is not a NumberEdit the cast gives null and the limits of the row go
    // unused.
    if (auto *n = qobject_cast<NumberEdit *>(c))
        n->setRange(minimum, maximum);
    QVERIFY(bed.show());
    bed.goods->edit();
    Field *f = bed.goods->fieldByName(field);
    // A copy taken before typing, to show later that the refused text never reached the field.
    const QVariant before = f->value();

    // Leaving: told once, the text stays, the focus comes back, the field keeps its value.
    retype(c, typed);
    leave(c);
    QCOMPARE(userMessages().size(), 1);
    QVERIFY2(userMessages().first().contains(reason), qPrintable(userMessages().first()));
    QCOMPARE(QApplication::focusWidget(), c);
    QCOMPARE(shownState(c), typed);
    QCOMPARE(f->value(), before);

    // Posting: refused with the same reason, still editing, the text still there, no second
    // message of the control's own.
    userMessages().clear();
    try {
        // The post has to throw for the test to pass; going on to the next line fails it.
        bed.goods->post();
        QFAIL("the post went through");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QCOMPARE(bed.goods->state(), DatasetState::Edit);
    QCOMPARE(shownState(c), typed);
    // A message may be queued rather than given at once. Without running the events here, the
    // check below could pass before such a message arrived.
    QCoreApplication::processEvents();
    QVERIFY(userMessages().isEmpty());
}

// Defines main() with the application object that widgets need. The class is spread over several
// source files, and this line may stand in only one of them.
QTEST_MAIN(TestControls)
