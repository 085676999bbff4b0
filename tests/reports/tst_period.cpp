// The period values: which kind two dates make, how a period reads in Russian, the shop's
// week numbering, building the numbered period of a year and moving a period from a date,
// and the long date with the month in the genitive.

#include "PeriodTestUtil.h"
#include "reports/DateToLongStr.h"
#include "reports/PeriodDates.h"
#include "reports/TrPeriod.h"

#include <QtTest>

// Table-driven checks of calendar periods, from classifying two dates to writing them as Russian
// text and building periods from a number or a shifted date. Each data slot lists inputs with
// literal expected results, and its partner runs the code once per row, so a new case is usually
// just a new row. Many rows come in pairs that differ by a day or by leap year, which pins down
// the exact boundaries. Week numbers start at 0 and follow the shop's rule, not ISO 8601. The
// Russian locale must be set before the first test runs.
class TestPeriod : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // QTest calls the slot with the _data suffix first, then runs the test of the same name once
    // for each row. Renaming one of the pair without the other leaves QFETCH with no columns to
    // read.
    void shouldClassifyPeriod_data();
    void shouldClassifyPeriod();
    void shouldTreatUnsetPeriodAsArbitraryWithoutText();

    void shouldWritePeriodText_data();
    void shouldWritePeriodText();

    void shouldStartWeeksOnMondayOfTheNewYearWeek_data();
    void shouldStartWeeksOnMondayOfTheNewYearWeek();
    void shouldNumberTheWeekHoldingADate_data();
    void shouldNumberTheWeekHoldingADate();

    void shouldBuildNumberedPeriodOfYear_data();
    void shouldBuildNumberedPeriodOfYear();
    void shouldSetPeriodHoldingShiftedDate_data();
    void shouldSetPeriodHoldingShiftedDate();

    void shouldWriteLongDateWithMonthInGenitive_data();
    void shouldWriteLongDateWithMonthInGenitive();
    void shouldLeaveWeekdayOutOfLongDateFormat_data();
    void shouldLeaveWeekdayOutOfLongDateFormat();
    void shouldMakeGenitiveOfMonthNames_data();
    void shouldMakeGenitiveOfMonthNames();
};

void TestPeriod::initTestCase()
{
    // The expected texts and month names below are Russian, so this must come before the other
    // tests.
    useRussianLocale();
}

