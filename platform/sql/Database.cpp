/*
 * Opens, creates, drops and closes one Firebird attachment and keeps the transactions that depend
 * on it. Attach and create settle the lock folder, build a parameter block and store the
 * attachment only once the server has accepted it. Before the attachment goes, the registered
 * listeners and then both transactions let go of their server objects, as these need a live
 * attachment to end properly. Reading shares one transaction that is started on demand, while
 * explicit writing has at most one open at a time.
 */
#include "platform/sql/Database.h"

#include "platform/sql/DetachListener.h"
#include "platform/sql/FbApi.h"
#include "platform/sql/FbHandle.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Transaction.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Firebird;

namespace sql {

// The attachment and everything that lives no longer than it. The listeners are bare pointers that
// are not owned here.
struct Database::Private
{
    ConnectParams params;
    fb::Handle<IAttachment> att;
    int lockTimeout = 10;
    std::unique_ptr<Transaction> readTr;
    std::unique_ptr<Transaction> explicitTr;
    std::vector<DetachListener *> listeners;

    // Lets every statement and transaction of this attachment release its server objects.
    void releaseAll()
    {
        // Iterates over a copy, because a listener may remove itself from the list while it is
        // being told, which would invalidate the iterators.
        const std::vector<DetachListener *> copy = listeners;
        for (DetachListener *l : copy)
            l->databaseDetaching();
        // The transactions go after the listeners, so statements have let go before the
        // transaction they ran in ends.
        explicitTr.reset();
        readTr.reset();
    }
};

namespace {

// The database parameter block of an attach or create.
QByteArray buildDpb(const ConnectParams &params, bool create)
{
    fb::Status st;
    fb::Handle<IXpbBuilder> dpb(fb::util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    st.check();
    const auto insertString = [&](unsigned char tag, const QString &value) {
        dpb->insertString(st.get(), tag, value.toUtf8().constData());
    };
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    // Empty login fields are left out of the block altogether instead of being sent as empty
    // strings.
    if (!params.user.isEmpty())
        insertString(isc_dpb_user_name, params.user);
    if (!params.password.isEmpty())
        insertString(isc_dpb_password, params.password);
    if (!params.role.isEmpty())
        insertString(isc_dpb_sql_role_name, params.role);
    insertString(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, 3);
    if (params.isEmbedded()) {
        // A plain path always means this process's own engine, never a server that happens
        // to hold the file.
        insertString(isc_dpb_config, QStringLiteral("Providers=Engine12"));
    }
    // Page size and default character set matter only for a new file. A page size of 0 or less
    // becomes 8192 and an empty charset becomes UTF8.
    if (create) {
        dpb->insertInt(st.get(), isc_dpb_page_size, params.pageSize > 0 ? params.pageSize : 8192);
        insertString(isc_dpb_set_db_charset,
                     params.charset.isEmpty() ? QStringLiteral("UTF8") : params.charset);
    }
    st.check();
    // Copies the bytes, since the buffer belongs to the builder, which is released on return.
    return QByteArray(reinterpret_cast<const char *>(dpb->getBuffer(st.get())),
                      int(dpb->getBufferLength(st.get())));
}

// Only picks the name; prepareEnvironment creates and checks the folder. The runtime folder is
// used when it is set and exists. Otherwise the user id goes into the name, so that users sharing
// /tmp do not collide: user 1000 gets "/tmp/mercat-firebird-1000".
QString lockFolderCandidate()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/mercat-firebird");
    return QStringLiteral("/tmp/mercat-firebird-%1").arg(::getuid());
}

} // namespace

Database::Database() : d(std::make_unique<Private>()) {}

Database::~Database()
{
    // Detaching comes first, while the listeners are still registered and can release their server
    // objects. Only then are they told that the database is gone, from a copy, with the list
    // already empty.
    detach(); // raises nothing: every server object is let go of by its handle
    const std::vector<DetachListener *> copy = d->listeners;
    d->listeners.clear();
    for (DetachListener *l : copy)
        l->databaseDestroyed();
}

void Database::prepareEnvironment()
{
    // A value set from outside or by an earlier call stands, so the folder is checked only until
    // it has been accepted once.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder = lockFolderCandidate();
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) == 0) {
        ::chmod(path.constData(), 0700); // whatever the umask took away, the owner needs it all
    } else if (errno != EEXIST) {
        throw SqlError(SqlErrorCategory::Connection, LockFolderUnusable,
                       QStringLiteral("Cannot create the Firebird lock folder %1: %2")
                           .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The folder must be ours alone: a folder of that name made by somebody else in /tmp
    // would let them see or break our database locks.
    struct stat info;
    // Runs for a folder just made as well as for one found. lstat does not follow a symbolic link,
    // so a link fails the directory test. The mask refuses any right for group or others: 0750 &
    // 077 leaves 050 and is refused, 0700 leaves 0.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        throw SqlError(SqlErrorCategory::Connection, LockFolderUnusable,
                       QStringLiteral("The Firebird lock folder %1 is not a private folder of "
                                      "this user")
                           .arg(folder));
    }
    // Set only after the checks, so a refused folder leaves the variable unset and the next attach
    // tries again.
    qputenv("FIREBIRD_LOCK", path);
}

