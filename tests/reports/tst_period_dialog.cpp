// The period dialog and the period control driven offscreen: what the dialog shows for a
// period, which controls a kind enables, what every control does to the period, the refusal
// of a start after the end, and the control's text before and after the dialog.

#include "PeriodTestUtil.h"
#include "platform/resources/ApplicationTitle.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceModule.h"
#include "reports/TFormBandDate.h"
#include "reports/TrPeriodComboEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// What a message box showed before the test closed it.
struct Shown
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Stays 0 while no box has been answered, so a test can tell a missing box from one with an
    // empty text.
    int count = 0;
};

// Runs `action` on the next modal window of type T that opens (a dialog's exec() or a
// message box), polling the event loop until it is there.
// Watches still waiting when a test ends; cleanup() stops them so that none acts on a later
// test's windows.
QList<QPointer<QTimer>> &pendingWatches()
{
    // One list serves all the instantiations of whenModal(). It holds QPointers because a watch
    // that has fired deletes its own timer; its entry then reads as null instead of dangling.
    static QList<QPointer<QTimer>> watches;
    return watches;
}

// Must be called before the step that opens the window: exec() blocks the caller, and the timer's
// ticks are then delivered by the nested event loop of that exec(). A modal window of another type
// is left alone and the polling goes on.
template<class T> void whenModal(std::function<void(T *)> action)
{
    // Has no parent. It is freed either by its own deleteLater() once it has fired or by
    // cleanup().
    auto *timer = new QTimer;
    pendingWatches() << timer;
    timer->setInterval(10);
    // The action is captured by value, since whenModal() has long returned when the window
    // appears. Whatever the action itself captures by reference must still be alive then.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so that an action which spins the event loop cannot
            // be started a second time by the next tick.
            timer->stop();
            // A plain delete would destroy this closure, and the captured action with it, while it
            // is running. The deferred deletion waits until control is back in the event loop.
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

// Answers the next message box with its default button and notes what it showed.
void closeNextMessage(Shown &shown)
{
    // The Shown object is held by reference and must outlive the box. Its fields are filled before
    // the click, because the click ends the box's exec(). The box needs an OK button, as the
    // result of the lookup is used unchecked.
    whenModal<QMessageBox>([&shown](QMessageBox *box) {
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        ++shown.count;
        box->button(QMessageBox::Ok)->click();
    });
}

void chooseKind(TFormBandDate &dlg, PeriodKind kind)
{
    // The ids in the button group are the integer values of PeriodKind. click() goes the same way
    // as a user's click, so the dialog's handlers run; a disabled button would ignore it.
    dlg.PeriodButtons->button(int(kind))->click();
}

TrPeriod period(const char *start, const char *end)
{
    // Both ends belong to the period: 01.08.2002 to 31.08.2002 is the whole of August. The dates
    // are passed on in the order given, and the tests of a start after the end rely on that.
    return TrPeriod(day(start), day(end));
}

// Types the date into the box (the digits of day, month and year) and, unless told
// otherwise, leaves the box for another control. True when the box took the typed date.
bool typeDate(QDateEdit *box, const QDate &date, bool leave = true)
{
    box->setFocus(Qt::TabFocusReason);
    // Focus is given only in an active window, which is why openDialog() waits for activation.
    // Without focus the keys below would prove nothing.
    if (!box->hasFocus())
        return false;
    // Typing starts at the day, and a section that is full passes the cursor on to the next. The
    // digits therefore go in without dots: 15.08.2002 is typed as 15082002.
    box->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(box, date.toString(QStringLiteral("ddMMyyyy")));
    // Only the box is checked here. Whether the dialog's period has followed is for the caller to
    // check, since that happens when the box is left.
    if (box->date() != date)
        return false;
    if (leave) {
        // The box must sit in a TFormBandDate, as the cast is not checked. The help button merely
        // receives the focus and is not pressed; it serves as a place to go that leaves the dates
        // alone.
        auto *dlg = qobject_cast<TFormBandDate *>(box->window());
        dlg->HelpBtn->setFocus(Qt::TabFocusReason);
        return dlg->HelpBtn->hasFocus();
    }
    return true;
}

// Picks the day in the box's calendar with the keyboard, as in its drop-down.
void pickInCalendar(QDateEdit *box, const QDate &date)
{
    // The calendar exists only for a box with the calendar pop-up switched on. It is used
    // directly, without opening the drop-down.
    QCalendarWidget *calendar = box->calendarWidget();
    // Selecting moves the mark in the calendar but does not yet confirm the day; the Return key
    // below does that.
    calendar->setSelectedDate(date);
    auto *view = calendar->findChild<QAbstractItemView *>();
    // The key goes to the inner table, which handles the keyboard in a QCalendarWidget, or to the
    // calendar itself when no table is found.
    QTest::keyClick(view ? static_cast<QWidget *>(view) : calendar, Qt::Key_Return);
}

} // namespace

// Qt Test runs the private slots as tests and feeds each from the slot of the same name ending in
// _data, if there is one. initTestCase() runs once; init() and cleanup() run around each data row,
// so rows share neither a dialog nor a waiting watch.
class TestPeriodDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldShowPeriodOnOpening_data();
    void shouldShowPeriodOnOpening();
    void shouldOpenUnsetPeriodAsTheDefaultDay();
    void shouldEnableControlsForKind_data();
    void shouldEnableControlsForKind();
    void shouldMakePeriodOfChosenKind_data();
    void shouldMakePeriodOfChosenKind();

    void shouldFollowHalfYearList_data();
    void shouldFollowHalfYearList();
    void shouldFollowQuarterList_data();
    void shouldFollowQuarterList();
    void shouldFollowMonthList_data();
    void shouldFollowMonthList();
    void shouldMoveDayIntoChosenMonth_data();
    void shouldMoveDayIntoChosenMonth();
    void shouldFollowYearSpin_data();
    void shouldFollowYearSpin();
    void shouldStepWeeksAcrossNewYear();
    void shouldIgnoreWeekSpinOutsideWeekKind();

    void shouldStartFromNewYearWhenToggleGoesDown_data();
    void shouldStartFromNewYearWhenToggleGoesDown();
    void shouldKeepToggleDownWhenPressedAgain();

    void shouldTakeTypedDateOnLeavingBox_data();
    void shouldTakeTypedDateOnLeavingBox();
    void shouldTakeDatePickedInCalendar();

    void shouldRefuseStartAfterEnd_data();
    void shouldRefuseStartAfterEnd();
    void shouldCloseWithoutPeriodOnCancel_data();
    void shouldCloseWithoutPeriodOnCancel();

    void shouldShowTextOfSetDates_data();
    void shouldShowTextOfSetDates();
    void shouldTellOfChangedDatesOnly();
    void shouldNotTakeTypedText();
    void shouldTakeDialogPeriodOnOk_data();
    void shouldTakeDialogPeriodOnOk();
    void shouldKeepPeriodWhenDialogCancelled_data();
    void shouldKeepPeriodWhenDialogCancelled();
    void shouldOpenUnsetControlOnDefaultDate();
    void shouldShowButtonPictureOfResourceLibrary();

