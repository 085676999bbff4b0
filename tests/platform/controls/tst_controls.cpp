// The data-aware controls over a memory table of goods: what each shows (display text without
// focus, edit text with it), what it writes on leaving, on a post and on Enter, null for an
// empty control, refused input kept with its reason, display formats, read-only browsing, the
// lookup list with its filtered dataset, check box and radio values, spin steps within the
// range, the calculator and the calendar popups, keys that belong to the dialog, the edits not
// bound to data; and one round trip through a table of a real database.
#include "ControlsTestBed.h"

#include "platform/controls/CalcEdit.h"
#include "platform/controls/CalculatorEngine.h"
#include "platform/controls/CalculatorPopup.h"
#include "platform/controls/CalendarPopup.h"
#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/InputErrors.h"
#include "platform/controls/NumberEdit.h"
#include "platform/controls/SpinButtons.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/SqlTable.h"
#include "tests/fixtures/TempDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ds;
using namespace ctl;

namespace {

// The group separator of the Russian locale is a no-break space.
QString ru(const char *text)
{
    QString t = QString::fromUtf8(text);
    t.replace(u' ', QChar(0x00a0));
    return t;
}

void clearText(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
    } else if (auto *m = qobject_cast<DBMemo *>(control)) {
        m->selectAll();
        QTest::keyClick(m, Qt::Key_Backspace);
    }
}

void retype(QWidget *control, const QString &text)
{
    ControlsBed::focus(control);
    clearText(control);
    typeText(control, text);
}

void leave(QWidget *control)
{
    QTest::keyClick(control, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

Field *fieldOf(ControlsBed &bed, const char *name)
{
    return bed.goods->fieldByName(QString::fromLatin1(name));
}

void compareValue(const QVariant &actual, const QVariant &expected)
{
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else if (!expected.isValid())
        QVERIFY2(Field::isNullValue(actual), qPrintable(actual.toString()));
    else
        QCOMPARE(actual, expected);
}

QWidget *ownerAmong(QWidget *w, const QList<QWidget *> &controls)
{
    while (w && !controls.contains(w))
        w = w->parentWidget();
    return w;
}

// A name edit that trims and capitalises, as the program's own name edits do.
class CapitalEdit : public DBEdit
{
public:
    using DBEdit::DBEdit;

protected:
    QString adjustInput(const QString &text) const override
    {
        QString t = text.trimmed();
        if (!t.isEmpty())
            t[0] = t[0].toUpper();
        return t;
    }
};

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldShowFieldValueWithAndWithoutFocus_data();
    void shouldShowFieldValueWithAndWithoutFocus();
    void shouldFormatNumbersByDisplayFormat_data();
    void shouldFormatNumbersByDisplayFormat();
    void shouldShowZeroAsZeroUnlessZeroEmpty();
    void shouldWriteTypedValue_data();
    void shouldWriteTypedValue();
    void shouldMakeFieldNullWhenEmptied_data();
    void shouldMakeFieldNullWhenEmptied();
    void shouldRefuseBadInputKeepingText_data();
    void shouldRefuseBadInputKeepingText();
    void shouldStayReadOnlyWhileBrowsingWithoutAutoEdit_data();
    void shouldStayReadOnlyWhileBrowsingWithoutAutoEdit();
    void shouldStartEditingOnInputWithAutoEdit_data();
    void shouldStartEditingOnInputWithAutoEdit();
    void shouldFollowScrollAndFieldChanges_data();
    void shouldFollowScrollAndFieldChanges();
    void shouldShowLookedUpTextAndSetKey();
    void shouldSetKeyThroughLookupField();
    void shouldListFilteredDatasetWithoutMovingIt();
    void shouldOfferSeveralColumnsAndHoldKeyWithoutData();
    void shouldStoreCheckBoxValues_data();
    void shouldStoreCheckBoxValues();
    void shouldChooseRadioValue();
    void shouldChooseListItemValue();
    void shouldStepSpinWithinRange_data();
    void shouldStepSpinWithinRange();
    void shouldComputeLikePocketCalculator_data();
    void shouldComputeLikePocketCalculator();
    void shouldCalculateInPopup();
    void shouldPickDateInCalendar();
    void shouldLeaveEnterAndEscapeToDialog_data();
    void shouldLeaveEnterAndEscapeToDialog();
    void shouldReachEveryControlByTab();
    void shouldFocusControlOfEmptyRequiredField();
    void shouldLetDerivedEditReworkText();
    void shouldKeepMemoWithinFieldSize();
    void shouldShowTextAsPlainText();
    void shouldCheckInputOfEditsNotBoundToData_data();
    void shouldCheckInputOfEditsNotBoundToData();
    void shouldRoundTripThroughDatabaseTable();
};

void TestControls::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    catchUserMessages();
}

void TestControls::init()
{
    userMessages().clear();
}

// ---------------------------------------------------------------- showing

void TestControls::shouldShowFieldValueWithAndWithoutFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("editing");

    QTest::newRow("edit") << "edit"
                          << "NAME"
                          << "Сапоги"
                          << "Сапоги";
    QTest::newRow("number edit groups thousands")
        << "number"
        << "PRICE" << ru("1 234,5") << QStringLiteral("1234,5");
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
    QTest::newRow("radio group") << "radio"
                                 << "TYPE"
                                 << "0"
                                 << "0";
    QTest::newRow("list of items") << "combo"
                                   << "TYPE"
                                   << "Юридическое лицо"
                                   << "Юридическое лицо";
    QTest::newRow("static text") << "text"
                                 << "NAME"
                                 << "Сапоги"
                                 << "";
}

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

    const QString qty = QStringLiteral(",0.###;-,0.###");
    QTest::newRow("quantity with thousands") << qty << 3 << 1234.5 << ru("1 234,5");
    QTest::newRow("quantity negative") << qty << 3 << -3.0 << "-3";
    QTest::newRow("quantity below one") << qty << 3 << 0.3 << "0,3";
    QTest::newRow("quantity three decimals") << qty << 3 << -1234567.125 << ru("-1 234 567,125");
    QTest::newRow("quantity zero") << qty << 3 << 0.0 << "0";
    const QString money = QStringLiteral(",0.00;-,0.00");
    QTest::newRow("money with thousands") << money << 2 << 1234.5 << ru("1 234,50");
    QTest::newRow("money negative") << money << 2 << -0.5 << "-0,50";
    QTest::newRow("money zero") << money << 2 << 0.0 << "0,00";
    QTest::newRow("money million") << money << 2 << 1000000.0 << ru("1 000 000,00");
    QTest::newRow("whole number") << "#" << 0 << 15.0 << "15";
    QTest::newRow("whole number zero shows nothing") << "#" << 0 << 0.0 << "";
    QTest::newRow("whole number without groups") << "#" << 0 << 1234.0 << "1234";
    QTest::newRow("whole number negative") << "#" << 0 << -7.0 << "-7";
    QTest::newRow("no picture") << "" << 2 << 1234.5 << "1234,5";
}