// A named kind needs both ends on that kind's calendar boundaries; length alone isn't enough. Most
// near misses below shift or shorten a valid period and must fall back to Arbitrary.
void TestPeriod::shouldClassifyPeriod_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<PeriodKind>("kind");

    QTest::newRow("year") << day("01.01.2002") << day("31.12.2002") << PeriodKind::Year;
    QTest::newRow("leap year") << day("01.01.2004") << day("31.12.2004") << PeriodKind::Year;
    QTest::newRow("year to 30 December")
        << day("01.01.2002") << day("30.12.2002") << PeriodKind::Arbitrary;
    QTest::newRow("first half") << day("01.01.2002") << day("30.06.2002") << PeriodKind::HalfYear;
    QTest::newRow("second half") << day("01.07.2002") << day("31.12.2002") << PeriodKind::HalfYear;
    // Six whole months, but a half year starts only in January or July.
    QTest::newRow("half from February")
        << day("01.02.2002") << day("31.07.2002") << PeriodKind::Arbitrary;
    QTest::newRow("quarter I") << day("01.01.2002") << day("31.03.2002") << PeriodKind::Quarter;
    QTest::newRow("quarter II") << day("01.04.2002") << day("30.06.2002") << PeriodKind::Quarter;
    QTest::newRow("quarter III") << day("01.07.2002") << day("30.09.2002") << PeriodKind::Quarter;
    QTest::newRow("quarter IV") << day("01.10.2002") << day("31.12.2002") << PeriodKind::Quarter;
    QTest::newRow("quarter short of its last day")
        << day("01.07.2002") << day("29.09.2002") << PeriodKind::Arbitrary;
    // Three whole months that don't start on a quarter boundary, so not a quarter.
    QTest::newRow("three months from February")
        << day("01.02.2002") << day("30.04.2002") << PeriodKind::Arbitrary;
    // Whole months that make up no month, quarter, half or year have no kind of their own.
    QTest::newRow("two months") << day("01.01.2002") << day("28.02.2002") << PeriodKind::Arbitrary;
    QTest::newRow("month") << day("01.08.2002") << day("31.08.2002") << PeriodKind::Month;
    // The last day of February has to come from the year: 28.02 closes the month in 2003, but in
    // 2004 it leaves the 29th out and the period is Arbitrary.
    QTest::newRow("February of a leap year")
        << day("01.02.2004") << day("29.02.2004") << PeriodKind::Month;
    QTest::newRow("February of a common year")
        << day("01.02.2003") << day("28.02.2003") << PeriodKind::Month;
    QTest::newRow("28 days of a leap February")
        << day("01.02.2004") << day("28.02.2004") << PeriodKind::Arbitrary;
    QTest::newRow("month short of its last day")
        << day("01.08.2002") << day("30.08.2002") << PeriodKind::Arbitrary;
    QTest::newRow("week") << day("02.01.2006") << day("08.01.2006") << PeriodKind::Week;
    // Monday to Sunday may cross a month boundary and still be a week.
    QTest::newRow("week across months")
        << day("29.07.2002") << day("04.08.2002") << PeriodKind::Week;
    // 1 May 2006 is a Monday, so this is a full Monday to Sunday week, yet a seven-day period that
    // starts on the 1st is expected to be Arbitrary.
    QTest::newRow("week from the 1st")
        << day("01.05.2006") << day("07.05.2006") << PeriodKind::Arbitrary;
    // Also Monday to Sunday, but the two ends lie in different years, which rules Week out.
    QTest::newRow("week across years")
        << day("30.12.2002") << day("05.01.2003") << PeriodKind::Arbitrary;
    // Seven days are not enough; the first one must be a Monday.
    QTest::newRow("Tuesday to Monday")
        << day("30.07.2002") << day("05.08.2002") << PeriodKind::Arbitrary;
    QTest::newRow("two weeks") << day("05.08.2002") << day("18.08.2002") << PeriodKind::Arbitrary;
    QTest::newRow("day") << day("15.08.2002") << day("15.08.2002") << PeriodKind::Day;
    QTest::newRow("29 February") << day("29.02.2004") << day("29.02.2004") << PeriodKind::Day;
    // The first day of a month, quarter and year at once, but a period of one date is still a Day.
    QTest::newRow("1 January") << day("01.01.2002") << day("01.01.2002") << PeriodKind::Day;
    // Day and month are equal here, so the years have to be compared too before calling it a Day.
    QTest::newRow("same day a year apart")
        << day("15.08.2001") << day("15.08.2002") << PeriodKind::Arbitrary;
    QTest::newRow("range across years")
        << day("01.12.2001") << day("31.01.2002") << PeriodKind::Arbitrary;
    QTest::newRow("range") << day("01.02.2002") << day("15.08.2002") << PeriodKind::Arbitrary;
    // Reversed dates are neither swapped nor rejected; they count as Arbitrary.
    QTest::newRow("start after end")
        << day("10.08.2002") << day("01.08.2002") << PeriodKind::Arbitrary;
}

void TestPeriod::shouldClassifyPeriod()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(PeriodKind, kind);
    QCOMPARE(TrPeriod(start, end).Classify(), kind);
}

