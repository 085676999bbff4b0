/*
 * Calls a stored procedure through an execute procedure statement built from what the system
 * tables say about its parameters. prepare() fills the parameter list and the statement together;
 * runIn() binds inputs and reads outputs by walking that list, so its order must match the
 * statement's marks and columns. Values set while no statement is prepared wait in a pending list
 * and pass through setParam() again at the end of prepare(). Both forms of execProc() prepare on
 * demand and differ in the transaction they use.
 */
#include "platform/dataset/StoredProc.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SqlTypes.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "platform/sql/WriteTransaction.h"

namespace ds {

namespace {

// Inner quotes are doubled, so a"b becomes "a""b". A name cannot be a bound parameter, and once
// quoted it is matched in its exact case.
QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Dates and date-times meet the parameter's own kind.
QVariant forParam(FieldType type, const QVariant &v)
{
    if (Field::isNullValue(v))
        return {};
    if (type == FieldType::DateTime && v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (type == FieldType::Date && v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v;
}

} // namespace

StoredProc::StoredProc(QObject *parent) : QObject(parent) {}

StoredProc::~StoredProc() = default;

void StoredProc::setDatabase(sql::Database *db)
{
    if (db == m_db)
        return;
    // The statement was made for the old database, so it goes before the pointer changes; the
    // parameter list stays.
    unprepare();
    m_db = db;
}

void StoredProc::setProcedureName(const QString &name)
{
    if (name.trimmed() == m_name)
        return;
    // Another procedure has other parameters, so the values kept for the old one are dropped too,
    // unlike in unprepare().
    m_statement.reset();
    m_paramList.clear();
    m_pending.clear();
    m_name = name.trimmed();
}

bool StoredProc::isPrepared() const
{
    return m_statement && m_statement->isPrepared();
}

void StoredProc::unprepare()
{
    m_statement.reset(); // the inputs' values stay for the next prepare
}

int StoredProc::find(const QString &name, bool output) const
{
    for (int i = 0; i < m_paramList.size(); ++i)
        if (m_paramList[i].output == output &&
            m_paramList[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void StoredProc::prepare()
{
    if (isPrepared())
        return;
    if (!m_db || !m_db->isConnected())
        throw DatabaseError(
            tr("Процедура '%1' не связана с подключенной базой данных.").arg(m_name));
    // The server stores an unquoted name in upper case and a quoted one as written, so both are
    // tried: my_proc looks for MY_PROC, then my_proc. A name already in upper case gets one
    // lookup.
    QString stored = m_name.toUpper();
    QList<Param> params;
    bool exists = false;
    for (int attempt = 0; attempt < 2 && !exists; ++attempt) {
        if (attempt == 1) {
            if (stored == m_name)
                break;
            stored = m_name;
        }
        sql::Statement check(*m_db);
        check.prepare(
            QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?"));
        check.setParam(0, stored);
        check.execute(m_db->readTransaction());
        exists = check.next() && check.value(0).toInt() > 0;
        check.closeCursor();
    }
    if (!exists)
        throw DatabaseError(tr("Процедура '%1' не найдена в базе данных.").arg(m_name));
    sql::Statement meta(*m_db);
    // Ordering by type, then number, puts inputs (0) before outputs (1), each group in its
    // declared order, which the marks and result columns below follow.
    meta.prepare(QStringLiteral(
        "select RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE from RDB$PROCEDURE_PARAMETERS "
        "where RDB$PROCEDURE_NAME = ? order by RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
    meta.setParam(0, stored);
    meta.execute(m_db->readTransaction());
    while (meta.next()) {
        Param p;
        p.name = meta.value(0).toString().trimmed();
        p.output = meta.value(1).toInt() == 1;
        params << p;
    }
    int inputs = 0;
    for (const Param &p : params)
        inputs += p.output ? 0 : 1;
    QString text = QStringLiteral("execute procedure ") + quoteIdentifier(stored);
    if (inputs > 0) {
        QStringList marks;
        for (int i = 0; i < inputs; ++i)
            marks << QStringLiteral("?");
        text += QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    auto st = std::make_unique<sql::Statement>(*m_db);
    st->prepare(text);
    int in = 0, out = 0;
    for (Param &p : params) {
        // Inputs and outputs are counted apart: with inputs A, B and output C, A and B take
        // paramInfo 0 and 1, and C takes columnInfo 0.
        if (p.output)
            p.type = fieldTypeOf(st->columnInfo(out++).type);
        else
            p.type = fieldTypeOf(st->paramInfo(in++).type);
    }
    // Values given earlier (by the caller or before a re-prepare) stay.
    for (Param &p : params)
        for (const Param &old : m_paramList)
            if (!p.output && !old.output && old.name.compare(p.name, Qt::CaseInsensitive) == 0)
                p.value = old.value;
    // The members change only after the server calls above have succeeded, so a failure there
    // leaves the old list in place.
    m_paramList = params;
    m_statement = std::move(st);
    // With the statement already set, setParam() takes its prepared branch: it checks the name,
    // converts the value and overrides one carried over above.
    const auto pending = m_pending;
    m_pending.clear();
    for (const auto &pv : pending)
        setParam(pv.first, pv.second);
}

QStringList StoredProc::inputNames() const
{
    QStringList out;
    for (const Param &p : m_paramList)
        if (!p.output)
            out << p.name;
    return out;
}

QStringList StoredProc::outputNames() const
{
    QStringList out;
    for (const Param &p : m_paramList)
        if (p.output)
            out << p.name;
    return out;
}

void StoredProc::setParam(const QString &name, const QVariant &value)
{
    if (!isPrepared()) {
        // A later value for the same name replaces the earlier one, so a name waits here once.
        for (auto &pv : m_pending)
            if (pv.first.compare(name, Qt::CaseInsensitive) == 0) {
                pv.second = value;
                return;
            }
        m_pending << qMakePair(name, value);
        return;
    }
    const int i = find(name, false);
    if (i < 0)
        throw DatabaseError(tr("У процедуры '%1' нет входного параметра '%2'.").arg(m_name, name));
    m_paramList[i].value = forParam(m_paramList[i].type, value);
}

QVariant StoredProc::param(const QString &name) const
{
    int i = find(name, false);
    if (i < 0)
        i = find(name, true);
    if (i < 0) {
        for (const auto &pv : m_pending)
            if (pv.first.compare(name, Qt::CaseInsensitive) == 0)
                return pv.second;
        throw DatabaseError(tr("У процедуры '%1' нет параметра '%2'.").arg(m_name, name));
    }
    return m_paramList[i].value;
}

void StoredProc::checkPrepared()
{
    if (!isPrepared())
        prepare();
}

void StoredProc::runIn(sql::Transaction &tr)
{
    int in = 0;
    for (const Param &p : m_paramList)
        if (!p.output)
            m_statement->setParam(in++, p.value);
    m_statement->execute(tr);
    int out = 0;
    for (Param &p : m_paramList)
        if (p.output) {
            // No row is fetched first: execute procedure gives its outputs as a single row with
            // the call itself.
            const QVariant v = m_statement->value(out++);
            p.value = Field::isNullValue(v) ? QVariant() : v;
        }
}

void StoredProc::execProc()
{
    checkPrepared();
    if (m_readOnly) {
        runIn(m_db->readTransaction());
        return;
    }
    // Preparing has already happened, so an unknown procedure is reported before a write
    // transaction is asked for.
    sql::WriteTransaction::run(*m_db, [this](sql::Transaction &tr) { runIn(tr); });
}

void StoredProc::execProc(sql::Transaction &tr)
{
    checkPrepared();
    // The given transaction is used even when read-only is set, and ending it is left to the
    // caller.
    runIn(tr);
}

} // namespace ds
