/*
 * Adds up what a payout statement lists and records the payout itself, giving both as a count and
 * a sum that can be compared. A caller takes the figures first and hands them to RecordPayout,
 * which compares them with the procedure's outputs inside the transaction and throws on a
 * difference. A clash with another workstation is turned into an EAnyError with its own text.
 */
#include "settle/RecordPayout.h"

#include "data/RoundMoney.h"
#include "data/TDM1.h"
#include "db/DBFunctions.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SqlQuery.h"
#include "platform/errors/EAnyError.h"
#include "platform/sql/SqlError.h"

#include <cmath>

namespace {

// Firebird's "lock time-out on wait transaction": the other workstation held the sales longer
// than this connection waits.
const qint64 kLockTimeout = 335544510;

const QString kNotRecorded = QStringLiteral("Выплата не записана");

// An invalid date becomes an empty variant, not a variant that holds a QDate without a day.
QVariant dateParam(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant clientParam(const QVariant &client)
{
    return ds::Field::isNullValue(client) ? QVariant() : client;
}

} // namespace

// Rounded sums that differ are about 0.01 apart, so 0.005 separates a real difference from the
// noise of binary fractions: 150.10 and 150.11 differ, 0.1 + 0.2 and 0.3 do not. The count is
// compared as well, since other sales can add up to the same sum.
bool PayoutFigures::operator==(const PayoutFigures &other) const
{
    return sales == other.sales && std::abs(RoundMoney(sum) - RoundMoney(other.sum)) < 0.005;
}

PayoutFigures StatementFigures(TDM1 &dm, const QVariant &client, const QDate &date1,
                               const QDate &date2)
{
    ds::SqlQuery q;
    q.setDatabase(&dm.Tarn);
    // Rows without an ID are neither counted nor summed. With no rows COUNT gives 0 but SUM gives
    // null, which is read as 0 below.
    q.setSql(QStringLiteral("SELECT COUNT(*) N, SUM(PAYSUM) S FROM PaymentReport(:Client,:Date1,"
                            ":Date2) WHERE ID IS NOT NULL"));
    q.setParam(QStringLiteral("Client"), clientParam(client));
    q.setParam(QStringLiteral("Date1"), dateParam(date1));
    q.setParam(QStringLiteral("Date2"), dateParam(date2));
    q.open();
    PayoutFigures figures;
    figures.sales = q.value(QStringLiteral("N")).toInt();
    const QVariant sum = q.value(QStringLiteral("S"));
    figures.sum = ds::Field::isNullValue(sum) ? 0 : RoundMoney(sum.toDouble());
    q.close();
    return figures;
}

PayoutFigures RecordPayout(TDM1 &dm, const QVariant &client, const QDate &date1, const QDate &date2,
                           const QDate &payDate, const std::optional<PayoutFigures> &expected)
{
    ds::StoredProc &proc = dm.Payment;
    if (!proc.isPrepared())
        proc.prepare();
    // The procedure object belongs to the data module and stays prepared between calls, so each
    // call sets all four parameters anew.
    proc.setParam(QStringLiteral("CLIENT"), clientParam(client));
    proc.setParam(QStringLiteral("DATE1"), dateParam(date1));
    proc.setParam(QStringLiteral("DATE2"), dateParam(date2));
    proc.setParam(QStringLiteral("OPDATE"), dateParam(payDate));
    // Without expected figures, a call that finds nothing to pay returns zeros and no error; the
    // caller has to look at sales.
    PayoutFigures paid;
    try {
        ExecProcInTransaction(
            [&](sql::Transaction &tr) {
                proc.execProc(tr);
                // The outputs are read before the function returns to ExecProcInTransaction,
                // because the comparison can only undo a call that is not yet committed.
                const QVariant count = proc.param(QStringLiteral("PAIDCOUNT"));
                const QVariant sum = proc.param(QStringLiteral("PAIDSUM"));
                paid.sales = ds::Field::isNullValue(count) ? 0 : count.toInt();
                paid.sum = ds::Field::isNullValue(sum) ? 0 : RoundMoney(sum.toDouble());
                // Raising here undoes the call: the statement shown is what is paid, or
                // nothing.
                if (expected && !(paid == *expected))
                    throw EAnyError(
                        kNotRecorded, QString(),
                        QStringLiteral("Продажи, подлежащие выплате, изменились после "
                                       "составления ведомости (выплату могло записать другое "
                                       "рабочее место или была записана новая продажа).\n"
                                       "Выплата не записана. Составьте ведомость заново."));
            },
            dm.Tarn);
    } catch (const sql::SqlError &e) {
        // Two server errors stand for the same clash: the other workstation changed the rows
        // first, or it still held them when the wait ran out. Any other error is rethrown with its
        // type unchanged.
        if (e.isUpdateConflict() || e.hasErrorNumber(kLockTimeout))
            throw EAnyError(kNotRecorded, e.message(),
                            QStringLiteral("Эти продажи в это же время выплачивает другое рабочее "
                                           "место.\nВыплата не записана. Проверьте выплаты "
                                           "комитента и при необходимости повторите её."));
        throw;
    }
    return paid;
}
