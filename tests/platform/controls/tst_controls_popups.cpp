// Spin steps within the range, the calculator (its arithmetic and its popup), the calendar
// popup, and the number and date edits not bound to data.
#include "TestControls.h"

#include "ControlsTestBed.h"

#include "platform/controls/CalcEdit.h"
#include "platform/controls/CalculatorEngine.h"
#include "platform/controls/CalculatorPopup.h"
#include "platform/controls/CalendarPopup.h"
#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/NumberEdit.h"
#include "platform/controls/SpinButtons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ds;
using namespace ctl;

// ---------------------------------------------------------------- spin edit and popups

void TestControls::shouldStepSpinWithinRange_data()
{
    // Each row gives the range, the step, the field's start value, the key and how often it is
    // sent. An invalid start variant stands for an empty field.
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("increment");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<int>("key"); // Qt::Key_unknown: the up button
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("expected");

    // 95 + 5 lands exactly on the maximum, which still counts as inside the range.
    QTest::newRow("up to the top")
        << 0.0 << 100.0 << 5.0 << QVariant(95) << int(Qt::Key_Up) << 1 << 100;
    // Two presses at the limit leave 100, and the test also wants no message: a step is held at
    // the limit, not refused.
    QTest::newRow("up stays at the top")
        << 0.0 << 100.0 << 5.0 << QVariant(100) << int(Qt::Key_Up) << 2 << 100;
    QTest::newRow("down stays at the bottom")
        << 0.0 << 100.0 << 5.0 << QVariant(0) << int(Qt::Key_Down) << 1 << 0;
    // Minimum and maximum both 0 mean no limits here. With a real range of 0 to 0 the step from -5
    // to -6 could not pass.
    QTest::newRow("without limits below zero")
        << 0.0 << 0.0 << 1.0 << QVariant(-5) << int(Qt::Key_Down) << 1 << -6;
    // One press takes 10 * 5 = 50 off 100. The minimum lies far below, so the result comes from
    // the step and not from the limit.
    QTest::newRow("page down by ten steps")
        << -10000.0 << 100.0 << 5.0 << QVariant(100) << int(Qt::Key_PageDown) << 1 << 50;
    QTest::newRow("from empty") << 1.0 << 999999999.0 << 1.0 << QVariant() << int(Qt::Key_Up) << 1
                                << 1;
    // Two clicks give 20, 25, 30, the same steps as the arrow key would make.
    QTest::newRow("up button") << 0.0 << 100.0 << 5.0 << QVariant(20) << int(Qt::Key_unknown) << 2
                               << 30;
}

// The start value goes in through the field and the steps come in through the control, so both
// directions of the binding are used. The result is read while the spin edit still has the focus
// and before any post.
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
    // The cast is unchecked, so the text given to bed.add has to be the one that makes a
    // DBSpinEdit.
    auto *spin = static_cast<DBSpinEdit *>(bed.add(QStringLiteral("spin"), "ID"));
    spin->setRange(minimum, maximum);
    spin->setIncrement(increment);
    QVERIFY(bed.show());
    // The record is put into edit before the field is set; the steps then continue that same edit.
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
    // The shown text has to agree with the field, without decimals or group separators.
    QCOMPARE(spin->text(), QString::number(expected));
    QVERIFY(userMessages().isEmpty());
}

// Each character of keys is one key of the calculator, the sign change and the backspace included.
// Results are shown with a decimal comma.
void TestControls::shouldComputeLikePocketCalculator_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    // Each operator works out what stands before it: 2+3 gives 5, then 5*4 gives 20. Precedence of
    // * over + would give 14.
    QTest::newRow("immediate execution") << "2+3*4="
                                         << "20";
    QTest::newRow("division") << "10/4="
                              << "2,5";
    QTest::newRow("division by zero") << "1/0="
                                      << "Ошибка";
    // The 7 replaces the error text and takes nothing over from the failed division.
    QTest::newRow("digit after error starts anew") << "1/0=7"
                                                   << "7";
    // The percent key turns 10 into 10% of 200, which is 20, so the sum is 220.
    QTest::newRow("percent of the first operand") << "200+10%="
                                                  << "220";
    QTest::newRow("sign change") << "5±"
                                 << "-5";
    QTest::newRow("decimal comma") << "1,5+1,5="
                                   << "3";
    // In binary doubles 0.1 + 0.2 is 0.30000000000000004; the display has to round that away.
    QTest::newRow("no binary noise") << "0,1+0,2="
                                     << "0,3";
    QTest::newRow("backspace") << "123←"
                               << "12";
    QTest::newRow("negative result") << "9-12="
                                     << "-3";
    // Without a second operand the first is used again: 7+7.
    QTest::newRow("operand repeated") << "7+="
                                      << "14";
    // The second operator takes the place of the first, so this is 8*2 and nothing is added.
    QTest::newRow("operator replaced") << "8+*2="
                                       << "16";
    QTest::newRow("clear") << "2*3C"
                           << "0";
}

