// Dataset: the row buffer, moving in it, bookmarks, locate, lookup and refresh.
#include "platform/dataset/Dataset.h"

#include "platform/dataset/DatabaseError.h"

namespace ds {

namespace {
// A refresh re-reads from the start (rather than around the current key) when the buffer
// held the rows from the start and the current one lies within this many rows.
constexpr int kRereadFromStartLimit = 5000;
} // namespace

// The seek key here is simply the order fields, so orderKey and compareByOrder look at the same
// values.
QList<Field *> Dataset::seekFields() const
{
    return orderFields();
}

// An empty list means the rows have no key. findInBuffer can then match by row object alone,
// positionAt does not look beyond the buffer, and bookmarkValid answers false for a row that has
// left it.
QList<Field *> Dataset::identityFields() const
{
    return {};
}

// Collects the seek field values in field order. The list serves as the position to read from when
// the window is reset at a record or built around one.
QVariantList Dataset::orderKey(const Row &row) const
{
    QVariantList out;
    for (Field *f : seekFields()) {
        // A deferred read leaves calculated values pending, so they are computed before the key is
        // taken; otherwise the window could start at a wrong place.
        if (!f->isData())
            ensureComputed(&row);
        out << row.values.value(f->index());
    }
    return out;
}

// The values that identify a record across re-reads, where the row objects are new. An empty
// result means the record can be recognised by its row object only.
QVariantList Dataset::identityKey(const Row &row) const
{
    QVariantList out;
    for (Field *f : identityFields())
        out << row.values.value(f->index());
    return out;
}

bool Dataset::isEmpty() const
{
    return m_rows.isEmpty();
}

// Numbers records from 1, but only while the buffer starts at the first record: index 4 gives 5.
// In a window that starts further on, the number of rows before it is unknown and the result is
// -1, as it is for a row being inserted.
int Dataset::recNo() const
{
    if (!isActive() || m_cur < 0)
        return -1;
    if (m_state == DatasetState::Insert)
        return -1;
    return m_atStart ? m_cur + 1 : -1;
}

// May read the whole dataset: when the buffer is incomplete and the source gives a negative count,
// the rows are fetched and counted here.
int Dataset::recordCount()
{
    checkActive();
    // With both ends reached the buffer is the whole set. The row being inserted sits in the
    // buffer but is not a record yet, so 11 rows in the Insert state count as 10.
    if (m_atStart && m_atEnd)
        return int(m_rows.size()) - (m_state == DatasetState::Insert ? 1 : 0);
    const int n = sourceRecordCount();
    if (n >= 0)
        return n;
    fetchAll();
    return int(m_rows.size()) - (m_state == DatasetState::Insert ? 1 : 0);
}

// The first order field that differs decides; 0 means that the order does not tell the two rows
// apart, not that they are the same record.
int Dataset::compareByOrder(const Row &a, const Row &b) const
{
    for (Field *f : orderFields()) {
        if (!f->isData()) {
            ensureComputed(&a);
            ensureComputed(&b);
        }
        const int c = compareValues(a.values.value(f->index()), b.values.value(f->index()));
        if (c != 0)
            return c;
    }
    return 0;
}

// Reads rows into the buffer; computed fields and the client-side filter are applied here.
int Dataset::readIntoBuffer(bool forward, int count)
{
    // Nothing lies beyond an end already reached, so the source is not asked again.
    if (forward ? m_atEnd : m_atStart)
        return 0;
    int added = 0;
    QList<RowPtr> accepted;
    // A filter may look at calculated values: then every row is computed as it comes.
    const bool defer = m_deferCalc && !m_filtered;
    // The filter can reject rows, so reading goes on until enough rows have passed it. With count
    // 100 and 30 of the first 100 accepted, the next call asks for 70.
    while (added < count) {
        QList<RowPtr> raw;
        const bool more = readRows(forward, count - added, raw);
        for (RowPtr &r : raw) {
            // Rows may arrive with fewer values than there are fields; the list is widened so that
            // every field index has a place.
            if (r->values.size() < fieldCount())
                r->values.resize(fieldCount());
            if (defer)
                r->calcPending = true;
            else
                computeFields(*r);
            // Runs after the computing step, because the filter may look at calculated values.
            if (!passesClientFilter(*r))
                continue;
            accepted << r;
            ++added;
        }
        // The end flag is set even if no row was accepted, so a return of 0 can mean either that
        // the end was reached or that the source gave nothing. fetchAll tells the two apart by
        // m_atEnd.
        if (!more) {
            (forward ? m_atEnd : m_atStart) = true;
            break;
        }
        // The source promised more but delivered no row; stopping here prevents an endless loop.
        if (raw.isEmpty())
            break;
    }
    if (accepted.isEmpty())
        return 0;
    if (forward) {
        const int first = int(m_rows.size());
        m_rows.append(accepted);
        // Appending leaves the current index valid; only an empty buffer needs a first current
        // row.
        if (m_cur < 0)
            m_cur = 0;
        EventInfo info;
        info.first = first;
        info.count = int(accepted.size());
        dataEvent(DataEvent::RowsInserted, info);
    } else {
        // Backward reads deliver the nearest row first, so they are reversed before going in
        // front. With D, E in the buffer and C, B, A read, the result is A, B, C, D, E.
        QList<RowPtr> front;
        for (auto it = accepted.crbegin(); it != accepted.crend(); ++it)
            front << *it;
        front.append(m_rows);
        m_rows = std::move(front);
        // The current index moves along with its record: index 0 becomes 3 after three rows are
        // put in front. Without a current record, the last of the new rows becomes current.
        m_cur = m_cur < 0 ? int(accepted.size()) - 1 : m_cur + int(accepted.size());
        EventInfo info;
        info.first = 0;
        info.count = int(accepted.size());
        dataEvent(DataEvent::RowsInserted, info);
    }
    return int(accepted.size());
}

// Drops the buffer and starts reading at the anchor. Sends DataSetChange.
void Dataset::resetWindow(Anchor anchor, const QVariantList &key)
{
    // A source that cannot seek can only be read from its start, so any other anchor falls back to
    // Start.
    if (anchor != Anchor::Start && !canSeek())
        anchor = anchor == Anchor::End ? Anchor::Start : Anchor::Start;
    m_rows.clear();
    m_cur = -1;
    startReading(anchor, key);
    // Only a window anchored at the start is known to have nothing before it. For AtKey and End
    // the flag stays false, so that earlier rows can be read on demand.
    m_atStart = anchor == Anchor::Start;
    m_atEnd = false;
    // Read one page silently, then tell the links once.
    ++m_disableCount;
    try {
        if (anchor == Anchor::End) {
            // Set before the backward read: the window begins behind the last record, so nothing
            // can follow it.
            m_atEnd = true;
            readIntoBuffer(false, m_pageSize);
            m_cur = int(m_rows.size()) - 1;
        } else {
            readIntoBuffer(true, m_pageSize);
            m_cur = m_rows.isEmpty() ? -1 : 0;
            if (anchor == Anchor::AtKey && m_rows.isEmpty()) {
                // Nothing from the key on: show the last rows instead.
                m_atEnd = true;
                readIntoBuffer(false, m_pageSize);
                m_cur = int(m_rows.size()) - 1;
            }
        }
    } catch (...) {
        // The count must be restored when a read throws, or the dataset would stay silent from
        // then on.
        --m_disableCount;
        throw;
    }
    --m_disableCount;
    // After AtKey neither flag is set when rows were found: the current row is the first in the
    // buffer, but not necessarily the first record.
    m_bof = anchor == Anchor::Start || m_rows.isEmpty();
    m_eof = m_rows.isEmpty() || anchor == Anchor::End;
    dataEvent(DataEvent::DataSetChange);
}

// Reads on without moving the current record. Returns the number of rows added, 0 when inactive.
int Dataset::fetchMore(int count)
{
    if (!isActive())
        return 0;
    return readIntoBuffer(true, count);
}

int Dataset::fetchMoreBefore(int count)
{
    if (!isActive())
        return 0;
    return readIntoBuffer(false, count);
}

// Reads in pages of at least 500 rows. It gives up when a pass adds nothing although the end was
// not reached, since another pass would not get further.
void Dataset::fetchAll()
{
    while (hasMoreAfter())
        if (readIntoBuffer(true, qMax(m_pageSize, 500)) == 0 && !m_atEnd)
            break;
}

void Dataset::emitScroll(int distance)
{
    EventInfo info;
    info.distance = distance;
    dataEvent(DataEvent::DataSetScroll, info);
}

// Leaves the edit state before anything moves. The window is rebuilt only if it does not already
// hold the first record.
void Dataset::first()
{
    checkActive();
    checkBrowseMode();
    if (events.beforeScroll)
        events.beforeScroll(*this);
    const int old = m_cur;
    if (!m_atStart)
        resetWindow(Anchor::Start);
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emitScroll(m_cur - old);
    if (events.afterScroll)
        events.afterScroll(*this);
}

// A source that can seek jumps to its end and keeps only the last page; the others have to be read
// through completely.
void Dataset::last()
{
    checkActive();
    checkBrowseMode();
    if (events.beforeScroll)
        events.beforeScroll(*this);
    const int old = m_cur;
    if (!m_atEnd) {
        if (canSeek())
            resetWindow(Anchor::End);
        else
            fetchAll();
    }
    m_cur = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    emitScroll(m_cur - old);
    if (events.afterScroll)
        events.afterScroll(*this);
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

// Returns the signed number of records actually moved. With three records left, moveBy(5) returns
// 3, stays on the last record and sets m_eof. A distance of 0 leaves both flags alone but still
// sends the scroll events.
int Dataset::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    if (events.beforeScroll)
        events.beforeScroll(*this);
    int moved = 0;
    if (distance > 0) {
        m_bof = false;
        while (moved < distance) {
            // At the edge of the buffer one more page is read. The rows are appended, so m_cur + 1
            // is then the first new row.
            if (m_cur + 1 >= m_rows.size() && readIntoBuffer(true, m_pageSize) == 0)
                break;
            if (m_cur + 1 >= m_rows.size())
                break;
            ++m_cur;
            ++moved;
        }
        // The end flag means that a move was cut short, not that the last record is current:
        // stepping exactly onto the last record leaves it false.
        m_eof = moved < distance;
        if (m_rows.isEmpty())
            m_bof = true;
    } else if (distance < 0) {
        m_eof = false;
        while (moved > distance) {
            // The rows read here go in front and readIntoBuffer shifts m_cur with them. From index
            // 0 with 50 rows added it becomes 50, and the step below goes to 49.
            if (m_cur <= 0 && readIntoBuffer(false, m_pageSize) == 0)
                break;
            if (m_cur <= 0)
                break;
            --m_cur;
            --moved;
        }
        m_bof = moved > distance;
        if (m_rows.isEmpty())
            m_eof = true;
    }
    emitScroll(moved);
    if (events.afterScroll)
        events.afterScroll(*this);
    return moved;
}

// The index counts rows in the buffer, not records of the dataset, and nothing is read to reach
// it.
bool Dataset::setCurrentIndex(int index)
{
    checkActive();
    if (index < 0 || index >= m_rows.size())
        return false;
    // Selecting the current row again sends no events. While editing it goes on, so that the
    // change is still posted.
    if (index == m_cur && !isEditing())
        return true;
    // Posting the record being edited may move rows: keep to the row asked for.
    const RowPtr target = m_rows[index];
    checkBrowseMode();
    // The index is looked up again by row object, as posting may have shifted or removed the row.
    index = int(m_rows.indexOf(target));
    if (index < 0)
        return false;
    if (events.beforeScroll)
        events.beforeScroll(*this);
    const int old = m_cur;
    m_cur = index;
    // The first buffer row is the first record only when the buffer starts at the beginning.
    m_bof = m_atStart && index == 0;
    m_eof = false;
    emitScroll(m_cur - old);
    if (events.afterScroll)
        events.afterScroll(*this);
    return true;
}

// ---------------------------------------------------------------- bookmarks

Bookmark Dataset::bookmark() const
{
    if (!isActive() || m_cur < 0 || m_cur >= m_rows.size())
        return {};
    return Bookmark(m_rows[m_cur], this);
}

// Finds the row object itself first, then a row with the same identity values, since a re-read
// creates new objects for the same records. Returns -1 when neither is found.
int Dataset::findInBuffer(const RowPtr &row) const
{
    if (!row)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] == row)
            return i;
    const QVariantList id = identityKey(*row);
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QVariantList other = identityKey(*m_rows[i]);
        bool same = other.size() == id.size();
        for (int k = 0; same && k < id.size(); ++k)
            same = valuesEqual(id[k], other[k]);
        if (same)
            return i;
    }
    return -1;
}

