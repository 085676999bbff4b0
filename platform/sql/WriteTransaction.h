#pragma once
// A short write done again on an update conflict: several workstations change the same stock
// row at the same moment, the second one waits for the first and fails when the first commits;
// done again in a new transaction it sees what the first committed and either goes through or
// is refused on its own merits (a stock too small, a number taken).

#include <QtGlobal>

#include <functional>

namespace sql {

class Database;
class SqlError;
class Transaction;

class WriteTransaction
{
public:
    // How many times a conflicting write is tried in all before its conflict is raised.
    static constexpr int kMaxAttempts = 100;

    // Runs work in a transaction of its own and commits it. When the work or the commit fails
    // on an update conflict with a transaction that committed meanwhile, everything is rolled
    // back and the work runs again from its start, in a new transaction. While the database
    // has an explicit transaction open the work joins it once and the conflict is its owner's
    // to handle: what came before in that transaction cannot be done again from here. A wait
    // that ran out (the other transaction still holds the row: the work failed only after
    // most of the database's lock timeout) is raised without more tries.
    static void run(Database &db, const std::function<void(Transaction &)> &work);

    // Whether an error is a conflict that a new transaction may not meet again.
    static bool isRetryable(const SqlError &error);
    // Whether a write that failed with error after elapsedMs, on its attempt-th try, is to be
    // done again.
    static bool mayRetry(const SqlError &error, const Database &db, qint64 elapsedMs, int attempt);
};

} // namespace sql
