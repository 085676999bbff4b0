/*
 * Logs a user in to the database behind an alias, trying the login on a separate connection before
 * the working one is replaced. Execute sets the attempt count, then calls Login with the stored
 * values or hands this object to the prompt. Login resolves the alias, runs the trial, swaps the
 * connection and remembers the login. The working database belongs to someone else, so a listener
 * clears the pointer to it when it is destroyed.
 */
#include "db/TrDBConnect.h"

#include "db/DatabaseAliases.h"
#include "db/LoginValues.h"
#include "platform/errors/AbortError.h"
#include "platform/errors/EAnyError.h"
#include "platform/sql/Database.h"
#include "platform/sql/DetachListener.h"
#include "platform/sql/SqlError.h"

namespace {

const QString kConnectTitle = QStringLiteral("Ошибка подключения к базе данных:");
const QString kFirebirdDriver = QStringLiteral("INTRBASE");

// Rethrows the error to find its type, since an exception_ptr cannot be inspected directly; it
// must not be null. The handlers go from particular to general, as std::exception placed first
// would take every type derived from it.
QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAnyError &e) {
        return e.title() + QLatin1Char('\n') + e.message();
    } catch (const sql::SqlError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка.");
    }
}

bool isSilentAbort(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AbortError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Runs the check on a connection; a refusal closes it before the error goes on.
void runCheck(const TrDBConnect::ConnectionHandler &check, sql::Database &db)
{
    if (!check)
        return;
    try {
        check(db);
    } catch (...) {
        // A check such as CheckDBAfterConnect detaches by itself before it raises, hence the test.
        if (db.isConnected())
            db.detach();
        throw;
    }
}

} // namespace

// Forgets the working connection when it is destroyed.
class TrDBConnect::DatabaseWatch : public sql::DetachListener
{
public:
    explicit DatabaseWatch(TrDBConnect *owner) : m_owner(owner) {}
    void databaseDetaching() override {}
    // Without this the destructor of the owner would call removeDetachListener on a database that
    // no longer exists.
    void databaseDestroyed() override { m_owner->m_database = nullptr; }

private:
    TrDBConnect *m_owner;
};

TrDBConnect::TrDBConnect(QObject *parent)
    : QObject(parent), m_watch(std::make_unique<DatabaseWatch>(this))
{}

TrDBConnect::~TrDBConnect()
{
    // The watch dies with this object, so a database that outlives it has to let go of it first.
    if (m_database)
        m_database->removeDetachListener(m_watch.get());
}

void TrDBConnect::setDatabase(sql::Database *db)
{
    if (db == m_database)
        return;
    // Left registered, the watch would clear the pointer to the new database when the old one is
    // destroyed.
    if (m_database)
        m_database->removeDetachListener(m_watch.get());
    m_database = db;
    if (m_database)
        m_database->addDetachListener(m_watch.get());
}

void TrDBConnect::setRegKey(const QString &key)
{
    if (key == m_regKey)
        return;
    m_regKey = key;
    QString alias;
    QString user;
    // With nothing remembered under the key, alias and user keep their former values; the key
    // itself is kept for Login to write to.
    if (ReadLoginValues(key, alias, user)) {
        m_alias = alias;
        m_user = user;
    }
}

// True means nothing is left to do: there was no error, it was a silent abort, or the reporter has
// been called. False tells the caller that no reporter is set and the error is still to be shown.
bool TrDBConnect::reportError(std::exception_ptr error) const
{
    if (!error || isSilentAbort(error))
        return true;
    if (!m_errorReporter)
        return false;
    m_errorReporter(error);
    return true;
}

QString TrDBConnect::errorText(std::exception_ptr error)
{
    // The leading :: picks the free function above; without it this method would call itself
    // without end.
    return ::errorText(error);
}

void TrDBConnect::rememberLogin(const QString &alias, const QString &user) const
{
    // The database is connected by now: a store that cannot be written must not turn the
    // login into a failure with the connection left open.
    try {
        WriteLoginValues(m_regKey, alias, user);
    } catch (const std::exception &e) {
        qWarning("Cannot remember the login under %s: %s", qPrintable(m_regKey), e.what());
    }
}

void TrDBConnect::Login(const QString &alias, const QString &user, const QString &password)
{
    try {
        if (!m_database)
            Abort();
        const auto found = DatabaseAliases::find(alias);
        if (!found)
            throw EAnyError(kConnectTitle, QString(),
                            QStringLiteral("База данных ") + alias +
                                QStringLiteral(" не зарегистрирована."));
        if (found->driver.compare(kFirebirdDriver, Qt::CaseInsensitive) != 0)
            throw EAnyError(kConnectTitle, QString(),
                            QStringLiteral("Драйвер ") + found->driver +
                                QStringLiteral(" не поддерживается."));
        const sql::ConnectParams params = found->connectParams(user, password);

        // The trial: credentials and the database itself, before the working one is touched.
        {
            // A failure in this block, such as a wrong password or a refused version, leaves the
            // working connection as it was. The trial ends with the block, before the working
            // database attaches.
            sql::Database trial;
            trial.attach(params);
            runCheck(m_afterConnect, trial);
            if (trial.isConnected())
                trial.detach();
        }

        if (m_database->isConnected()) {
            // Called while the old connection is still open, so the handler can use it; skipped
            // when nothing was connected.
            if (m_beforeDisconnect)
                m_beforeDisconnect(*m_database);
            m_database->detach();
        }
        m_database->attach(params);
        // This is a new attachment, which the trial's check does not cover. A refusal here leaves
        // the working database detached, as the old connection is closed already.
        runCheck(m_afterConnect, *m_database);

        // Stored only after everything has succeeded, so a failed attempt does not change the
        // values Execute uses for an automatic logon.
        m_alias = alias;
        m_user = user;
        m_password = password;
        if (!m_regKey.isEmpty())
            rememberLogin(alias, user);
    } catch (...) {
        // Any failure costs one attempt, whatever its cause: with a maximum of 3, two failures
        // leave 1. Login only counts and does not refuse at zero.
        --m_attemptsLeft;
        throw;
    }
}

bool TrDBConnect::Execute()
{
    m_attemptsLeft = m_maxAttempts;
    if (m_autoLogon) {
        // One try with the stored values; its error goes to the caller, with no fall back to the
        // prompt.
        Login(m_alias, m_user, m_password);
        return true;
    }
    if (!m_prompt)
        throw EAnyError(kConnectTitle, QString(),
                        QStringLiteral("Не задан способ запросить имя и пароль."));
    return m_prompt(*this);
}