// Makes the row's record current, reading it into the buffer when it is not there. No
// events besides those of a window change.
bool Dataset::positionAt(const RowPtr &row, bool fresh)
{
    // Three ways follow for a row outside the buffer: build a window around a row just read, seek
    // to its key, or read through from the start. All need an identity key, because the re-read
    // record could not be recognised without one.
    int i = findInBuffer(row);
    if (i < 0 && !identityKey(*row).isEmpty()) {
        if (canSeek() && fresh) {
            // The row itself is at hand: no query before the rows around it are wanted.
            m_rows = {row};
            startReading(Anchor::AroundKey, orderKey(*row));
            // Rows may exist on both sides of the single row, so both ends stay open and moveBy or
            // a view reads them when needed.
            m_atStart = m_atEnd = false;
            i = 0;
            dataEvent(DataEvent::DataSetChange);
        } else if (canSeek()) {
            resetWindow(Anchor::AtKey, orderKey(*row));
            // Seeking shows the rows from the key on even if the record itself is gone, so it has
            // to be looked for again.
            i = findInBuffer(row);
        } else {
            // The record may lie before the window, so a partial window is restarted from the
            // beginning before the scan.
            if (!m_atStart)
                resetWindow(Anchor::Start);
            while ((i = findInBuffer(row)) < 0 && hasMoreAfter())
                if (readIntoBuffer(true, qMax(m_pageSize, 200)) == 0)
                    break;
        }
    }
    if (i < 0)
        return false;
    m_cur = i;
    m_bof = m_atStart && i == 0;
    m_eof = false;
    return true;
}

