/*
 * Keeps a dataset's rows in memory. The store holds the rows in the order they were added; the
 * view is the restricted, sorted selection that startReading() builds from it and readRows() hands
 * out. Both lists share the same row objects. Opening and closing clear the store, so rows last
 * only while the table is open.
 */
#include "platform/dataset/MemTable.h"

#include "platform/dataset/DatabaseError.h"

#include <algorithm>

namespace ds {

MemTable::MemTable(QObject *parent) : Dataset(parent) {}

MemTable::~MemTable() = default;

void MemTable::openSource()
{
    const QList<Field *> data = dataFields();
    if (data.isEmpty())
        raiseError(tr("У таблицы в памяти '%1' нет полей.").arg(objectName()));
    // No column exists here to supply a missing type, so the definition must give one.
    for (Field *f : data)
        if (f->type() == FieldType::Unknown)
            raiseError(tr("У поля '%1' таблицы в памяти не задан тип.").arg(f->name()));
    m_store.clear();
}

void MemTable::closeSource()
{
    m_store.clear();
    m_view.clear();
    m_readPos = 0;
}

void MemTable::startReading(Anchor, const QVariantList &)
{
    m_view.clear();
    for (const RowPtr &r : m_store)
        if (passesRestrictions(*r))
            m_view << r;
    // The sort is stable: rows equal in the order fields keep the order they were added in.
    if (!orderFields().isEmpty())
        std::stable_sort(m_view.begin(), m_view.end(), [this](const RowPtr &a, const RowPtr &b) {
            return compareByOrder(*a, *b) < 0;
        });
    m_readPos = 0;
}

bool MemTable::readRows(bool forward, int, QList<RowPtr> &out)
{
    if (!forward)
        return false;
    // Everything is at hand: hand over the rest at once.
    for (; m_readPos < m_view.size(); ++m_readPos)
        out << m_view[m_readPos];
    // False in both directions: no further rows are left to fetch.
    return false;
}

void MemTable::writeRow(const RowPtr &row, const Row *, bool inserting)
{
    // Only a new row joins the store; an edited one is not added a second time.
    if (inserting)
        m_store << row;
}

void MemTable::eraseRow(const RowPtr &row)
{
    m_store.removeAll(row);
    m_view.removeAll(row);
}

RowPtr MemTable::findRow(const QList<Field *> &fields, const QVariantList &values,
                         LocateOptions options, bool ignoreFilter)
{
    // Searches the store instead of the view, in the table's order, so the first match is the
    // first row in that order.
    if (!ignoreFilter)
        return Dataset::findRow(fields, values, options, false);
    QList<RowPtr> rows;
    for (const RowPtr &r : m_store)
        if (passesRestrictions(*r))
            rows << r;
    if (!orderFields().isEmpty())
        std::stable_sort(rows.begin(), rows.end(), [this](const RowPtr &a, const RowPtr &b) {
            return compareByOrder(*a, *b) < 0;
        });
    for (const RowPtr &r : rows) {
        bool match = true;
        for (int i = 0; match && i < fields.size(); ++i) {
            QVariant want = values.value(i);
            try {
                want = fields[i]->convert(want);
            } catch (const DatabaseError &) {
                // A value the field's type cannot hold matches no row, so the search ends empty
                // instead of throwing.
                return {};
            }
            const QVariant have = r->values.value(fields[i]->index());
            // Partial matching applies to text only: "Iv" finds "Ivanov", while a number must be
            // equal.
            if (options.partialKey && have.typeId() == QMetaType::QString)
                match = have.toString().startsWith(want.toString(), options.caseInsensitive
                                                                        ? Qt::CaseInsensitive
                                                                        : Qt::CaseSensitive);
            else
                match = valuesEqual(have, want, options.caseInsensitive);
        }
        if (match)
            return r;
    }
    return {};
}

void MemTable::scanAllRows(const std::function<void(const Row &)> &visit)
{
    for (const RowPtr &r : m_store)
        if (passesRestrictions(*r))
            visit(*r);
}

void MemTable::emptyTable()
{
    if (!isActive()) {
        m_store.clear();
        return;
    }
    // Drops a pending edit before its row leaves the store.
    cancel();
    m_store.clear();
    refresh();
}

void MemTable::appendRecord(const QVariantList &values)
{
    append();
    try {
        const QList<Field *> data = dataFields();
        // Values go to the data fields by position; surplus ones are ignored.
        for (int i = 0; i < values.size() && i < data.size(); ++i)
            data[i]->setValue(values[i]);
        post();
    } catch (...) {
        // Leaves no half-filled record in edit when a conversion or the post fails; the caller
        // still gets the exception.
        cancel();
        throw;
    }
}

void MemTable::loadRows(const QList<QVariantList> &rows)
{
    // Must come before the rows are added, since opening clears the store.
    if (!isActive())
        open();
    const QList<Field *> data = dataFields();
    for (const QVariantList &values : rows) {
        RowPtr r = newRow();
        for (int i = 0; i < values.size() && i < data.size(); ++i)
            r->values[data[i]->index()] = data[i]->convert(values[i]);
        m_store << r;
    }
    // The rows went straight into the store without append() and post(), so the dataset has to
    // select its rows anew.
    refilter();
}

} // namespace ds
