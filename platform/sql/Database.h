#pragma once
// One attachment to a Firebird database through the official C++ API: attach or create by a
// server name, the long-lived read transaction every dataset reads through, and the explicit
// transaction that a caller may open around several writes.

#include "platform/sql/ConnectParams.h"

#include <QString>
#include <memory>

namespace sql {

class DetachListener;
class Transaction;

class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Points FIREBIRD_LOCK at a folder of the user's own unless it is already set; called
    // by attach and create, callable earlier.
    static void prepareEnvironment();

    void attach(const ConnectParams &params);
    // Creates the database file (dialect 3, charset of params) and stays attached to it.
    void create(const ConnectParams &params);
    // Commits nothing: an open explicit transaction is rolled back, the read transaction ends;
    // statements of this attachment lose their preparation. Raises nothing: what the server
    // refuses to end is let go of all the same.
    void detach();
    // Deletes the attached database (the file with everything in it) and detaches.
    void drop();
    bool isConnected() const;
    const ConnectParams &params() const; // password included; never print it

    // The read-only read committed transaction all reading goes through; started on first
    // use and kept for the attachment's life (it holds back no garbage collection).
    Transaction &readTransaction();

    // The explicit transaction ("is a transaction open"): begin, commit, rollback.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    // The explicit transaction while one is open, else nullptr.
    Transaction *explicitTransaction();

    // Asks the server to cancel the statement running on this attachment (from another
    // thread or a timer); the running call then fails with a cancel error.
    void cancelOperation();

    // Seconds a write waits for a row locked by another transaction before it fails (10 by
    // default; 0 fails at once). Applies to transactions started afterwards.
    int lockTimeout() const;
    void setLockTimeout(int seconds);

    // For the layer's own use (statements, transactions): the IAttachment*.
    void *handle() const;
    // For the layer's own use: statements and transactions that must let go of their server
    // objects before the attachment goes.
    void addDetachListener(DetachListener *listener);
    void removeDetachListener(DetachListener *listener);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sql
