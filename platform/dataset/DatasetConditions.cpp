// Dataset: what decides which rows are shown and in which order (filter, record-filter
// handler, index order, range, master/detail), and the computed fields of every row.
#include "platform/dataset/Dataset.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FilterProgram.h"
#include "platform/dataset/MasterLink.h"

namespace ds {

namespace {

// Puts the dataset into an internal state for one row and back, without telling anybody.
class TempState
{
public:
    // State and row are held by reference, and their old values are copied before the body
    // overwrites them, so guards may nest and each puts back what it found, also when a handler
    // throws. Assigning the state directly raises no state event.
    TempState(DatasetState &state, Row *&tempRow, DatasetState now, Row *row)
        : m_state(state), m_tempRow(tempRow), m_oldState(state), m_oldRow(tempRow)
    {
        m_state = now;
        m_tempRow = row;
    }
    ~TempState()
    {
        m_state = m_oldState;
        m_tempRow = m_oldRow;
    }

private:
    DatasetState &m_state;
    Row *&m_tempRow;
    DatasetState m_oldState;
    Row *m_oldRow;
};

// Joins key values into one string that serves as a key of the lookup caches. Whole numbers print
// alike whatever their type, so an Int 5 and a Double 5.0 both give "5" and match across
// differently typed key fields, while 5.5 keeps its fraction.
QString lookupKeyText(const QVariantList &values)
{
    QString out;
    for (const QVariant &v : values) {
        if (!out.isEmpty())
            out += QChar(0x1f);
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            out += QString::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (d == double(qlonglong(d)))
                out += QString::number(qlonglong(d));
            else
                out += QString::number(d, 'g', 17);
            break;
        }
        default:
            out += v.toString();
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- computed fields

void Dataset::computeFields(Row &row)
{
    // Cleared before anything runs, so an ensureComputed call for the same row from inside
    // onCalcFields returns at once instead of recursing.
    row.calcPending = false;
    bool any = false;
    for (const auto &f : m_fields)
        if (!f->isData()) {
            any = true;
            row.values[f->index()] = QVariant();
        }
    if (!any)
        return;
    TempState guard(m_state, m_tempRow, DatasetState::CalcFields, &row);
    // Lookups are filled in field order before onCalcFields runs, so the handler can read them. A
    // lookup keyed on another lookup field that comes later in m_fields still finds null there and
    // yields null.
    for (const auto &f : m_fields)
        if (f->isLookup())
            row.values[f->index()] = lookupFieldValue(*f, row);
    if (events.onCalcFields)
        events.onCalcFields(*this);
}

void Dataset::ensureComputed(const Row *row) const
{
    if (!row || !row->calcPending)
        return;
    auto *self = const_cast<Dataset *>(this);
    // The row is computed as itself, whichever row a caller is showing.
    const Row *shown = m_viewRow;
    m_viewRow = nullptr;
    try {
        self->computeFields(const_cast<Row &>(*row));
    } catch (...) {
        m_viewRow = shown;
        throw;
    }
    m_viewRow = shown;
}

// A missing or closed source, a null in any key part, or no matching row gives a null value.
// Cached fields answer from a map built over the whole source; the others search once per key and
// remember the answer.
QVariant Dataset::lookupFieldValue(Field &field, const Row &row)
{
    const LookupDef &lk = field.lookup();
    Dataset *src = lk.dataset;
    if (!src || !src->isActive())
        return {};
    QVariantList keyValues;
    for (Field *k : fieldList(lk.keyFields)) {
        const QVariant v = row.values.value(k->index());
        if (Field::isNullValue(v))
            return {};
        keyValues << v;
    }
    const QList<Field *> srcKeys = src->fieldList(lk.lookupKeyFields);
    Field *result = src->fieldByName(lk.resultField);
    if (lk.cached) {
        if (!field.m_lookupCacheValid || field.m_lookupVersion != src->dataVersion()) {
            field.m_lookupCache.clear();
            src->scanAllRows([&](const Row &r) {
                QVariantList k;
                for (Field *sk : srcKeys)
                    k << r.values.value(sk->index());
                const QString text = lookupKeyText(k);
                // The first source row with a given key wins; later duplicates are ignored.
                if (!field.m_lookupCache.contains(text))
                    field.m_lookupCache.insert(text, r.values.value(result->index()));
            });
            // Taken after the scan, so a version change caused by the scan itself does not force
            // another one. A scan that throws never gets here, and the next call builds the map
            // again.
            field.m_lookupVersion = src->dataVersion();
            field.m_lookupCacheValid = true;
        }
        return field.m_lookupCache.value(lookupKeyText(keyValues));
    }
    const quint64 version = src->lookupVersion();
    // Remembered answers hold for one source version only. At 4096 keys the whole map is emptied
    // before the new key goes in, which bounds its size.
    if (field.m_foundVersion != version || field.m_foundLookups.size() >= 4096) {
        field.m_foundLookups.clear();
        field.m_foundVersion = version;
    }
    const QString key = lookupKeyText(keyValues);
    const auto known = field.m_foundLookups.constFind(key);
    if (known != field.m_foundLookups.constEnd())
        return known.value();
    const RowPtr found = src->findRow(srcKeys, keyValues, {}, true);
    const QVariant value = found ? found->values.value(result->index()) : QVariant();
    // A miss is remembered too, as a null value, so a repeated unknown key is not searched for
    // again.
    field.m_foundLookups.insert(key, value);
    return value;
}

// Pending rows are computed before the visit, so the visitor also finds calculated and lookup
// values. It must not add or remove rows, as the loop walks m_rows itself.
void Dataset::scanAllRows(const std::function<void(const Row &)> &visit)
{
    fetchAll();
    for (const RowPtr &r : m_rows) {
        ensureComputed(r.get());
        visit(*r);
    }
}

// Null means all lookup fields. Values already stored in rows stay until those rows are computed
// again.
void Dataset::refreshLookupCaches(Field *only)
{
    for (const auto &f : m_fields)
        if (f->isLookup() && (!only || only == f.get())) {
            f->m_lookupCacheValid = false;
            f->m_foundLookups.clear();
        }
}

// ---------------------------------------------------------------- filter

FilterProgram *Dataset::filterProgram() const
{
    return m_filterProgram.get();
}

bool Dataset::filterActive() const
{
    return m_filtered && m_filterProgram && !m_filterProgram->isEmpty();
}

// Resets m_filterSqlUsed, so passesClientFilter goes back to testing the whole expression instead
// of only its row part.
void Dataset::rebindFilter()
{
    m_filterSqlUsed = false;
    if (m_filterProgram)
        m_filterProgram->bind(*this, [this](const Field &f) { return filterColumn(f); });
}

QString Dataset::filterColumn(const Field &) const
{
    return {};
}

// The expression and the handler must both accept the row. The handler runs only for rows the
// expression lets through, and with m_filtered off neither is asked.
bool Dataset::passesClientFilter(Row &row)
{
    if (!m_filtered)
        return true;
    if (filterActive() &&
        !(m_filterSqlUsed ? m_filterProgram->matchesRowPart(row) : m_filterProgram->matches(row)))
        return false;
    if (m_onFilterRecord) {
        TempState guard(m_state, m_tempRow, DatasetState::Filter, &row);
        if (!m_onFilterRecord(*this))
            return false;
    }
    return true;
}

void Dataset::setFilter(const QString &text)
{
    if (text == m_filterText)
        return;
    // Parsed and bound before anything is stored: if either throws, the previous text and program
    // stay in force.
    std::shared_ptr<FilterProgram> program = FilterProgram::parse(text);
    if (isActive())
        program->bind(*this, [this](const Field &f) { return filterColumn(f); });
    m_filterText = text;
    m_filterProgram = std::move(program);
    if (isActive() && m_filtered)
        refilter();
}

void Dataset::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    if (isActive())
        refilter();
}

void Dataset::setOnFilterRecord(std::function<bool(Dataset &)> handler)
{
    m_onFilterRecord = std::move(handler);
    if (isActive() && m_filtered)
        refilter();
}

// The rows are read anew from the first one (the classic behaviour of a filter change).
void Dataset::refilter()
{
    if (!isActive())
        return;
    checkBrowseMode();
    if (events.beforeScroll)
        events.beforeScroll(*this);
    rebindFilter();
    sourceConditionsChanged();
    resetWindow(Anchor::Start);
    emitScroll(0);
    if (events.afterScroll)
        events.afterScroll(*this);
}

// ---------------------------------------------------------------- order and range

QList<Field *> Dataset::orderFields() const
{
    return fieldList(m_indexFieldNames);
}

void Dataset::checkOrderFields(const QList<Field *> &) const {}

void Dataset::setIndexFieldNames(const QString &names)
{
    if (names == m_indexFieldNames)
        return;
    if (!isActive()) {
        m_indexFieldNames = names;
        return;
    }
    checkOrderFields(fieldList(names));
    // A pending post places its row by m_indexFieldNames, so it has to finish while the old order
    // is still set. The current row is taken only afterwards, since that post may move it.
    checkBrowseMode();
    const RowPtr current = m_cur >= 0 ? m_rows.value(m_cur) : RowPtr();
    const QString old = m_indexFieldNames;
    m_indexFieldNames = names;
    try {
        sourceConditionsChanged();
        reloadKeeping(current, false);
    } catch (...) {
        m_indexFieldNames = old;
        // The source may already have acted on the new order, so it is told again once the old
        // names are back.
        sourceConditionsChanged();
        throw;
    }
}

// Bounds apply to the order fields from the first one on, and rows equal to a bound are kept. An
// empty list leaves that side open.
void Dataset::setRange(const QVariantList &start, const QVariantList &end)
{
    m_hasRange = true;
    m_rangeStart = start;
    m_rangeEnd = end;
    if (isActive())
        refilter();
}

void Dataset::cancelRange()
{
    if (!m_hasRange)
        return;
    m_hasRange = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    if (isActive())
        refilter();
}

bool Dataset::passesRestrictions(const Row &row) const
{
    if (m_master.active) {
        if (m_master.empty)
            return false;
        for (int i = 0; i < m_master.fields.size(); ++i)
            if (!valuesEqual(row.values.value(m_master.fields[i]->index()), m_master.values[i]))
                return false;
    }
    if (m_hasRange) {
        const QList<Field *> order = orderFields();
        auto cmp = [&](const QVariantList &bound) {
            // Stops at the first field that differs; order fields beyond the length of the bound
            // are not compared. With order A;B and start (5, 3), row (5, 2) compares below and is
            // refused, while (6, 0) compares above and passes the start test. With start (5), a
            // row with A = 5 passes whatever B holds.
            for (int i = 0; i < qMin(order.size(), bound.size()); ++i) {
                QVariant b = bound[i];
                try {
                    b = order[i]->convert(b);
                } catch (const DatabaseError &) {
                }
                if (const int c = compareValues(row.values.value(order[i]->index()), b))
                    return c;
            }
            return 0;
        };
        if (!m_rangeStart.isEmpty() && cmp(m_rangeStart) < 0)
            return false;
        if (!m_rangeEnd.isEmpty() && cmp(m_rangeEnd) > 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- master/detail

void Dataset::setMasterSource(DataSource *source)
{
    if (source == m_masterSource)
        return;
    // Checked before anything is stored, so a refused source leaves the old link in place.
    if (source && source->isLinkedTo(this))
        raiseError(tr("Набор данных '%1' не может быть подчинен самому себе.").arg(objectName()));
    m_masterSource = source;
    if (!m_masterLink)
        m_masterLink = std::make_unique<MasterLink>(this);
    m_masterLink->setDataSource(source);
    masterChanged();
}

DataSource *Dataset::masterSource() const
{
    return m_masterSource;
}

void Dataset::setMasterFields(const QString &fields)
{
    if (fields == m_masterFieldNames)
        return;
    m_masterFieldNames = fields;
    masterChanged();
}

void Dataset::setDetailFields(const QString &fields)
{
    if (fields == m_detailFieldNames)
        return;
    m_detailFieldNames = fields;
    masterChanged();
}

// Without explicit detail fields the leading index fields stand in, as many as there are master
// fields: master A;B with index X;Y;Z gives X;Y. Too short an index gives fewer names, which
// applyMasterValues rejects.
QString Dataset::detailFields() const
{
    if (!m_detailFieldNames.isEmpty())
        return m_detailFieldNames;
    const int n = int(m_masterFieldNames.split(u';', Qt::SkipEmptyParts).size());
    return m_indexFieldNames.split(u';', Qt::SkipEmptyParts).mid(0, n).join(u';');
}

// Computes the master restriction; returns whether it differs from the one in force.
bool Dataset::applyMasterValues(bool force)
{
    MasterRestriction r;
    Dataset *master = m_masterLink ? m_masterLink->dataset() : nullptr;
    if (master && m_masterLink->active() && !m_masterFieldNames.trimmed().isEmpty()) {
        r.active = true;
        const QList<Field *> mf = master->fieldList(m_masterFieldNames);
        r.fields = fieldList(detailFields());
        if (r.fields.size() != mf.size())
            raiseError(tr("Поля связи набора данных '%1' с главным набором заданы неверно.")
                           .arg(objectName()));
        const bool noRecord = master->isEmpty() && !master->isEditing();
        for (Field *f : mf) {
            const QVariant v = noRecord ? QVariant() : f->value();
            // One null key part is enough to mark the restriction empty, and passesRestrictions
            // then refuses every row.
            if (Field::isNullValue(v))
                r.empty = true;
            r.values << v;
        }
    }
    bool same = r.active == m_master.active && r.empty == m_master.empty &&
                r.values.size() == m_master.values.size() && r.fields == m_master.fields;
    for (int i = 0; same && i < r.values.size(); ++i)
        same = valuesEqual(r.values[i], m_master.values[i]);
    m_master = r;
    return force || !same;
}

void Dataset::masterChanged()
{
    // Skipped while a handler computes or filters a row, because a re-read would replace the
    // buffered rows during that work.
    if (!isActive() || m_state == DatasetState::CalcFields || m_state == DatasetState::Filter)
        return;
    const MasterRestriction before = m_master;
    if (!applyMasterValues(false))
        return;
    const MasterRestriction now = m_master;
    // The old restriction goes back in force until the pending edit is finished and beforeScroll
    // has run. If either throws, it remains, and the next call sees the difference again.
    m_master = before;
    checkBrowseMode();
    if (events.beforeScroll)
        events.beforeScroll(*this);
    m_master = now;
    sourceConditionsChanged();
    resetWindow(Anchor::Start);
    emitScroll(0);
    if (events.afterScroll)
        events.afterScroll(*this);
}

} // namespace ds
