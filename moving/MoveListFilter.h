#pragma once
// The filter texts and titles of the movement journal: the filter part and title of each
// journal kind, and the filter and title tail a selection in the selection dialog builds
// from its conditions.

#include <QDate>
#include <QString>
#include <QVariant>

#include "data/JournalKind.h"

namespace ds {
class Dataset;
}

// The filter part of a kind: "(AMOUNT>0)", the sale or return operations of `operations`
// joined by OR (read from its first to its last row; empty when there is none), "(PAYSUM>0)",
// "(GOOD=GOOD)", or MovingDateFilter for any other kind.
QString MoveListKindFilter(JournalKind kind, ds::Dataset &operations);
// "Поступление товара", "Продажа товара", ...; "Движение товара" for all movements and the
// working day.
QString MoveListKindTitle(JournalKind kind);
// The kind's filter narrowed to one good: the part, "AND(GOOD=" + id + ")". An empty part
// restricts nothing, so the good's condition stands alone.
QString MoveListGoodFilter(const QString &kindFilter, const QVariant &goodId);

// A number as the filter conditions write it: general format, a point as the separator.
QString MoveListFilterNumber(double value);

// What the selection dialog holds when "Выбрать" is pressed.
struct MoveFindConditions
{
    bool goodCondition = false; // the movements of one good only
    qlonglong goodId = 0;
    QVariant operationId;
    QString operationName;
    bool allReceipts = false;
    bool allDecreases = false;
    QDate periodStart;
    QDate periodEnd;
    QString periodText;
    QVariant departId;
    QString departName;
    double amountFrom = 0;
    double amountTo = 0;
    double priceFrom = 0;
    double priceTo = 0;
    QDate payStart; // no payout condition while either date is invalid
    QDate payEnd;
    QString payPeriodText;
};

struct MoveFindFilter
{
    QString filter;    // the conditions joined by AND
    QString titleTail; // the journal title's tail after " - ", starting with a blank
};

MoveFindFilter BuildMoveFindFilter(const MoveFindConditions &conditions);
