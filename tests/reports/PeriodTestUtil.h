#pragma once
// What the period tests share: dates written as the shop writes them (dd.MM.yyyy), the
// Russian locale the texts are made in, and the period kind as a test-data column.

#include "reports/PeriodKind.h"
#include "reports/TrPeriod.h"

#include <QDate>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QtTest>

Q_DECLARE_METATYPE(PeriodKind)

inline QDate day(const char *text)
{
    const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy"));
    Q_ASSERT(date.isValid());
    return date;
}

inline void useRussianLocale()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

namespace QTest {
template<> inline char *toString(const PeriodKind &kind)
{
    static const char *const names[] = {"Year", "HalfYear", "Quarter",  "Month",
                                        "Week", "Day",      "Arbitrary"};
    const int n = int(kind);
    return qstrdup(n >= 0 && n <= 6 ? names[n] : "?");
}
template<> inline char *toString(const TrPeriod &p)
{
    const QString text = p.StartDate().toString(QStringLiteral("dd.MM.yyyy")) +
                         QStringLiteral(" - ") + p.EndDate().toString(QStringLiteral("dd.MM.yyyy"));
    return qstrdup(text.toUtf8().constData());
}
} // namespace QTest