private:
    // Owns the dialog that openDialog() returns by reference. That reference is good until the
    // next openDialog() or cleanup().
    std::unique_ptr<TFormBandDate> m_dlg;

    TFormBandDate &openDialog(const TrPeriod &p);
};

void TestPeriodDialog::initTestCase()
{
    // Expected texts are Russian and the month names are compared with those of QLocale(), so the
    // locale is set before the first widget is built.
    useRussianLocale();
    // shouldRefuseStartAfterEnd() expects this title on the error box.
    SetApplicationTitle(QStringLiteral("Mercat test"));
}

void TestPeriodDialog::init()
{
    // The source is static and shared by all the controls. Clearing it keeps the date set by
    // shouldOpenUnsetControlOnDefaultDate() out of the tests that follow.
    TrPeriodComboEdit::setDefaultDateSource({});
}

void TestPeriodDialog::cleanup()
{
    // A timer that has fired and gone gives a null pointer here, and deleting null does nothing.
    // The ones still waiting may refer to locals of the finished test, so they must go before the
    // event loop runs again.
    for (const QPointer<QTimer> &timer : pendingWatches())
        delete timer.data();
    pendingWatches().clear();
    // A failed QCOMPARE or QVERIFY returns from the test at once, possibly with the dialog still
    // open. Dropping it here keeps it from being the active window of the next row.
    m_dlg.reset();
}

TFormBandDate &TestPeriodDialog::openDialog(const TrPeriod &p)
{
    m_dlg = std::make_unique<TFormBandDate>();
    // The period is set before the window is shown, as a caller of the dialog would do it.
    m_dlg->setPeriod(p);
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg.get());
    // A window that does not become active only gives a warning: tests that merely set values can
    // still pass, while those that type dates fail on their own focus check.
    if (!QTest::qWaitForWindowActive(m_dlg.get()))
        qWarning("the dialog did not become active");
    return *m_dlg;
}

// Half, quarter and month are list indexes counted from 0, while week is the number in the spin.
// All of them describe the end day, not the start. The kind is expected to be worked out from the
// two dates alone.
void TestPeriodDialog::shouldShowPeriodOnOpening_data()
{
    QTest::addColumn<TrPeriod>("period");
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("half");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("week");
    QTest::addColumn<bool>("fromNewYear");

    // The end day 31.12.2002 gives half index 1, quarter index 3, month index 11 and week 52,
    // although the period starts in January.
    QTest::newRow("year") << period("01.01.2002", "31.12.2002") << PeriodKind::Year << 2002 << 1
                          << 3 << 11 << 52 << true;
    QTest::newRow("quarter III") << period("01.07.2002", "30.09.2002") << PeriodKind::Quarter
                                 << 2002 << 1 << 2 << 8 << 39 << false;
    QTest::newRow("half I") << period("01.01.2002", "30.06.2002") << PeriodKind::HalfYear << 2002
                            << 0 << 1 << 5 << 25 << true;
    QTest::newRow("leap February") << period("01.02.2004", "29.02.2004") << PeriodKind::Month
                                   << 2004 << 0 << 0 << 1 << 8 << false;
    // Monday 29 July to Sunday 4 August is a week even though it spans two months. The month index
    // is 7, August, from the end day.
    QTest::newRow("week across months") << period("29.07.2002", "04.08.2002") << PeriodKind::Week
                                        << 2002 << 1 << 2 << 7 << 30 << false;
    // Also Monday to Sunday, but across New Year, and it opens as arbitrary. The end day
    // 05.01.2003 comes before the first Monday of 2003, 6 January, hence week 0.
    QTest::newRow("week across years")
        << period("30.12.2002", "05.01.2003") << PeriodKind::Arbitrary << 2003 << 0 << 0 << 0 << 0
        << false;
    // 1 May 2006 is a Monday and the 7th a Sunday, yet these dates are expected to open as
    // arbitrary, unlike the week across months above.
    QTest::newRow("week from the 1st")
        << period("01.05.2006", "07.05.2006") << PeriodKind::Arbitrary << 2006 << 0 << 1 << 4 << 17
        << false;
    // The week spin holds the week of the end day: a Monday is in the week it begins.
    QTest::newRow("a Monday") << period("05.08.2002", "05.08.2002") << PeriodKind::Day << 2002 << 1
                              << 2 << 7 << 31 << false;
    // The toggle is down whenever the period starts on 1 January, whatever its kind. In 2002 week
    // 1 begins on Monday 7 January, so 15 August falls into week 32, which begins on the 12th.
    QTest::newRow("from New Year") << period("01.01.2002", "15.08.2002") << PeriodKind::Arbitrary
                                   << 2002 << 1 << 2 << 7 << 32 << true;
}

void TestPeriodDialog::shouldShowPeriodOnOpening()
{
    // From here on the fetched value hides the period() helper within this function.
    QFETCH(TrPeriod, period);
    QFETCH(PeriodKind, kind);
    QFETCH(int, year);
    QFETCH(int, half);
    QFETCH(int, quarter);
    QFETCH(int, month);
    QFETCH(int, week);
    QFETCH(bool, fromNewYear);

    TFormBandDate &dlg = openDialog(period);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Диапазон дат"));
    QCOMPARE(dlg.kind(), kind);
    // The pressed button is checked besides kind(), so that the two cannot drift apart.
    QVERIFY(dlg.PeriodButtons->button(int(kind))->isChecked());
    QCOMPARE(dlg.SEYear->value(), year);
    QCOMPARE(dlg.CBHalf->currentIndex(), half);
    QCOMPARE(dlg.CBQuarter->currentIndex(), quarter);
    QCOMPARE(dlg.CBMonth->currentIndex(), month);
    QCOMPARE(dlg.SEWeek->value(), week);
    QCOMPARE(dlg.SBYearStart->isChecked(), fromNewYear);
    QCOMPARE(dlg.DEStart->date(), period.StartDate());
    QCOMPARE(dlg.DEEnd->date(), period.EndDate());
    // Filling the controls must not alter the period: what went in comes out unchanged.
    QCOMPARE(dlg.Period(), period);
}

