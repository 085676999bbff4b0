#pragma once
// Records the payout of a consignor's sales of a period through the server's PAYMENT, all or
// nothing: the call runs in a transaction of its own (ExecProcInTransaction) that a failure,
// a lost connection or a program killed in the middle leaves uncommitted. When a statement was
// shown before, the payout is kept only if it pays exactly what the statement listed; a payout
// another workstation records at the same moment is refused with a clear message.

#include <QDate>
#include <QVariant>
#include <optional>

class TDM1;

// What a payout pays, or what a statement lists as due.
struct PayoutFigures
{
    int sales = 0;  // the sales paid (the statement's lines)
    double sum = 0; // their payouts, to the kopeck

    bool operator==(const PayoutFigures &other) const;
};

// What the statement of the consignor (null: all) for the period lists now.
PayoutFigures StatementFigures(TDM1 &dm, const QVariant &client, const QDate &date1,
                               const QDate &date2);

// Pays the consignor's (null: all consignors') unpaid sales of date1..date2 on payDate and
// gives what was paid. With expected given, a payout that would pay anything else is undone
// and refused (EAnyError). An update conflict with another workstation is refused with a
// message of its own (EAnyError); other errors pass as they are. Nothing stays recorded after
// an error.
PayoutFigures RecordPayout(TDM1 &dm, const QVariant &client, const QDate &date1, const QDate &date2,
                           const QDate &payDate,
                           const std::optional<PayoutFigures> &expected = std::nullopt);
