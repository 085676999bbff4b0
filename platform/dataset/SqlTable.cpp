/*
 * Presents a database table as an editable dataset that is read in pages in both directions.
 * openSource() reads the metadata and settles the selected and key fields;
 * sourceConditionsChanged() caches the seek order and the base conditions, which reading,
 * searching, scanning and counting rely on, so it has to run before them. startReading() splits
 * the rows around a key into stages, and readRows() opens their cursors one after another. Reads
 * use the database's read transaction, writes a WriteTransaction, and both take their statements
 * from one cache. The order of m_selectFields ties every select and RETURNING list to the row
 * values.
 */
#include "platform/dataset/SqlTable.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FilterProgram.h"
#include "platform/dataset/SqlTypes.h"
#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "platform/sql/WriteTransaction.h"

#include <QDate>
#include <limits>

namespace ds {

namespace {

// When the cache reaches this size it is emptied as a whole. Readers hold their statements by
// shared pointer, so a cursor in use survives that.
constexpr int kStatementCacheLimit = 48;

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    // A quote within the name is doubled, as SQL requires: A"B becomes "A""B".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The value right after (before) a whole number or a date, so that "> v" can be asked as
// ">= next"; invalid when the type has none or the value is at its end.
QVariant neighbour(const Field &field, const QVariant &value, bool after)
{
    if (Field::isNullValue(value))
        return {};
    switch (field.type()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // A fractional value has no neighbour here: converting 5.5 would round it, and a bound
        // derived from the rounded number could skip rows.
        if (!ok || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return {};
        // The next value must still fit the column.
        qlonglong lo = std::numeric_limits<qlonglong>::min();
        qlonglong hi = std::numeric_limits<qlonglong>::max();
        if (field.type() == FieldType::SmallInt) {
            lo = std::numeric_limits<qint16>::min();
            hi = std::numeric_limits<qint16>::max();
        } else if (field.type() == FieldType::Integer) {
            lo = std::numeric_limits<qint32>::min();
            hi = std::numeric_limits<qint32>::max();
        }
        // At the end of the type's range there is no next value: for a SmallInt, 32767 has none
        // after it, and the caller keeps its strict comparison.
        if (after ? v >= hi : v <= lo)
            return {};
        return QVariant(after ? v + 1 : v - 1);
    }
    case FieldType::Date: {
        const QDate d = value.toDate();
        if (!d.isValid())
            return {};
        const QDate step = d.addDays(after ? 1 : -1);
        return step.isValid() ? QVariant(step) : QVariant();
    }
    default:
        return {};
    }
}

} // namespace

SqlTable::SqlTable(QObject *parent) : Dataset(parent) {}

SqlTable::~SqlTable()
{
    // The readers let go of their statements first, so that clearing the cache drops the last
    // references to them.
    m_forward.cursor.reset();
    m_backward.cursor.reset();
    m_statements.clear();
}

void SqlTable::setDatabase(sql::Database *db)
{
    if (db == m_db)
        return;
    if (isActive())
        raiseError(tr("Нельзя сменить базу данных открытой таблицы '%1'.").arg(objectName()));
    // Cached statements and metadata belong to the old database; both are built anew at the next
    // open.
    m_statements.clear();
    m_metaFor.clear();
    m_db = db;
}

void SqlTable::setTableName(const QString &name)
{
    if (name == m_tableName)
        return;
    if (isActive())
        raiseError(tr("Нельзя сменить имя открытой таблицы '%1'.").arg(objectName()));
    m_tableName = name.trimmed();
    m_metaFor.clear();
    m_statements.clear();
}

QString SqlTable::keyFieldNames() const
{
    // Names set explicitly win over the primary key. Until readMetadata() has run, the primary key
    // is empty and so is this default.
    return m_keyFieldNames.isEmpty() ? m_primaryKey.join(u';') : m_keyFieldNames;
}

void SqlTable::setKeyFieldNames(const QString &names)
{
    if (isActive())
        raiseError(tr("Нельзя сменить ключ открытой таблицы '%1'.").arg(objectName()));
    m_keyFieldNames = names;
}

bool SqlTable::canModify() const
{
    return Dataset::canModify() && m_db && m_db->isConnected();
}

void SqlTable::setFixedConditions(const QList<QPair<QString, QVariant>> &equalities, bool noRows)
{
    // Only stores the conditions. They take effect when sourceConditionsChanged() next builds the
    // base conditions.
    m_fixed = equalities;
    m_fixedNoRows = noRows;
}

QList<QPair<QString, QVariant>> SqlTable::cloneConditions(bool &noRows) const
{
    QList<QPair<QString, QVariant>> out = m_fixed;
    noRows = m_fixedNoRows;
    const MasterRestriction &m = masterRestriction();
    // The current master values are written out as plain equalities, so a table given them through
    // setFixedConditions() shows the same detail rows without a master. A master without a record
    // turns into noRows.
    if (m.active) {
        noRows = noRows || m.empty;
        for (int i = 0; i < m.fields.size(); ++i)
            out << qMakePair(m.fields[i]->name(), m.values[i]);
    }
    return out;
}

// ---------------------------------------------------------------- metadata

void SqlTable::readMetadata()
{
    // Metadata is read once per table name. m_metaFor is set as the very last step, so a read that
    // fails halfway is repeated at the next open.
    if (m_metaFor == m_tableName && !m_columns.isEmpty())
        return;
    m_columns.clear();
    m_primaryKey.clear();
    m_uniqueIndexes.clear();
    // Unquoted names are stored in upper case; a name that was created quoted is as written.
    QString stored = m_tableName.toUpper();
    // For a table named Good the first attempt looks for GOOD and the second for Good. If the name
    // is in upper case already, the second would ask the same thing and is skipped.
    for (int attempt = 0; attempt < 2 && m_columns.isEmpty(); ++attempt) {
        if (attempt == 1) {
            if (stored == m_tableName)
                break;
            stored = m_tableName;
        }
        sql::Statement st(*m_db);
        st.prepare(QStringLiteral(
            "select rf.RDB$FIELD_NAME, f.RDB$COMPUTED_BLR, rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG "
            "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
            "rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = ? order by rf.RDB$FIELD_POSITION"));
        st.setParam(0, stored);
        st.execute(m_db->readTransaction());
        while (st.next()) {
            ColumnMeta c;
            c.name = st.value(0).toString().trimmed();
            c.computed = !st.isNull(1);
            // A column is NOT NULL by its own flag or by that of its domain, so both are checked.
            c.nullable = st.value(2).toInt() != 1 && st.value(3).toInt() != 1;
            m_columns << c;
        }
    }
    if (m_columns.isEmpty())
        raiseError(tr("Таблица '%1' не найдена в базе данных.").arg(m_tableName));
    // Keeps the spelling that was found, since a quoted identifier has to match the stored name
    // exactly.
    m_tableSql = quoteIdentifier(stored);
    {
        sql::Statement st(*m_db);
        st.prepare(QStringLiteral(
            "select s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS c join RDB$INDEX_SEGMENTS s "
            "on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME where c.RDB$RELATION_NAME = ? and "
            "c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' order by s.RDB$FIELD_POSITION"));
        st.setParam(0, stored);
        st.execute(m_db->readTransaction());
        while (st.next())
            m_primaryKey << st.value(0).toString().trimmed();
    }
    {
        // Unique indexes let an order that covers one of them do without the key appended,
        // so that the server can walk an index of exactly the order fields.
        sql::Statement st(*m_db);
        st.prepare(
            QStringLiteral("select i.RDB$INDEX_NAME, s.RDB$FIELD_NAME from RDB$INDICES i join "
                           "RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where "
                           "i.RDB$RELATION_NAME = ? and i.RDB$UNIQUE_FLAG = 1 and "
                           "coalesce(i.RDB$INDEX_INACTIVE, 0) = 0 and i.RDB$EXPRESSION_BLR is null "
                           "order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
        st.setParam(0, stored);
        st.execute(m_db->readTransaction());
        QString current;
        while (st.next()) {
            const QString index = st.value(0).toString().trimmed();
            // The rows come sorted by index name, so a new name starts a new list: (X1, A), (X1,
            // B), (X2, C) gives [A, B] and [C].
            if (index != current) {
                m_uniqueIndexes.append(QStringList());
                current = index;
            }
            m_uniqueIndexes.last() << st.value(1).toString().trimmed();
        }
    }
    // Types and sizes as the server describes the select list.
    QStringList cols;
    for (const ColumnMeta &c : m_columns)
        cols << quoteIdentifier(c.name);
    sql::Statement st(*m_db);
    // The statement is prepared but never executed: its column descriptions are all that is
    // needed. The select list follows m_columns, so position i describes m_columns[i].
    st.prepare(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) +
               QStringLiteral(" from ") + m_tableSql);
    for (int i = 0; i < st.columnCount() && i < m_columns.size(); ++i) {
        const sql::ColumnInfo info = st.columnInfo(i);
        m_columns[i].type = fieldTypeOf(info.type);
        m_columns[i].size = info.size;
    }
    m_metaFor = m_tableName;
}

QString SqlTable::quoted(const QString &column) const
{
    // Quoted names are case-sensitive on the server, so the stored spelling is used and not the
    // caller's. A name that is not in the metadata raises an error and never reaches the SQL text.
    for (const ColumnMeta &c : m_columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return quoteIdentifier(c.name);
    raiseError(tr("В таблице '%1' нет столбца '%2'.").arg(m_tableName, column));
}

bool SqlTable::isComputed(const Field *field) const
{
    for (const ColumnMeta &c : m_columns)
        if (c.name.compare(field->name(), Qt::CaseInsensitive) == 0)
            return c.computed;
    return false;
}

// ---------------------------------------------------------------- open and close

void SqlTable::openSource()
{
    if (!m_db || !m_db->isConnected())
        raiseError(tr("Таблица '%1' не связана с подключенной базой данных.").arg(objectName()));
    if (m_tableName.isEmpty())
        raiseError(tr("Не задано имя таблицы набора данных '%1'.").arg(objectName()));
    // Has to come before keyFieldNames(), which falls back on the primary key found here.
    readMetadata();
    QList<ColumnDesc> columns;
    for (const ColumnMeta &c : m_columns)
        columns << ColumnDesc{c.name, c.type, c.size, c.nullable};
    bindColumns(columns);
    const QStringList keyNames = keyFieldNames().split(u';', Qt::SkipEmptyParts);
    // Key and index columns the definitions left out are needed all the same.
    QStringList needed = keyNames;
    for (const QString &name : indexFieldNames().split(u';', Qt::SkipEmptyParts))
        if (!findField(name.trimmed()))
            needed << name.trimmed();
    for (const QString &k : needed) {
        if (findField(k))
            continue;
        bool found = false;
        for (const ColumnDesc &c : columns)
            if (c.name.compare(k.trimmed(), Qt::CaseInsensitive) == 0) {
                addHiddenColumnField(c);
                found = true;
            }
        if (!found)
            raiseError(tr("В таблице '%1' нет столбца '%2'.").arg(m_tableName, k));
    }
    // Taken after the hidden fields are added, so that key and order columns are always selected.
    // This list then fixes the positions that rowFromValues() and takeReturned() rely on.
    m_selectFields = dataFields();
    m_keyFields.clear();
    for (const QString &k : keyNames)
        m_keyFields << fieldByName(k.trimmed());
    // The order may have been set before the fields existed, so it is checked once more against
    // the real ones.
    checkOrderFields(Dataset::orderFields());
}

void SqlTable::closeSource()
{
    // Closes the cursors and forgets the fields, but leaves the prepared statements in the cache,
    // where a later open with the same texts finds them.
    stopReading(m_forward);
    stopReading(m_backward);
    m_selectFields.clear();
    m_keyFields.clear();
    m_seekFields.clear();
}

void SqlTable::checkOrderFields(const QList<Field *> &fields) const
{
    // The order is carried out by the server, in ORDER BY and in comparisons with a key, so
    // calculated and lookup fields cannot take part, nor can memo and blob columns.
    for (Field *f : fields)
        if (!f->isData() || f->type() == FieldType::Memo || f->type() == FieldType::Blob)
            raiseError(tr("Таблицу '%1' нельзя упорядочить по полю '%2'.")
                           .arg(m_tableName, f->displayLabel()));
}

QList<Field *> SqlTable::orderFields() const
{
    // Without an order of its own the table is read in key order, so that paging has a defined
    // position to go on from.
    QList<Field *> order = Dataset::orderFields();
    return order.isEmpty() ? m_keyFields : order;
}

QList<Field *> SqlTable::seekFields() const
{
    return m_seekFields;
}

QList<Field *> SqlTable::computeSeekFields() const
{
    // Reading on after a row needs an order without ties. With the order Name and the key ID, the
    // seek fields are Name and ID; by Name alone, "greater than Smith" would skip the other
    // Smiths.
    QList<Field *> out = orderFields();
    // Already unique: the order fields hold all columns of a unique index, none nullable.
    for (const QStringList &unique : m_uniqueIndexes) {
        bool covered = !unique.isEmpty();
        for (const QString &col : unique) {
            bool inOrder = false;
            for (Field *f : out)
                inOrder = inOrder || f->name().compare(col, Qt::CaseInsensitive) == 0;
            bool notNull = false;
            for (const ColumnMeta &c : m_columns)
                if (c.name.compare(col, Qt::CaseInsensitive) == 0)
                    notNull = !c.nullable;
            // The column must also be NOT NULL, because a unique index accepts several rows with
            // null, and those would tie.
            covered = covered && inOrder && notNull;
        }
        if (covered)
            return out;
    }
    for (Field *k : m_keyFields)
        if (!out.contains(k))
            out << k;
    return out;
}

QList<Field *> SqlTable::identityFields() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields;
    // Without a key, all selected columns that can be compared stand in for one.
    QList<Field *> out;
    for (Field *f : m_selectFields)
        if (f->type() != FieldType::Memo && f->type() != FieldType::Blob)
            out << f;
    return out;
}

bool SqlTable::canSeek() const
{
    // Without a key two rows may be alike in every seek field, and then no condition can say
    // "after this row".
    return !m_keyFields.isEmpty();
}

QString SqlTable::filterColumn(const Field &field) const
{
    // Answers with an empty name where quoted() would raise an error, for calculated and lookup
    // fields and for columns the server computes.
    if (!field.isData() || isComputed(&field))
        return {};
    for (const ColumnMeta &c : m_columns)
        if (c.name.compare(field.name(), Qt::CaseInsensitive) == 0)
            return quoteIdentifier(c.name);
    return {};
}

// ---------------------------------------------------------------- SQL pieces

QString SqlTable::selectList() const
{
    QStringList cols;
    for (Field *f : m_selectFields)
        cols << quoted(f->name());
    return cols.join(QStringLiteral(", "));
}

QString SqlTable::orderBy(bool descending) const
{
    QStringList parts;
    // DESC goes on every field, so that the backward cursor walks the exact reverse of the forward
    // order.
    for (Field *f : seekFields())
        parts << quoted(f->name()) + (descending ? QStringLiteral(" DESC") : QString());
    if (parts.isEmpty())
        return {};
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

QList<SqlCondition::Column> SqlTable::seekColumns() const
{
    QList<SqlCondition::Column> out;
    for (Field *f : seekFields()) {
        // Nullable unless the metadata says otherwise. Taking a column for NOT NULL by mistake
        // would make SqlCondition::tuple() leave out its null rows.
        bool nullable = true;
        for (const ColumnMeta &c : m_columns)
            if (c.name.compare(f->name(), Qt::CaseInsensitive) == 0)
                nullable = c.nullable;
        out << SqlCondition::Column{quoted(f->name()), nullable};
    }
    return out;
}

// Master values, fixed clone conditions, range and (when asked) the SQL part of the filter.
SqlCondition SqlTable::baseCondition(bool withFilter) const
{
    QList<SqlCondition> parts;
    const MasterRestriction &m = masterRestriction();
    if (m.active) {
        // A master without a current record has no details, so the other conditions need not be
        // built.
        if (m.empty) {
            SqlCondition none;
            none.never = true;
            return none;
        }
        for (int i = 0; i < m.fields.size(); ++i)
            parts << SqlCondition::equals(quoted(m.fields[i]->name()),
                                          m.fields[i]->convert(m.values[i]));
    }
    if (m_fixedNoRows) {
        SqlCondition none;
        none.never = true;
        return none;
    }
    for (const auto &eq : m_fixed)
        parts << SqlCondition::equals(quoted(eq.first), eq.second);
    if (hasRange()) {
        const QList<Field *> order = orderFields();
        QList<SqlCondition::Column> cols;
        // Marking the columns nullable makes an upper bound include null rows, which sort first:
        // an end of 10 alone covers values up to 10 and nulls.
        for (Field *f : order)
            cols << SqlCondition::Column{quoted(f->name()), true};
        auto converted = [&](const QVariantList &bound) {
            QVariantList out;
            for (int i = 0; i < bound.size() && i < order.size(); ++i)
                out << order[i]->convert(bound[i]);
            return out;
        };
        const QVariantList start = converted(rangeStart()), end = converted(rangeEnd());
        // Equal bounds become plain equalities, so a range from {5} to {5} is "A" = ?. Bounds of
        // different length, such as {5} and {5, 10}, stay two tuple comparisons. Two empty bounds
        // add nothing.
        bool equal = start.size() == end.size();
        for (int i = 0; equal && i < start.size(); ++i)
            equal = valuesEqual(start[i], end[i]);
        if (equal) {
            for (int i = 0; i < start.size(); ++i)
                parts << SqlCondition::equals(cols[i].sql, start[i]);
        } else {
            if (!start.isEmpty())
                parts << SqlCondition::tuple(cols.mid(0, start.size()), start,
                                             SqlCondition::Compare::GreaterOrEqual);
            if (!end.isEmpty())
                parts << SqlCondition::tuple(cols.mid(0, end.size()), end,
                                             SqlCondition::Compare::LessOrEqual);
        }
    }
    if (withFilter && filterActive()) {
        const FilterSql f = filterProgram()->sqlPart();
        if (!f.isEmpty()) {
            SqlCondition c;
            // The brackets keep an OR in the filter from reaching past the AND that joins it to
            // the other parts.
            c.text = QStringLiteral("(") + f.where + QStringLiteral(")");
            c.params = f.params;
            parts << c;
        }
    }
    return SqlCondition::all(parts);
}

bool SqlTable::clientFiltering() const
{
    if (!isFiltered())
        return false;
    if (hasOnFilterRecord())
        return true;
    if (!filterActive())
        return false;
    // Rows must be tested here when no part of the filter could become SQL, or when some of it is
    // left for the rows. Counting and the searches on the server depend on this answer.
    return filterProgram()->sqlPart().isEmpty() || filterProgram()->hasRowPart();
}

void SqlTable::sourceConditionsChanged()
{
    // Everything cached here depends on the order, the range, the master values or the filter.
    // seekStages() and the searches read the cached copies, so a change that does not pass through
    // this method would leave them with the old conditions.
    m_seekFields = computeSeekFields();
    m_baseWithFilter = baseCondition(true);
    m_baseWithoutFilter = baseCondition(false);
    setFilterSqlUsed(filterActive() && !filterProgram()->sqlPart().isEmpty());
}

std::shared_ptr<sql::Statement> SqlTable::statement(const QString &purpose, const QString &text)
{
    // The purpose is part of the key, so the forward and backward readers get separate statements
    // even when their texts are the same.
    const QString key = purpose + u'\n' + text;
    auto it = m_statements.find(key);
    if (it != m_statements.end()) {
        // A statement has one cursor, and handing it out again closes it. A caller must therefore
        // be done with its rows before the same purpose and text are asked for again.
        if (it.value()->isCursorOpen())
            it.value()->closeCursor();
        if (!it.value()->isPrepared()) // the attachment was renewed
            it.value()->prepare(text);
        return it.value();
    }
    if (m_statements.size() >= kStatementCacheLimit)
        m_statements.clear();
    auto st = std::make_shared<sql::Statement>(*m_db);
    st->prepare(text);
    m_statements.insert(key, st);
    return st;
}

void SqlTable::openCursor(std::shared_ptr<sql::Statement> &cursor, const QString &purpose,
                          const SqlCondition &where, bool descending)
{
    // The WHERE clause is the only part with "?" marks, so its values are bound from position 0.
    const QString text = QStringLiteral("select ") + selectList() + QStringLiteral(" from ") +
                         m_tableSql + where.whereClause() + orderBy(descending);
    cursor = statement(purpose, text);
    for (int i = 0; i < where.params.size(); ++i)
        cursor->setParam(i, where.params[i]);
    cursor->execute(m_db->readTransaction());
}

RowPtr SqlTable::rowFromValues(const QList<QVariant> &values) const
{
    RowPtr r = newRow();
    // Values are matched to fields by position in the select list. Every kind of null is stored as
    // an invalid QVariant, so later comparisons meet a single form.
    for (int i = 0; i < m_selectFields.size() && i < values.size(); ++i) {
        const QVariant &v = values[i];
        r->values[m_selectFields[i]->index()] = Field::isNullValue(v) ? QVariant() : v;
    }
    return r;
}

// ---------------------------------------------------------------- reading

void SqlTable::stopReading(Reading &reading)
{
    if (reading.cursor)
        reading.cursor->closeCursor();
    reading.cursor.reset();
    reading.stages.clear();
    reading.next = 0;
}

void SqlTable::startStages(Reading &reading, const QString &purpose,
                           const QList<SqlCondition> &stages, bool descending, bool openNow)
{
    stopReading(reading);
    reading.purpose = purpose;
    reading.stages = stages;
    reading.descending = descending;
    // With openNow off, no query runs until readRows() asks for this direction; a table that is
    // never scrolled back does not pay for a backward query.
    if (openNow)
        openNextStage(reading);
}

bool SqlTable::openNextStage(Reading &reading)
{
    if (reading.cursor)
        reading.cursor->closeCursor();
    reading.cursor.reset();
    while (reading.next < reading.stages.size()) {
        // Advanced before the cursor opens, so a stage is not tried twice. The stage number goes
        // into the purpose from the second one on, which gives each stage its own cached
        // statement.
        const int stage = reading.next++;
        const SqlCondition &where = reading.stages[stage];
        // Stages that can match nothing are skipped without a query, for instance "less than
        // null", as no value sorts below null.
        if (where.never)
            continue;
        openCursor(reading.cursor,
                   stage == 0 ? reading.purpose : reading.purpose + u'/' + QString::number(stage),
                   where, reading.descending);
        return true;
    }
    return false;
}

QList<SqlCondition> SqlTable::seekStages(const QVariantList &key,
                                         SqlCondition::Compare compare) const
{
    using C = SqlCondition::Compare;
    const QList<SqlCondition::Column> cols = seekColumns();
    const QList<Field *> fields = seekFields();
    // A key shorter than the seek fields uses only the leading ones. For the integer A and the
    // text B, key (5, "x") and Greater, the stages are "A = 5 and B > x", then "A >= 6". Read one
    // after the other they give the full order.
    const int n = int(qMin(cols.size(), key.size()));
    const bool greater = compare == C::Greater || compare == C::GreaterOrEqual;
    QList<SqlCondition> stages;
    // Deepest first: the rows sharing all leading key values come next to the key.
    for (int i = n - 1; i >= 0; --i) {
        QList<SqlCondition> parts{m_baseWithFilter};
        for (int j = 0; j < i; ++j)
            parts << SqlCondition::equals(cols[j].sql, key[j]);
        // Only the deepest stage compares as asked. The others have to be strict, because rows
        // equal in that column were already covered by a deeper stage and would appear twice.
        C own = i == n - 1 ? compare : (greater ? C::Greater : C::Less);
        QVariant bound = key[i];
        // The server walks an index from an inclusive bound only: every row equal to the
        // value would be read and dropped. Whole numbers and dates have a next value.
        if (own == C::Greater || own == C::Less) {
            const QVariant step = neighbour(*fields[i], bound, own == C::Greater);
            if (step.isValid()) {
                bound = step;
                own = own == C::Greater ? C::GreaterOrEqual : C::LessOrEqual;
            }
        }
        parts << SqlCondition::tuple({cols[i]}, {bound}, own);
        stages << SqlCondition::all(parts);
    }
    // An empty key leaves no column to compare: the inclusive comparisons then cover all rows and
    // the strict ones cover none.
    if (n == 0 && (compare == C::GreaterOrEqual || compare == C::LessOrEqual))
        stages << m_baseWithFilter;
    return stages;
}

void SqlTable::startReading(Anchor anchor, const QVariantList &key)
{
    stopReading(m_forward);
    stopReading(m_backward);
    // readRows() and sourceRowsChanged() test this flag too, so a table that can have no rows
    // sends no query for reading.
    m_noRows = m_baseWithFilter.never;
    if (m_noRows)
        return;
    using C = SqlCondition::Compare;
    switch (anchor) {
    case Anchor::Start:
        // Only the forward side gets stages; the backward one stays empty, and readRows() answers
        // false for it at once. Anchor::End does the opposite.
        startStages(m_forward, QStringLiteral("forward"), {m_baseWithFilter}, false, true);
        break;
    case Anchor::End:
        startStages(m_backward, QStringLiteral("backward"), {m_baseWithFilter}, true, false);
        break;
    case Anchor::AtKey:
        // The forward side includes the key and the backward side stops just below it, so together
        // they cover every row once.
        startStages(m_forward, QStringLiteral("forward-from"), seekStages(key, C::GreaterOrEqual),
                    false, true);
        startStages(m_backward, QStringLiteral("backward-from"), seekStages(key, C::Less), true,
                    false);
        break;
    case Anchor::AroundKey:
        // Here the forward side is strict as well, so the row at the key itself comes from neither
        // side.
        startStages(m_forward, QStringLiteral("forward-after"), seekStages(key, C::Greater), false,
                    false);
        startStages(m_backward, QStringLiteral("backward-from"), seekStages(key, C::Less), true,
                    false);
        break;
    }
}

bool SqlTable::readRows(bool forward, int count, QList<RowPtr> &out)
{
    if (m_noRows)
        return false;
    Reading &reading = forward ? m_forward : m_backward;
    int got = 0;
    while (got < count) {
        // Reached on the first read of a reader that was not opened at once, and again whenever a
        // stage has been read out.
        if (!reading.cursor || !reading.cursor->isCursorOpen()) {
            if (!openNextStage(reading))
                return false;
        }
        QList<QList<QVariant>> raw;
        const int wanted = count - got;
        // Asks only for what is missing: if 50 rows are wanted and the first stage ends after 3,
        // the next stage is asked for 47. One call can thus join rows from several stages.
        const int n = reading.cursor->fetch(wanted, raw);
        for (const QList<QVariant> &values : raw)
            out << rowFromValues(values);
        got += n;
        if (n < wanted)
            reading.cursor->closeCursor(); // this stage is read out: the next one follows
    }
    // True means that more rows may follow, not that they do: an open cursor or a remaining stage
    // can still turn out empty.
    return (reading.cursor && reading.cursor->isCursorOpen()) ||
           reading.next < reading.stages.size();
}

// After our own write the open cursors may meet the written rows again: read on after the
// last (before the first) buffered row with fresh queries.
void SqlTable::sourceRowsChanged()
{
    // Without a key there is no condition for "after this row", so the open cursors are left to go
    // on.
    if (!canSeek() || m_noRows)
        return;
    const QList<RowPtr> &rows = bufferRows();
    if (rows.isEmpty())
        return;
    // A side that has already reached its end is not started again. The new stages are only
    // prepared here and run when that side is next read.
    if (hasMoreAfter())
        startStages(m_forward, QStringLiteral("forward-after"),
                    seekStages(orderKey(*rows.last()), SqlCondition::Compare::Greater), false,
                    false);
    if (hasMoreBefore())
        startStages(m_backward, QStringLiteral("backward-from"),
                    seekStages(orderKey(*rows.first()), SqlCondition::Compare::Less), true, false);
}

RowPtr SqlTable::findRow(const QList<Field *> &fields, const QVariantList &values,
                         LocateOptions options, bool ignoreFilter)
{
    const QList<RowPtr> &rows = bufferRows();
    // The buffer can answer only if it holds every row and the filter applies to the search; rows
    // the filter hides are not in it, so a search that ignores the filter goes to the server.
    if (!ignoreFilter && !hasMoreAfter() && !hasMoreBefore()) {
        // Everything is read: look in the buffer.
        for (const RowPtr &r : rows) {
            if (isInsertedRow(r))
                continue;
            // Calculated and lookup values may have been put off when the row was read and have to
            // be filled in before they are compared.
            for (Field *f : fields)
                if (!f->isData())
                    ensureComputed(r.get());
            bool match = true;
            for (int i = 0; match && i < fields.size(); ++i) {
                const QVariant have = r->values.value(fields[i]->index());
                QVariant want = values.value(i);
                const bool text =
                    fields[i]->type() == FieldType::String || fields[i]->type() == FieldType::Memo;
                // Partial and substring matching apply to text only. A null search value goes on
                // to the plain comparison below.
                if (text && (options.partialKey || options.substring) &&
                    !Field::isNullValue(want)) {
                    const Qt::CaseSensitivity cs =
                        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                    const QString s = have.toString();
                    match = !Field::isNullValue(have) &&
                            (options.substring ? s.contains(want.toString(), cs)
                                               : s.startsWith(want.toString(), cs));
                    continue;
                }
                try {
                    // A value that cannot be converted to the field's type, such as letters for a
                    // number, is in no row, so the search ends without a result and without an
                    // error.
                    want = fields[i]->convert(want);
                } catch (const DatabaseError &) {
                    return {};
                }
                match = valuesEqual(have, want, options.caseInsensitive);
            }
            if (match)
                return r;
        }
        return {};
    }
    // These fields cannot be compared in the SQL built here, so the base class does the search.
    for (Field *f : fields)
        if (!f->isData() || isComputed(f) || f->type() == FieldType::Blob ||
            f->type() == FieldType::Memo)
            return Dataset::findRow(fields, values, options, ignoreFilter);
    QList<SqlCondition> parts{ignoreFilter ? m_baseWithoutFilter : m_baseWithFilter};
    if (!matchConditions(fields, values, options, parts))
        return {};
    const SqlCondition where = SqlCondition::all(parts);
    if (where.never)
        return {};
    // When the filter has a part that only the rows can answer, the first row from the server may
    // still be rejected. The query then has no ROWS 1 and is read on until a row passes.
    const bool filterOnRows = !ignoreFilter && clientFiltering();
    // The whole key matched exactly finds one row at most: it is asked for without an order,
    // so that the server finds it by the key's index instead of walking an index of the order.
    const bool pattern = options.partialKey || options.substring;
    bool byKey = !m_keyFields.isEmpty() && !pattern && !options.caseInsensitive;
    for (Field *k : m_keyFields)
        byKey = byKey && fields.contains(k);
    std::shared_ptr<sql::Statement> st;
    if (!byKey && !filterOnRows && !pattern) {
        // An exact match is mostly one row: asked for without an order the server finds it by
        // the searched columns' index instead of walking the whole index of the order. Only
        // when two rows match does the order decide which one is first.
        st = statement(QStringLiteral("find-any"),
                       QStringLiteral("select ") + selectList() + QStringLiteral(" from ") +
                           m_tableSql + where.whereClause() + QStringLiteral(" ROWS 2"));
        for (int i = 0; i < where.params.size(); ++i)
            st->setParam(i, where.params[i]);
        st->execute(m_db->readTransaction());
        QList<QList<QVariant>> raw;
        const int n = st->fetch(2, raw);
        st->closeCursor();
        // None or one row settles the search. With two, both are dropped and the ordered query
        // below decides which comes first.
        if (n < 2) {
            if (n == 0)
                return {};
            RowPtr r = rowFromValues(raw.first());
            computeFields(*r);
            return r;
        }
    }
    const QString text = QStringLiteral("select ") + selectList() + QStringLiteral(" from ") +
                         m_tableSql + where.whereClause() + (byKey ? QString() : orderBy(false)) +
                         (filterOnRows ? QString() : QStringLiteral(" ROWS 1"));
    st = statement(QStringLiteral("find"), text);
    for (int i = 0; i < where.params.size(); ++i)
        st->setParam(i, where.params[i]);
    st->execute(m_db->readTransaction());
    RowPtr found;
    QList<QList<QVariant>> raw;
    while (!found && st->isCursorOpen()) {
        raw.clear();
        // Small batches keep the cost low when an early row passes; without a row test there is
        // one row at most to fetch.
        if (st->fetch(filterOnRows ? 20 : 1, raw) == 0)
            break;
        for (const QList<QVariant> &values : raw) {
            RowPtr r = rowFromValues(values);
            computeFields(*r);
            if (!filterOnRows || passesClientFilter(*r)) {
                found = r;
                break;
            }
        }
    }
    st->closeCursor();
    return found;
}

bool SqlTable::matchConditions(const QList<Field *> &fields, const QVariantList &values,
                               LocateOptions options, QList<SqlCondition> &parts) const
{
    // Adds one condition per field to parts. A result of false means that no row can match, and
    // the callers then stop without sending a query.
    for (int i = 0; i < fields.size(); ++i) {
        Field *f = fields[i];
        const QString col = quoted(f->name());
        QVariant want = values.value(i);
        const bool text = f->type() == FieldType::String || f->type() == FieldType::Memo;
        if (text && !Field::isNullValue(want)) {
            const QString s = want.toString();
            // A text longer than the column is in no row; bound as the column's type it
            // would not even fit the parameter.
            if (f->size() > 0 && s.size() > f->size())
                return false;
            SqlCondition c;
            const QString value =
                options.caseInsensitive ? QStringLiteral("UPPER(?)") : QStringLiteral("?");
            const QString column = options.caseInsensitive
                                       ? QStringLiteral("UPPER(") + col + QStringLiteral(")")
                                       : col;
            // Substring wins when both options are set. Ignoring case puts UPPER around both
            // sides, so a search for "abc" becomes UPPER(column) = UPPER(?).
            if (options.substring)
                c.text = QStringLiteral("POSITION(") + value + QStringLiteral(" IN ") + column +
                         QStringLiteral(") > 0");
            else if (options.partialKey)
                c.text = column + QStringLiteral(" STARTING WITH ") + value;
            else
                c.text = column + QStringLiteral(" = ") + value;
            c.params << s;
            parts << c;
            continue;
        }
        try {
            // Numbers, dates and null values end up here: they are compared for equality whatever
            // the text options say, and a null becomes IS NULL.
            want = f->convert(want);
        } catch (const DatabaseError &) {
            return false;
        }
        parts << SqlCondition::equals(col, want);
    }
    return true;
}

RowPtr SqlTable::findRowFrom(const QList<Field *> &fields, const QVariantList &values,
                             LocateOptions options, const RowPtr &start, bool afterStart)
{
    // The server can search from a row only if the row has a place in its order, which a row still
    // being inserted lacks, and if no part of the filter needs testing here.
    bool server = canSeek() && !clientFiltering() && !isInsertedRow(start);
    for (Field *f : fields)
        server = server && f->isData() && !isComputed(f) && f->type() != FieldType::Blob &&
                 f->type() != FieldType::Memo;
    if (!server)
        return Dataset::findRowFrom(fields, values, options, start, afterStart);
    QList<SqlCondition> match;
    if (!matchConditions(fields, values, options, match))
        return {};
    using C = SqlCondition::Compare;
    // The stages follow one another in order, the nearest rows first: the first stage with
    // a match holds the first match after the start.
    const QList<SqlCondition> stages =
        seekStages(orderKey(*start), afterStart ? C::Greater : C::GreaterOrEqual);
    // With start (5, "x") and afterStart, the rows with A = 5 behind it are asked first, then
    // those with a greater A. ROWS 1 returns the nearest match of a stage, so the loop ends at the
    // first hit.
    for (int i = 0; i < stages.size(); ++i) {
        const SqlCondition where = SqlCondition::all(QList<SqlCondition>{stages[i]} + match);
        if (where.never)
            continue;
        const std::shared_ptr<sql::Statement> st = statement(
            QStringLiteral("find-from/") + QString::number(i),
            QStringLiteral("select ") + selectList() + QStringLiteral(" from ") + m_tableSql +
                where.whereClause() + orderBy(false) + QStringLiteral(" ROWS 1"));
        for (int p = 0; p < where.params.size(); ++p)
            st->setParam(p, where.params[p]);
        st->execute(m_db->readTransaction());
        QList<QList<QVariant>> raw;
        const int n = st->fetch(1, raw);
        st->closeCursor();
        if (n > 0) {
            RowPtr r = rowFromValues(raw.first());
            computeFields(*r);
            return r;
        }
    }
    return {};
}

void SqlTable::scanAllRows(const std::function<void(const Row &)> &visit)
{
    if (m_baseWithoutFilter.never)
        return;
    std::shared_ptr<sql::Statement> st;
    // The scan leaves the filter out but keeps the master values, the fixed conditions and the
    // range.
    openCursor(st, QStringLiteral("scan"), m_baseWithoutFilter, false);
    bool computed = false;
    // Calculated and lookup values are worked out only if the dataset has such fields, as doing so
    // for every row of a large table costs time.
    for (Field *f : fields())
        computed = computed || !f->isData();
    QList<QList<QVariant>> raw;
    while (st->isCursorOpen()) {
        raw.clear();
        if (st->fetch(500, raw) == 0)
            break;
        for (const QList<QVariant> &values : raw) {
            RowPtr r = rowFromValues(values);
            if (computed)
                computeFields(*r);
            visit(*r);
        }
    }
    st->closeCursor();
}

int SqlTable::sourceRecordCount()
{
    // The server would also count rows that the test on the rows rejects, so -1 tells the caller
    // that no count can be given this way.
    if (clientFiltering())
        return -1;
    if (m_baseWithFilter.never)
        return 0;
    auto st = statement(QStringLiteral("count"), QStringLiteral("select count(*) from ") +
                                                     m_tableSql + m_baseWithFilter.whereClause());
    for (int i = 0; i < m_baseWithFilter.params.size(); ++i)
        st->setParam(i, m_baseWithFilter.params[i]);
    st->execute(m_db->readTransaction());
    int n = 0;
    if (st->next())
        n = st->value(0).toInt();
    st->closeCursor();
    return n;
}

bool SqlTable::findKey(const QVariantList &values)
{
    // Asks for the order that was set explicitly; the key order used by default does not count and
    // raises the error below.
    const QList<Field *> order = Dataset::orderFields();
    if (order.isEmpty())
        raiseError(tr("У таблицы '%1' не задан порядок для поиска по ключу.").arg(m_tableName));
    QStringList names;
    // Values are paired with the leading order fields and surplus ones are ignored: with the order
    // A;B, the single value 5 becomes a locate on A alone.
    for (int i = 0; i < values.size() && i < order.size(); ++i)
        names << order[i]->name();
    return locate(names.join(u';'), values.mid(0, names.size()));
}

// ---------------------------------------------------------------- writing

QList<Field *> SqlTable::writableFields() const
{
    QList<Field *> out;
    // Columns the server computes cannot be assigned, so they stay out of INSERT, SET and the list
    // of changes.
    for (Field *f : m_selectFields)
        if (!isComputed(f))
            out << f;
    return out;
}

void SqlTable::takeReturned(sql::Statement &st, Row &row) const
{
    // RETURNING uses the same list as a select, so position i is m_selectFields[i]. Defaults,
    // values set by triggers and computed columns get into the buffered row this way.
    for (int i = 0; i < m_selectFields.size() && i < st.columnCount(); ++i) {
        const QVariant v = st.value(i);
        row.values[m_selectFields[i]->index()] = Field::isNullValue(v) ? QVariant() : v;
    }
}

void SqlTable::changedByAnotherUser() const
{
    throw DatabaseError(tr("Запись таблицы '%1' изменена или удалена другим пользователем. "
                           "Обновите данные и повторите изменение.")
                            .arg(m_tableName));
}

// The WHERE that finds the row as it was read.
SqlCondition SqlTable::identifyRow(const Row &old, const QList<Field *> &changed) const
{
    QList<SqlCondition> parts;
    QList<Field *> by;
    // Without a key, or in the strict mode, the row is recognised by all its old values. Memo and
    // blob columns are left out of the comparison.
    if (m_updateMode == UpdateMode::WhereAll || m_keyFields.isEmpty()) {
        for (Field *f : writableFields())
            if (f->type() != FieldType::Memo && f->type() != FieldType::Blob)
                by << f;
        for (Field *k : m_keyFields)
            if (!by.contains(k))
                by << k;
    } else {
        by = m_keyFields;
        // With the key ID 17 and a price changed from 10 to 12, the condition is ID = 17 and Price
        // = 10. If someone has set the price to 11 meanwhile, no row matches; a change to another
        // column does no harm.
        for (Field *f : changed)
            if (!by.contains(f) && f->type() != FieldType::Memo && f->type() != FieldType::Blob)
                by << f;
    }
    // Old values that were null become IS NULL through equals(), since "= ?" would not find the
    // row.
    for (Field *f : by)
        parts << SqlCondition::equals(quoted(f->name()), old.values.value(f->index()));
    return SqlCondition::all(parts);
}

void SqlTable::writeRow(const RowPtr &row, const Row *old, bool inserting)
{
    const QString returning = QStringLiteral(" RETURNING ") + selectList();
    try {
        sql::WriteTransaction::run(*m_db, [&](sql::Transaction &tr) {
            if (inserting) {
                // Columns without a value are left out, so that the server's defaults and
                // key triggers apply to them.
                QStringList cols, marks;
                QList<QVariant> params;
                for (Field *f : writableFields()) {
                    const QVariant v = row->values.value(f->index());
                    if (Field::isNullValue(v))
                        continue;
                    cols << quoted(f->name());
                    marks << QStringLiteral("?");
                    params << v;
                }
                const QString values =
                    cols.isEmpty() ? QStringLiteral(" default values")
                                   : QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                         QStringLiteral(") values (") +
                                         marks.join(QStringLiteral(", ")) + QStringLiteral(")");
                // The text depends on which columns have values, so inserts with different sets of
                // filled columns get separate cached statements.
                auto st = statement(QStringLiteral("insert"), QStringLiteral("insert into ") +
                                                                  m_tableSql + values + returning);
                for (int i = 0; i < params.size(); ++i)
                    st->setParam(i, params[i]);
                st->execute(tr);
                takeReturned(*st, *row);
            } else {
                QList<Field *> changed;
                // Only columns that differ are sent, so a change another user made to some other
                // column is not overwritten.
                for (Field *f : writableFields())
                    if (!valuesEqual(row->values.value(f->index()), old->values.value(f->index())))
                        changed << f;
                // An edit that changed no stored column, for example only a calculated field,
                // sends no statement.
                if (changed.isEmpty())
                    return;
                QStringList sets;
                QList<QVariant> params;
                for (Field *f : changed) {
                    sets << quoted(f->name()) + QStringLiteral(" = ?");
                    params << row->values.value(f->index());
                }
                const SqlCondition where = identifyRow(*old, changed);
                // Without a key several identical rows may match the condition; ROWS 1 limits the
                // change to one of them.
                auto st =
                    statement(QStringLiteral("update"),
                              QStringLiteral("update ") + m_tableSql + QStringLiteral(" set ") +
                                  sets.join(QStringLiteral(", ")) + where.whereClause() +
                                  (m_keyFields.isEmpty() ? QStringLiteral(" ROWS 1") : QString()) +
                                  returning);
                // The SET values come first and those of the WHERE after them, in the order of the
                // "?" marks in the text.
                params += where.params;
                for (int i = 0; i < params.size(); ++i)
                    st->setParam(i, params[i]);
                st->execute(tr);
                // No affected row means that the row as it was read no longer exists. This is
                // checked before the returned values are taken over, so the buffered row is left
                // alone.
                if (st->rowsAffected() == 0)
                    changedByAnotherUser();
                takeReturned(*st, *row);
            }
        });
    } catch (const sql::SqlError &e) {
        // A conflict with another transaction becomes a message the user can act on, with the
        // server's text kept as the detail. Other SQL errors pass on unchanged.
        if (e.isUpdateConflict())
            throw DatabaseError(tr("Запись таблицы '%1' сейчас изменяет другой пользователь. "
                                   "Повторите попытку позже.")
                                    .arg(m_tableName),
                                e.message());
        throw;
    }
}

void SqlTable::eraseRow(const RowPtr &row)
{
    try {
        // No changed fields are passed, so with a key and without WhereAll the key alone finds the
        // row, and it is deleted even if another user has altered its other columns.
        const SqlCondition where = identifyRow(*row, {});
        sql::WriteTransaction::run(*m_db, [&](sql::Transaction &tr) {
            auto st =
                statement(QStringLiteral("delete"),
                          QStringLiteral("delete from ") + m_tableSql + where.whereClause() +
                              (m_keyFields.isEmpty() ? QStringLiteral(" ROWS 1") : QString()));
            for (int i = 0; i < where.params.size(); ++i)
                st->setParam(i, where.params[i]);
            st->execute(tr);
            // The row was already gone or no longer matches its old values, so the deletion is
            // reported as failed and not passed over in silence.
            if (st->rowsAffected() == 0)
                changedByAnotherUser();
        });
    } catch (const sql::SqlError &e) {
        if (e.isUpdateConflict())
            throw DatabaseError(tr("Запись таблицы '%1' сейчас изменяет другой пользователь. "
                                   "Повторите попытку позже.")
                                    .arg(m_tableName),
                                e.message());
        throw;
    }
}

} // namespace ds