void TestPeriodDialog::shouldOpenUnsetPeriodAsTheDefaultDay()
{
    TFormBandDate dlg;
    // The second argument stands in for the dates of an unset period, as both start and end. The
    // dialog is not shown, because no focus or keys are needed.
    dlg.setPeriod(TrPeriod(), day("15.08.2002"));
    QCOMPARE(dlg.Period(), period("15.08.2002", "15.08.2002"));
    QCOMPARE(dlg.kind(), PeriodKind::Day);
}

// The year is open for kinds tied to a calendar year and closed for a week and an arbitrary range.
// The month list serves a month and also a day, and only a day closes the start box. The end box
// is open for all kinds and so has no column.
void TestPeriodDialog::shouldEnableControlsForKind_data()
{
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<bool>("year");
    QTest::addColumn<bool>("half");
    QTest::addColumn<bool>("quarter");
    QTest::addColumn<bool>("month");
    QTest::addColumn<bool>("week");
    QTest::addColumn<bool>("start");

    QTest::newRow("year") << PeriodKind::Year << true << false << false << false << false << true;
    QTest::newRow("half-year") << PeriodKind::HalfYear << true << true << false << false << false
                               << true;
    QTest::newRow("quarter") << PeriodKind::Quarter << true << false << true << false << false
                             << true;
    QTest::newRow("month") << PeriodKind::Month << true << false << false << true << false << true;
    QTest::newRow("week") << PeriodKind::Week << false << false << false << false << true << true;
    QTest::newRow("day") << PeriodKind::Day << true << false << false << true << false << false;
    QTest::newRow("arbitrary") << PeriodKind::Arbitrary << false << false << false << false << false
                               << true;
}

void TestPeriodDialog::shouldEnableControlsForKind()
{
    QFETCH(PeriodKind, kind);
    QFETCH(bool, year);
    QFETCH(bool, half);
    QFETCH(bool, quarter);
    QFETCH(bool, month);
    QFETCH(bool, week);
    QFETCH(bool, start);

    // Opened on a range, then the kind chosen.
    TFormBandDate &dlg = openDialog(period("03.02.2002", "15.08.2002"));
    // The range 03.02.2002 to 15.08.2002 matches no calendar unit, so the dialog opens as
    // arbitrary and choosing another kind is a real change.
    chooseKind(dlg, kind);
    QCOMPARE(dlg.kind(), kind);
    QCOMPARE(dlg.SEYear->isEnabled(), year);
    QCOMPARE(dlg.CBHalf->isEnabled(), half);
    QCOMPARE(dlg.CBQuarter->isEnabled(), quarter);
    QCOMPARE(dlg.CBMonth->isEnabled(), month);
    QCOMPARE(dlg.SEWeek->isEnabled(), week);
    QCOMPARE(dlg.DEStart->isEnabled(), start);
    QVERIFY(dlg.DEEnd->isEnabled());

    // Opening a period of the kind enables the same controls.
    TFormBandDate again;
    // The second dialog gets only the dates and must find the kind from them. The week row, for
    // instance, hands over 12.08.2002 to 18.08.2002, which has to be recognised as a week.
    again.setPeriod(dlg.Period());
    QCOMPARE(again.kind(), kind);
    QCOMPARE(again.SEYear->isEnabled(), year);
    QCOMPARE(again.CBHalf->isEnabled(), half);
    QCOMPARE(again.CBQuarter->isEnabled(), quarter);
    QCOMPARE(again.CBMonth->isEnabled(), month);
    QCOMPARE(again.SEWeek->isEnabled(), week);
    QCOMPARE(again.DEStart->isEnabled(), start);
}

// A chosen kind builds the period around the old end day: 01.02.2002 to 15.08.2002 becomes August
// for a month and the 15th for a day. The old start plays no part, except that an arbitrary range
// keeps both dates.
void TestPeriodDialog::shouldMakePeriodOfChosenKind_data()
{
    QTest::addColumn<TrPeriod>("before");
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<TrPeriod>("after");
    QTest::addColumn<bool>("fromNewYear");

    const TrPeriod thursday = period("15.08.2002", "15.08.2002");
    QTest::newRow("year of a day")
        << thursday << PeriodKind::Year << period("01.01.2002", "31.12.2002") << true;
    QTest::newRow("half-year of a day")
        << thursday << PeriodKind::HalfYear << period("01.07.2002", "31.12.2002") << false;
    QTest::newRow("quarter of a day")
        << thursday << PeriodKind::Quarter << period("01.07.2002", "30.09.2002") << false;
    QTest::newRow("month of a day")
        << thursday << PeriodKind::Month << period("01.08.2002", "31.08.2002") << false;
    QTest::newRow("week of a day")
        << thursday << PeriodKind::Week << period("12.08.2002", "18.08.2002") << false;
    QTest::newRow("week of a Monday") << period("05.08.2002", "05.08.2002") << PeriodKind::Week
                                      << period("05.08.2002", "11.08.2002") << false;
    // 1 January 2006 is a Sunday. The expected week is the one beginning the next day, so it does
    // not contain the day it was made from.
    QTest::newRow("week of a Sunday New Year")
        << period("01.01.2006", "01.01.2006") << PeriodKind::Week
        << period("02.01.2006", "08.01.2006") << false;
    QTest::newRow("month of a range") << period("01.02.2002", "15.08.2002") << PeriodKind::Month
                                      << period("01.08.2002", "31.08.2002") << false;
    QTest::newRow("day of a range") << period("01.02.2002", "15.08.2002") << PeriodKind::Day
                                    << period("15.08.2002", "15.08.2002") << false;
    QTest::newRow("day of a year") << period("01.01.2002", "31.12.2002") << PeriodKind::Day
                                   << period("31.12.2002", "31.12.2002") << false;
    // A single day can hold the toggle down too, when that day is 1 January.
    QTest::newRow("day of New Year") << period("01.12.2001", "01.01.2002") << PeriodKind::Day
                                     << period("01.01.2002", "01.01.2002") << true;
    // These dates would open as a month. Once the arbitrary kind has been chosen it stays, though,
    // and is not worked out again from the dates.
    QTest::newRow("range stays") << period("01.08.2002", "31.08.2002") << PeriodKind::Arbitrary
                                 << period("01.08.2002", "31.08.2002") << false;
}

