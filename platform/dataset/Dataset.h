#pragma once
// The base of every dataset (tables, queries, clones, the memory table): fields, a row buffer
// with a current row, states and events, editing with the required-field check, filters,
// index order, ranges, master/detail, calculated and lookup fields, bookmarks, locate and a
// refresh that keeps the current record. Derived classes supply the rows: they read them in
// pages into the buffer (forward from the start, or around a key when they can seek) and
// write posted and deleted rows back.

#include "platform/dataset/Bookmark.h"
#include "platform/dataset/DatasetEvents.h"
#include "platform/dataset/DatasetTypes.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldDef.h"
#include "platform/dataset/Row.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ds {

class DataSource;
class FilterProgram;
class MasterLink;

class Dataset : public QObject
{
    Q_OBJECT
public:
    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    DatasetEvents events;

    // ---- fields
    // Adds a field definition (only while closed). Returns the field.
    Field *addField(const FieldDef &def);
    void addFields(const QList<FieldDef> &defs);
    // Removes every field defined (only while closed).
    void clearFields();
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const;
    QList<Field *> fields() const;
    Field *findField(const QString &name) const;   // case-insensitive, nullptr when absent
    Field *fieldByName(const QString &name) const; // throws DatabaseError when absent
    // Resolves "A;B;C" into fields (throws for an unknown name).
    QList<Field *> fieldList(const QString &names) const;
    // The value of a field of the current record (shorthand for fieldByName(name)->value()).
    QVariant value(const QString &fieldName) const;