void TestPeriod::shouldTreatUnsetPeriodAsArbitraryWithoutText()
{
    // A default-constructed period has no dates. Asking for its kind or its text must still work
    // and give neutral answers.
    const TrPeriod unset;
    QVERIFY(!unset.isSet());
    QCOMPARE(unset.Classify(), PeriodKind::Arbitrary);
    QCOMPARE(unset.PeriodText(true), QString());
    // One missing end is enough to lose both kind and text. The two text checks use different
    // prefix flags, so the empty result is seen with and without the prefix. QString compares null
    // and empty as equal, so either passes.
    const TrPeriod halfSet(day("01.08.2002"), QDate());
    QCOMPARE(halfSet.Classify(), PeriodKind::Arbitrary);
    QCOMPARE(halfSet.PeriodText(false), QString());
}

// The flag adds the preposition: "за" before a named period, "с ... по" around a range. Wording
// follows the kind that the dates make, so these rows also depend on the classification.
void TestPeriod::shouldWritePeriodText_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<QString>("text");

    // Only a whole year reads "год"; halves, quarters and months are followed by "года".
    QTest::newRow("year") << day("01.01.2002") << day("31.12.2002") << true
                          << QStringLiteral("за 2002 год");
    QTest::newRow("year without prefix")
        << day("01.01.2002") << day("31.12.2002") << false << QStringLiteral("2002 год");
    // Halves and quarters are numbered in Roman numerals, here from the starting month: January
    // gives I, July gives II for a half and III for a quarter.
    QTest::newRow("half I") << day("01.01.2002") << day("30.06.2002") << true
                            << QStringLiteral("за I полугодие 2002 года");
    QTest::newRow("half II") << day("01.07.2002") << day("31.12.2002") << true
                             << QStringLiteral("за II полугодие 2002 года");
    QTest::newRow("half II without prefix") << day("01.07.2002") << day("31.12.2002") << false
                                            << QStringLiteral("II полугодие 2002 года");
    QTest::newRow("quarter I") << day("01.01.2002") << day("31.03.2002") << true
                               << QStringLiteral("за I квартал 2002 года");
    QTest::newRow("quarter II") << day("01.04.2002") << day("30.06.2002") << true
                                << QStringLiteral("за II квартал 2002 года");
    QTest::newRow("quarter III") << day("01.07.2002") << day("30.09.2002") << true
                                 << QStringLiteral("за III квартал 2002 года");
    QTest::newRow("quarter IV") << day("01.10.2002") << day("31.12.2002") << true
                                << QStringLiteral("за IV квартал 2002 года");
    QTest::newRow("quarter IV without prefix") << day("01.10.2002") << day("31.12.2002") << false
                                               << QStringLiteral("IV квартал 2002 года");
    // A month on its own keeps the dictionary form in lower case, "август", unlike the day rows
    // below, which need "августа".
    QTest::newRow("August") << day("01.08.2002") << day("31.08.2002") << true
                            << QStringLiteral("за август 2002 года");
    QTest::newRow("January") << day("01.01.2003") << day("31.01.2003") << true
                             << QStringLiteral("за январь 2003 года");
    QTest::newRow("leap February")
        << day("01.02.2004") << day("29.02.2004") << true << QStringLiteral("за февраль 2004 года");
    QTest::newRow("May") << day("01.05.2002") << day("31.05.2002") << true
                         << QStringLiteral("за май 2002 года");
    QTest::newRow("December without prefix")
        << day("01.12.2002") << day("31.12.2002") << false << QStringLiteral("декабрь 2002 года");
    // A single day takes the month in the genitive and the short "г." in place of "года".
    QTest::newRow("day") << day("15.08.2002") << day("15.08.2002") << true
                         << QStringLiteral("за 15 августа 2002 г.");
    // The day number has no leading zero: 08.03.2002 reads "8 марта".
    QTest::newRow("day of March without prefix")
        << day("08.03.2002") << day("08.03.2002") << false << QStringLiteral("8 марта 2002 г.");
    // Ranges use numeric dates with leading zeros. Without the prefix the two dates are joined by
    // a spaced hyphen instead of "с" and "по".
    QTest::newRow("range") << day("01.02.2002") << day("15.08.2002") << true
                           << QStringLiteral("с 01.02.2002 по 15.08.2002");
    QTest::newRow("range without prefix") << day("01.02.2002") << day("15.08.2002") << false
                                          << QStringLiteral("01.02.2002 - 15.08.2002");
    // Week has no wording of its own and is written like an arbitrary range, so the text alone
    // doesn't tell the two kinds apart.
    QTest::newRow("week") << day("02.01.2006") << day("08.01.2006") << true
                          << QStringLiteral("с 02.01.2006 по 08.01.2006");
    QTest::newRow("week without prefix") << day("29.07.2002") << day("04.08.2002") << false
                                         << QStringLiteral("29.07.2002 - 04.08.2002");
    QTest::newRow("week across years") << day("30.12.2002") << day("05.01.2003") << true
                                       << QStringLiteral("с 30.12.2002 по 05.01.2003");
    // The dates are printed in the order given, even when the end comes first.
    QTest::newRow("start after end") << day("10.08.2002") << day("01.08.2002") << true
                                     << QStringLiteral("с 10.08.2002 по 01.08.2002");
}