void TestPeriodDialog::shouldMakePeriodOfChosenKind()
{
    QFETCH(TrPeriod, before);
    QFETCH(PeriodKind, kind);
    QFETCH(TrPeriod, after);
    QFETCH(bool, fromNewYear);

    TFormBandDate &dlg = openDialog(before);
    chooseKind(dlg, kind);
    QCOMPARE(dlg.kind(), kind);
    QCOMPARE(dlg.Period(), after);
    // The boxes are compared as well as Period(), so a period that changed without being shown
    // would be caught.
    QCOMPARE(dlg.DEStart->date(), after.StartDate());
    QCOMPARE(dlg.DEEnd->date(), after.EndDate());
    QCOMPARE(dlg.SBYearStart->isChecked(), fromNewYear);
}

void TestPeriodDialog::shouldFollowHalfYearList_data()
{
    QTest::addColumn<int>("half");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("month");
    QTest::addColumn<TrPeriod>("after");
    QTest::addColumn<bool>("fromNewYear");

    QTest::newRow("I") << 0 << 1 << 5 << period("01.01.2002", "30.06.2002") << true;
    QTest::newRow("II") << 1 << 3 << 11 << period("01.07.2002", "31.12.2002") << false;
}

void TestPeriodDialog::shouldFollowHalfYearList()
{
    QFETCH(int, half);
    QFETCH(int, quarter);
    QFETCH(int, month);
    QFETCH(TrPeriod, after);
    QFETCH(bool, fromNewYear);

    // Opened on the other half, so that choosing is a change.
    TFormBandDate &dlg = openDialog(half == 0 ? period("01.07.2002", "31.12.2002")
                                              : period("01.01.2002", "30.06.2002"));
    // setCurrentIndex() works on a disabled list too, so the kind is checked first to make sure
    // the list is one the user could reach.
    QCOMPARE(dlg.kind(), PeriodKind::HalfYear);
    dlg.CBHalf->setCurrentIndex(half);
    QCOMPARE(dlg.CBQuarter->currentIndex(), quarter);
    QCOMPARE(dlg.CBMonth->currentIndex(), month);
    QCOMPARE(dlg.Period(), after);
    QCOMPARE(dlg.DEEnd->date(), after.EndDate());
    QCOMPARE(dlg.SBYearStart->isChecked(), fromNewYear);
    QCOMPARE(dlg.kind(), PeriodKind::HalfYear);
}

// The lists follow the last month of the quarter: index q gives half q / 2 and month 3 * q + 2.
// For quarter III, q = 2, that is half 1 and month 8, September.
void TestPeriodDialog::shouldFollowQuarterList_data()
{
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("half");
    QTest::addColumn<int>("month");
    QTest::addColumn<TrPeriod>("after");
    QTest::addColumn<bool>("fromNewYear");

    QTest::newRow("I") << 0 << 0 << 2 << period("01.01.2002", "31.03.2002") << true;
    QTest::newRow("II") << 1 << 0 << 5 << period("01.04.2002", "30.06.2002") << false;
    QTest::newRow("III") << 2 << 1 << 8 << period("01.07.2002", "30.09.2002") << false;
    QTest::newRow("IV") << 3 << 1 << 11 << period("01.10.2002", "31.12.2002") << false;
}

void TestPeriodDialog::shouldFollowQuarterList()
{
    QFETCH(int, quarter);
    QFETCH(int, half);
    QFETCH(int, month);
    QFETCH(TrPeriod, after);
    QFETCH(bool, fromNewYear);

    TFormBandDate &dlg = openDialog(period("15.05.2002", "15.05.2002"));
    chooseKind(dlg, PeriodKind::Quarter);
    // The list signals only a real change. The dialog stands on quarter II, index 1, so that row
    // first goes to index 0 and back; the other rows stay on 1 here and change in the next line.
    dlg.CBQuarter->setCurrentIndex(quarter == 1 ? 0 : 1);
    dlg.CBQuarter->setCurrentIndex(quarter);
    QCOMPARE(dlg.CBHalf->currentIndex(), half);
    QCOMPARE(dlg.CBMonth->currentIndex(), month);
    // The list is expected to use the standalone form of the name, as for a month without a day.
    // QLocale counts months from 1, the list from 0.
    QCOMPARE(dlg.CBMonth->currentText(), QLocale().standaloneMonthName(month + 1));
    QCOMPARE(dlg.Period(), after);
    QCOMPARE(dlg.DEStart->date(), after.StartDate());
    QCOMPARE(dlg.DEEnd->date(), after.EndDate());
    QCOMPARE(dlg.SBYearStart->isChecked(), fromNewYear);
}

// Index m gives half m / 6 and quarter m / 3, so June (5) is half 0, quarter 1 and July (6) is
// half 1, quarter 2. The February rows check that the last day comes from the year shown.
void TestPeriodDialog::shouldFollowMonthList_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("half");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<TrPeriod>("after");
    QTest::addColumn<bool>("fromNewYear");

    QTest::newRow("January") << 2002 << 0 << 0 << 0 << period("01.01.2002", "31.01.2002") << true;
    QTest::newRow("leap February")
        << 2004 << 1 << 0 << 0 << period("01.02.2004", "29.02.2004") << false;
    QTest::newRow("common February")
        << 2003 << 1 << 0 << 0 << period("01.02.2003", "28.02.2003") << false;
    QTest::newRow("June") << 2002 << 5 << 0 << 1 << period("01.06.2002", "30.06.2002") << false;
    QTest::newRow("July") << 2002 << 6 << 1 << 2 << period("01.07.2002", "31.07.2002") << false;
    QTest::newRow("December") << 2002 << 11 << 1 << 3 << period("01.12.2002", "31.12.2002")
                              << false;
}

void TestPeriodDialog::shouldFollowMonthList()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, half);
    QFETCH(int, quarter);
    QFETCH(TrPeriod, after);
    QFETCH(bool, fromNewYear);

    TFormBandDate &dlg = openDialog(TrPeriod(QDate(year, 8, 1), QDate(year, 8, 31)));
    // The dialog opens on August, index 7, which no row chooses, so each row makes a real change.
    QCOMPARE(dlg.kind(), PeriodKind::Month);
    dlg.CBMonth->setCurrentIndex(month);
    QCOMPARE(dlg.CBHalf->currentIndex(), half);
    QCOMPARE(dlg.CBQuarter->currentIndex(), quarter);
    QCOMPARE(dlg.Period(), after);
    QCOMPARE(dlg.DEEnd->date(), after.EndDate());
    QCOMPARE(dlg.SBYearStart->isChecked(), fromNewYear);
}