    // ---- open and close
    void open();
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }
    void setActive(bool active);
    DatasetState state() const { return m_state; }
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }

    // ---- navigation
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // returns the distance moved
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const;
    // 1-based number of the current record, -1 when not known (rows before the buffer).
    int recNo() const;
    // Number of records; asks the source when the rows are not all read (may cost a query).
    int recordCount();

    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark &bookmark); // false when the record is gone
    bool bookmarkValid(const Bookmark &bookmark);
    // <0, 0, >0 as a stands before, on or after b in the current order.
    int compareBookmarks(const Bookmark &a, const Bookmark &b) const;

    // Moves to the first record whose fields ("A;B") equal the values; false (and no move)
    // when there is none.
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});
    // The same search from the current record on in the current order (afterCurrent: from the
    // record after it), so that a search can go on from where it stopped; a SQL table asks its
    // server for the first match beyond the current record's key.
    bool locateFrom(const QString &fields, const QVariantList &values, LocateOptions options,
                    bool afterCurrent);
    // The resultFields of the first record matching, without moving; null when none. Several
    // result fields give a QVariantList.
    QVariant lookup(const QString &keyFields, const QVariantList &keyValues,
                    const QString &resultFields);

    // Forgets the cached lookup rows of one lookup field (or of all of them when null); they
    // are read again when next needed.
    void refreshLookupCaches(Field *only = nullptr);

    // Re-reads the rows; the current record stays current (by its key) when it still exists,
    // else the next one in order becomes current. Calculated fields are computed anew.
    void refresh();

    // ---- editing
    void insert(); // a new record before the current one
    void append(); // a new record at the end
    void edit();   // on an empty dataset: insert
    void post();
    void cancel();
    void deleteRecord();
    bool isModified() const { return m_modified; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    virtual bool canModify() const;
    // Posts a modified record, cancels an unmodified one; nothing outside the edit states.
    void checkBrowseMode();
    // Asks the controls to write their pending values into the fields.
    void updateRecord();
    // Recompute calculated and lookup fields whenever a data field of the edited record
    // changes (default true).
    bool autoCalcFields() const { return m_autoCalcFields; }
    void setAutoCalcFields(bool on) { m_autoCalcFields = on; }
    // Rows read in pages get their calculated and lookup values when one of them is first
    // read (default false: when the row is read). For costly calculations of which only the
    // rows looked at are needed; an unfiltered dataset only (a filter reads every row).
    bool deferCalcFields() const { return m_deferCalc; }
    void setDeferCalcFields(bool on) { m_deferCalc = on; }

    // ---- filter
    QString filter() const { return m_filterText; }
    // Sets the filter text; a text that is no filter raises DatabaseError and the old filter
    // stays. While filtered and open the rows are filtered anew.
    void setFilter(const QString &text);
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool filtered);
    // The one function that decides whether a row is shown while filtered (with the filter
    // text, both must accept). Setting it replaces the one before (an empty function: none)
    // and, while open and filtered, filters the rows anew.
    void setOnFilterRecord(std::function<bool(Dataset &)> handler);
    bool hasOnFilterRecord() const { return bool(m_onFilterRecord); }
    // Applies the filter, range and master values anew (keeps the current record if it passes).
    void refilter();

    // ---- order and range
    QString indexFieldNames() const { return m_indexFieldNames; }
    // The order of the rows as a field list "A;B"; changeable while open (keeps the record).
    void setIndexFieldNames(const QString &names);
    // Restricts the rows to those whose leading index fields lie from start to end (both
    // inclusive; fewer values than index fields compare that many fields).
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    bool hasRange() const { return m_hasRange; }
    QVariantList rangeStart() const { return m_rangeStart; }
    QVariantList rangeEnd() const { return m_rangeEnd; }

    // ---- master/detail
    // The detail follows the master's current record: its detail fields (by default the
    // leading index fields) equal the master's masterFields ("ID", or "A;B").
    void setMasterSource(DataSource *source);
    DataSource *masterSource() const;
    void setMasterFields(const QString &fields);
    QString masterFields() const { return m_masterFieldNames; }
    void setDetailFields(const QString &fields);
    QString detailFields() const;

    // ---- controls
    // While disabled (nestable), data sources and their links hear nothing; enabling the last
    // level tells them once that everything changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // ---- the row buffer (for the grid model)
    int bufferCount() const { return int(m_rows.size()); }
    int currentIndex() const { return m_cur; }
    // Moves to buffer row index (with the scroll events); false when out of range.
    bool setCurrentIndex(int index);
    // The value of a field in buffer row index (the edited values for the current record).
    QVariant bufferValue(int index, int fieldIndex) const;
    RowPtr bufferRow(int index) const { return m_rows.value(index); }
    // A field's value and its display (or edit) text in a given row, read as if that row were
    // the current one (the edited values for the record being edited), without moving.
    QVariant rowValue(const RowPtr &row, const Field &field) const;
    QString rowText(const RowPtr &row, const Field &field, bool displayText) const;
    // Whether rows exist after / before the buffered ones that are not read yet.
    bool hasMoreAfter() const { return isActive() && !m_atEnd; }
    bool hasMoreBefore() const { return isActive() && !m_atStart; }
    // Reads up to count further rows after (before) the buffer; returns how many came.
    int fetchMore(int count);
    int fetchMoreBefore(int count);
    void fetchAll();
    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }

    // Grows with every change of the data (open, close, post, delete, refresh): lookup caches
    // built over this dataset compare it.
    quint64 dataVersion() const { return m_dataVersion; }
    // What changes whenever a row found in this dataset could read differently: its data
    // version, and for a dataset over another one's data that one's too.
    virtual quint64 lookupVersion() const { return m_dataVersion; }
    // A field's value in the record the last post wrote, as the server stored it (keys it
    // assigned come back with the post): what a caller writing dependent rows takes, whatever
    // row the dataset stands on since.
    QVariant postedValue(const QString &fieldName) const;
    QList<DataSource *> dataSources() const;