void TestPeriod::shouldWritePeriodText()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, prefix);
    QFETCH(QString, text);
    QCOMPARE(TrPeriod(start, end).PeriodText(prefix), text);
}

// Week 0 starts on the Monday of the week that holds 1 January, so it often begins in the old
// year. When 1 January is a Sunday, week 0 starts the next day instead. Later weeks follow in
// steps of seven days.
void TestPeriod::shouldStartWeeksOnMondayOfTheNewYearWeek_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("week");
    QTest::addColumn<QDate>("monday");

    // One year for every weekday of 1 January.
    QTest::newRow("2006 begins on Sunday") << 2006 << 0 << day("02.01.2006");
    QTest::newRow("2001 begins on Monday") << 2001 << 0 << day("01.01.2001");
    QTest::newRow("2002 begins on Tuesday") << 2002 << 0 << day("31.12.2001");
    QTest::newRow("2003 begins on Wednesday") << 2003 << 0 << day("30.12.2002");
    QTest::newRow("2004 begins on Thursday") << 2004 << 0 << day("29.12.2003");
    QTest::newRow("2010 begins on Friday") << 2010 << 0 << day("28.12.2009");
    QTest::newRow("2005 begins on Saturday") << 2005 << 0 << day("27.12.2004");
    QTest::newRow("week 1 of 2006") << 2006 << 1 << day("09.01.2006");
    // Week 0 of 2002 starts on 31.12.2001; 33 x 7 = 231 days later is 19.08.2002.
    QTest::newRow("week 33 of 2002") << 2002 << 33 << day("19.08.2002");
    QTest::newRow("week 52 of 2002") << 2002 << 52 << day("30.12.2002");
    QTest::newRow("week 52 of leap 2004") << 2004 << 52 << day("27.12.2004");
    // This week runs to Sunday 01.01.2006, the very day that week 0 of 2006 leaves out.
    QTest::newRow("week 52 of 2005 ends on New Year") << 2005 << 52 << day("26.12.2005");
}

void TestPeriod::shouldStartWeeksOnMondayOfTheNewYearWeek()
{
    QFETCH(int, year);
    QFETCH(int, week);
    QFETCH(QDate, monday);
    QCOMPARE(period::weekStart(year, week), monday);
    // Checks the expected date itself, so a mistyped row can't pass for a valid week start.
    QCOMPARE(monday.dayOfWeek(), int(Qt::Monday));
}

