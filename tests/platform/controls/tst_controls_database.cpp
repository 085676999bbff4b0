// A round trip through a table of a real database: the controls show the stored row, the
// post writes what was typed, and the row read again shows.
#include "TestControls.h"

#include "ControlsTestBed.h"

#include "platform/controls/CalcEdit.h"
#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/SqlTable.h"
#include "tests/fixtures/TempDatabase.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace ds;
using namespace ctl;

// ---------------------------------------------------------------- a real database

void TestControls::shouldRoundTripThroughDatabaseTable()
{
    // Declared before the tables that keep a pointer to its connection, so it is destroyed after
    // them when the test ends.
    TempDatabase tdb(QStringLiteral("controls"));
    // DEPART is filled but not created here, so the temporary database must already have it, along
    // with the row 'Торговый зал' that the test picks later. CTL_GOOD gets one row, with a value
    // for each kind of control bound below.
    tdb.exec(QStringLiteral(
        "create table CTL_GOOD (ID integer not null primary key, NAME varchar(40), "
        "PRICE double precision, QTY numeric(15,3), DT date, FLAG char(1), DEPART integer, "
        "NOTE blob sub_type text);\n"
        "insert into DEPART (DEPID, NAME) values (100, 'Склад');\n"
        "insert into CTL_GOOD values (1, 'Сапоги', 1234.5, 2, '2024-03-05', '1', 100, "
        "'Заметка');"));

    SqlTable departs;
    departs.setObjectName(QStringLiteral("Depart"));
    departs.setDatabase(&tdb.db());
    departs.setTableName(QStringLiteral("DEPART"));
    departs.setIndexFieldNames(QStringLiteral("NAME"));
    departs.open();
    SqlTable goods;
    goods.setObjectName(QStringLiteral("Good"));
    goods.setDatabase(&tdb.db());
    goods.setTableName(QStringLiteral("CTL_GOOD"));
    goods.open();
    DataSource source(&goods);
    // With autoEdit off the controls cannot put the table into editing themselves; the
    // goods.edit() further down is what opens the row for typing.
    source.setAutoEdit(false);

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    // Being generic, the lambda returns the control under its own type, so setters such as
    // setDecimals() can be called on the result without a cast.
    auto bind = [&](auto *control, const char *field) {
        control->setDataSource(&source);
        control->setDataField(QString::fromLatin1(field));
        layout->addWidget(control);
        return control;
    };
    auto *name = bind(new DBEdit(&dialog), "NAME");
    auto *price = bind(new DBCalcEdit(&dialog), "PRICE");
    // Grouping and two fixed decimals: 1234.5 shows as 1 234,50, and 99.9 later as 99,90.
    price->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    auto *qty = bind(new DBNumberEdit(&dialog), "QTY");
    qty->setDecimals(3);
    // Up to three decimals without trailing zeros: the stored 2 shows as "2", not "2,000", while
    // 1234.567 keeps its three digits.
    qty->setDisplayFormat(QStringLiteral(",0.###;-,0.###"));
    auto *day = bind(new DBDateEdit(&dialog), "DT");
    auto *flag = bind(new DBCheckBox(&dialog), "FLAG");
    auto *depart = bind(new DBLookupCombo(&dialog), "DEPART");
    depart->setListDataset(&departs);
    depart->setKeyField(QStringLiteral("DEPID"));
    depart->setListField(QStringLiteral("NAME"));
    auto *note = bind(new DBMemo(&dialog), "NOTE");
    auto *after = new QLineEdit(&dialog);
    layout->addWidget(after);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // What the database holds is shown.
    QCOMPARE(name->text(), QStringLiteral("Сапоги"));
    QCOMPARE(price->text(), ru("1 234,50"));
    QCOMPARE(qty->text(), QStringLiteral("2"));
    QCOMPARE(day->text(), QStringLiteral("05.03.2024"));
    QVERIFY(flag->isChecked());
    QCOMPARE(depart->displayText(), QStringLiteral("Склад"));
    // One row inserted above and one that the database brought with it.
    QCOMPARE(depart->listCount(), 2);
    QCOMPARE(note->toPlainText(), QStringLiteral("Заметка"));

    // Typed values reach the database with the post.
    goods.edit();
    retype(name, QStringLiteral("Ботинки"));
    retype(price, QStringLiteral("99,9"));
    retype(qty, QStringLiteral("1 234,567"));
    // Emptying the date has to store null; that is checked with isNull() below.
    retype(day, QString());
    // Space toggles the box, which started ticked from '1', so '0' must be written.
    flag->setFocus(Qt::TabFocusReason);
    QTest::keyClick(flag, Qt::Key_Space);
    depart->setFocus(Qt::TabFocusReason);
    // Type-ahead: two letters are enough to leave 'Склад' for 'Торговый зал'.
    typeText(depart, QStringLiteral("То"));
    // No step here moves the focus off the memo before the post, so the post itself has to collect
    // the text still pending in the control.
    retype(note, QStringLiteral("Две\nстроки"));
    goods.post();
    QVERIFY(userMessages().isEmpty());

    // The checks below ask the database with SQL instead of the dataset; a value that stayed in
    // the dataset's own buffer would not pass them.
    const QString where = QStringLiteral(" from CTL_GOOD where ID = 1");
    QCOMPARE(tdb.scalar("select NAME" + where).toString(), QStringLiteral("Ботинки"));
    QCOMPARE(tdb.scalar("select PRICE" + where).toDouble(), 99.9);
    QCOMPARE(tdb.scalar("select QTY" + where).toDouble(), 1234.567);
    QVERIFY(tdb.scalar("select DT" + where).isNull());
    QCOMPARE(tdb.scalar("select FLAG" + where).toString(), QStringLiteral("0"));
    // The key of 'Торговый зал' is not set in this test, so the expected number is looked up by
    // name.
    QCOMPARE(
        tdb.scalar("select DEPART" + where).toInt(),
        tdb.scalar(QStringLiteral("select DEPID from DEPART where NAME = 'Торговый зал'")).toInt());
    QCOMPARE(tdb.scalar("select NOTE" + where).toString(), QStringLiteral("Две\nстроки"));

    // Read again, the controls show the stored row.
    goods.close();
    // A closed dataset has no row to show. The empty text also proves that what appears after
    // open() was loaded again and is not left over from typing.
    QCOMPARE(name->text(), QString());
    goods.open();
    QCOMPARE(name->text(), QStringLiteral("Ботинки"));
    QCOMPARE(price->text(), QStringLiteral("99,90"));
    QCOMPARE(qty->text(), ru("1 234,567"));
    // The null date comes back as empty text, not as some default day.
    QCOMPARE(day->text(), QString());
    QVERIFY(!flag->isChecked());
    QCOMPARE(depart->displayText(), QStringLiteral("Торговый зал"));
    QCOMPARE(note->toPlainText(), QStringLiteral("Две\nстроки"));
    dialog.hide();
}