void TestControls::shouldFormatNumbersByDisplayFormat()
{
    QFETCH(QString, picture);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, shown);

    ControlsBed bed;
    auto *bound = static_cast<DBNumberEdit *>(bed.add(QStringLiteral("number"), "PRICE"));
    bound->setDecimals(decimals);
    bound->setDisplayFormat(picture);
    auto *plain = new NumberEdit(bed.dialog.get());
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
    fieldOf(bed, "PRICE")->setValue(0.0);

    // Edits not bound to data show 0 as empty unless told; bound ones show it.
    percent->setValue(0);
    QCOMPARE(percent->text(), QString());
    QCOMPARE(percent->value(), 0.0);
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

    struct Case
    {
        const char *name, *kind, *field, *typed;
        QVariant expected;
    };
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
    for (const char *way : {"leave", "post", "enter"}) {
        for (const Case &c : cases) {
            if (QByteArray(c.kind) == "memo" && QByteArray(way) == "enter")
                continue; // Enter starts a new line in a memo
            QTest::addRow("%s on %s", c.name, way)
                << c.kind << c.field << QString::fromUtf8(c.typed) << c.expected << way;
        }
    }
}

void TestControls::shouldWriteTypedValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);
    QFETCH(QString, way);

    ControlsBed bed;
    bed.source->setAutoEdit(false);
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    bed.goods->edit();
    retype(c, typed);
    Field *f = bed.goods->fieldByName(field);

    if (way == u"leave") {
        leave(c);
        QCOMPARE(bed.goods->state(), DatasetState::Edit);
    } else if (way == u"post") {
        bed.goods->post();
        QCOMPARE(bed.goods->state(), DatasetState::Browse);
    } else {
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

void TestControls::shouldMakeFieldNullWhenEmptied()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    bed.goods->edit();
    Field *f = bed.goods->fieldByName(field);
    QVERIFY(!f->isNull());
    ControlsBed::focus(c);
    clearText(c);
    leave(c);
    QVERIFY2(f->isNull(), qPrintable(f->asString()));
    QCOMPARE(shownState(c), QString());
}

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
    QTest::newRow("spin fraction") << "spin"
                                   << "ID" << 0.0 << 0.0 << "1,5"
                                   << "целым";
    QTest::newRow("calculator below range") << "calc"
                                            << "PRICE" << -100.0 << 10000.0 << "-101"
                                            << "от -100 до 10000";
    QTest::newRow("date with no such day") << "date"
                                           << "DT" << 0.0 << 0.0 << "32.01.2024"
                                           << "не является датой";
    QTest::newRow("date of February 30") << "date"
                                         << "DT" << 0.0 << 0.0 << "30.02.2024"
                                         << "не является датой";
    QTest::newRow("no date at all") << "date"
                                    << "DT" << 0.0 << 0.0 << "завтра"
                                    << "не является датой";
    QTest::newRow("edit over whole-number field") << "edit"
                                                  << "ID" << 0.0 << 0.0 << "12x"
                                                  << "не является целым числом";
}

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
    if (auto *n = qobject_cast<NumberEdit *>(c))
        n->setRange(minimum, maximum);
    QVERIFY(bed.show());
    bed.goods->edit();
    Field *f = bed.goods->fieldByName(field);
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
        bed.goods->post();
        QFAIL("the post went through");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QCOMPARE(bed.goods->state(), DatasetState::Edit);
    QCOMPARE(shownState(c), typed);
    QCoreApplication::processEvents();
    QVERIFY(userMessages().isEmpty());
}

// ---------------------------------------------------------------- browsing and editing

void TestControls::shouldStayReadOnlyWhileBrowsingWithoutAutoEdit_data()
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
    QTest::newRow("check box") << "check"
                               << "FLAG";
    QTest::newRow("radio group") << "radio"
                                 << "TYPE";
    QTest::newRow("list of items") << "combo"
                                   << "TYPE";
    QTest::newRow("lookup by key field") << "lookup"
                                         << "DEPART";
    QTest::newRow("lookup by lookup field") << "lookupfield"
                                            << "DepartLookup";
}

void TestControls::shouldStayReadOnlyWhileBrowsingWithoutAutoEdit()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);

    ControlsBed bed;
    bed.source->setAutoEdit(false);
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    const QString before = shownState(c);
    const QVariant value = bed.goods->fieldByName(field)->value();

    ControlsBed::focus(c);
    QWidget *target = QApplication::focusWidget();
    if (auto *radio = qobject_cast<DBRadioGroup *>(c)) {
        QTest::mouseClick(radio->button(0), Qt::LeftButton);
        QTest::keyClick(radio->button(0), Qt::Key_Right);
    } else {
        typeText(target, QStringLiteral("9 "));
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_F4})
            QTest::keyClick(target, key);
        QTest::keyClick(target, Qt::Key_Down, Qt::AltModifier);
    }
    QCOMPARE(bed.goods->state(), DatasetState::Browse);
    QCOMPARE(shownState(c), before);
    QCOMPARE(bed.goods->fieldByName(field)->value(), value);
    QVERIFY(!QApplication::activePopupWidget());
    if (qobject_cast<QLineEdit *>(c) || qobject_cast<DBMemo *>(c))
        QVERIFY(!acceptsInput(c));

    // Once the record is being edited the same control takes input.
    bed.goods->edit();
    QVERIFY(acceptsInput(c));
    if (auto *e = qobject_cast<QLineEdit *>(c))
        QVERIFY(!e->isReadOnly());
}