protected:
    // ---- what derived classes supply
    // Start: from the first row; End: backward from the last; AtKey: the rows from the key on
    // forward, before it backward; AroundKey: the row of the key is in the buffer already,
    // read after it forward and before it backward, both only when asked.
    enum class Anchor
    {
        Start,
        End,
        AtKey,
        AroundKey
    };
    struct ColumnDesc
    {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;
        bool nullable = true;
    };

    // Prepares the source and calls bindColumns; after it the fields exist.
    virtual void openSource() = 0;
    virtual void closeSource() = 0;
    // Throws away the rows being read and starts reading at the anchor: the start, the end
    // (read backward), or the order key (rows from the key on forward, before it backward).
    virtual void startReading(Anchor anchor, const QVariantList &key) = 0;
    // Reads up to count raw rows (data values at their fields, nothing computed) forward after
    // the last row read or backward before the first; out is in reading order. Returns false
    // when no further rows exist in that direction.
    virtual bool readRows(bool forward, int count, QList<RowPtr> &out) = 0;
    // Whether startReading can anchor at a key and at the end.
    virtual bool canSeek() const { return false; }
    // The fields whose values order the rows uniquely (the index fields, plus the key when
    // the source can seek) and those that identify a record (key columns; none when rows are
    // only known as objects).
    virtual QList<Field *> seekFields() const;
    virtual QList<Field *> identityFields() const;
    QVariantList orderKey(const Row &row) const;
    QVariantList identityKey(const Row &row) const;
    // Writes a posted row (old: as it was read; null when inserting) and may put the stored
    // values (server keys, values changed by the server) into row; throws on failure.
    virtual void writeRow(const RowPtr &row, const Row *old, bool inserting) = 0;
    virtual void eraseRow(const RowPtr &row) = 0;
    // Finds the first row in order whose fields match (ignoreFilter: as if unfiltered); the
    // row comes computed. The default reads the buffer to the end and scans it.
    virtual RowPtr findRow(const QList<Field *> &fields, const QVariantList &values,
                           LocateOptions options, bool ignoreFilter);
    // The first matching row at the start row or after it (afterStart: beyond it) in order.
    // The default reads the buffer on from the start row and scans it.
    virtual RowPtr findRowFrom(const QList<Field *> &fields, const QVariantList &values,
                               LocateOptions options, const RowPtr &start, bool afterStart);
    // Visits every row a lookup may use: all rows of the source within range and master
    // values, regardless of the filter. The default reads the buffer to the end.
    virtual void scanAllRows(const std::function<void(const Row &)> &visit);
    // Counts the rows at the source; -1 when it cannot.
    virtual int sourceRecordCount() { return -1; }
    // Called after the filter, range, order or master values changed and before rows are
    // read again, for derived classes that build their reading from them.
    virtual void sourceConditionsChanged() {}
    // Called after this dataset wrote or deleted a row while rows remain unread.
    virtual void sourceRowsChanged() {}
    // Whether the order fields may be used (a SQL table refuses calculated fields).
    virtual void checkOrderFields(const QList<Field *> &fields) const;

    // ---- helpers for derived classes
    // Makes fields for the columns when no data field is defined, else checks that every
    // defined data field has its column and takes the column's type and size where the
    // definition left them open. Returns the index of each data field's column.
    void bindColumns(const QList<ColumnDesc> &columns);
    // A field for a column the definitions left out but the dataset needs (a key column):
    // hidden, never offered in column setup (tag 1), removed at close.
    Field *addHiddenColumnField(const ColumnDesc &column);
    QList<Field *> dataFields() const;
    // The fields the rows are ordered by: the index fields (a SQL table without them orders by
    // its key).
    virtual QList<Field *> orderFields() const;
    const QList<RowPtr> &bufferRows() const { return m_rows; }
    // The new record being inserted (in the buffer, not yet in the source).
    bool isInsertedRow(const RowPtr &row) const
    {
        return m_state == DatasetState::Insert && row == m_editRow;
    }
    RowPtr newRow() const;
    // The SQL expression of a field the filter may hand to the source (empty: evaluate on rows).
    virtual QString filterColumn(const Field &field) const;
    // Tells the base that the source applies the filter's SQL part, so that only the rest is
    // evaluated on the rows read.
    void setFilterSqlUsed(bool used) { m_filterSqlUsed = used; }
    FilterProgram *filterProgram() const;
    bool filterActive() const; // filtered with a non-empty text
    // Master values: valid() false when there is no active master; hasNull() when the detail
    // must be empty.
    struct MasterRestriction
    {
        bool active = false;
        bool empty = false;    // a master value is null: no rows at all
        QList<Field *> fields; // detail fields
        QVariantList values;   // master values
    };
    const MasterRestriction &masterRestriction() const { return m_master; }
    // Compares two rows by the order fields (nulls first).
    int compareByOrder(const Row &a, const Row &b) const;
    // Whether a row passes range and master restriction (for sources that filter in memory).
    bool passesRestrictions(const Row &row) const;
    // Computes a row's lookup and calculated fields.
    void computeFields(Row &row);
    // Computes them now for a row whose computing was deferred.
    void ensureComputed(const Row *row) const;
    bool passesClientFilter(Row &row);
    void dataEvent(DataEvent event, const EventInfo &info = {});
    [[noreturn]] void raiseError(const QString &message) const;
    static quint64 nextRowId();

