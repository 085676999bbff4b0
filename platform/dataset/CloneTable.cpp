/*
 * Opens a table with the settings of another table that is already open. The settings are copied
 * in openSource at each open, before the base class opens the table, so later changes of them in
 * the source arrive only with the next open. Without a source the base behaviour is unchanged.
 */
#include "platform/dataset/CloneTable.h"

#include "platform/dataset/DatabaseError.h"

namespace ds {

CloneTable::CloneTable(QObject *parent) : SqlTable(parent) {}

void CloneTable::setSourceTable(SqlTable *source)
{
    // Setting the same source again is accepted even while the clone is open.
    if (source == m_source)
        return;
    if (isActive())
        raiseError(tr("Нельзя сменить источник открытой копии таблицы '%1'.").arg(objectName()));
    if (source == this)
        raiseError(tr("Таблица '%1' не может быть копией самой себя.").arg(objectName()));
    m_source = source;
}

void CloneTable::openSource()
{
    if (m_source) {
        if (!m_source->isActive())
            throw DatabaseError(tr("Для успешного клонирования таблица \"%1\" должна быть открыта.")
                                    .arg(m_source->tableName()));
        setDatabase(m_source->database());
        setTableName(m_source->tableName());
        setUpdateMode(m_source->updateMode());
        setKeyFieldNames(m_source->m_keyFieldNames);
        // Read-only is only switched on here: a clone that was read-only already stays so when the
        // source is writable.
        if (m_source->isReadOnly())
            setReadOnly(true);
        setIndexFieldNames(m_source->indexFieldNames());
        bool noRows = false;
        setFixedConditions(m_source->cloneConditions(noRows), noRows);
        if (m_source->hasRange())
            setRange(m_source->rangeStart(), m_source->rangeEnd());
        else
            cancelRange();
    }
    SqlTable::openSource();
}

quint64 CloneTable::lookupVersion() const
{
    const quint64 own = SqlTable::lookupVersion();
    // Mixes both counters so that a change in either shows: own 2 and source 5 give 2000011.
    return m_source ? own * 1000003u + m_source->lookupVersion() : own;
}

} // namespace ds
