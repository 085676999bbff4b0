#include "platform/sql/WriteTransaction.h"

#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace sql {

bool WriteTransaction::isRetryable(const SqlError &error)
{
    return error.category() == SqlErrorCategory::Server && error.isUpdateConflict() &&
           !error.hasErrorNumber(isc_lock_timeout);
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
        try {
            tr.start();
            work(tr);
            tr.commit();
            return;
        } catch (const SqlError &e) {
            if (attempt >= kMaxAttempts || !isRetryable(e))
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