// The engine starts with 1234.5, as it does when opened on an edit's number. Each row begins with
// a digit, which has to replace that number and not be appended to it.
void TestControls::shouldComputeLikePocketCalculator()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);

    CalculatorEngine engine;
    engine.setValue(1234.5);
    // A key that press does not accept fails the row at once, also one that follows an error.
    for (QChar k : keys)
        QVERIFY(engine.press(k));
    QCOMPARE(engine.displayText(), display);
}

// The popup is opened three times on one edit: a result taken, a calculation given up, and a
// result outside the range. Each part starts from the 36 the first one leaves in the field.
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
    // QPointer becomes null if the popup is deleted on closing, so the checks below accept both a
    // hidden and a deleted popup.
    QPointer<CalculatorPopup> popup = calc->calculatorPopup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->displayText(), QStringLiteral("10"));
    // Starting with an operator makes the 10 already shown the first operand: 10*3 is 30, plus 6
    // is 36.
    typeText(popup, QStringLiteral("*3+6"));
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!popup || !popup->isVisible());
    QCOMPARE(price->asFloat(), 36.0);
    QCOMPARE(calc->text(), QStringLiteral("36"));

    // Esc closes it and nothing else.
    QTest::keyClick(calc, Qt::Key_Down, Qt::AltModifier);
    // The popup is asked for again, since the earlier pointer may be null by now.
    popup = calc->calculatorPopup();
    QVERIFY(popup && popup->isVisible());
    typeText(popup, QStringLiteral("5"));
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup || !popup->isVisible());
    // The key has to end in the popup; if it went on to the dialog, that would close as well.
    QVERIFY(bed.dialog->isVisible());
    QCOMPARE(price->asFloat(), 36.0);

    // A result out of the range is refused like a typed one.
    QTest::keyClick(calc, Qt::Key_F4);
    popup = calc->calculatorPopup();
    // 36*1000 is 36000, above the maximum of 10000 set at the start.
    typeText(popup, QStringLiteral("*1000"));
    QTest::keyClick(popup, Qt::Key_Return);
    // Waiting events are run first, so that a message shown from the event loop is counted too.
    QCoreApplication::processEvents();
    QCOMPARE(userMessages().size(), 1);
    QVERIFY(userMessages().first().contains(QStringLiteral("от -100 до 10000")));
    // The refused text stays in the edit to be corrected while the field keeps its last good
    // value.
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
    // Nothing here sets a date before this, so the day comes from the record the bed provides.
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    // This only marks the day. The Return key sent to the calendar's inner view is what chooses it
    // and closes the popup.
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
    // The field is cleared, not the edit, so the empty text checked next has to arrive through the
    // binding.
    fieldOf(bed, "DT")->clear();
    QCOMPARE(date->text(), QString());
    QTest::keyClick(date, Qt::Key_F4);
    popup = date->calendarPopup();
    QCOMPARE(popup->calendar()->selectedDate(), QDate(2030, 1, 15));
    QTest::keyClick(popup->calendar()->findChild<QAbstractItemView *>(), Qt::Key_Escape);
    // The source is static and shared by all date edits, so it is taken back before other tests
    // run.
    DateEdit::setDefaultDateSource({});
}

// ---------------------------------------------------------------- edits not bound to data

void TestControls::shouldCheckInputOfEditsNotBoundToData_data()
{
    // An empty reason means the text is accepted; otherwise it is a part of the expected message.
    // In refused rows expected is the value set before typing.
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
    // 2024 is a leap year, so this day exists. The refused row below has the same form, but 2023
    // has no 29 February.
    QTest::newRow("date taken") << "date"
                                << "29.02.2024"
                                << "" << QVariant(QDate(2024, 2, 29));
    QTest::newRow("date refused") << "date"
                                  << "29.02.2023"
                                  << "не является датой" << QVariant(QDate(2024, 1, 1));
    // An empty text is accepted and gives a null date, which counts as a change from 1 January
    // 2024.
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
    // Reading through a function lets date and number edits share the checks at the end.
    std::function<QVariant()> value;
    std::unique_ptr<QSignalSpy> changes;
    if (kind == u"date") {
        auto *d = new DateEdit(bed.dialog.get());
        d->setDate(QDate(2024, 1, 1));
        value = [d] { return QVariant(d->date()); };
        // The spy is made after the start value is set, so it counts only what typing and leaving
        // cause.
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
    // The text is judged on leaving the edit, so both calls are needed before anything can be
    // checked.
    retype(edit, typed);
    leave(edit);
    if (reason.isEmpty()) {
        // An accepted text gives no message and one change signal, and lets the focus move on.
        QVERIFY2(userMessages().isEmpty(), qPrintable(userMessages().join(u'\n')));
        QCOMPARE(changes->size(), 1);
        QCOMPARE(QApplication::focusWidget(), bed.after);
    } else {
        QCOMPARE(userMessages().size(), 1);
        QVERIFY2(userMessages().first().contains(reason), qPrintable(userMessages().first()));
        // A refused text stays as typed and keeps the focus in the edit, and no change is
        // signalled.
        QCOMPARE(edit->text(), typed);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(changes->size(), 0);
    }
    compareValue(value(), expected);
}