// Numbers are counted within the date's own year, as whole weeks from the Monday of week 0. For
// 15.08.2002 that is 227 days after 31.12.2001, and 227 / 7 gives week 32.
void TestPeriod::shouldNumberTheWeekHoldingADate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");

    // The date is one day before week 0, so the division must round down: -1 / 7 in C++ integers
    // gives 0, but the week is -1.
    QTest::newRow("Sunday 1 January lies before week 0") << day("01.01.2006") << -1;
    QTest::newRow("first Monday") << day("02.01.2006") << 0;
    QTest::newRow("first Sunday") << day("08.01.2006") << 0;
    QTest::newRow("second Monday") << day("09.01.2006") << 1;
    QTest::newRow("1 January on Saturday") << day("01.01.2005") << 0;
    QTest::newRow("Monday in August") << day("05.08.2002") << 31;
    QTest::newRow("Thursday in August") << day("15.08.2002") << 32;
    QTest::newRow("Sunday in August") << day("18.08.2002") << 32;
    QTest::newRow("Sunday before the last week") << day("29.12.2002") << 51;
    QTest::newRow("Monday of the last week") << day("30.12.2002") << 52;
    // The same Monday, 30.12.2002, opens both week 52 of 2002 and week 0 of 2003. A December date
    // gets the number from its own year, 52.
    QTest::newRow("31 December") << day("31.12.2002") << 52;
    QTest::newRow("31 December of a leap year") << day("31.12.2004") << 52;
    QTest::newRow("29 February") << day("29.02.2004") << 8;
}

void TestPeriod::shouldNumberTheWeekHoldingADate()
{
    QFETCH(QDate, date);
    QFETCH(int, week);
    QCOMPARE(period::weekOfDate(date), week);
    // The way back must agree: the week found, counted in the date's own year, has to contain the
    // date. This also covers week -1, which starts on 26.12.2005.
    const QDate monday = period::weekStart(date.year(), week);
    QVERIFY(monday <= date && date <= monday.addDays(6));
}

// Halves, quarters and months are numbered from 1, weeks from 0. The starting period matches none
// of the named results, so dates left over from it would show up.
void TestPeriod::shouldBuildNumberedPeriodOfYear_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("year");
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<TrPeriod>("before");
    QTest::addColumn<TrPeriod>("after");

    const TrPeriod any(day("10.03.2002"), day("20.04.2002"));
    // A year needs no number; 0 is passed just to fill the argument.
    QTest::newRow("year") << 0 << 2002 << PeriodKind::Year << any
                          << TrPeriod(day("01.01.2002"), day("31.12.2002"));
    QTest::newRow("half 1") << 1 << 2002 << PeriodKind::HalfYear << any
                            << TrPeriod(day("01.01.2002"), day("30.06.2002"));
    QTest::newRow("half 2") << 2 << 2002 << PeriodKind::HalfYear << any
                            << TrPeriod(day("01.07.2002"), day("31.12.2002"));
    QTest::newRow("quarter 1") << 1 << 2002 << PeriodKind::Quarter << any
                               << TrPeriod(day("01.01.2002"), day("31.03.2002"));
    QTest::newRow("quarter 2") << 2 << 2002 << PeriodKind::Quarter << any
                               << TrPeriod(day("01.04.2002"), day("30.06.2002"));
    QTest::newRow("quarter 3") << 3 << 2002 << PeriodKind::Quarter << any
                               << TrPeriod(day("01.07.2002"), day("30.09.2002"));
    QTest::newRow("quarter 4") << 4 << 2002 << PeriodKind::Quarter << any
                               << TrPeriod(day("01.10.2002"), day("31.12.2002"));
    // The month's end comes from the year given, so February gets 29 days in 2004 and 28 in 2003.
    QTest::newRow("February of a leap year")
        << 2 << 2004 << PeriodKind::Month << any << TrPeriod(day("01.02.2004"), day("29.02.2004"));
    QTest::newRow("February of a common year")
        << 2 << 2003 << PeriodKind::Month << any << TrPeriod(day("01.02.2003"), day("28.02.2003"));
    QTest::newRow("April") << 4 << 2002 << PeriodKind::Month << any
                           << TrPeriod(day("01.04.2002"), day("30.04.2002"));
    QTest::newRow("December") << 12 << 2002 << PeriodKind::Month << any
                              << TrPeriod(day("01.12.2002"), day("31.12.2002"));
    // A week belongs to the year it is numbered in, though its first days may lie in the year
    // before; week 52 below runs into the next one in the same way.
    QTest::newRow("week 0 from the old year")
        << 0 << 2002 << PeriodKind::Week << any << TrPeriod(day("31.12.2001"), day("06.01.2002"));
    QTest::newRow("week 0 after a Sunday New Year")
        << 0 << 2006 << PeriodKind::Week << any << TrPeriod(day("02.01.2006"), day("08.01.2006"));
    QTest::newRow("week 52 into the next year")
        << 52 << 2002 << PeriodKind::Week << any << TrPeriod(day("30.12.2002"), day("05.01.2003"));
    // For a Day the number and the year have no effect: the period shrinks to its own start,
    // 10.03.2002.
    QTest::newRow("day") << 7 << 2002 << PeriodKind::Day << any
                         << TrPeriod(day("10.03.2002"), day("10.03.2002"));
    // An arbitrary period can't be built from a number, so it stays as it was.
    QTest::newRow("arbitrary") << 7 << 2002 << PeriodKind::Arbitrary << any << any;
}