bool Dataset::gotoBookmark(const Bookmark &bookmark)
{
    checkActive();
    // A bookmark holds a row of one dataset and means nothing in another, so its owner must match.
    if (bookmark.isNull() || bookmark.m_owner != this)
        return false;
    checkBrowseMode();
    if (events.beforeScroll)
        events.beforeScroll(*this);
    const int old = m_cur;
    // Holding the row pointer keeps the old record available even if the search replaces the
    // buffer.
    const RowPtr keep = m_cur >= 0 ? m_rows.value(m_cur) : RowPtr();
    if (!positionAt(bookmark.m_row)) {
        // The failed search may have moved the window away; the former record is then brought
        // back.
        if (keep && findInBuffer(keep) < 0)
            positionAt(keep);
        return false;
    }
    emitScroll(m_cur - old);
    if (events.afterScroll)
        events.afterScroll(*this);
    return true;
}

bool Dataset::bookmarkValid(const Bookmark &bookmark)
{
    if (!isActive() || bookmark.isNull() || bookmark.m_owner != this)
        return false;
    if (findInBuffer(bookmark.m_row) >= 0)
        return true;
    const QList<Field *> keys = identityFields();
    if (keys.isEmpty())
        return false;
    // Ask the source whether the record still exists.
    return bool(findRow(keys, identityKey(*bookmark.m_row), {}, false));
}

