#pragma once
// A Firebird transaction: read committed, record version; a read-write one waits
// lockTimeout seconds for a locked row, a read-only one never blocks anybody.

#include <memory>

namespace sql {

class Database;

enum class TransactionMode
{
    ReadWrite,
    ReadOnly
};

class Transaction
{
public:
    Transaction(Database &db, TransactionMode mode = TransactionMode::ReadWrite);
    ~Transaction(); // rolls back when still active
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    bool isActive() const;
    TransactionMode mode() const;
    Database &database() const;

    // For the layer's own use: the ITransaction*.
    void *handle() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sql