void TestPeriod::shouldBuildNumberedPeriodOfYear()
{
    QFETCH(int, number);
    QFETCH(int, year);
    QFETCH(PeriodKind, kind);
    QFETCH(TrPeriod, before);
    QFETCH(TrPeriod, after);
    // The call changes the period in place, so it works on a copy of the fetched starting value.
    TrPeriod p = before;
    p.BuildPeriod(number, year, kind);
    QCOMPARE(p, after);
}

// The shift is counted in units of the kind, and the result is the whole period that holds the
// shifted date. The old dates matter only for the arbitrary kind, in the last two rows.
void TestPeriod::shouldSetPeriodHoldingShiftedDate_data()
{
    QTest::addColumn<TrPeriod>("before");
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<TrPeriod>("after");

    const TrPeriod any(day("10.03.2002"), day("20.04.2002"));
    // 15.08.2002 less six months is 15.02.2002, so the result is all of February, up to the 28th.
    QTest::newRow("payout: six months back") << any << PeriodKind::Month << -6 << day("15.08.2002")
                                             << TrPeriod(day("01.02.2002"), day("28.02.2002"));
    QTest::newRow("commission: this month") << any << PeriodKind::Month << 0 << day("31.08.2002")
                                            << TrPeriod(day("01.08.2002"), day("31.08.2002"));
    QTest::newRow("months back into the old year")
        << any << PeriodKind::Month << -8 << day("15.08.2002")
        << TrPeriod(day("01.12.2001"), day("31.12.2001"));
    // 31.08.2002 plus five months is 31.01.2003, so the year has to be taken after the shift, not
    // before.
    QTest::newRow("months on into the new year")
        << any << PeriodKind::Month << 5 << day("31.08.2002")
        << TrPeriod(day("01.01.2003"), day("31.01.2003"));
    // 29 February doesn't exist in 2003, yet moving back a year must still land in 2003 and not
    // spill over elsewhere.
    QTest::newRow("a year back from 29 February")
        << any << PeriodKind::Year << -1 << day("29.02.2004")
        << TrPeriod(day("01.01.2003"), day("31.12.2003"));
    QTest::newRow("this year") << any << PeriodKind::Year << 0 << day("15.08.2002")
                               << TrPeriod(day("01.01.2002"), day("31.12.2002"));
    QTest::newRow("this half") << any << PeriodKind::HalfYear << 0 << day("15.08.2002")
                               << TrPeriod(day("01.07.2002"), day("31.12.2002"));
    QTest::newRow("half of June") << any << PeriodKind::HalfYear << 0 << day("30.06.2002")
                                  << TrPeriod(day("01.01.2002"), day("30.06.2002"));
    // One half is six months: 15.08.2002 goes back to 15.02.2002, which lies in the first half.
    QTest::newRow("half back") << any << PeriodKind::HalfYear << -1 << day("15.08.2002")
                               << TrPeriod(day("01.01.2002"), day("30.06.2002"));
    QTest::newRow("half on into the new year")
        << any << PeriodKind::HalfYear << 1 << day("15.08.2002")
        << TrPeriod(day("01.01.2003"), day("30.06.2003"));
    QTest::newRow("this quarter") << any << PeriodKind::Quarter << 0 << day("30.09.2002")
                                  << TrPeriod(day("01.07.2002"), day("30.09.2002"));
    // One quarter is three months: 15.02.2002 goes back to 15.11.2001, in the fourth quarter of
    // the old year.
    QTest::newRow("quarter back into the old year")
        << any << PeriodKind::Quarter << -1 << day("15.02.2002")
        << TrPeriod(day("01.10.2001"), day("31.12.2001"));
    QTest::newRow("this week") << any << PeriodKind::Week << 0 << day("15.08.2002")
                               << TrPeriod(day("12.08.2002"), day("18.08.2002"));
    // A Sunday New Year is in week -1 of its year, so the result starts in December. Treating it
    // as week 0 would give 02.01 to 08.01.2006, which doesn't hold the date.
    QTest::newRow("week of a Sunday New Year") << any << PeriodKind::Week << 0 << day("01.01.2006")
                                               << TrPeriod(day("26.12.2005"), day("01.01.2006"));
    QTest::newRow("week back into the old year")
        << any << PeriodKind::Week << -1 << day("03.01.2002")
        << TrPeriod(day("24.12.2001"), day("30.12.2001"));
    // Seven days on from 27.12.2002 is 03.01.2003, and its week begins back in the old year on
    // 30.12.2002.
    QTest::newRow("week on across New Year") << any << PeriodKind::Week << 1 << day("27.12.2002")
                                             << TrPeriod(day("30.12.2002"), day("05.01.2003"));
    QTest::newRow("this day") << any << PeriodKind::Day << 0 << day("15.08.2002")
                              << TrPeriod(day("15.08.2002"), day("15.08.2002"));
    QTest::newRow("day back into the old year") << any << PeriodKind::Day << -1 << day("01.01.2002")
                                                << TrPeriod(day("31.12.2001"), day("31.12.2001"));
    QTest::newRow("day on to 29 February") << any << PeriodKind::Day << 1 << day("28.02.2004")
                                           << TrPeriod(day("29.02.2004"), day("29.02.2004"));
    // For the arbitrary kind the shift is in days and moves the start to 17.08.2002. The old end,
    // 20.04.2002, would now come before it, so the end becomes the start date.
    QTest::newRow("arbitrary moved by days")
        << any << PeriodKind::Arbitrary << 2 << day("15.08.2002")
        << TrPeriod(day("17.08.2002"), day("17.08.2002"));
    // Here the old end is still after the new start of 15.03.2002 and is kept, so just the start
    // changes.
    QTest::newRow("arbitrary keeps its end")
        << any << PeriodKind::Arbitrary << 0 << day("15.03.2002")
        << TrPeriod(day("15.03.2002"), day("20.04.2002"));
}

