/*
 * Builds the filter strings and title texts of the movement journal and leaves it to the callers
 * to set them. Each condition stands in its own parentheses, so parts can be joined with AND or OR
 * without blanks. A journal kind yields a base part and a title, and MoveListGoodFilter can narrow
 * that part to one good. BuildMoveFindFilter grows a filter and a title tail side by side, each
 * piece led by its separator, and cuts the first separator at the end.
 */
#include "moving/MoveListFilter.h"

#include "data/Fields.h"
#include "data/WorkDate.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <QStringList>

namespace {

QString idText(const QVariant &id)
{
    // A null or non-numeric id is written as 0.
    return QString::number(id.toLongLong());
}

// "(" + "(OPERATION=id)" for every operation of the removal class, joined by "OR", + ")".
QString decreaseClassFilter(ds::Dataset &operations, const QString &decrease)
{
    if (!operations.isActive())
        return QString();
    QStringList parts;
    // The scan moves the table's cursor, so the place is kept for the return; controls are
    // disabled meanwhile so that bound views do not follow every row.
    const ds::Bookmark place = operations.bookmark();
    operations.disableControls();
    try {
        for (operations.first(); !operations.eof(); operations.next())
            if (operations.value(fields::Operation::DECREASE).toString() == decrease)
                parts << QStringLiteral("(OPERATION=") +
                             idText(operations.value(fields::Operation::OPID)) + QLatin1Char(')');
        if (!place.isNull())
            operations.gotoBookmark(place);
    } catch (...) {
        // Each disableControls needs its enableControls, on the error path too, or bound controls
        // would stay frozen.
        operations.enableControls();
        throw;
    }
    operations.enableControls();
    if (parts.isEmpty())
        return QString();
    // Ids 3 and 7 give "((OPERATION=3)OR(OPERATION=7))"; the outer pair holds the OR together when
    // an AND condition is appended.
    return QLatin1Char('(') + parts.join(QStringLiteral("OR")) + QLatin1Char(')');
}

} // namespace

QString MoveListKindFilter(JournalKind kind, ds::Dataset &operations)
{
    switch (kind) {
    case JournalKind::Receipts:
        return QStringLiteral("(AMOUNT>0)");
    case JournalKind::Sales:
        return decreaseClassFilter(operations, QStringLiteral("S"));
    case JournalKind::Returns:
        return decreaseClassFilter(operations, QStringLiteral("R"));
    case JournalKind::Payouts:
        return QStringLiteral("(PAYSUM>0)");
    case JournalKind::AllMovements:
        return QStringLiteral("(GOOD=GOOD)");
    case JournalKind::WorkingDay:
        break;
    }
    return MovingDateFilter;
}

QString MoveListKindTitle(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Receipts:
        return QStringLiteral("Поступление товара");
    case JournalKind::Sales:
        return QStringLiteral("Продажа товара");
    case JournalKind::Returns:
        return QStringLiteral("Возврат товара");
    case JournalKind::Payouts:
        return QStringLiteral("Выплаты за проданный товар");
    case JournalKind::AllMovements:
    case JournalKind::WorkingDay:
        break;
    }
    return QStringLiteral("Движение товара");
}

QString MoveListGoodFilter(const QString &kindFilter, const QVariant &goodId)
{
    // "(AMOUNT>0)" and good 12 become "(AMOUNT>0)AND(GOOD=12)".
    const QString good = QStringLiteral("(GOOD=") + idText(goodId) + QLatin1Char(')');
    if (kindFilter.isEmpty())
        return good;
    return kindFilter + QStringLiteral("AND") + good;
}

QString MoveListFilterNumber(double value)
{
    // 15 significant digits, the shortest form; the C locale writes a point.
    return QString::number(value, 'g', 15);
}

MoveFindFilter BuildMoveFindFilter(const MoveFindConditions &c)
{
    QString f;
    QString t;
    const auto dateText = [](const QDate &d) {
        return QLatin1Char('\'') + ShortDateText(d) + '\'';
    };
    // Both bounds are inclusive: 2 and 5 for a field F give "AND(F>=2)AND(F<=5)". They arrive as
    // finished text, so dates are already quoted.
    const auto range = [&f](QLatin1StringView field, const QString &from, const QString &to) {
        const QString name = field;
        f += QStringLiteral("AND(") + name + QStringLiteral(">=") + from + QStringLiteral(")AND(") +
             name + QStringLiteral("<=") + to + QLatin1Char(')');
    };

    if (c.goodCondition)
        f += QStringLiteral("AND(GOOD=") + QString::number(c.goodId) + QLatin1Char(')');
    if (c.operationId.isValid() && !c.operationId.isNull()) {
        f += QStringLiteral("AND(OPERATION=") + idText(c.operationId) + QLatin1Char(')');
        t += QStringLiteral(", ") + c.operationName;
    }
    if (c.allReceipts) {
        f += QStringLiteral("AND(AMOUNT>0)");
        t += QStringLiteral(", Поступление");
    }
    if (c.allDecreases) {
        f += QStringLiteral("AND(AMOUNT<0)");
        t += QStringLiteral(", Убытие");
    }
    // The period is added without a test, so the filter and the tail have at least this piece when
    // they are cut below.
    range(fields::Moving::OPDATE, dateText(c.periodStart), dateText(c.periodEnd));
    t += QStringLiteral(", ") + c.periodText;
    if (c.departId.isValid() && !c.departId.isNull()) {
        f += QStringLiteral("AND(DEPART=") + idText(c.departId) + QLatin1Char(')');
        t += QStringLiteral(", ") + c.departName;
    }
    // Two zeros mean no condition; otherwise both bounds are written. The price follows the same
    // rule, and neither range shows in the title.
    if (c.amountFrom != 0 || c.amountTo != 0)
        range(fields::Moving::AMOUNT, MoveListFilterNumber(c.amountFrom),
              MoveListFilterNumber(c.amountTo));
    if (c.priceFrom != 0 || c.priceTo != 0)
        range(fields::Moving::PRICE, MoveListFilterNumber(c.priceFrom),
              MoveListFilterNumber(c.priceTo));
    if (c.payStart.isValid() && c.payEnd.isValid()) {
        range(fields::Moving::PAYDATE, dateText(c.payStart), dateText(c.payEnd));
        t += QStringLiteral(", Выплаты за ") + c.payPeriodText;
    }
    // Drops the leading "AND" of the filter and the leading comma of the tail, whose blank stays:
    // ", A, B" becomes " A, B".
    return {f.mid(3), t.mid(1)};
}
