/*
 * Compares two field values for the filter evaluator. compare turns both values into the type its
 * domain asks for and passes them to order, or to compareTexts for strings; the small converters
 * return nullopt when a value cannot be read, and compare passes that on as "no order". Nothing is
 * stored between calls.
 */
#include "platform/dataset/filter/FilterValueCompare.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace ds {

namespace {

bool isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isFloating(const QVariant &v)
{
    const int id = v.typeId();
    return id == QMetaType::Double || id == QMetaType::Float;
}

template<typename T> int order(const T &a, const T &b)
{
    // Needs only operator<, so the same helper serves numbers, dates, times and bool.
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::optional<double> toDouble(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // NaN is neither less nor greater than a number, so order would return 0 and call it equal to
    // everything.
    if (!ok || std::isnan(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> toInteger(const QVariant &v)
{
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return i;
}

// A day and a time of day; a bare date is its midnight. The time zone is not looked at: the
// database's timestamps carry none.
std::optional<std::pair<QDate, QTime>> toDayTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        if (!d.isValid())
            return std::nullopt;
        return std::make_pair(d, QTime(0, 0));
    }
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        return std::nullopt;
    return std::make_pair(dt.date(), dt.time());
}

// UTF-16 units rearranged so that comparing them orders by code point: surrogates go above
// the rest of the basic plane.
int codePointOrderKey(char16_t u)
{
    // Surrogates D800-DFFF move up to F800-FFFF and E000-FFFF move down to D800-F7FF, so no two
    // units share a key. U+1F600 starts with D83D, key F83D, and so sorts after U+FFFD, key F7FD;
    // the raw units would give the opposite.
    if (u >= 0xD800 && u < 0xE000)
        return u + 0x2000;
    if (u >= 0xE000)
        return u - 0x800;
    return u;
}

} // namespace

int FilterValueCompare::compareTexts(const QString &a, const QString &b)
{
    // Runs to the longer length, with a blank standing in past the end of the shorter text: "ab"
    // equals "ab  ", but "ab" is greater than "ab" plus a tab, because a tab is below a blank.
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = codePointOrderKey(i < a.size() ? a.at(i).unicode() : u' ');
        const int y = codePointOrderKey(i < b.size() ? b.at(i).unicode() : u' ');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<int> FilterValueCompare::compare(const QVariant &a, const QVariant &b,
                                               FilterCompareDomain domain)
{
    if (isEmpty(a) || isEmpty(b))
        return std::nullopt;
    switch (domain) {
    case FilterCompareDomain::Integer:
        // Two integers are compared as 64-bit values, which stays exact above 2^53 where a double
        // would merge neighbours. If either side is floating, the case falls through to doubles so
        // the fraction counts: 2 against 2.5 gives -1.
        if (!isFloating(a) && !isFloating(b)) {
            const auto x = toInteger(a);
            const auto y = toInteger(b);
            if (!x || !y)
                return std::nullopt;
            return order(*x, *y);
        }
        [[fallthrough]];
    case FilterCompareDomain::Float: {
        const auto x = toDouble(a);
        const auto y = toDouble(b);
        if (!x || !y)
            return std::nullopt;
        return order(*x, *y);
    }
    case FilterCompareDomain::String:
        return compareTexts(a.toString(), b.toString());
    case FilterCompareDomain::Date: {
        const QDate x = a.toDate();
        const QDate y = b.toDate();
        if (!x.isValid() || !y.isValid())
            return std::nullopt;
        return order(x, y);
    }
    case FilterCompareDomain::DateTime: {
        const auto x = toDayTime(a);
        const auto y = toDayTime(b);
        if (!x || !y)
            return std::nullopt;
        // The time of day decides only when the days are equal.
        if (x->first != y->first)
            return order(x->first, y->first);
        return order(x->second, y->second);
    }
    case FilterCompareDomain::Time: {
        const QTime x = a.toTime();
        const QTime y = b.toTime();
        if (!x.isValid() || !y.isValid())
            return std::nullopt;
        return order(x, y);
    }
    case FilterCompareDomain::Boolean:
        // false orders before true.
        return order(a.toBool(), b.toBool());
    }
    return std::nullopt;
}

} // namespace ds