private:
    friend class Field;
    friend class DataSource;
    friend class MasterLink;
    friend struct DatasetInserter;

    // field access
    const Row *activeRow() const;
    Row *writableRow();
    QVariant fieldValue(const Field &field) const;
    QVariant oldFieldValue(const Field &field) const;
    void setFieldValue(Field &field, const QVariant &value);
    void fieldLayoutChanged();
    void reindexFields();
    QVariant lookupFieldValue(Field &field, const Row &row);

    // buffer
    void checkActive() const;
    void checkCanModify() const;
    void setState(DatasetState state);
    void resetWindow(Anchor anchor, const QVariantList &key = {});
    int readIntoBuffer(bool forward, int count);
    // Moves the buffer onto the row's record; a fresh row (just read from the source) may
    // become the buffer's only row, with the rows around it read when needed.
    bool positionAt(const RowPtr &row, bool fresh = false);
    int findInBuffer(const RowPtr &row) const;
    void reloadKeeping(const RowPtr &current, bool keepWhole);
    void repositionPosted();
    int orderPosition(const Row &row) const;
    bool matchesValues(const Row &row, const QList<Field *> &fields, const QVariantList &values,
                       LocateOptions options) const;
    bool applyMasterValues(bool force);
    void masterChanged();
    void checkRequiredFields();
    void rebindFilter();
    void emitScroll(int distance);

    std::vector<std::unique_ptr<Field>> m_fields;
    DatasetState m_state = DatasetState::Inactive;
    QList<RowPtr> m_rows;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_atStart = true;                  // no rows exist before m_rows[0]
    bool m_atEnd = true;                    // no rows exist after the last buffered row
    RowPtr m_editRow;                       // the record being edited or inserted
    RowPtr m_lastPosted;                    // the record the last post wrote
    RowPtr m_oldRow;                        // the buffer row being edited
    Row *m_tempRow = nullptr;               // row of the CalcFields / Filter state
    mutable const Row *m_viewRow = nullptr; // row read by rowText
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_autoCalcFields = true;
    bool m_deferCalc = false;
    bool m_inNewRecord = false;
    int m_pageSize = 50;
    quint64 m_dataVersion = 1;

    QString m_filterText;
    bool m_filtered = false;
    std::shared_ptr<FilterProgram> m_filterProgram;
    std::function<bool(Dataset &)> m_onFilterRecord;
    bool m_filterSqlUsed = false;

    QString m_indexFieldNames;
    bool m_hasRange = false;
    QVariantList m_rangeStart, m_rangeEnd;

    QPointer<DataSource> m_masterSource;
    QString m_masterFieldNames;
    QString m_detailFieldNames;
    std::unique_ptr<MasterLink> m_masterLink;
    MasterRestriction m_master;

    int m_disableCount = 0;
    DatasetState m_disableState = DatasetState::Inactive;
    bool m_layoutChangedWhileDisabled = false;
    QList<QPointer<DataSource>> m_sources;
};

// Equality and order of field values as the dataset layer sees them (numbers numerically,
// texts exactly or without case, null equal to null and before everything).
bool valuesEqual(const QVariant &a, const QVariant &b, bool caseInsensitive = false);
int compareValues(const QVariant &a, const QVariant &b);

} // namespace ds