// Returns a negative, zero or positive number by record order. A null bookmark sorts before the
// others, and two null ones are equal.
int Dataset::compareBookmarks(const Bookmark &a, const Bookmark &b) const
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const int ia = findInBuffer(a.m_row), ib = findInBuffer(b.m_row);
    // Positions in the buffer are exact even among rows with equal order values, so they are
    // preferred when both rows are there.
    if (ia >= 0 && ib >= 0)
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    const int c = compareByOrder(*a.m_row, *b.m_row);
    if (c != 0)
        return c;
    // The seek fields may tell apart rows that the order fields leave equal.
    const QVariantList ka = orderKey(*a.m_row), kb = orderKey(*b.m_row);
    for (int i = 0; i < qMin(ka.size(), kb.size()); ++i)
        if (const int d = compareValues(ka[i], kb[i]))
            return d;
    return 0;
}

// ---------------------------------------------------------------- locate and lookup

bool Dataset::matchesValues(const Row &row, const QList<Field *> &fields,
                            const QVariantList &values, LocateOptions options) const
{
    // Calculated and lookup fields can be searched too, so their values must be present before the
    // comparison.
    for (Field *f : fields)
        if (!f->isData())
            ensureComputed(&row);
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant have = row.values.value(fields[i]->index());
        const QVariant want = values.value(i);
        const FieldType t = fields[i]->type();
        // Partial matching applies to text fields with a value to look for. Looking for "mos" with
        // partialKey and caseInsensitive finds "Moscow"; if substring is also set, it wins and
        // "cow" matches as well.
        if ((t == FieldType::String || t == FieldType::Memo) &&
            (options.partialKey || options.substring) && !Field::isNullValue(want)) {
            if (Field::isNullValue(have))
                return false;
            const Qt::CaseSensitivity cs =
                options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString text = have.toString();
            if (options.substring ? !text.contains(want.toString(), cs)
                                  : !text.startsWith(want.toString(), cs))
                return false;
            continue;
        }
        // The wanted value is brought to the field's type first, so the text "12" finds the
        // integer 12. A value that cannot be converted matches no row instead of raising an error.
        QVariant w = want;
        if (!Field::isNullValue(w)) {
            try {
                w = fields[i]->convert(want);
            } catch (const DatabaseError &) {
                return false;
            }
        }
        if (!valuesEqual(have, w, options.caseInsensitive))
            return false;
    }
    return true;
}

