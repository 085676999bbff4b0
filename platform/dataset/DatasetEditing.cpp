// Dataset: insert, append, edit, post, cancel, delete and the required-field check.
#include "platform/dataset/Dataset.h"

#include "platform/dataset/DatabaseError.h"

namespace ds {

void Dataset::updateRecord()
{
    if (isEditing())
        dataEvent(DataEvent::UpdateRecord);
}

void Dataset::checkBrowseMode()
{
    checkActive();
    dataEvent(DataEvent::CheckBrowseMode);
    if (!isEditing())
        return;
    updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

// Shared body of insert and append (a member in all but name: it needs the private parts).
struct DatasetInserter
{
    static void run(Dataset &d, bool append)
    {
        d.checkActive();
        d.checkBrowseMode();
        d.checkCanModify();
        if (d.events.beforeInsert)
            d.events.beforeInsert(d);
        if (append && !d.m_atEnd) {
            // A new record at the end: the buffer must hold the last rows.
            if (d.canSeek())
                d.resetWindow(Dataset::Anchor::End);
            else
                d.fetchAll();
        }
        if (d.events.beforeScroll)
            d.events.beforeScroll(d);
        const int oldCur = d.m_cur;
        const int pos = append ? int(d.m_rows.size()) : qMax(0, d.m_cur);
        RowPtr row = d.newRow();
        d.m_rows.insert(pos, row);
        d.m_cur = pos;
        d.m_editRow = row;
        d.m_oldRow.reset();
        d.setState(DatasetState::Insert);
        d.m_inNewRecord = true;
        try {
            // A detail's new record belongs to the master's current record.
            const Dataset::MasterRestriction &m = d.m_master;
            if (m.active && !m.empty)
                for (int i = 0; i < m.fields.size(); ++i)
                    if (!m.fields[i]->isReadOnly())
                        row->values[m.fields[i]->index()] = m.fields[i]->convert(m.values[i]);
            d.computeFields(*row);
            if (d.events.onNewRecord)
                d.events.onNewRecord(d);
        } catch (...) {
            d.m_inNewRecord = false;
            d.m_rows.removeAt(pos);
            d.m_cur = d.m_rows.isEmpty() ? -1 : qBound(0, oldCur, int(d.m_rows.size()) - 1);
            d.m_editRow.reset();
            d.setState(DatasetState::Browse);
            throw;
        }
        d.m_inNewRecord = false;
        d.m_modified = false;
        d.m_bof = d.m_eof = false;
        EventInfo info;
        info.first = pos;
        info.count = 1;
        d.dataEvent(DataEvent::RowsInserted, info);
        if (d.events.afterInsert)
            d.events.afterInsert(d);
        if (d.events.afterScroll)
            d.events.afterScroll(d);
    }
};

void Dataset::insert()
{
    DatasetInserter::run(*this, false);
}

void Dataset::append()
{
    DatasetInserter::run(*this, true);
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    checkCanModify();
    if (events.beforeEdit)
        events.beforeEdit(*this);
    ensureComputed(m_rows[m_cur].get());
    m_oldRow = m_rows[m_cur];
    m_editRow = std::make_shared<Row>(*m_oldRow);
    m_modified = false;
    setState(DatasetState::Edit);
    dataEvent(DataEvent::RecordChange);
    if (events.afterEdit)
        events.afterEdit(*this);
}

void Dataset::checkRequiredFields()
{
    for (const auto &f : m_fields) {
        if (!f->isData() || !f->isRequired())
            continue;
        if (Field::isNullValue(m_editRow->values.value(f->index()))) {
            EventInfo info;
            info.field = f.get();
            dataEvent(DataEvent::FocusControl, info);
            throw DatabaseError(tr("Поле '%1' должно иметь значение").arg(f->displayLabel()));
        }
    }
}

void Dataset::post()
{
    checkActive();
    if (!isEditing())
        return;
    updateRecord();
    if (!isEditing())
        return;
    if (events.beforePost)
        events.beforePost(*this);
    if (!isEditing())
        return;
    checkRequiredFields();
    const bool inserting = m_state == DatasetState::Insert;
    const bool moreUnread = !m_atEnd || !m_atStart;
    writeRow(m_editRow, inserting ? nullptr : m_oldRow.get(), inserting);
    // Written: the buffer row takes the stored values.
    if (!inserting) {
        RowPtr target = m_rows[m_cur];
        target->values = m_editRow->values;
    }
    ++m_dataVersion;
    computeFields(*m_rows[m_cur]);
    m_editRow.reset();
    m_oldRow.reset();
    m_modified = false;
    m_state = DatasetState::Browse; // the state event follows the repositioning
    m_lastPosted = m_rows[m_cur];
    repositionPosted();
    if (moreUnread)
        sourceRowsChanged();
    dataEvent(DataEvent::UpdateState);
    if (events.afterPost)
        events.afterPost(*this);
}

// Where a row belongs among the buffered rows by the order (and the key behind it).
int Dataset::orderPosition(const Row &row) const
{
    int lo = 0, hi = int(m_rows.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        int c = compareByOrder(*m_rows[mid], row);
        if (c == 0) {
            const QVariantList a = orderKey(*m_rows[mid]), b = orderKey(row);
            for (int i = 0; i < qMin(a.size(), b.size()) && c == 0; ++i)
                c = compareValues(a[i], b[i]);
        }
        if (c <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// After a post the record takes its place in the order; when that place lies outside the rows
// read so far, the buffer is re-read around it. A row posted inside a transaction that is not
// committed yet is not seen by the re-read (reading goes through a transaction of its own): it
// then takes its place among the rows read, so the dataset stands on the record it posted and
// not on whatever row the re-read began with.
void Dataset::repositionPosted()
{
    const RowPtr row = m_rows[m_cur];
    const QList<Field *> order = orderFields();
    if (order.isEmpty()) {
        dataEvent(DataEvent::RecordChange);
        return;
    }
    const int oldCur = m_cur;
    // Where would it stand among the other buffered rows?
    m_rows.removeAt(m_cur);
    const int pos = orderPosition(*row);
    const bool inside = (pos > 0 || m_atStart) && (pos < m_rows.size() || m_atEnd);
    if (inside) {
        m_rows.insert(pos, row);
        m_cur = pos;
        m_bof = m_eof = false;
        dataEvent(pos == oldCur ? DataEvent::RecordChange : DataEvent::DataSetChange);
        return;
    }
    m_rows.insert(qMin(pos, int(m_rows.size())), row);
    m_cur = qMin(pos, int(m_rows.size()) - 1);
    if (canSeek()) {
        resetWindow(Anchor::AtKey, orderKey(*row));
        int i = findInBuffer(row);
        if (i >= 0) {
            m_rows[i] = row; // keep the object (bookmarks taken while editing)
        } else {
            i = orderPosition(*row);
            m_rows.insert(i, row);
            if (m_rows.size() == 1)
                m_atStart = m_atEnd = true;
            dataEvent(DataEvent::DataSetChange);
        }
        m_cur = i;
    } else {
        dataEvent(DataEvent::DataSetChange);
    }
    m_bof = m_eof = false;
}

QVariant Dataset::postedValue(const QString &fieldName) const
{
    if (!m_lastPosted)
        raiseError(tr("Набор данных '%1' не сохранял записей.").arg(objectName()));
    return m_lastPosted->values.value(fieldByName(fieldName)->index());
}

void Dataset::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    dataEvent(DataEvent::CheckBrowseMode);
    if (events.beforeCancel)
        events.beforeCancel(*this);
    const bool inserting = m_state == DatasetState::Insert;
    const int pos = m_cur;
    if (inserting) {
        m_rows.removeAt(pos);
        m_cur = m_rows.isEmpty() ? -1 : qMin(pos, int(m_rows.size()) - 1);
    }
    m_editRow.reset();
    m_oldRow.reset();
    m_modified = false;
    m_state = DatasetState::Browse;
    m_bof = m_rows.isEmpty() || (m_atStart && m_cur == 0);
    m_eof = m_rows.isEmpty();
    if (inserting) {
        EventInfo info;
        info.first = pos;
        info.count = 1;
        dataEvent(DataEvent::RowsRemoved, info);
    } else {
        dataEvent(DataEvent::RecordChange);
    }
    dataEvent(DataEvent::UpdateState);
    if (events.afterCancel)
        events.afterCancel(*this);
}

void Dataset::deleteRecord()
{
    checkActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_rows.isEmpty())
        raiseError(tr("Нельзя удалить запись: набор данных '%1' пуст.").arg(objectName()));
    checkCanModify();
    dataEvent(DataEvent::CheckBrowseMode);
    if (events.beforeDelete)
        events.beforeDelete(*this);
    if (events.beforeScroll)
        events.beforeScroll(*this);
    const int pos = m_cur;
    const RowPtr row = m_rows[pos];
    const bool moreUnread = !m_atEnd || !m_atStart;
    eraseRow(row);
    ++m_dataVersion;
    m_rows.removeAt(pos);
    m_editRow.reset();
    m_oldRow.reset();
    m_modified = false;
    m_state = DatasetState::Browse;
    m_cur = m_rows.isEmpty() ? -1 : qMin(pos, int(m_rows.size()) - 1);
    EventInfo info;
    info.first = pos;
    info.count = 1;
    dataEvent(DataEvent::RowsRemoved, info);
    if (moreUnread)
        sourceRowsChanged();
    if (pos >= m_rows.size() && hasMoreAfter()) {
        readIntoBuffer(true, m_pageSize);
        if (pos < m_rows.size())
            m_cur = pos;
    }
    m_bof = m_rows.isEmpty() || (m_atStart && m_cur == 0);
    m_eof = m_rows.isEmpty();
    dataEvent(DataEvent::UpdateState);
    if (events.afterDelete)
        events.afterDelete(*this);
    if (events.afterScroll)
        events.afterScroll(*this);
}

} // namespace ds