void TestControls::shouldStartEditingOnInputWithAutoEdit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("edit") << "edit"
                          << "NAME"
                          << "Ы" << QVariant(QStringLiteral("Ы"));
    QTest::newRow("number edit") << "number"
                                 << "QTY"
                                 << "5" << QVariant(5.0);
    QTest::newRow("spin edit by key") << "spin"
                                      << "ID"
                                      << "" << QVariant(2);
    QTest::newRow("check box") << "check"
                               << "FLAG"
                               << " " << QVariant(QStringLiteral("0"));
    QTest::newRow("lookup") << "lookup"
                            << "DEPART"
                            << "" << QVariant(3);
    QTest::newRow("list of items") << "combo"
                                   << "TYPE"
                                   << "Ф" << QVariant(QStringLiteral("1"));
}

void TestControls::shouldStartEditingOnInputWithAutoEdit()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);

    ControlsBed bed;
    QVERIFY(bed.source->autoEdit());
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    QCOMPARE(bed.goods->state(), DatasetState::Browse);
    ControlsBed::focus(c);
    if (typed.isEmpty())
        QTest::keyClick(c, Qt::Key_Down);
    else
        typeText(c, typed);
    if (kind == u"spin")
        QTest::keyClick(c, Qt::Key_Up), QTest::keyClick(c, Qt::Key_Up);
    QCOMPARE(bed.goods->state(), DatasetState::Edit);
    leave(c);
    compareValue(bed.goods->fieldByName(field)->value(), expected);
}

void TestControls::shouldFollowScrollAndFieldChanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("changedField");
    QTest::addColumn<QVariant>("changedValue");

    QTest::newRow("edit") << "edit"
                          << "NAME"
                          << "Сапоги"
                          << "Ваза"
                          << "NAME" << QVariant(QStringLiteral("Ваза"));
    QTest::newRow("number edit") << "number"
                                 << "PRICE" << ru("1 234,5") << "-3"
                                 << "PRICE" << QVariant(-3.0);
    QTest::newRow("calculator edit") << "calc"
                                     << "PRICE" << ru("1 234,50") << "-3,00"
                                     << "PRICE" << QVariant(-3.0);
    QTest::newRow("spin edit") << "spin"
                               << "ID"
                               << "1"
                               << "2"
                               << "ID" << QVariant(2);
    QTest::newRow("date edit") << "date"
                               << "DT"
                               << "05.03.2024"
                               << "31.12.2025"
                               << "DT" << QVariant(QDate(2025, 12, 31));
    QTest::newRow("memo") << "memo"
                          << "NOTE"
                          << "Две\nстроки"
                          << "Хрупкая"
                          << "NOTE" << QVariant(QStringLiteral("Хрупкая"));
    QTest::newRow("static text") << "text"
                                 << "NAME"
                                 << "Сапоги"
                                 << "Ваза"
                                 << "NAME" << QVariant(QStringLiteral("Ваза"));
    QTest::newRow("lookup by key field") << "lookup"
                                         << "DEPART"
                                         << "Одежда"
                                         << "Посуда"
                                         << "DEPART" << QVariant(3);
    QTest::newRow("lookup by lookup field") << "lookupfield"
                                            << "DepartLookup"
                                            << "Одежда"
                                            << "Посуда"
                                            << "DEPART" << QVariant(3);
    QTest::newRow("check box") << "check"
                               << "FLAG"
                               << "[x]"
                               << "[ ]"
                               << "FLAG" << QVariant(QStringLiteral("0"));
    QTest::newRow("radio group") << "radio"
                                 << "TYPE"
                                 << "0"
                                 << "1"
                                 << "TYPE" << QVariant(QStringLiteral("1"));
    QTest::newRow("list of items") << "combo"
                                   << "TYPE"
                                   << "Юридическое лицо"
                                   << "Физическое лицо"
                                   << "TYPE" << QVariant(QStringLiteral("1"));
}

void TestControls::shouldFollowScrollAndFieldChanges()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, changedField);
    QFETCH(QVariant, changedValue);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    QCOMPARE(shownState(c), first);
    bed.goods->next();
    QCOMPARE(shownState(c), second);
    bed.goods->prior();
    QCOMPARE(shownState(c), first);

    // A value written by someone else (a data rule) shows at once.
    bed.goods->edit();
    bed.goods->fieldByName(changedField)->setValue(changedValue);
    QCOMPARE(shownState(c), second);
    bed.goods->cancel();
    QCOMPARE(shownState(c), first);
}

// ---------------------------------------------------------------- lookup list