RowPtr Dataset::findRow(const QList<Field *> &fields, const QVariantList &values,
                        LocateOptions options, bool)
{
    // Without a way to ask the source, scan the buffer, reading on while it holds the start.
    for (int i = 0;; ++i) {
        // Reading on only appends, so i stays valid. A window that starts further on is searched
        // only as far as it is loaded.
        while (i >= m_rows.size() && m_atStart && hasMoreAfter())
            if (readIntoBuffer(true, qMax(m_pageSize, 200)) == 0)
                break;
        if (i >= m_rows.size())
            break;
        // A row still being inserted is not a record yet and is passed over.
        if (!isInsertedRow(m_rows[i]) && matchesValues(*m_rows[i], fields, values, options))
            return m_rows[i];
    }
    return {};
}

bool Dataset::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    checkActive();
    const QList<Field *> flds = fieldList(fieldNames);
    if (flds.isEmpty())
        raiseError(tr("Не заданы поля для поиска в наборе данных '%1'.").arg(objectName()));
    checkBrowseMode();
    if (events.beforeScroll)
        events.beforeScroll(*this);
    // The search itself does not make a record current; positionAt does that with the row found.
    // Without a match the current record stays.
    const RowPtr found = findRow(flds, values, options, false);
    if (!found)
        return false;
    const int old = m_cur;
    if (!positionAt(found, true)) {
        // A row the source found but the buffer cannot show (it fails a client filter).
        return false;
    }
    emitScroll(m_cur - old);
    if (events.afterScroll)
        events.afterScroll(*this);
    return true;
}

bool Dataset::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(field, QVariantList{value}, options);
}

// Searches forward from a row that must be in the buffer and does not wrap around. With afterStart
// false the start row itself can match, which suits a first search; true continues to the next
// match.
RowPtr Dataset::findRowFrom(const QList<Field *> &fields, const QVariantList &values,
                            LocateOptions options, const RowPtr &start, bool afterStart)
{
    int i = findInBuffer(start);
    if (i < 0)
        return {};
    if (afterStart)
        ++i;
    for (;; ++i) {
        // Unlike findRow this reads on from a partial window too, because only the rows after the
        // start matter.
        while (i >= m_rows.size() && hasMoreAfter())
            if (readIntoBuffer(true, qMax(m_pageSize, 200)) == 0)
                break;
        if (i >= m_rows.size())
            break;
        if (!isInsertedRow(m_rows[i]) && matchesValues(*m_rows[i], fields, values, options))
            return m_rows[i];
    }
    return {};
}

