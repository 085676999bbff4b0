#pragma once
// The long date of the user's locale with the month name in the genitive and without the
// weekday ("15 августа 2002 г."), as the working-date panel, the dialogs, the printouts and
// the report titles print a day.

#include <QDate>
#include <QLocale>
#include <QString>

QString DateToLongStr(const QDate &date, const QLocale &locale = QLocale());
// The same with a long date format of the caller's (in Qt's notation) instead of the locale's.
QString DateToLongStr(const QDate &date, const QLocale &locale, const QString &longFormat);

// A long date format (Qt's notation) without its weekday ("ddd" or "dddd" outside quoted text)
// and the separator that joined it to the rest: "dddd, d MMMM yyyy 'г.'" gives
// "d MMMM yyyy 'г.'", "d MMMM yyyy, dddd" gives "d MMMM yyyy".
QString LongDateFormatWithoutWeekday(const QString &format);

// The genitive of a nominative month name the way the long dates make it: the name in lower
// case, a final "ь" or "й" becomes "я", any other ending gets "а" (март gives марта).
QString MonthNameGenitive(const QString &nominative);