// The day number is kept and cut only when the chosen month is shorter: 31 August moved to
// September becomes the 30th.
void TestPeriodDialog::shouldMoveDayIntoChosenMonth_data()
{
    QTest::addColumn<QDate>("before");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("after");

    QTest::newRow("same day") << day("15.08.2002") << 2 << day("15.03.2002");
    QTest::newRow("31st into a 30-day month") << day("31.08.2002") << 8 << day("30.09.2002");
    // The last day of a month is not treated as such: 30 April goes to 30 May, not to the 31st.
    QTest::newRow("30th into a 31-day month") << day("30.04.2002") << 4 << day("30.05.2002");
    QTest::newRow("31 January into a leap February") << day("31.01.2004") << 1 << day("29.02.2004");
    QTest::newRow("31 January into a common February")
        << day("31.01.2003") << 1 << day("28.02.2003");
}

void TestPeriodDialog::shouldMoveDayIntoChosenMonth()
{
    QFETCH(QDate, before);
    QFETCH(int, month);
    QFETCH(QDate, after);

    TFormBandDate &dlg = openDialog(TrPeriod(before, before));
    QCOMPARE(dlg.kind(), PeriodKind::Day);
    QVERIFY(dlg.CBMonth->isEnabled());
    dlg.CBMonth->setCurrentIndex(month);
    // Both ends move together, so the period remains a single day.
    QCOMPARE(dlg.Period(), TrPeriod(after, after));
    QCOMPARE(dlg.DEEnd->date(), after);
    QCOMPARE(dlg.kind(), PeriodKind::Day);
}

// Whole units are rebuilt in the new year, while a single day keeps its number where the month
// allows it.
void TestPeriodDialog::shouldFollowYearSpin_data()
{
    QTest::addColumn<TrPeriod>("before");
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<int>("year");
    QTest::addColumn<TrPeriod>("after");

    QTest::newRow("year") << period("01.01.2002", "31.12.2002") << PeriodKind::Year << 2005
                          << period("01.01.2005", "31.12.2005");
    QTest::newRow("half-year") << period("01.07.2002", "31.12.2002") << PeriodKind::HalfYear << 2001
                               << period("01.07.2001", "31.12.2001");
    QTest::newRow("quarter") << period("01.07.2002", "30.09.2002") << PeriodKind::Quarter << 2003
                             << period("01.07.2003", "30.09.2003");
    // A month is rebuilt from its first to its last day, so 28 days become 29. Keeping the old end
    // day would give 28.02.2004 and no longer a whole month.
    QTest::newRow("February into a leap year")
        << period("01.02.2003", "28.02.2003") << PeriodKind::Month << 2004
        << period("01.02.2004", "29.02.2004");
    QTest::newRow("February out of a leap year")
        << period("01.02.2004", "29.02.2004") << PeriodKind::Month << 2003
        << period("01.02.2003", "28.02.2003");
    QTest::newRow("29 February out of a leap year")
        << period("29.02.2004", "29.02.2004") << PeriodKind::Day << 2003
        << period("28.02.2003", "28.02.2003");
    // The counterpart of the month row above: here 28 is just a day number and does not stretch to
    // the 29th.
    QTest::newRow("28 February keeps its day")
        << period("28.02.2003", "28.02.2003") << PeriodKind::Day << 2004
        << period("28.02.2004", "28.02.2004");
}

void TestPeriodDialog::shouldFollowYearSpin()
{
    QFETCH(TrPeriod, before);
    QFETCH(PeriodKind, kind);
    QFETCH(int, year);
    QFETCH(TrPeriod, after);

    TFormBandDate &dlg = openDialog(before);
    QCOMPARE(dlg.kind(), kind);
    QVERIFY(dlg.SEYear->isEnabled());
    dlg.SEYear->setValue(year);
    QCOMPARE(dlg.Period(), after);
    QCOMPARE(dlg.DEStart->date(), after.StartDate());
    QCOMPARE(dlg.DEEnd->date(), after.EndDate());
    // The kind must survive the change, since the controls that are enabled depend on it.
    QCOMPARE(dlg.kind(), kind);
}

void TestPeriodDialog::shouldStepWeeksAcrossNewYear()
{
    TFormBandDate &dlg = openDialog(period("15.08.2002", "15.08.2002"));
    chooseKind(dlg, PeriodKind::Week);
    // The week around Thursday 15.08.2002 runs from the 12th to the 18th and is number 32 of its
    // year.
    QCOMPARE(dlg.SEWeek->value(), 32);

    // Stepping with the arrow keys, as the user does.
    dlg.SEWeek->setFocus();
    QTest::keyClick(dlg.SEWeek, Qt::Key_Up);
    QCOMPARE(dlg.Period(), period("19.08.2002", "25.08.2002"));
    QCOMPARE(dlg.DEStart->date(), day("19.08.2002"));
    QCOMPARE(dlg.SEWeek->value(), 33);

    // Week 52 ends in the next year: the controls show it as week 0 of that year.
    dlg.SEWeek->setValue(52);
    // Week 52 of 2002 begins on Monday 30 December, 51 weeks after 7 January.
    QCOMPARE(dlg.Period(), period("30.12.2002", "05.01.2003"));
    QCOMPARE(dlg.SEYear->value(), 2003);
    // The spin was set to 52 and now reads 0, because it is refilled from the end day 05.01.2003.
    // That refill must not be taken for a new choice of week, or the period would move again.
    QCOMPARE(dlg.SEWeek->value(), 0);
    // The chosen kind is kept here, although opening a dialog on these same dates gives an
    // arbitrary range. Losing it would disable the spin in the middle of stepping.
    QCOMPARE(dlg.kind(), PeriodKind::Week);
    QVERIFY(dlg.SEWeek->isEnabled());

    // Going on from week 0 of 2003 leads to week 1, Monday 6 January, so stepping up neither skips
    // nor repeats a week at New Year.
    QTest::keyClick(dlg.SEWeek, Qt::Key_Up);
    QCOMPARE(dlg.Period(), period("06.01.2003", "12.01.2003"));
    QCOMPARE(dlg.SEWeek->value(), 1);
    QCOMPARE(dlg.kind(), PeriodKind::Week);
}

void TestPeriodDialog::shouldIgnoreWeekSpinOutsideWeekKind()
{
    TFormBandDate &dlg = openDialog(period("01.08.2002", "31.08.2002"));
    // The spin is disabled for a month, but setValue() changes it all the same and signals. The
    // dialog has to look at the kind before acting on it.
    dlg.SEWeek->setValue(10);
    QCOMPARE(dlg.Period(), period("01.08.2002", "31.08.2002"));
    QCOMPARE(dlg.kind(), PeriodKind::Month);
}