void Database::attach(const ConnectParams &params)
{
    if (d->att) {
        throw SqlError(SqlErrorCategory::Usage, AlreadyConnected,
                       QStringLiteral("The database is already attached"));
    }
    prepareEnvironment();
    const QByteArray dpb = buildDpb(params, false);
    const QByteArray name = params.serverName.trimmed().toUtf8();
    fb::Status st;
    fb::Handle<IProvider> provider(fb::master()->getDispatcher());
    fb::Handle<IAttachment> att(
        provider->attachDatabase(st.get(), name.constData(), unsigned(dpb.size()),
                                 reinterpret_cast<const unsigned char *>(dpb.constData())));
    provider.reset();
    st.check();
    // Reached only on success: a failed attach leaves the object unattached with its former
    // params.
    d->att = std::move(att);
    d->params = params;
}

void Database::create(const ConnectParams &params)
{
    if (d->att) {
        throw SqlError(SqlErrorCategory::Usage, AlreadyConnected,
                       QStringLiteral("The database is already attached"));
    }
    prepareEnvironment();
    const QByteArray dpb = buildDpb(params, true);
    const QByteArray name = params.serverName.trimmed().toUtf8();
    fb::Status st;
    fb::Handle<IProvider> provider(fb::master()->getDispatcher());
    fb::Handle<IAttachment> att(
        provider->createDatabase(st.get(), name.constData(), unsigned(dpb.size()),
                                 reinterpret_cast<const unsigned char *>(dpb.constData())));
    provider.reset();
    st.check();
    d->att = std::move(att);
    d->params = params;
}

void Database::detach()
{
    if (!d->att)
        return;
    // Must come before the attachment is reset, because the listeners and transactions still use
    // it.
    d->releaseAll();
    d->att.reset(); // detached, or let go of when that fails: the connection is gone either way
}

void Database::drop()
{
    if (!d->att) {
        throw SqlError(SqlErrorCategory::Connection, NotConnected,
                       QStringLiteral("The database is not attached"));
    }
    d->releaseAll();
    fb::Status st;
    d->att->dropDatabase(st.get());
    if (st.failed()) {
        // The error is copied out before the attachment is let go of. The transactions have
        // already ended, so a failed drop does not keep the connection.
        SqlError error = fb::errorFromStatus(st.get());
        d->att.releaseOnly();
        throw error;
    }
    // A successful dropDatabase has already released the interface, so the handle must forget the
    // pointer and not release it a second time.
    d->att.forget();
}

bool Database::isConnected() const
{
    return bool(d->att);
}

const ConnectParams &Database::params() const
{
    return d->params;
}

Transaction &Database::readTransaction()
{
    if (!d->readTr)
        d->readTr = std::make_unique<Transaction>(*this, TransactionMode::ReadOnly);
    // An ended transaction is started again in the same object, so the returned reference stays
    // valid until detach or drop.
    if (!d->readTr->isActive())
        d->readTr->start();
    return *d->readTr;
}

void Database::beginTransaction()
{
    if (inTransaction()) {
        throw SqlError(SqlErrorCategory::Usage, TransactionAlreadyActive,
                       QStringLiteral("A transaction is already open"));
    }
    auto tr = std::make_unique<Transaction>(*this, TransactionMode::ReadWrite);
    // Started before it is stored, so a failed start leaves no explicit transaction behind.
    tr->start();
    d->explicitTr = std::move(tr);
}

void Database::commit()
{
    if (!inTransaction()) {
        throw SqlError(SqlErrorCategory::Usage, TransactionNotActive,
                       QStringLiteral("No transaction is open to commit"));
    }
    d->explicitTr->commit(); // a failed commit leaves the transaction open for a rollback
    d->explicitTr.reset();
}

void Database::rollback()
{
    if (!inTransaction()) {
        throw SqlError(SqlErrorCategory::Usage, TransactionNotActive,
                       QStringLiteral("No transaction is open to roll back"));
    }
    // Taken out of the member first, so the explicit transaction is gone even if the rollback
    // throws, unlike in commit.
    std::unique_ptr<Transaction> tr = std::move(d->explicitTr);
    tr->rollback();
}

bool Database::inTransaction() const
{
    // An object that exists but is no longer active counts as no transaction, so beginTransaction
    // may replace it.
    return d->explicitTr && d->explicitTr->isActive();
}

Transaction *Database::explicitTransaction()
{
    return inTransaction() ? d->explicitTr.get() : nullptr;
}

void Database::cancelOperation()
{
    IAttachment *att = d->att.get();
    if (!att)
        return;
    fb::Status st;
    att->cancelOperation(st.get(), fb_cancel_raise);
    if (st.failed()) {
        SqlError error = fb::errorFromStatus(st.get());
        // The statement may have finished before the request arrived; having nothing to cancel is
        // then no error.
        if (!error.hasErrorNumber(isc_nothing_to_cancel))
            throw error;
    }
}

int Database::lockTimeout() const
{
    return d->lockTimeout;
}

void Database::setLockTimeout(int seconds)
{
    // Negative values are raised to 0, so -5 means failing at once.
    d->lockTimeout = qMax(0, seconds);
}

void *Database::handle() const
{
    // A borrowed pointer, null while not attached; the caller must not release it.
    return d->att.get();
}

void Database::addDetachListener(DetachListener *listener)
{
    d->listeners.push_back(listener);
}

void Database::removeDetachListener(DetachListener *listener)
{
    auto &l = d->listeners;
    // Removes each entry of this listener and does nothing when there is none.
    l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

} // namespace sql