void TestControls::shouldShowLookedUpTextAndSetKey()
{
    ControlsBed bed;
    auto *lookup = static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookup"), "DEPART"));
    QVERIFY(bed.show());
    QCOMPARE(lookup->displayText(), QStringLiteral("Одежда"));
    QCOMPARE(lookup->listCount(), 4);
    QCOMPARE(lookup->keyValue(), QVariant(2));
    QSignalSpy selected(lookup, &DBLookupCombo::keySelected);

    bed.goods->edit();
    lookup->setFocus(Qt::TabFocusReason);
    Field *depart = fieldOf(bed, "DEPART");
    QTest::keyClick(lookup, Qt::Key_Down);
    QCOMPARE(depart->value(), QVariant(3));
    QCOMPARE(lookup->displayText(), QStringLiteral("Посуда"));
    QTest::keyClick(lookup, Qt::Key_Up);
    QCOMPARE(depart->value(), QVariant(2));
    // Type-ahead by the beginning of the name, several letters in a row.
    typeText(lookup, QStringLiteral("иг"));
    QCOMPARE(depart->value(), QVariant(4));
    QCOMPARE(lookup->displayText(), QStringLiteral("Игрушки"));
    QCOMPARE(selected.size(), 3);

    depart->clear();
    QCOMPARE(lookup->displayText(), QStringLiteral("(нет)"));
    QCOMPARE(lookup->keyValue(), QVariant());

    // F4 drops the list down; Esc closes only the list.
    QTest::keyClick(lookup, Qt::Key_F4);
    QVERIFY(lookup->view()->isVisible());
    QTest::keyClick(lookup->view(), Qt::Key_Escape);
    QVERIFY(!lookup->view()->isVisible());
    QVERIFY(bed.dialog->isVisible());
    QTest::keyClick(lookup, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(lookup->view()->isVisible());
    QTest::keyClick(lookup->view(), Qt::Key_Escape);
}

void TestControls::shouldSetKeyThroughLookupField()
{
    ControlsBed bed;
    auto *lookup =
        static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookupfield"), "DepartLookup"));
    QVERIFY(bed.show());
    QCOMPARE(lookup->listCount(), 4);
    QCOMPARE(lookup->listDataset(), bed.departs.get());
    bed.goods->edit();
    lookup->setFocus(Qt::TabFocusReason);
    typeText(lookup, QStringLiteral("Об"));
    QCOMPARE(fieldOf(bed, "DEPART")->value(), QVariant(1));
    QCOMPARE(fieldOf(bed, "DepartLookup")->asString(), QStringLiteral("Обувь"));
    QCOMPARE(lookup->displayText(), QStringLiteral("Обувь"));
    bed.goods->post();
    QCOMPARE(fieldOf(bed, "DEPART")->value(), QVariant(1));
}

void TestControls::shouldListFilteredDatasetWithoutMovingIt()
{
    ControlsBed bed;
    bed.departs->setFilter(QStringLiteral("DEPID>1"));
    bed.departs->setFiltered(true);
    QVERIFY(bed.departs->locate(QStringLiteral("DEPID"), 3));
    auto *lookup = static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookup"), "DEPART"));
    auto *byField =
        static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookupfield"), "DepartLookup"));
    QVERIFY(bed.show());

    QCOMPARE(lookup->listCount(), 3);
    QCOMPARE(lookup->listText(0), QStringLiteral("Одежда"));
    QCOMPARE(lookup->listText(2), QStringLiteral("Игрушки"));
    // Reading the list leaves the dataset on its record.
    QCOMPARE(bed.departs->fieldByName(QStringLiteral("DEPID"))->asInteger(), 3);

    // The list follows the filter and new rows.
    bed.departs->setFilter(QStringLiteral("DEPID>2"));
    QCOMPARE(lookup->listCount(), 2);
    // A key the filter hides still shows its text through the lookup field.
    QCOMPARE(byField->displayText(), QStringLiteral("Одежда"));
    bed.departs->setFiltered(false);
    QCOMPARE(lookup->listCount(), 4);
    bed.departs->appendRecord({5, QStringLiteral("Ткани")});
    QCOMPARE(lookup->listCount(), 5);
    QCOMPARE(lookup->listText(4), QStringLiteral("Ткани"));
    QCOMPARE(lookup->listKey(4), QVariant(5));
    QCoreApplication::processEvents();
    QCOMPARE(lookup->displayText(), QStringLiteral("Одежда"));
}

void TestControls::shouldOfferSeveralColumnsAndHoldKeyWithoutData()
{
    ControlsBed bed;
    auto *lookup = new DBLookupCombo(bed.dialog.get());
    lookup->setEmptyText(QStringLiteral("(Все)"));
    lookup->setListDataset(bed.departs.get());
    lookup->setKeyField(QStringLiteral("DEPID"));
    lookup->setListField(QStringLiteral("DEPID;NAME"));
    lookup->setDisplayField(QStringLiteral("NAME"));
    bed.layout->insertWidget(0, lookup);
    QVERIFY(bed.show());
    QSignalSpy changed(lookup, &DBLookupCombo::keyValueChanged);
    QSignalSpy selected(lookup, &DBLookupCombo::keySelected);

    QCOMPARE(lookup->keyValue(), QVariant());
    QCOMPARE(lookup->displayText(), QStringLiteral("(Все)"));
    QCOMPARE(lookup->listText(1, 0), QStringLiteral("2"));
    QCOMPARE(lookup->listText(1, 1), QStringLiteral("Одежда"));
    lookup->setKeyValue(3);
    QCOMPARE(lookup->displayText(), QStringLiteral("Посуда"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(selected.size(), 0);

    // The user's choice; type-ahead goes by the shown column.
    lookup->setFocus(Qt::TabFocusReason);
    typeText(lookup, QStringLiteral("об"));
    QCOMPARE(lookup->keyValue(), QVariant(1));
    QCOMPARE(selected.size(), 1);
    QTest::keyClick(lookup, Qt::Key_F4);
    QVERIFY(lookup->view()->isVisible());
    QCOMPARE(lookup->view()->model()->columnCount(), 2);
    QTest::keyClick(lookup->view(), Qt::Key_Escape);
    lookup->setKeyValue(QVariant());
    QCOMPARE(lookup->displayText(), QStringLiteral("(Все)"));
    // Nothing of this moved the departments.
    QCOMPARE(bed.departs->fieldByName(QStringLiteral("DEPID"))->asInteger(), 1);
}

// ---------------------------------------------------------------- check box and radio group

void TestControls::shouldStoreCheckBoxValues_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("checkedValues");
    QTest::addColumn<QString>("uncheckedValues");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");

    QTest::newRow("1 is ticked") << QVariant(QStringLiteral("1")) << "1"
                                 << "0"
                                 << "[x]"
                                 << "0";
    QTest::newRow("0 is not ticked") << QVariant(QStringLiteral("0")) << "1"
                                     << "0"
                                     << "[ ]"
                                     << "1";
    QTest::newRow("null is not ticked") << QVariant() << "1"
                                        << "0"
                                        << "[ ]"
                                        << "1";
    QTest::newRow("other value is not ticked") << QVariant(QStringLiteral("X")) << "1"
                                               << "0"
                                               << "[ ]"
                                               << "1";
    QTest::newRow("one of several checked values") << QVariant(QStringLiteral("Д")) << "Y;Д"
                                                   << "N"
                                                   << "[x]"
                                                   << "N";
    QTest::newRow("first checked value written") << QVariant(QStringLiteral("N")) << "Y;Д"
                                                 << "N"
                                                 << "[ ]"
                                                 << "Y";
}

void TestControls::shouldStoreCheckBoxValues()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, checkedValues);
    QFETCH(QString, uncheckedValues);
    QFETCH(QString, shown);
    QFETCH(QString, written);

    ControlsBed bed;
    auto *check = static_cast<DBCheckBox *>(bed.add(QStringLiteral("check"), "FLAG"));
    check->setValueChecked(checkedValues);
    check->setValueUnchecked(uncheckedValues);
    QVERIFY(bed.show());
    bed.goods->edit();
    fieldOf(bed, "FLAG")->setValue(stored);
    QCOMPARE(shownState(check), shown);
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(fieldOf(bed, "FLAG")->asString(), written);
    QCOMPARE(shownState(check), shown == u"[x]" ? QStringLiteral("[ ]") : QStringLiteral("[x]"));
}