// The start goes to 1 January and the end stays, after which the kind is worked out anew.
// 01.04.2002 to 30.06.2002 thus turns from a quarter into half I, and the year spin is enabled or
// disabled to suit the new kind.
void TestPeriodDialog::shouldStartFromNewYearWhenToggleGoesDown_data()
{
    QTest::addColumn<TrPeriod>("before");
    QTest::addColumn<TrPeriod>("after");
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<bool>("yearEnabled");

    QTest::newRow("month to a range")
        << period("01.08.2002", "31.08.2002") << period("01.01.2002", "31.08.2002")
        << PeriodKind::Arbitrary << false;
    QTest::newRow("quarter II to half I")
        << period("01.04.2002", "30.06.2002") << period("01.01.2002", "30.06.2002")
        << PeriodKind::HalfYear << true;
    QTest::newRow("half II to the year")
        << period("01.07.2002", "31.12.2002") << period("01.01.2002", "31.12.2002")
        << PeriodKind::Year << true;
    QTest::newRow("day to a range")
        << period("15.08.2002", "15.08.2002") << period("01.01.2002", "15.08.2002")
        << PeriodKind::Arbitrary << false;
}

void TestPeriodDialog::shouldStartFromNewYearWhenToggleGoesDown()
{
    QFETCH(TrPeriod, before);
    QFETCH(TrPeriod, after);
    QFETCH(PeriodKind, kind);
    QFETCH(bool, yearEnabled);

    TFormBandDate &dlg = openDialog(before);
    // The toggle has to be up at first, as only its going down changes the period.
    QVERIFY(!dlg.SBYearStart->isChecked());
    QTest::mouseClick(dlg.SBYearStart, Qt::LeftButton);
    QVERIFY(dlg.SBYearStart->isChecked());
    QCOMPARE(dlg.Period(), after);
    QCOMPARE(dlg.DEStart->date(), after.StartDate());
    QCOMPARE(dlg.kind(), kind);
    QCOMPARE(dlg.SEYear->isEnabled(), yearEnabled);
    // Matters most for the row that starts from a day, where the start box was disabled until the
    // click.
    QVERIFY(dlg.DEStart->isEnabled());
}

void TestPeriodDialog::shouldKeepToggleDownWhenPressedAgain()
{
    TFormBandDate &dlg = openDialog(period("01.01.2002", "15.08.2002"));
    QVERIFY(dlg.SBYearStart->isChecked());
    // An ordinary checkable button would pop up on this click. Here it must stay down, since the
    // period still starts on 1 January.
    QTest::mouseClick(dlg.SBYearStart, Qt::LeftButton);
    QVERIFY(dlg.SBYearStart->isChecked());
    QCOMPARE(dlg.Period(), period("01.01.2002", "15.08.2002"));
    QCOMPARE(dlg.kind(), PeriodKind::Arbitrary);
}

// After a typed date the kind is worked out again from both dates, so an arbitrary range can
// become a month or a week, and the controls change with it.
void TestPeriodDialog::shouldTakeTypedDateOnLeavingBox_data()
{
    QTest::addColumn<TrPeriod>("before");
    QTest::addColumn<bool>("startBox");
    QTest::addColumn<QDate>("typed");
    QTest::addColumn<TrPeriod>("after");
    QTest::addColumn<PeriodKind>("kind");

    QTest::newRow("start of a range")
        << period("01.02.2002", "15.08.2002") << true << day("01.03.2002")
        << period("01.03.2002", "15.08.2002") << PeriodKind::Arbitrary;
    QTest::newRow("end making a month")
        << period("01.08.2002", "15.08.2002") << false << day("31.08.2002")
        << period("01.08.2002", "31.08.2002") << PeriodKind::Month;
    // 5 August 2002 is a Monday and the 11th a Sunday, so moving the start from the 1st to the 5th
    // leaves exactly one week.
    QTest::newRow("start making a week")
        << period("01.08.2002", "11.08.2002") << true << day("05.08.2002")
        << period("05.08.2002", "11.08.2002") << PeriodKind::Week;
    // For a day the start box is disabled and the end box stands for both dates. Typing 20.09.2002
    // must therefore carry the start along.
    QTest::newRow("end of a day moves the start")
        << period("15.08.2002", "15.08.2002") << false << day("20.09.2002")
        << period("20.09.2002", "20.09.2002") << PeriodKind::Day;
    // A start after the end is accepted while editing and kept as typed, neither swapped nor
    // corrected. The refusal comes only with OK.
    QTest::newRow("end before the start")
        << period("10.08.2002", "20.08.2002") << false << day("01.08.2002")
        << period("10.08.2002", "01.08.2002") << PeriodKind::Arbitrary;
}

void TestPeriodDialog::shouldTakeTypedDateOnLeavingBox()
{
    QFETCH(TrPeriod, before);
    QFETCH(bool, startBox);
    QFETCH(QDate, typed);
    QFETCH(TrPeriod, after);
    QFETCH(PeriodKind, kind);

    TFormBandDate &dlg = openDialog(before);
    // typeDate() also moves the focus away, and that is the moment at which the dialog takes the
    // date over.
    QVERIFY(typeDate(startBox ? dlg.DEStart : dlg.DEEnd, typed));
    QCOMPARE(dlg.Period(), after);
    QCOMPARE(dlg.kind(), kind);
    QCOMPARE(dlg.DEStart->date(), after.StartDate());
    QCOMPARE(dlg.DEEnd->date(), after.EndDate());
    // Year and month follow the end day even when it lies before the start.
    QCOMPARE(dlg.SEYear->value(), after.EndDate().year());
    QCOMPARE(dlg.CBMonth->currentIndex(), after.EndDate().month() - 1);
    QCOMPARE(dlg.DEStart->isEnabled(), kind != PeriodKind::Day);
}

void TestPeriodDialog::shouldTakeDatePickedInCalendar()
{
    TFormBandDate &dlg = openDialog(period("01.08.2002", "15.08.2002"));
    // Unlike a typed date, a picked one counts at once; the box does not have to be left.
    pickInCalendar(dlg.DEEnd, day("31.08.2002"));
    QCOMPARE(dlg.DEEnd->date(), day("31.08.2002"));
    QCOMPARE(dlg.Period(), period("01.08.2002", "31.08.2002"));
    QCOMPARE(dlg.kind(), PeriodKind::Month);
    QVERIFY(dlg.CBMonth->isEnabled());
}

void TestPeriodDialog::shouldRefuseStartAfterEnd_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("OK clicked") << false;
    QTest::newRow("Ctrl+Enter in the end box") << true;
}

