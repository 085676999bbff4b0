#include "platform/sql/WriteTransaction.h"

#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Transaction.h"

#include <QElapsedTimer>

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace sql {

bool WriteTransaction::isRetryable(const SqlError &error)
{
    if (error.category() != SqlErrorCategory::Server || error.hasErrorNumber(isc_lock_timeout))
        return false;
    if (error.isUpdateConflict())
        return true;
    // A row that the other transaction deleted while this one waited for it (a stock that
    // came to zero): the server says so in a plain text of its own.
    for (const SqlErrorEntry &e : error.entries())
        if (e.errorNumber == isc_random &&
            e.message.contains(QLatin1String("cannot update erased record")))
            return true;
    return false;
}

bool WriteTransaction::mayRetry(const SqlError &error, const Database &db, qint64 elapsedMs,
                                int attempt)
{
    // The server reports a wait that ran out as the same conflict: a write that failed only
    // after most of the lock timeout (the server counts it in whole seconds) met a row that
    // is still held.
    const bool timedOut = db.lockTimeout() > 0 && elapsedMs >= qint64(db.lockTimeout()) * 750;
    return attempt < kMaxAttempts && isRetryable(error) && !timedOut;
}

void WriteTransaction::run(Database &db, const std::function<void(Transaction &)> &work)
{
    if (Transaction *open = db.explicitTransaction()) {
        work(*open);
        return;
    }
    thread_local std::minstd_rand random(std::random_device{}());
    for (int attempt = 1;; ++attempt) {
        Transaction tr(db, TransactionMode::ReadWrite);
        QElapsedTimer waited;
        waited.start();
        try {
            tr.start();
            work(tr);
            tr.commit();
            return;
        } catch (const SqlError &e) {
            if (!mayRetry(e, db, waited.elapsed(), attempt))
                throw;
        }
        // The transaction is rolled back as it goes. Two workstations that keep meeting on
        // the same row are drawn apart by a short pause of chance length.
        if (attempt > 2) {
            std::uniform_int_distribution<int> pause(0, 200 * std::min(attempt, 20));
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        }
    }
}

} // namespace sql