void TestControls::shouldChooseRadioValue()
{
    ControlsBed bed;
    auto *radio = static_cast<DBRadioGroup *>(bed.add(QStringLiteral("radio"), "TYPE"));
    QVERIFY(bed.show());
    QCOMPARE(radio->itemIndex(), 1);
    QVERIFY(radio->button(1)->isChecked());
    QSignalSpy changed(radio, &DBRadioGroup::changed);
    Field *type = fieldOf(bed, "TYPE");

    bed.goods->edit();
    QTest::mouseClick(radio->button(0), Qt::LeftButton);
    QCOMPARE(type->asString(), QStringLiteral("1"));
    QCOMPARE(radio->itemIndex(), 0);
    radio->button(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(radio->button(0), Qt::Key_Right);
    QCOMPARE(type->asString(), QStringLiteral("0"));
    QCOMPARE(changed.size(), 2);

    // A value no button stands for checks none.
    type->setValue(QStringLiteral("7"));
    QCOMPARE(radio->itemIndex(), -1);
    QVERIFY(!radio->button(0)->isChecked());
    QVERIFY(!radio->button(1)->isChecked());
    type->clear();
    QCOMPARE(radio->itemIndex(), -1);
}

void TestControls::shouldChooseListItemValue()
{
    ControlsBed bed;
    auto *list = static_cast<DBComboBox *>(bed.add(QStringLiteral("combo"), "TYPE"));
    QVERIFY(bed.show());
    QSignalSpy changed(list, &DBComboBox::changed);
    Field *type = fieldOf(bed, "TYPE");
    bed.goods->edit();
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(type->asString(), QStringLiteral("1"));
    QCOMPARE(list->value(), QStringLiteral("1"));
    typeText(list, QStringLiteral("Ю"));
    QCOMPARE(type->asString(), QStringLiteral("0"));
    QCOMPARE(list->currentText(), QStringLiteral("Юридическое лицо"));
    QCOMPARE(changed.size(), 2);
    // A value no item stands for shows none; so does null.
    type->setValue(QStringLiteral("5"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->value(), QString());
    type->clear();
    QCOMPARE(list->currentIndex(), -1);
    // Without values the texts are stored.
    list->setValues({});
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(type->asString(), QStringLiteral("Ф"));
}

// ---------------------------------------------------------------- spin edit and popups

void TestControls::shouldStepSpinWithinRange_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("increment");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<int>("key"); // Qt::Key_unknown: the up button
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("expected");

    QTest::newRow("up to the top")
        << 0.0 << 100.0 << 5.0 << QVariant(95) << int(Qt::Key_Up) << 1 << 100;
    QTest::newRow("up stays at the top")
        << 0.0 << 100.0 << 5.0 << QVariant(100) << int(Qt::Key_Up) << 2 << 100;
    QTest::newRow("down stays at the bottom")
        << 0.0 << 100.0 << 5.0 << QVariant(0) << int(Qt::Key_Down) << 1 << 0;
    QTest::newRow("without limits below zero")
        << 0.0 << 0.0 << 1.0 << QVariant(-5) << int(Qt::Key_Down) << 1 << -6;
    QTest::newRow("page down by ten steps")
        << -10000.0 << 100.0 << 5.0 << QVariant(100) << int(Qt::Key_PageDown) << 1 << 50;
    QTest::newRow("from empty") << 1.0 << 999999999.0 << 1.0 << QVariant() << int(Qt::Key_Up) << 1
                                << 1;
    QTest::newRow("up button") << 0.0 << 100.0 << 5.0 << QVariant(20) << int(Qt::Key_unknown) << 2
                               << 30;
}

void TestControls::shouldStepSpinWithinRange()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, increment);
    QFETCH(QVariant, start);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, expected);

    ControlsBed bed;
    auto *spin = static_cast<DBSpinEdit *>(bed.add(QStringLiteral("spin"), "ID"));
    spin->setRange(minimum, maximum);
    spin->setIncrement(increment);
    QVERIFY(bed.show());
    bed.goods->edit();
    fieldOf(bed, "ID")->setValue(start);
    spin->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < presses; ++i) {
        if (key == Qt::Key_unknown)
            QTest::mouseClick(spin->spinButtonsWidget()->upButton(), Qt::LeftButton);
        else
            QTest::keyClick(spin, Qt::Key(key));
    }
    // A step is written at once.
    QCOMPARE(fieldOf(bed, "ID")->value(), QVariant(expected));
    QCOMPARE(spin->text(), QString::number(expected));
    QVERIFY(userMessages().isEmpty());
}

