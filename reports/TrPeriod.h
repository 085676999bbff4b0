#pragma once
// A period of days, from StartDate to EndDate inclusive, that knows which kind it is (a year,
// half-year, quarter, month, week, day or an arbitrary range), how it reads in Russian
// ("за III квартал 2002 года", "с 01.02.2002 по 15.08.2002") and how to become the period of
// a kind that holds a date.

#include "reports/PeriodKind.h"

#include <QDate>
#include <QLocale>
#include <QString>

class TrPeriod
{
public:
    TrPeriod() = default;
    TrPeriod(const QDate &start, const QDate &end) : m_start(start), m_end(end) {}

    // Both dates are null until set.
    QDate StartDate() const { return m_start; }
    void setStartDate(const QDate &date) { m_start = date; }
    QDate EndDate() const { return m_end; }
    void setEndDate(const QDate &date) { m_end = date; }
    bool isSet() const { return m_start.isValid() && m_end.isValid(); }

    // The kind the two dates make; a period that is not set is arbitrary.
    PeriodKind Classify() const;
    // The period as the control and the report titles show it; with the prefix the text
    // begins "за " (or "с " for a range). Empty while the period is not set.
    QString PeriodText(bool prefix, const QLocale &locale = QLocale()) const;
    // Becomes the period number `number` of the kind in the year: half-years and quarters
    // count from 1, months 1 to 12, weeks 0 to 52 by the shop's week numbering; a year
    // ignores the number, a day makes the end equal to the start, arbitrary changes nothing.
    void BuildPeriod(int number, int year, PeriodKind kind);
    // Becomes the period of the kind that holds `date` moved by `shift` periods of that kind;
    // for a day or an arbitrary range a shift moves the start by days and makes the end equal.
    void SetPeriod(PeriodKind kind, int shift, const QDate &date);

    friend bool operator==(const TrPeriod &, const TrPeriod &) = default;

private:
    QDate m_start;
    QDate m_end;
};