void TestPeriodDialog::shouldRefuseStartAfterEnd()
{
    QFETCH(bool, byKeys);

    TFormBandDate &dlg = openDialog(period("01.08.2002", "31.08.2002"));
    // Counts how often the dialog was accepted, which the refused attempt must leave at 0.
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QVERIFY(typeDate(dlg.DEStart, day("10.08.2002")));
    Shown shown;
    // The watch is set before OK is pressed, because the press does not return until the message
    // box has been closed. If a check fails before that, cleanup() removes the watch and its
    // reference to the local.
    closeNextMessage(shown);
    if (byKeys) {
        // The end is typed and OK pressed from the keyboard without leaving the box.
        QVERIFY(typeDate(dlg.DEEnd, day("01.08.2002"), false));
        // The typed end has to be taken from the box before the dates are compared. Otherwise the
        // old end, 31.08.2002, would still count, and 10.08 to 31.08 would be accepted.
        QTest::keyClick(dlg.DEEnd, Qt::Key_Return, Qt::ControlModifier);
    } else {
        QVERIFY(typeDate(dlg.DEEnd, day("01.08.2002")));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    }
    QCOMPARE(shown.count, 1);
    QCOMPARE(shown.text,
             QStringLiteral("Дата начала периода не может быть больше даты его завершения."));
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.title, QStringLiteral("Mercat test"));
    // After the refusal the dialog stays open with both dates as typed, so the user can correct
    // them without starting over.
    QVERIFY(dlg.isVisible());
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(dlg.DEStart->date(), day("10.08.2002"));
    QCOMPARE(dlg.DEEnd->date(), day("01.08.2002"));
    QCOMPARE(dlg.Period(), period("10.08.2002", "01.08.2002"));

    // Put right, the same way out closes the dialog with the period.
    // (The offscreen platform does not hand activation back once the message has gone.)
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Only the end is corrected; the start typed before the refusal, 10.08.2002, has to be still
    // in place.
    QVERIFY(typeDate(dlg.DEEnd, day("20.08.2002")));
    if (byKeys)
        QTest::keyClick(dlg.DEEnd, Qt::Key_Return, Qt::ControlModifier);
    else
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    // No watch is set for the second attempt, as it must not open a message box.
    QCOMPARE(shown.count, 1);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.Period(), period("10.08.2002", "20.08.2002"));
}

void TestPeriodDialog::shouldCloseWithoutPeriodOnCancel_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
}

void TestPeriodDialog::shouldCloseWithoutPeriodOnCancel()
{
    QFETCH(bool, byEsc);

    TFormBandDate &dlg = openDialog(period("01.08.2002", "31.08.2002"));
    // The period is changed first, so that there is something to give up on cancelling.
    chooseKind(dlg, PeriodKind::Year);
    if (byEsc)
        QTest::keyClick(dlg.SEYear, Qt::Key_Escape);
    else
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    // The result is how a caller learns that the period is not to be taken;
    // shouldKeepPeriodWhenDialogCancelled() checks that the control obeys it.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestPeriodDialog::shouldShowTextOfSetDates_data()
{
    // Names the sequence of setter calls used to reach the period, since the text must depend on
    // the dates and not on the way they were set.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("needPrefix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TrPeriod>("period");

    // The payout dialog's default: six months back from the working date up to it.
    QTest::newRow("payout default")
        << QStringLiteral("payout") << true << QStringLiteral("с 01.02.2002 по 15.08.2002")
        << period("01.02.2002", "15.08.2002");
    // The commission calculator's default on the last day of a month: the whole month.
    QTest::newRow("commission default on a month end")
        << QStringLiteral("commission") << true << QStringLiteral("за август 2002 года")
        << period("01.08.2002", "31.08.2002");
    QTest::newRow("dates set one by one")
        << QStringLiteral("dates") << true << QStringLiteral("за III квартал 2002 года")
        << period("01.07.2002", "30.09.2002");
    QTest::newRow("without prefix")
        << QStringLiteral("payout") << false << QStringLiteral("01.02.2002 - 15.08.2002")
        << period("01.02.2002", "15.08.2002");
}

void TestPeriodDialog::shouldShowTextOfSetDates()
{
    QFETCH(QString, how);
    QFETCH(bool, needPrefix);
    QFETCH(QString, text);
    QFETCH(TrPeriod, period);

    TrPeriodComboEdit edit;
    // A new control has the prefix switched on and an empty text, as it has no dates yet.
    QVERIFY(edit.NeedPrefix());
    QCOMPARE(edit.text(), QString());
    edit.setNeedPrefix(needPrefix);
    if (how == QLatin1String("payout")) {
        // Counts six months back from August and takes the whole month found, February 2002, as
        // the text in the next check confirms.
        edit.SetPeriod(PeriodKind::Month, -6, day("15.08.2002"));
        QCOMPARE(edit.text(), needPrefix ? QStringLiteral("за февраль 2002 года")
                                         : QStringLiteral("февраль 2002 года"));
        // Moves only the end. The start, 01.02.2002, stays from the call above, and the whole
        // month becomes a range up to 15 August.
        edit.setEndDate(day("15.08.2002"));
    } else if (how == QLatin1String("commission")) {
        // With a shift of 0 the month is August itself, 01.08 to 31.08, so setting the end to the
        // 31st afterwards changes nothing.
        edit.SetPeriod(PeriodKind::Month, 0, day("31.08.2002"));
        edit.setEndDate(day("31.08.2002"));
    } else {
        edit.setStartDate(period.StartDate());
        edit.setEndDate(period.EndDate());
    }
    QCOMPARE(edit.Period(), period);
    QCOMPARE(edit.StartDate(), period.StartDate());
    QCOMPARE(edit.EndDate(), period.EndDate());
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.edit()->text(), text);

    // Switching the prefix rewrites the text.
    edit.setNeedPrefix(!needPrefix);
    // The dates have not changed here, so the control must rewrite its text on the switch alone
    // and not only when a date is set.
    QCOMPARE(edit.text(), period.PeriodText(!needPrefix));
}