void TestControls::shouldComputeLikePocketCalculator_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    QTest::newRow("immediate execution") << "2+3*4="
                                         << "20";
    QTest::newRow("division") << "10/4="
                              << "2,5";
    QTest::newRow("division by zero") << "1/0="
                                      << "Ошибка";
    QTest::newRow("digit after error starts anew") << "1/0=7"
                                                   << "7";
    QTest::newRow("percent of the first operand") << "200+10%="
                                                  << "220";
    QTest::newRow("sign change") << "5±"
                                 << "-5";
    QTest::newRow("decimal comma") << "1,5+1,5="
                                   << "3";
    QTest::newRow("no binary noise") << "0,1+0,2="
                                     << "0,3";
    QTest::newRow("backspace") << "123←"
                               << "12";
    QTest::newRow("negative result") << "9-12="
                                     << "-3";
    QTest::newRow("operand repeated") << "7+="
                                      << "14";
    QTest::newRow("operator replaced") << "8+*2="
                                       << "16";
    QTest::newRow("clear") << "2*3C"
                           << "0";
}

void TestControls::shouldComputeLikePocketCalculator()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);

    CalculatorEngine engine;
    engine.setValue(1234.5);
    for (QChar k : keys)
        QVERIFY(engine.press(k));
    QCOMPARE(engine.displayText(), display);
}

void TestControls::shouldCalculateInPopup()
{
    ControlsBed bed;
    auto *calc = static_cast<DBCalcEdit *>(bed.add(QStringLiteral("calc"), "PRICE"));
    calc->setRange(-100, 10000);
    QVERIFY(bed.show());
    bed.goods->edit();
    Field *price = fieldOf(bed, "PRICE");
    price->setValue(10.0);
    calc->setFocus(Qt::TabFocusReason);

    // F4 opens it on the edit's number; Enter hands the result back and writes it.
    QTest::keyClick(calc, Qt::Key_F4);
    QPointer<CalculatorPopup> popup = calc->calculatorPopup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->displayText(), QStringLiteral("10"));
    typeText(popup, QStringLiteral("*3+6"));
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!popup || !popup->isVisible());
    QCOMPARE(price->asFloat(), 36.0);
    QCOMPARE(calc->text(), QStringLiteral("36"));

    // Esc closes it and nothing else.
    QTest::keyClick(calc, Qt::Key_Down, Qt::AltModifier);
    popup = calc->calculatorPopup();
    QVERIFY(popup && popup->isVisible());
    typeText(popup, QStringLiteral("5"));
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup || !popup->isVisible());
    QVERIFY(bed.dialog->isVisible());
    QCOMPARE(price->asFloat(), 36.0);

    // A result out of the range is refused like a typed one.
    QTest::keyClick(calc, Qt::Key_F4);
    popup = calc->calculatorPopup();
    typeText(popup, QStringLiteral("*1000"));
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(userMessages().size(), 1);
    QVERIFY(userMessages().first().contains(QStringLiteral("от -100 до 10000")));
    QCOMPARE(calc->text(), QStringLiteral("36000"));
    QCOMPARE(price->asFloat(), 36.0);
}

void TestControls::shouldPickDateInCalendar()
{
    ControlsBed bed;
    auto *date = static_cast<DBDateEdit *>(bed.add(QStringLiteral("date"), "DT"));
    QVERIFY(bed.show());
    bed.goods->edit();
    date->setFocus(Qt::TabFocusReason);

    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    QPointer<CalendarPopup> popup = date->calendarPopup();
    QVERIFY(popup && popup->isVisible());
    QCalendarWidget *calendar = popup->calendar();
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    calendar->setSelectedDate(QDate(2024, 3, 20));
    auto *days = calendar->findChild<QAbstractItemView *>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Return);
    QVERIFY(!popup || !popup->isVisible());
    QCOMPARE(fieldOf(bed, "DT")->asDate(), QDate(2024, 3, 20));
    QCOMPARE(date->text(), QStringLiteral("20.03.2024"));

    // Esc closes the calendar only; the day stays.
    QTest::keyClick(date, Qt::Key_F4);
    popup = date->calendarPopup();
    QVERIFY(popup && popup->isVisible());
    QTest::keyClick(popup->calendar()->findChild<QAbstractItemView *>(), Qt::Key_Escape);
    QVERIFY(!popup || !popup->isVisible());
    QVERIFY(bed.dialog->isVisible());
    QCOMPARE(fieldOf(bed, "DT")->asDate(), QDate(2024, 3, 20));

    // An empty edit opens the calendar on the default day.
    DateEdit::setDefaultDateSource([] { return QDate(2030, 1, 15); });
    fieldOf(bed, "DT")->clear();
    QCOMPARE(date->text(), QString());
    QTest::keyClick(date, Qt::Key_F4);
    popup = date->calendarPopup();
    QCOMPARE(popup->calendar()->selectedDate(), QDate(2030, 1, 15));
    QTest::keyClick(popup->calendar()->findChild<QAbstractItemView *>(), Qt::Key_Escape);
    DateEdit::setDefaultDateSource({});
}

// ---------------------------------------------------------------- keys of the dialog

