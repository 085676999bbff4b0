#pragma once
// The working date as the status bar shows it: the long date with the month in the genitive,
// followed by ", " and the weekday, which the long date leaves out ("21 декабря 2026 г.,
// понедельник").

#include <QDate>
#include <QLocale>
#include <QString>

QString WorkDateText(const QDate &date, const QLocale &locale = QLocale());
// The same with a long date format of the caller's (Qt's notation).
QString WorkDateText(const QDate &date, const QLocale &locale, const QString &longFormat);
