/*
 * Keeps one server transaction in a handle whose presence is the whole state: start fills it, a
 * successful commit and any rollback empty it, and the other calls test or hand it out. The
 * private part is registered with the database as a detach listener for the object's whole life,
 * so a detach drops the handle and leaves the object inactive. Server failures are collected in a
 * status object and raised when it is checked. After it has ended, the same object can be started
 * again.
 */
#include "platform/sql/Transaction.h"

#include "platform/sql/Database.h"
#include "platform/sql/DetachListener.h"
#include "platform/sql/FbApi.h"
#include "platform/sql/FbHandle.h"
#include "platform/sql/RoundTrips.h"

using namespace Firebird;

namespace sql {

struct Transaction::Private : DetachListener
{
    Database *db = nullptr;
    TransactionMode mode = TransactionMode::ReadWrite;
    fb::Handle<ITransaction> tra;

    // Ends the transaction without raising: on detach and destruction.
    void abandon() { tra.reset(); }

    // The database pointer is kept, so start works again once the database is attached anew.
    void databaseDetaching() override { abandon(); }
    void databaseDestroyed() override
    {
        abandon();
        db = nullptr;
    }

    // Builds the parameter block for start, which has already made sure that db is set. A lock
    // timeout of 10 gives a read-write transaction the wait tag and a timeout of 10; a read-only
    // one ignores the setting.
    QByteArray tpb() const
    {
        fb::Status st;
        fb::Handle<IXpbBuilder> b(
            fb::util()->getXpbBuilder(st.get(), IXpbBuilder::TPB, nullptr, 0));
        st.check();
        if (mode == TransactionMode::ReadOnly) {
            b->insertTag(st.get(), isc_tpb_read);
            b->insertTag(st.get(), isc_tpb_read_committed);
            b->insertTag(st.get(), isc_tpb_rec_version);
            b->insertTag(st.get(), isc_tpb_nowait);
        } else {
            b->insertTag(st.get(), isc_tpb_write);
            b->insertTag(st.get(), isc_tpb_read_committed);
            b->insertTag(st.get(), isc_tpb_rec_version);
            if (db->lockTimeout() > 0) {
                b->insertTag(st.get(), isc_tpb_wait);
                b->insertInt(st.get(), isc_tpb_lock_timeout, db->lockTimeout());
            } else {
                b->insertTag(st.get(), isc_tpb_nowait); // 0: a locked row fails at once
            }
        }
        QByteArray bytes;
        if (!st.failed()) {
            // QByteArray copies the bytes, so the result does not depend on the builder b.
            bytes = QByteArray(reinterpret_cast<const char *>(b->getBuffer(st.get())),
                               int(b->getBufferLength(st.get())));
        }
        st.check();
        return bytes;
    }

    void requireActive(const char *what) const
    {
        if (!tra) {
            throw SqlError(SqlErrorCategory::Usage, TransactionNotActive,
                           QStringLiteral("No active transaction to %1").arg(QLatin1String(what)));
        }
    }
};

Transaction::Transaction(Database &db, TransactionMode mode) : d(std::make_unique<Private>())
{
    d->db = &db;
    d->mode = mode;
    db.addDetachListener(d.get());
}

Transaction::~Transaction()
{
    d->abandon();
    // The pointer is null when the database was destroyed first, and then there is no listener
    // list to leave.
    if (d->db)
        d->db->removeDetachListener(d.get());
}

void Transaction::start()
{
    if (d->tra) {
        throw SqlError(SqlErrorCategory::Usage, TransactionAlreadyActive,
                       QStringLiteral("The transaction is already active"));
    }
    auto *att = d->db ? static_cast<IAttachment *>(d->db->handle()) : nullptr;
    if (!att) {
        throw SqlError(SqlErrorCategory::Connection, NotConnected,
                       QStringLiteral("The database is not attached"));
    }
    const QByteArray tpb = d->tpb();
    fb::Status st;
    fb::Handle<ITransaction> tra(att->startTransaction(
        st.get(), unsigned(tpb.size()), reinterpret_cast<const unsigned char *>(tpb.constData())));
    // Counted before the check, so a start that the server refuses counts as a round trip too.
    RoundTrips::count(RoundTripKind::Transaction);
    st.check();
    // Taken over only after the check: a failed start leaves the object inactive and start may be
    // called again.
    d->tra = std::move(tra);
}

void Transaction::commit()
{
    d->requireActive("commit");
    fb::Status st;
    d->tra->commit(st.get());
    RoundTrips::count(RoundTripKind::Transaction);
    st.check(); // on failure the transaction stays active: roll it back
    // A successful commit releases the interface itself, so the handle must give up the pointer
    // without releasing it again.
    d->tra.forget();
}

void Transaction::commitRetaining()
{
    d->requireActive("commit");
    fb::Status st;
    d->tra->commitRetaining(st.get());
    RoundTrips::count(RoundTripKind::Transaction);
    // The handle stays as it is, since the transaction goes on after a retaining commit.
    st.check();
}

void Transaction::rollback()
{
    d->requireActive("roll back");
    fb::Status st;
    d->tra->rollback(st.get());
    RoundTrips::count(RoundTripKind::Transaction);
    if (st.failed()) {
        // The error is read before the handle is let go, and the object is already inactive when
        // the caller catches it.
        SqlError error = fb::errorFromStatus(st.get());
        d->tra.releaseOnly(); // nothing more can be done with it
        throw error;
    }
    d->tra.forget();
}

bool Transaction::isActive() const
{
    return bool(d->tra);
}

TransactionMode Transaction::mode() const
{
    return d->mode;
}

Database &Transaction::database() const
{
    return *d->db;
}

void *Transaction::handle() const
{
    return d->tra.get();
}

} // namespace sql