void TestControls::shouldLeaveEnterAndEscapeToDialog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("messages");

    QTest::newRow("Enter in an edit presses OK")
        << "edit"
        << "NAME"
        << "Кеды" << int(Qt::Key_Return) << false << int(QDialog::Accepted) << 0;
    QTest::newRow("Enter in a number edit presses OK")
        << "number"
        << "QTY"
        << "7" << int(Qt::Key_Enter) << false << int(QDialog::Accepted) << 0;
    QTest::newRow("Enter in a lookup presses OK")
        << "lookup"
        << "DEPART"
        << "" << int(Qt::Key_Return) << false << int(QDialog::Accepted) << 0;
    QTest::newRow("Enter after refused input stays")
        << "number"
        << "QTY"
        << "1,2,3" << int(Qt::Key_Return) << true << int(QDialog::Rejected) << 1;
    QTest::newRow("Esc in an edit cancels the dialog")
        << "edit"
        << "NAME"
        << "abc" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
    QTest::newRow("Esc in a date edit cancels the dialog")
        << "date"
        << "DT"
        << "" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
    QTest::newRow("Esc in a lookup cancels the dialog")
        << "lookup"
        << "DEPART"
        << "" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
    QTest::newRow("Esc in a spin edit cancels the dialog")
        << "spin"
        << "ID"
        << "5" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
}

void TestControls::shouldLeaveEnterAndEscapeToDialog()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, stillOpen);
    QFETCH(int, result);
    QFETCH(int, messages);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    bed.goods->edit();
    if (typed.isEmpty())
        ControlsBed::focus(c);
    else
        retype(c, typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCoreApplication::processEvents();
    QCOMPARE(bed.dialog->isVisible(), stillOpen);
    if (!stillOpen)
        QCOMPARE(bed.dialog->result(), result);
    QCOMPARE(int(userMessages().size()), messages);
    if (result == QDialog::Accepted && !typed.isEmpty()) {
        QCOMPARE(bed.goods->state(), DatasetState::Browse);
        QCOMPARE(shownState(c), typed);
    }
}

void TestControls::shouldReachEveryControlByTab()
{
    ControlsBed bed;
    QList<QWidget *> controls;
    for (const auto &[kind, field] : QList<QPair<QString, QString>>{{"edit", "NAME"},
                                                                    {"number", "QTY"},
                                                                    {"calc", "PRICE"},
                                                                    {"spin", "ID"},
                                                                    {"date", "DT"},
                                                                    {"memo", "NOTE"},
                                                                    {"check", "FLAG"},
                                                                    {"radio", "TYPE"},
                                                                    {"lookup", "DEPART"}})
        controls << bed.add(kind, field);
    controls << bed.after << bed.ok;
    QVERIFY(bed.show());
    bed.goods->edit();
    ControlsBed::focus(controls.first());

    QList<QWidget *> visited{controls.first()};
    for (int i = 0; i < 2 * controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *owner = ownerAmong(QApplication::focusWidget(), controls);
        QVERIFY2(owner, qPrintable(QApplication::focusWidget()->objectName()));
        if (owner == controls.first())
            break;
        if (!visited.contains(owner))
            visited << owner;
    }
    QCOMPARE(visited, controls);
}

void TestControls::shouldFocusControlOfEmptyRequiredField()
{
    ControlsBed bed;
    QWidget *name = bed.add(QStringLiteral("edit"), "NAME");
    QWidget *qty = bed.add(QStringLiteral("number"), "QTY");
    QWidget *depart = bed.add(QStringLiteral("lookupfield"), "DepartLookup");
    QVERIFY(bed.show());
    bed.goods->edit();
    retype(name, QString());
    leave(name);
    ControlsBed::focus(qty);
    try {
        bed.goods->post();
        QFAIL("posted without a name");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Поле 'Наименование' должно иметь значение"));
    }
    QCOMPARE(QApplication::focusWidget(), name);

    // A lookup shown through its lookup field stands for the key field.
    bed.goods->cancel();
    fieldOf(bed, "DEPART")->setRequired(true);
    bed.goods->edit();
    fieldOf(bed, "DEPART")->clear();
    ControlsBed::focus(qty);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, bed.goods->post());
    QCOMPARE(QApplication::focusWidget(), depart);
}

void TestControls::shouldLetDerivedEditReworkText()
{
    ControlsBed bed;
    auto *name = new CapitalEdit(bed.dialog.get());
    name->setDataSource(bed.source.get());
    name->setDataField(QStringLiteral("NAME"));
    bed.layout->insertWidget(0, name);
    QVERIFY(bed.show());
    bed.goods->edit();
    retype(name, QStringLiteral("  ботинки зимние  "));
    leave(name);
    QCOMPARE(fieldOf(bed, "NAME")->asString(), QStringLiteral("Ботинки зимние"));
    QCOMPARE(name->text(), QStringLiteral("Ботинки зимние"));
    // On a post too.
    retype(name, QStringLiteral(" туфли"));
    bed.goods->post();
    QCOMPARE(fieldOf(bed, "NAME")->asString(), QStringLiteral("Туфли"));
}

void TestControls::shouldKeepMemoWithinFieldSize()
{
    ControlsBed bed;
    auto *memo = static_cast<DBMemo *>(bed.add(QStringLiteral("memo"), "NAME"));
    QVERIFY(bed.show());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    bed.goods->edit();
    ControlsBed::focus(memo);
    memo->moveCursor(QTextCursor::End);
    // Enter starts a new line and does not press OK.
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, QString(50, u'я'));
    QCOMPARE(memo->toPlainText().size(), 40);
    QVERIFY(bed.dialog->isVisible());
    // Tab moves on, writing the text.
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), bed.after);
    QCOMPARE(fieldOf(bed, "NAME")->asString(), QStringLiteral("Сапоги\n") + QString(33, u'я'));
}

void TestControls::shouldShowTextAsPlainText()
{
    ControlsBed bed;
    auto *text = static_cast<DBText *>(bed.add(QStringLiteral("text"), "NAME"));
    auto *price = static_cast<DBText *>(bed.add(QStringLiteral("text"), "PRICE"));
    price->setSuffix(QStringLiteral(" "));
    QVERIFY(bed.show());
    bed.goods->edit();
    fieldOf(bed, "NAME")->setValue(QStringLiteral("<b>Сапоги</b>"));
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->text(), QStringLiteral("<b>Сапоги</b>"));
    QCOMPARE(price->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(price->text(), QStringLiteral("1234,5 "));
    fieldOf(bed, "PRICE")->clear();
    QCOMPARE(price->text(), QString());
}

