#pragma once
// The long date of the user's locale with the month name in the genitive ("15 августа 2002"),
// as the working-date panel, the dialogs and the report titles print a day.

#include <QDate>
#include <QLocale>
#include <QString>

QString DateToLongStr(const QDate &date, const QLocale &locale = QLocale());
// The same with a long date format of the caller's (in Qt's notation) instead of the locale's.
QString DateToLongStr(const QDate &date, const QLocale &locale, const QString &longFormat);

// The genitive of a nominative month name the way the long dates make it: the name in lower
// case, a final "ь" or "й" becomes "я", any other ending gets "а" (март gives марта).
QString MonthNameGenitive(const QString &nominative);
