/*
 * Runs SQL text as a read-only dataset or as a command. prepare() expands the macros and keeps one
 * prepared statement for as long as the expanded text stays the same; openSource() turns its
 * result columns into fields, startReading() binds the parameters and executes, and readRows()
 * pages through the cursor. execSQL() uses the same statement in a write transaction, so it closes
 * an open query first. QueryParamLink passes on changes in the data source, and the query runs
 * again only when a value taken from there differs.
 */
#include "platform/dataset/SqlQuery.h"

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/SqlTypes.h"
#include "platform/sql/Database.h"
#include "platform/sql/SqlText.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "platform/sql/WriteTransaction.h"

#include <QSet>

namespace ds {

// Re-opens the query when the record its parameters come from changes.
class QueryParamLink : public DataLink
{
public:
    explicit QueryParamLink(SqlQuery *query) : m_query(query) {}
    void release() { m_query = nullptr; }

protected:
    void activeChanged() override { notify(); }
    void dataSetChanged() override { notify(); }
    void dataSetScrolled(int) override { notify(); }
    void recordChanged(Field *) override { notify(); }
    void layoutChanged() override {}

private:
    void notify()
    {
        if (m_query)
            m_query->paramSourceChanged();
    }
    SqlQuery *m_query;
};

SqlQuery::SqlQuery(QObject *parent) : Dataset(parent) {}

SqlQuery::~SqlQuery()
{
    // Released before it is detached, so that a notification raised by the detaching ends in
    // notify() and does not reach a query that is being destroyed.
    if (m_paramLink) {
        m_paramLink->release();
        m_paramLink->setDataSource(nullptr);
    }
    if (m_statement && m_statement->isCursorOpen())
        m_statement->closeCursor();
}

void SqlQuery::setDatabase(sql::Database *db)
{
    if (db == m_db)
        return;
    if (isActive())
        raiseError(tr("Нельзя сменить базу данных открытого запроса '%1'.").arg(objectName()));
    // The statement was built on the old database, so it is dropped along with its text; the next
    // prepare() builds one on the new database.
    m_statement.reset();
    m_preparedText.clear();
    m_db = db;
}

void SqlQuery::setSql(const QString &text)
{
    if (text == m_sql)
        return;
    close();
    m_sql = text;
}

void SqlQuery::setMacro(const QString &name, const QString &text)
{
    // Names are kept in upper case, so %client and %Client are one macro. A new text takes effect
    // at the next prepare(), which finds that the expanded text has changed.
    m_macros.insert(name.toUpper(), text);
}

QString SqlQuery::macro(const QString &name) const
{
    return m_macros.value(name.toUpper());
}

QString SqlQuery::expandedSql() const
{
    QString out;
    const QString &s = m_sql;
    qsizetype i = 0;
    while (i < s.size()) {
        // Spans the scanner recognises are copied whole, so a "%" within one is never taken for a
        // macro.
        const sql::text::Span span = sql::text::spanAt(s, i);
        if (span.kind != sql::text::SpanKind::None) {
            out += s.mid(i, span.end - i);
            i = span.end;
            continue;
        }
        // A "%" that no letter or underscore follows is ordinary text and is copied as it is.
        if (s[i] == u'%' && i + 1 < s.size() && (s[i + 1].isLetter() || s[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < s.size() && sql::text::isNamePart(s[j]))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1).toUpper();
            if (!m_macros.contains(name))
                raiseError(tr("Макрос '%1' запроса '%2' не задан.")
                               .arg(s.mid(i + 1, j - i - 1), objectName()));
            // The inserted text is not scanned again. With Client set to "Client = 5 and", the
            // text "where %Client GoodID" becomes "where Client = 5 and GoodID".
            out += m_macros.value(name);
            i = j;
            continue;
        }
        out += s[i];
        ++i;
    }
    return out;
}

void SqlQuery::setParam(const QString &name, const QVariant &value)
{
    // The value reaches the statement when bindParams() runs, at the next start of reading or
    // execSQL(). A null stored here still counts as the parameter's own value and keeps the data
    // source's field from being used.
    m_params.insert(name.toUpper(), value);
}

QVariant SqlQuery::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

void SqlQuery::clearParams()
{
    m_params.clear();
}

QStringList SqlQuery::paramNames()
{
    prepare();
    return m_statement->paramNames();
}

void SqlQuery::setDataSource(DataSource *source)
{
    if (!m_paramLink)
        m_paramLink = std::make_unique<QueryParamLink>(this);
    // The remembered values came from the previous source and must not be compared with those of
    // the new one.
    m_sourceValues.clear();
    m_paramLink->setDataSource(source);
}

DataSource *SqlQuery::dataSource() const
{
    return m_paramLink ? m_paramLink->dataSource() : nullptr;
}

void SqlQuery::prepare()
{
    if (!m_db || !m_db->isConnected())
        raiseError(tr("Запрос '%1' не связан с подключенной базой данных.").arg(objectName()));
    const QString text = expandedSql();
    if (text.trimmed().isEmpty())
        raiseError(tr("У запроса '%1' нет текста.").arg(objectName()));
    if (m_statement && m_preparedText == text && m_statement->isPrepared())
        return;
    // The new statement replaces the old one only after it has been prepared, so a text the server
    // rejects leaves the previous statement and its text in place.
    auto st = std::make_unique<sql::Statement>(*m_db);
    st->prepare(text);
    m_statement = std::move(st);
    m_preparedText = text;
}

bool SqlQuery::isPrepared() const
{
    return m_statement && m_statement->isPrepared();
}

// Values of the data source's fields named like parameters that have no value of their own.
QVariantList SqlQuery::paramSourceValues()
{
    QVariantList out;
    Dataset *src = m_paramLink ? m_paramLink->dataset() : nullptr;
    if (!src || !m_paramLink->active() || !m_statement)
        return out;
    for (const QString &name : m_statement->paramNames()) {
        if (m_params.contains(name.toUpper()))
            continue;
        // Parameters without a field of that name add nothing. The list is compared by position,
        // so it has to be built in the same way for both sides, which is why bindParams() also
        // calls this method.
        if (Field *f = src->findField(name))
            out << f->value();
    }
    return out;
}

void SqlQuery::bindParams()
{
    Dataset *src = m_paramLink ? m_paramLink->dataset() : nullptr;
    const bool fromSource = src && m_paramLink->active();
    m_statement->clearParams();
    for (const QString &name : m_statement->paramNames()) {
        QVariant v;
        if (m_params.contains(name.toUpper()))
            v = m_params.value(name.toUpper());
        else if (fromSource)
            if (Field *f = src->findField(name))
                v = f->value();
        // Every parameter gets a value: its own, else the source field's, else null. Nothing is
        // left over from the previous run.
        m_statement->setParam(name, Field::isNullValue(v) ? QVariant() : v);
    }
    // Remembers what this run used, so that paramSourceChanged() can tell a real change from a
    // notification that leaves the values alone.
    m_sourceValues = paramSourceValues();
}

void SqlQuery::paramSourceChanged()
{
    if (!isActive() || !m_statement)
        return;
    const QVariantList now = paramSourceValues();
    // If the source moves from a record with GoodID 17 to another with 17, the lists are equal and
    // the query is not run again; a move to 18 goes on to refilter().
    bool same = now.size() == m_sourceValues.size();
    for (int i = 0; same && i < now.size(); ++i)
        same = valuesEqual(now[i], m_sourceValues[i]);
    if (same)
        return;
    // Run the query again with the new values; its fields stay as they are.
    refilter();
}

void SqlQuery::openSource()
{
    prepare();
    if (!m_statement->isSelect())
        raiseError(tr("Запрос '%1' не возвращает строк: выполните его, а не открывайте.")
                       .arg(objectName()));
    QList<ColumnDesc> columns;
    QSet<QString> seen;
    for (int i = 0; i < m_statement->columnCount(); ++i) {
        const sql::ColumnInfo info = m_statement->columnInfo(i);
        QString name = info.name.isEmpty() ? QStringLiteral("COLUMN%1").arg(i + 1) : info.name;
        // Field names must differ regardless of case: three columns named ID become ID, ID_1 and
        // ID_2.
        for (int n = 1; seen.contains(name.toUpper()); ++n)
            name = info.name + QStringLiteral("_%1").arg(n);
        seen.insert(name.toUpper());
        columns << ColumnDesc{name, fieldTypeOf(info.type), info.size, info.nullable};
    }
    bindColumns(columns);
    m_columnFields.clear();
    for (const ColumnDesc &c : columns) {
        Field *f = findField(c.name);
        // Runs parallel to the result columns. A null entry marks a column without a data field,
        // whose values readRows() skips.
        m_columnFields << ((f && f->isData()) ? f : nullptr);
    }
    m_executed = false;
}

void SqlQuery::closeSource()
{
    if (m_statement && m_statement->isCursorOpen())
        m_statement->closeCursor();
    m_columnFields.clear();
}

void SqlQuery::startReading(Anchor, const QVariantList &)
{
    // The anchor and the key are ignored: reading starts at the first row each time, as the cursor
    // can only go forward.
    if (m_statement->isCursorOpen())
        m_statement->closeCursor();
    bindParams();
    m_statement->execute(m_db->readTransaction());
    m_executed = true;
}

bool SqlQuery::readRows(bool forward, int count, QList<RowPtr> &out)
{
    if (!forward || !m_statement || !m_statement->isCursorOpen())
        return false;
    QList<QList<QVariant>> raw;
    const int n = m_statement->fetch(count, raw);
    for (const QList<QVariant> &values : raw) {
        RowPtr r = newRow();
        for (int i = 0; i < values.size() && i < m_columnFields.size(); ++i)
            if (Field *f = m_columnFields[i])
                r->values[f->index()] = Field::isNullValue(values[i]) ? QVariant() : values[i];
        if (passesRestrictions(*r))
            out << r;
    }
    // n counts the rows fetched, not those that passed. If 50 are asked for and fetched but 10
    // pass, out gets 10 rows and the result still says that more may follow.
    return n == count && m_statement->isCursorOpen();
}

void SqlQuery::writeRow(const RowPtr &, const Row *, bool)
{
    raiseError(tr("Результат запроса '%1' нельзя изменять.").arg(objectName()));
}

void SqlQuery::eraseRow(const RowPtr &)
{
    raiseError(tr("Результат запроса '%1' нельзя изменять.").arg(objectName()));
}

void SqlQuery::checkOrderFields(const QList<Field *> &fields) const
{
    if (!fields.isEmpty())
        raiseError(tr("Порядок строк запроса '%1' задается его текстом.").arg(objectName()));
}

void SqlQuery::execSQL()
{
    // The open dataset and the command would share m_statement, and running the command would take
    // the cursor away from the dataset.
    if (isActive())
        close();
    prepare();
    sql::WriteTransaction::run(*m_db, [this](sql::Transaction &tr) {
        bindParams();
        m_statement->execute(tr);
        m_rowsAffected = m_statement->rowsAffected();
        // A statement that returns rows leaves a cursor open; it is closed here, while its
        // transaction is still in use.
        if (m_statement->isCursorOpen())
            m_statement->closeCursor();
    });
}

} // namespace ds