void TestPeriod::shouldSetPeriodHoldingShiftedDate()
{
    QFETCH(TrPeriod, before);
    QFETCH(PeriodKind, kind);
    QFETCH(int, shift);
    QFETCH(QDate, date);
    QFETCH(TrPeriod, after);
    TrPeriod p = before;
    p.SetPeriod(kind, shift, date);
    QCOMPARE(p, after);
}

void TestPeriod::shouldWriteLongDateWithMonthInGenitive_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    // In month order, so month m is at index m - 1. The names are written out to keep the expected
    // text independent of the locale data.
    const char *const genitives[] = {"января",   "февраля", "марта",  "апреля",
                                     "мая",      "июня",    "июля",   "августа",
                                     "сентября", "октября", "ноября", "декабря"};
    for (int m = 1; m <= 12; ++m) {
        const QDate date(2002, m, 15);
        QTest::addRow("%d", m)
            << date << QStringLiteral("15 %1 2002 г.").arg(QString::fromUtf8(genitives[m - 1]));
    }
}

void TestPeriod::shouldWriteLongDateWithMonthInGenitive()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    // Called with the date alone, unlike the weekday test below, which passes its own locale and
    // format.
    QCOMPARE(DateToLongStr(date), text);
}

// Removing the weekday must take its separator along, wherever it stands, so that no stray comma
// or space remains. The text column is the date 21.12.2026 written with the shortened format.
void TestPeriod::shouldLeaveWeekdayOutOfLongDateFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("withoutWeekday");
    QTest::addColumn<QString>("text");

    QTest::newRow("weekday first") << "dddd, d MMMM yyyy 'г.'"
                                   << "d MMMM yyyy 'г.'"
                                   << "21 декабря 2026 г.";
    QTest::newRow("weekday last") << "d MMMM yyyy, dddd"
                                  << "d MMMM yyyy"
                                  << "21 декабря 2026";
    // The weekday has a comma on each side here; one goes with it and the other stays between the
    // day and the year.
    QTest::newRow("short weekday in the middle") << "MMMM d, ddd, yyyy"
                                                 << "MMMM d, yyyy"
                                                 << "декабря 21, 2026";
    // One or two letters d mean the day of the month, three or four the weekday, so "dd" must be
    // left alone.
    QTest::newRow("day of the month stays") << "dd.MM.yyyy"
                                            << "dd.MM.yyyy"
                                            << "21.12.2026";
    // Text in single quotes is literal in a Qt date format, so the quoted "dddd" is printed as it
    // is and not removed.
    QTest::newRow("quoted text stays") << "'dddd' d MMMM"
                                       << "'dddd' d MMMM"
                                       << "dddd 21 декабря";
    // Once the weekday is gone the format is empty, and the date must then give empty text, not
    // some default form.
    QTest::newRow("nothing but the weekday") << "dddd"
                                             << ""
                                             << "";
}

