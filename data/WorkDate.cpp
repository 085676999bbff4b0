/*
 * Keeps the working date and derives both journal filters from it; after WorkDate changes,
 * BuildDateFilters must run again or the filters keep the previous day.
 */
#include "data/WorkDate.h"

QDate WorkDate;
QString MovingDateFilter;
QString PriceDateFilter;

QString ShortDateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void BuildDateFilters()
{
    // An invalid date gives an empty day, so the filter becomes OPDATE=''.
    const QString day = ShortDateText(WorkDate);
    MovingDateFilter = QStringLiteral("OPDATE='") + day + QLatin1Char('\'');
    PriceDateFilter = QStringLiteral("SETDATE='") + day + QLatin1Char('\'');
}
