#pragma once
// A write that spans several statements: while the database has an explicit transaction
// open, the scope works inside it and leaves committing to its owner; otherwise it starts a
// transaction of its own that commit() commits and every other exit path rolls back.

#include <memory>

namespace sql {

class Database;
class Transaction;

class ScopedTransaction
{
public:
    explicit ScopedTransaction(Database &db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    Transaction &transaction();
    void commit();
    // Whether this scope owns its transaction (no explicit one was open).
    bool ownsTransaction() const;

private:
    Transaction *m_tr = nullptr;
    std::unique_ptr<Transaction> m_own;
};

} // namespace sql