void TestPeriod::shouldLeaveWeekdayOutOfLongDateFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, withoutWeekday);
    QFETCH(QString, text);
    // The shortened format is checked on its own first, so a failure shows whether the format or
    // the written date went wrong.
    QCOMPARE(LongDateFormatWithoutWeekday(format), withoutWeekday);
    QCOMPARE(DateToLongStr(QDate(2026, 12, 21), QLocale(QLocale::Russian, QLocale::Russia), format),
             text);
}

// A final "ь" or "й" is replaced by "я", while after another consonant "а" is added: "май" gives
// "мая", "март" gives "марта".
void TestPeriod::shouldMakeGenitiveOfMonthNames_data()
{
    QTest::addColumn<QString>("nominative");
    QTest::addColumn<QString>("genitive");

    QTest::newRow("soft sign") << QStringLiteral("январь") << QStringLiteral("января");
    QTest::newRow("short i") << QStringLiteral("май") << QStringLiteral("мая");
    QTest::newRow("consonant") << QStringLiteral("март") << QStringLiteral("марта");
    // The result is lower case even for a capitalised name, as it stands in the middle of a date.
    QTest::newRow("capital") << QStringLiteral("Август") << QStringLiteral("августа");
}

void TestPeriod::shouldMakeGenitiveOfMonthNames()
{
    QFETCH(QString, nominative);
    QFETCH(QString, genitive);
    QCOMPARE(MonthNameGenitive(nominative), genitive);
}

// Dates and strings need no window system, so this main creates only a core application. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPeriod)
#include "tst_period.moc"