// ---------------------------------------------------------------- edits not bound to data

void TestControls::shouldCheckInputOfEditsNotBoundToData_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("number taken") << "number"
                                  << "12,5"
                                  << "" << QVariant(12.5);
    QTest::newRow("number out of range") << "number"
                                         << "150"
                                         << "от 0 до 100" << QVariant(50.0);
    QTest::newRow("number no number") << "number"
                                      << "x"
                                      << "не является числом" << QVariant(50.0);
    QTest::newRow("percent taken") << "calc"
                                   << "-15"
                                   << "" << QVariant(-15.0);
    QTest::newRow("percent below range") << "calc"
                                         << "-200"
                                         << "от -100 до 10000" << QVariant(10.0);
    QTest::newRow("date taken") << "date"
                                << "29.02.2024"
                                << "" << QVariant(QDate(2024, 2, 29));
    QTest::newRow("date refused") << "date"
                                  << "29.02.2023"
                                  << "не является датой" << QVariant(QDate(2024, 1, 1));
    QTest::newRow("date emptied") << "date"
                                  << ""
                                  << "" << QVariant(QDate());
}

void TestControls::shouldCheckInputOfEditsNotBoundToData()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(QVariant, expected);

    ControlsBed bed;
    InputEdit *edit = nullptr;
    std::function<QVariant()> value;
    std::unique_ptr<QSignalSpy> changes;
    if (kind == u"date") {
        auto *d = new DateEdit(bed.dialog.get());
        d->setDate(QDate(2024, 1, 1));
        value = [d] { return QVariant(d->date()); };
        changes = std::make_unique<QSignalSpy>(d, &DateEdit::dateChanged);
        edit = d;
    } else {
        auto *n =
            kind == u"calc" ? new CalcEdit(bed.dialog.get()) : new NumberEdit(bed.dialog.get());
        if (kind == u"calc") {
            n->setDecimals(0);
            n->setRange(-100, 10000);
            n->setValue(10);
        } else {
            n->setDecimals(3);
            n->setRange(0, 100);
            n->setValue(50);
        }
        value = [n] { return QVariant(n->value()); };
        changes = std::make_unique<QSignalSpy>(n, &NumberEdit::valueChanged);
        edit = n;
    }
    bed.layout->insertWidget(0, edit);
    QVERIFY(bed.show());
    retype(edit, typed);
    leave(edit);
    if (reason.isEmpty()) {
        QVERIFY2(userMessages().isEmpty(), qPrintable(userMessages().join(u'\n')));
        QCOMPARE(changes->size(), 1);
        QCOMPARE(QApplication::focusWidget(), bed.after);
    } else {
        QCOMPARE(userMessages().size(), 1);
        QVERIFY2(userMessages().first().contains(reason), qPrintable(userMessages().first()));
        QCOMPARE(edit->text(), typed);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(changes->size(), 0);
    }
    compareValue(value(), expected);
}

// ---------------------------------------------------------------- a real database

void TestControls::shouldRoundTripThroughDatabaseTable()
{
    TempDatabase tdb(QStringLiteral("controls"));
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
    source.setAutoEdit(false);

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto bind = [&](auto *control, const char *field) {
        control->setDataSource(&source);
        control->setDataField(QString::fromLatin1(field));
        layout->addWidget(control);
        return control;
    };
    auto *name = bind(new DBEdit(&dialog), "NAME");
    auto *price = bind(new DBCalcEdit(&dialog), "PRICE");
    price->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    auto *qty = bind(new DBNumberEdit(&dialog), "QTY");
    qty->setDecimals(3);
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
    QCOMPARE(depart->listCount(), 2);
    QCOMPARE(note->toPlainText(), QStringLiteral("Заметка"));

    // Typed values reach the database with the post.
    goods.edit();
    retype(name, QStringLiteral("Ботинки"));
    retype(price, QStringLiteral("99,9"));
    retype(qty, QStringLiteral("1 234,567"));
    retype(day, QString());
    flag->setFocus(Qt::TabFocusReason);
    QTest::keyClick(flag, Qt::Key_Space);
    depart->setFocus(Qt::TabFocusReason);
    typeText(depart, QStringLiteral("То"));
    retype(note, QStringLiteral("Две\nстроки"));
    goods.post();
    QVERIFY(userMessages().isEmpty());

    const QString where = QStringLiteral(" from CTL_GOOD where ID = 1");
    QCOMPARE(tdb.scalar("select NAME" + where).toString(), QStringLiteral("Ботинки"));
    QCOMPARE(tdb.scalar("select PRICE" + where).toDouble(), 99.9);
    QCOMPARE(tdb.scalar("select QTY" + where).toDouble(), 1234.567);
    QVERIFY(tdb.scalar("select DT" + where).isNull());
    QCOMPARE(tdb.scalar("select FLAG" + where).toString(), QStringLiteral("0"));
    QCOMPARE(
        tdb.scalar("select DEPART" + where).toInt(),
        tdb.scalar(QStringLiteral("select DEPID from DEPART where NAME = 'Торговый зал'")).toInt());
    QCOMPARE(tdb.scalar("select NOTE" + where).toString(), QStringLiteral("Две\nстроки"));

    // Read again, the controls show the stored row.
    goods.close();
    QCOMPARE(name->text(), QString());
    goods.open();
    QCOMPARE(name->text(), QStringLiteral("Ботинки"));
    QCOMPARE(price->text(), QStringLiteral("99,90"));
    QCOMPARE(qty->text(), ru("1 234,567"));
    QCOMPARE(day->text(), QString());
    QVERIFY(!flag->isChecked());
    QCOMPARE(depart->displayText(), QStringLiteral("Торговый зал"));
    QCOMPARE(note->toPlainText(), QStringLiteral("Две\nстроки"));
    dialog.hide();
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