bool Dataset::locateFrom(const QString &fieldNames, const QVariantList &values,
                         LocateOptions options, bool afterCurrent)
{
    checkActive();
    const QList<Field *> flds = fieldList(fieldNames);
    if (flds.isEmpty())
        raiseError(tr("Не заданы поля для поиска в наборе данных '%1'.").arg(objectName()));
    checkBrowseMode();
    // Checked after leaving the edit state, which may change the rows, and needed because the
    // current row is taken by index below.
    if (m_cur < 0 || m_cur >= m_rows.size())
        return false;
    if (events.beforeScroll)
        events.beforeScroll(*this);
    const RowPtr found = findRowFrom(flds, values, options, m_rows[m_cur], afterCurrent);
    if (!found)
        return false;
    const int old = m_cur;
    if (!positionAt(found, true))
        return false;
    emitScroll(m_cur - old);
    if (events.afterScroll)
        events.afterScroll(*this);
    return true;
}

// Reads values of another record without moving to it. One result field gives its plain value,
// several give a list in field order; no match gives an empty value, which looks the same as a
// single null field.
QVariant Dataset::lookup(const QString &keyFields, const QVariantList &keyValues,
                         const QString &resultFields)
{
    if (!isActive())
        return {};
    const QList<Field *> keys = fieldList(keyFields);
    const QList<Field *> results = fieldList(resultFields);
    const RowPtr row = findRow(keys, keyValues, {}, false);
    if (!row)
        return {};
    // The result may include calculated fields whose computing was put off when the row was read.
    ensureComputed(row.get());
    if (results.size() == 1)
        return row->values.value(results[0]->index());
    QVariantList out;
    for (Field *f : results)
        out << row->values.value(f->index());
    return out;
}

// ---------------------------------------------------------------- refresh

void Dataset::reloadKeeping(const RowPtr &current, bool keepWhole)
{
    const int oldIndex = m_cur;
    const int oldCount = int(m_rows.size());
    const bool wasAtStart = m_atStart;
    ++m_disableCount;
    try {
        // The inner window resets and reads stay silent under the raised count, so the links get
        // one change message, after the current record is settled.
        if (!current) {
            resetWindow(Anchor::Start);
        } else if (!canSeek() || (wasAtStart && oldIndex < kRereadFromStartLimit)) {
            resetWindow(Anchor::Start);
            // With 300 rows loaded and index 120 current, keepWhole asks for 300 rows, otherwise
            // for 121.
            const int want = keepWhole ? qMax(oldCount, oldIndex + 1) : oldIndex + 1;
            int i = -1;
            // The record may have been deleted or moved. A source that can seek stops one page
            // past the wanted size, at 400 rows for 300 wanted and a page of 100; the others are
            // scanned to the end.
            while ((i = findInBuffer(current)) < 0 && hasMoreAfter() &&
                   (!canSeek() || m_rows.size() < want + m_pageSize))
                if (readIntoBuffer(true, m_pageSize) == 0)
                    break;
            while (keepWhole && m_rows.size() < want && hasMoreAfter())
                if (readIntoBuffer(true, want - int(m_rows.size())) == 0)
                    break;
            if (i >= 0) {
                m_cur = i;
            } else if (canSeek()) {
                resetWindow(Anchor::AtKey, orderKey(*current));
            } else if (!m_rows.isEmpty()) {
                // The record is gone and cannot be sought, so the same position is kept as far as
                // possible: index 120 with 80 rows left becomes 79.
                m_cur = qBound(0, oldIndex, int(m_rows.size()) - 1);
            }
        } else {
            resetWindow(Anchor::AtKey, orderKey(*current));
        }
    } catch (...) {
        --m_disableCount;
        throw;
    }
    --m_disableCount;
    // Sets the flags from the final position, as the resets above left values that fit their own
    // first row.
    m_bof = m_rows.isEmpty() || (m_atStart && m_cur == 0);
    m_eof = m_rows.isEmpty();
    dataEvent(DataEvent::DataSetChange);
}

void Dataset::refresh()
{
    checkActive();
    checkBrowseMode();
    if (events.beforeRefresh)
        events.beforeRefresh(*this);
    // This reference keeps the row and its key usable after the reload has cleared the buffer.
    const RowPtr current = m_cur >= 0 ? m_rows.value(m_cur) : RowPtr();
    ++m_dataVersion;
    // Cached lookup results must go before the reload, or the rows computed during it would take
    // old values from the cache.
    for (const auto &f : m_fields) {
        f->m_lookupCacheValid = false;
        f->m_foundLookups.clear();
    }
    reloadKeeping(current, true);
    if (events.afterRefresh)
        events.afterRefresh(*this);
}

} // namespace ds