void TestPeriodDialog::shouldTellOfChangedDatesOnly()
{
    TrPeriodComboEdit edit;
    QSignalSpy changed(&edit, &TrPeriodComboEdit::periodChanged);
    edit.setStartDate(day("01.08.2002"));
    edit.setEndDate(day("31.08.2002"));
    // One signal for each end that was set.
    QCOMPARE(changed.count(), 2);
    edit.setEndDate(day("31.08.2002"));
    edit.setStartDate(day("01.08.2002"));
    // August is built by another route, but its dates equal those already held, so the control
    // must stay silent.
    edit.SetPeriod(PeriodKind::Month, 0, day("15.08.2002"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(edit.text(), QStringLiteral("за август 2002 года"));
    edit.SetPeriod(PeriodKind::Quarter, 0, day("15.08.2002"));
    // Both ends move, from 01.08 to 01.07 and from 31.08 to 30.09, but they are reported by one
    // signal.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(edit.text(), QStringLiteral("за III квартал 2002 года"));
}

void TestPeriodDialog::shouldNotTakeTypedText()
{
    TrPeriodComboEdit edit;
    edit.SetPeriod(PeriodKind::Month, 0, day("15.08.2002"));
    edit.show();
    QApplication::setActiveWindow(&edit);
    // The typed keys must really arrive at the control; in an inactive window the text would stay
    // the same for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    QVERIFY(!edit.DirectInput());
    QTest::keyClicks(edit.edit(), QStringLiteral("abc"));
    QCOMPARE(edit.text(), QStringLiteral("за август 2002 года"));
}

void TestPeriodDialog::shouldTakeDialogPeriodOnOk_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("button") << QStringLiteral("button");
    QTest::newRow("F4") << QStringLiteral("F4");
    QTest::newRow("Alt+Down") << QStringLiteral("Alt+Down");
}

void TestPeriodDialog::shouldTakeDialogPeriodOnOk()
{
    QFETCH(QString, opener);

    TrPeriodComboEdit edit;
    edit.SetPeriod(PeriodKind::Month, -6, day("15.08.2002"));
    edit.setEndDate(day("15.08.2002"));
    edit.show();
    QApplication::setActiveWindow(&edit);
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    // Tells of a dialog closed with OK; a cancelled one must not raise it, as
    // shouldKeepPeriodWhenDialogCancelled() checks.
    QSignalSpy closedUp(&edit, &TrPeriodComboEdit::closeUp);
    QSignalSpy changed(&edit, &TrPeriodComboEdit::periodChanged);

    TrPeriod seen;
    QString title;
    // Set before the opener is pressed, since that press returns only after the dialog has closed.
    // For the same reason the locals may be captured by reference. The period and title are read
    // first, before the clicks change the dialog.
    whenModal<TFormBandDate>([&](TFormBandDate *dlg) {
        seen = dlg->Period();
        title = dlg->windowTitle();
        dlg->PeriodButtons->button(int(PeriodKind::Quarter))->click();
        // Choosing the quarter kind already gives quarter III, index 2, from the end day
        // 15.08.2002; this line states the choice outright.
        dlg->CBQuarter->setCurrentIndex(2);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    });
    if (opener == QLatin1String("button"))
        QTest::mouseClick(edit.button(), Qt::LeftButton);
    else if (opener == QLatin1String("F4"))
        QTest::keyClick(edit.edit(), Qt::Key_F4);
    else
        QTest::keyClick(edit.edit(), Qt::Key_Down, Qt::AltModifier);

    QCOMPARE(title, QStringLiteral("Диапазон дат"));
    // The dialog must open on the control's own period and not on a default date.
    QCOMPARE(seen, period("01.02.2002", "15.08.2002"));
    QCOMPARE(edit.Period(), period("01.07.2002", "30.09.2002"));
    QCOMPARE(edit.text(), QStringLiteral("за III квартал 2002 года"));
    QCOMPARE(closedUp.count(), 1);
    // Both ends were replaced, yet listeners are told once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edit.kind(), PeriodKind::Quarter);
}

void TestPeriodDialog::shouldKeepPeriodWhenDialogCancelled_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
}

void TestPeriodDialog::shouldKeepPeriodWhenDialogCancelled()
{
    QFETCH(bool, byEsc);

    TrPeriodComboEdit edit;
    edit.SetPeriod(PeriodKind::Month, 0, day("31.08.2002"));
    QSignalSpy closedUp(&edit, &TrPeriodComboEdit::closeUp);
    QSignalSpy changed(&edit, &TrPeriodComboEdit::periodChanged);
    whenModal<TFormBandDate>([byEsc](TFormBandDate *dlg) {
        // The dialog's period becomes the whole of 2002, so a control that took it in spite of the
        // cancelling would show it.
        dlg->PeriodButtons->button(int(PeriodKind::Year))->click();
        if (byEsc)
            QTest::keyClick(dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
    });
    // Returns only once the watch above has closed the dialog; false means that no period was
    // taken.
    QVERIFY(!edit.ButtonClick());
    QCOMPARE(edit.Period(), period("01.08.2002", "31.08.2002"));
    QCOMPARE(edit.text(), QStringLiteral("за август 2002 года"));
    QCOMPARE(closedUp.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestPeriodDialog::shouldOpenUnsetControlOnDefaultDate()
{
    // The source is asked for a date when the control has none of its own. It outlives this test,
    // being static, until init() clears it.
    TrPeriodComboEdit::setDefaultDateSource([] { return day("15.08.2002"); });
    TrPeriodComboEdit edit;
    TrPeriod seen;
    whenModal<TFormBandDate>([&seen](TFormBandDate *dlg) {
        seen = dlg->Period();
        dlg->OKBtn->click();
    });
    // OK is pressed without any change in the dialog, and that is enough to give an unset control
    // the default day as its period.
    QVERIFY(edit.ButtonClick());
    QCOMPARE(seen, period("15.08.2002", "15.08.2002"));
    QCOMPARE(edit.Period(), period("15.08.2002", "15.08.2002"));
    QCOMPARE(edit.text(), QStringLiteral("за 15 августа 2002 г."));
}

void TestPeriodDialog::shouldShowButtonPictureOfResourceLibrary()
{
    {
        // Must be built before the library is loaded, to show what the button falls back to: three
        // dots and no picture. The inner scope ends its life before the second half.
        TrPeriodComboEdit withoutLibrary;
        QVERIFY(withoutLibrary.button()->icon().isNull());
        QCOMPARE(withoutLibrary.button()->text(), QStringLiteral("..."));
    }
    const resources::ResourceModule library = resources::LoadResLibrary(
        QStringLiteral(MERCAT_TEST_RESOURCE_LIBRARY), resources::ResourceModule::program());
    TrPeriodComboEdit edit;
    // The library is released while the control still lives. The checks below therefore also
    // require the picture to remain usable without it.
    resources::FreeResLibrary(library);
    QVERIFY(!edit.button()->icon().isNull());
    QCOMPARE(edit.button()->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included in the
// source itself because the class with Q_OBJECT is declared here and not in a header.
QTEST_MAIN(TestPeriodDialog)
#include "tst_period_dialog.moc"
