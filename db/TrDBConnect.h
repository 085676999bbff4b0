#pragma once
// The login component: offers the registered aliases of the wanted drivers in the login
// dialog, checks the credentials on a trial connection before it touches the working one,
// opens the working connection with them and remembers the alias and user per user.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace sql {
class Database;
}

class TrDBConnect : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString RegKey READ regKey WRITE setRegKey)
    Q_PROPERTY(QString Drivers READ drivers WRITE setDrivers)
    Q_PROPERTY(QString Alias READ alias WRITE setAlias)
    Q_PROPERTY(bool AliasEnabled READ aliasEnabled WRITE setAliasEnabled)
    Q_PROPERTY(QString User READ user WRITE setUser)
    Q_PROPERTY(bool UserEnabled READ userEnabled WRITE setUserEnabled)
    // Password is deliberately not a meta-object property, so that no generic property dump
    // can show it; it lives in this object's memory only.
    Q_PROPERTY(bool AutoLogon READ autoLogon WRITE setAutoLogon)
    Q_PROPERTY(int MaxAttempts READ maxAttempts WRITE setMaxAttempts)

public:
    using ConnectionHandler = std::function<void(sql::Database &)>;
    using ErrorReporter = std::function<void(std::exception_ptr)>;
    // Asks for alias, user and password and logs in through Login (as many attempts as are
    // left); true when connected. The login dialog is one; the component itself shows none.
    using CredentialPrompt = std::function<bool(TrDBConnect &)>;

    explicit TrDBConnect(QObject *parent = nullptr);
    ~TrDBConnect() override;

    // The working connection; cleared by itself when that connection is destroyed.
    sql::Database *database() const { return m_database; }
    void setDatabase(sql::Database *db);

    QString regKey() const { return m_regKey; }
    // A new key reads the remembered alias and user from the per-user store when the key
    // exists there (a missing value reads as empty); without the key both stay as they were.
    void setRegKey(const QString &key);
    // Driver names separated by ";"; when not empty only aliases of these drivers are offered.
    QString drivers() const { return m_drivers; }
    void setDrivers(const QString &drivers) { m_drivers = drivers; }
    QString alias() const { return m_alias; }
    void setAlias(const QString &alias) { m_alias = alias; }
    bool aliasEnabled() const { return m_aliasEnabled; }
    void setAliasEnabled(bool on) { m_aliasEnabled = on; }
    QString user() const { return m_user; }
    void setUser(const QString &user) { m_user = user; }
    bool userEnabled() const { return m_userEnabled; }
    void setUserEnabled(bool on) { m_userEnabled = on; }
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    bool autoLogon() const { return m_autoLogon; }
    void setAutoLogon(bool on) { m_autoLogon = on; }
    // Failed logins allowed within one Execute; 0 allows any number.
    int maxAttempts() const { return m_maxAttempts; }
    void setMaxAttempts(int n) { m_maxAttempts = n; }
    // Set to MaxAttempts by Execute, lowered by every failed Login.
    int attemptsLeft() const { return m_attemptsLeft; }

    // The check every new connection must pass (the data module's after-connect step: the
    // database's type and version). It runs on the trial connection, so that a refused
    // database leaves the working connection untouched, and again on the working connection
    // once it is open; raising refuses the database (the connection is closed again).
    void setAfterConnect(ConnectionHandler handler) { m_afterConnect = std::move(handler); }
    // Runs before an open working connection is closed for a new login (to close datasets).
    void setBeforeDisconnect(ConnectionHandler handler) { m_beforeDisconnect = std::move(handler); }
    // Shows the error of a failed login in the dialog (the application's error handler);
    // without one a message box shows the error's text. A silent abort is never reported.
    void setErrorReporter(ErrorReporter reporter) { m_errorReporter = std::move(reporter); }
    // True when the error is dealt with (reported, or a silent abort); false when there is no
    // reporter, so that the caller shows it its own way.
    bool reportError(std::exception_ptr error) const;
    // The text of a failed login for a plain message box.
    static QString errorText(std::exception_ptr error);
    void setCredentialPrompt(CredentialPrompt prompt) { m_prompt = std::move(prompt); }

    // Connects the working connection with the alias and login; raises on failure, which
    // counts as a failed attempt. A failure leaves an open working connection as it was,
    // except when opening the working connection itself fails after the trial succeeded.
    virtual void Login(const QString &alias, const QString &user, const QString &password);
    // Connects through the credential prompt (or directly with AutoLogon, raising a failure).
    // True when connected; false when the user cancelled or the attempts ran out.
    virtual bool Execute();

private:
    class DatabaseWatch;

    void rememberLogin(const QString &alias, const QString &user) const;

    sql::Database *m_database = nullptr;
    std::unique_ptr<DatabaseWatch> m_watch;
    QString m_regKey;
    QString m_drivers;
    QString m_alias;
    bool m_aliasEnabled = true;
    QString m_user;
    bool m_userEnabled = true;
    QString m_password;
    bool m_autoLogon = false;
    int m_maxAttempts = 3;
    int m_attemptsLeft = 0;
    ConnectionHandler m_afterConnect;
    ConnectionHandler m_beforeDisconnect;
    ErrorReporter m_errorReporter;
    CredentialPrompt m_prompt;
};
