// Dataset: fields, open and close, states, events to the data sources, field value access.
#include "platform/dataset/Dataset.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FilterProgram.h"
#include "platform/dataset/MasterLink.h"

#include <QDateTime>
#include <atomic>
#include <exception>

namespace ds {

// Keeps an ordered list of fields and a buffer of rows, and reads or writes a field's value in
// whichever row the current state makes active. A field's index is also its place in the values of
// a row, so the field list may change only while no rows depend on it. Opening lets the derived
// class bind its columns, settles order, filter and master values, and only then reads rows;
// closing drops the rows and the fields made for that session. State and value changes reach the
// data sources through one event function, which can be muted. Failures are thrown as
// DatabaseError, and value comparison is shared through two free functions.
bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
        return true;
    default:
        return false;
    }
}

namespace {

// Bool is left out on purpose of the numeric rules: two booleans are compared by the later
// branches, not as 0 and 1.
bool isNumberVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isIntegerVariant(const QVariant &v)
{
    return isNumberVariant(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

} // namespace

bool valuesEqual(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    // Null is settled first, so the conversions below see real values only: two nulls are equal, a
    // null and a value are not.
    const bool an = Field::isNullValue(a), bn = Field::isNullValue(b);
    if (an || bn)
        return an && bn;
    if (isNumberVariant(a) && isNumberVariant(b)) {
        // Two integers are compared as 64-bit integers, because a double holds whole numbers
        // exactly only up to 2^53. A mixed pair goes through double, so integer 3 equals 3.0.
        if (isIntegerVariant(a) && isIntegerVariant(b))
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    // Case folding applies only when both sides are texts. A text against another type falls
    // through to QVariant's own comparison at the end.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive
                                                                      : Qt::CaseSensitive) == 0;
    }
    // A plain date counts as the start of its day in local time, so it equals a date-time only
    // when that stands at the same moment.
    if ((a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime) &&
        (b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime)) {
        const QDateTime da =
            a.typeId() == QMetaType::QDate ? a.toDate().startOfDay() : a.toDateTime();
        const QDateTime db =
            b.typeId() == QMetaType::QDate ? b.toDate().startOfDay() : b.toDateTime();
        return da == db;
    }
    return a == b;
}

int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = Field::isNullValue(a), bn = Field::isNullValue(b);
    // Nulls sort before every value and tie with each other.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumberVariant(a) && isNumberVariant(b)) {
        if (isIntegerVariant(a) && isIntegerVariant(b)) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            // Compared rather than subtracted, since the difference of two 64-bit values can
            // overflow and would not fit the int result.
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime) &&
        (b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime)) {
        const QDateTime da =
            a.typeId() == QMetaType::QDate ? a.toDate().startOfDay() : a.toDateTime();
        const QDateTime db =
            b.typeId() == QMetaType::QDate ? b.toDate().startOfDay() : b.toDateTime();
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    // False sorts before true: 0 - 1 gives -1.
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    // Everything left is ordered by its text, case-sensitively. That includes a number against a
    // text: 10 against "9" compares "10" with "9" and gives -1.
    const int c = a.toString().compare(b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Dataset::Dataset(QObject *parent) : QObject(parent) {}

Dataset::~Dataset()
{
    // Data sources outlive us only as empty shells.
    const auto sources = m_sources;
    // Walks a copy of the list, so the loop stays valid if detaching a source changes m_sources.
    // The QPointer test skips sources already destroyed.
    for (const QPointer<DataSource> &s : sources)
        if (s)
            s->setDataset(nullptr);
    if (m_masterLink) {
        m_masterLink->release();
        m_masterLink->setDataSource(nullptr);
    }
}

// Ids are unique across all datasets of the process, not just within one. The first is 1, so 0 is
// never handed out, and the atomic counter lets datasets in different threads draw from it.
quint64 Dataset::nextRowId()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

void Dataset::raiseError(const QString &message) const
{
    throw DatabaseError(message);
}

// ---------------------------------------------------------------- fields

Field *Dataset::addField(const FieldDef &def)
{
    if (isActive())
        raiseError(tr("Нельзя добавить поле '%1' в открытый набор данных '%2'.")
                       .arg(def.name, objectName()));
    if (def.name.trimmed().isEmpty())
        raiseError(tr("У поля набора данных '%1' нет имени.").arg(objectName()));
    // findField ignores case and outer spaces, so "Id" is refused when "ID" exists. Later lookups
    // by name rely on this uniqueness.
    if (findField(def.name))
        raiseError(tr("Поле '%1' уже есть в наборе данных '%2'.").arg(def.name, objectName()));
    m_fields.push_back(std::make_unique<Field>(this, def));
    reindexFields();
    // The dataset owns the field. The pointer stays good when the vector grows, because only the
    // unique_ptr moves; it ends when the field is removed.
    return m_fields.back().get();
}

// Not all or nothing: when one definition is refused, those added before it stay.
void Dataset::addFields(const QList<FieldDef> &defs)
{
    for (const FieldDef &d : defs)
        addField(d);
}

void Dataset::clearFields()
{
    if (isActive())
        raiseError(tr("Нельзя удалить поля открытого набора данных '%1'.").arg(objectName()));
    m_fields.clear();
}

Field *Dataset::field(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        return nullptr;
    return m_fields[size_t(index)].get();
}

QList<Field *> Dataset::fields() const
{
    QList<Field *> out;
    out.reserve(int(m_fields.size()));
    for (const auto &f : m_fields)
        out << f.get();
    return out;
}

Field *Dataset::findField(const QString &name) const
{
    const QString n = name.trimmed();
    for (const auto &f : m_fields)
        if (f->name().compare(n, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field *Dataset::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        raiseError(tr("Поле '%1' не найдено в наборе данных '%2'.").arg(name, objectName()));
    return f;
}

// Keeps the order of the names, which callers match by position with lists of values. Empty parts
// and spaces are dropped, so "A;; B" gives A and B.
QList<Field *> Dataset::fieldList(const QString &names) const
{
    QList<Field *> out;
    for (const QString &n : names.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            out << fieldByName(n.trimmed());
    return out;
}

QVariant Dataset::value(const QString &fieldName) const
{
    return fieldByName(fieldName)->value();
}

QList<Field *> Dataset::dataFields() const
{
    QList<Field *> out;
    for (const auto &f : m_fields)
        if (f->isData())
            out << f.get();
    return out;
}

// Must follow each insertion into or removal from m_fields. A stale index would make a field read
// another field's value from the rows.
void Dataset::reindexFields()
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = int(i);
}

void Dataset::fieldLayoutChanged()
{
    dataEvent(DataEvent::LayoutChange);
}

void Dataset::bindColumns(const QList<ColumnDesc> &columns)
{
    bool anyData = false;
    for (const auto &f : m_fields)
        anyData = anyData || f->isData();
    // With no data field defined, the columns themselves become fields, in column order and ahead
    // of the calculated and lookup fields already there. They are marked dynamic, so close removes
    // them and the next open builds them afresh.
    if (!anyData) {
        std::vector<std::unique_ptr<Field>> made;
        for (const ColumnDesc &c : columns) {
            FieldDef def;
            def.name = c.name;
            def.type = c.type;
            def.size = c.size;
            auto f = std::make_unique<Field>(this, def);
            f->m_dynamic = true;
            made.push_back(std::move(f));
        }
        for (auto &f : m_fields)
            made.push_back(std::move(f));
        m_fields = std::move(made);
        reindexFields();
        return;
    }
    for (const auto &f : m_fields) {
        if (!f->isData())
            continue;
        const ColumnDesc *col = nullptr;
        for (const ColumnDesc &c : columns)
            if (c.name.compare(f->name(), Qt::CaseInsensitive) == 0)
                col = &c;
        if (!col)
            raiseError(tr("Поле '%1' не найдено в источнике данных набора '%2'.")
                           .arg(f->name(), objectName()));
        // Only what the definition left open is filled in; a type or size given there wins over
        // the column's. The filled values stay in the definition after close.
        if (f->m_def.type == FieldType::Unknown)
            f->m_def.type = col->type;
        if (f->m_def.size == 0)
            f->m_def.size = col->size;
    }
}

Field *Dataset::addHiddenColumnField(const ColumnDesc &column)
{
    FieldDef def;
    def.name = column.name;
    def.type = column.type;
    def.size = column.size;
    def.visible = false;
    def.tag = 1;
    // Added at the end, so the indexes of the existing fields do not move. It has to happen before
    // rows are made, as newRow sizes them by the field count of that moment.
    m_fields.push_back(std::make_unique<Field>(this, def));
    m_fields.back()->m_dynamic = true;
    reindexFields();
    return m_fields.back().get();
}

// The values start as invalid QVariants, one per field, and the id is drawn here so that each new
// row differs even when its values do not.
RowPtr Dataset::newRow() const
{
    auto row = std::make_shared<Row>();
    row->values.resize(fieldCount());
    row->id = nextRowId();
    return row;
}

// ---------------------------------------------------------------- open and close

void Dataset::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

void Dataset::open()
{
    if (isActive())
        return;
    // Called outside the try: an exception from the handler stops the opening before anything
    // needs undoing.
    if (events.beforeOpen)
        events.beforeOpen(*this);
    try {
        openSource();
        for (const auto &f : m_fields) {
            if (!f->isLookup())
                continue;
            const LookupDef &lk = f->lookup();
            if (!lk.dataset)
                raiseError(tr("У поля подстановки '%1' не задан набор данных.").arg(f->name()));
            // A lookup field left without a type takes its result field's.
            if (f->m_def.type == FieldType::Unknown)
                if (Field *result = lk.dataset->findField(lk.resultField)) {
                    f->m_def.type = result->type();
                    if (f->m_def.size == 0)
                        f->m_def.size = result->size();
                }
        }

        orderFields(); // checks the index field names
        rebindFilter();
        // The state turns to Browse before the first rows are read, so the steps below already
        // work on an active dataset. Master values come before sourceConditionsChanged, which lets
        // derived classes build their reading from them, and resetWindow reads last.
        m_state = DatasetState::Browse;
        m_modified = false;
        ++m_dataVersion;
        applyMasterValues(true);
        sourceConditionsChanged();
        resetWindow(Anchor::Start);
    } catch (...) {
        // Any failure puts the dataset back to closed: no rows, source closed, dynamic fields
        // gone. Defined fields stay, so open can be tried again.
        m_state = DatasetState::Inactive;
        m_rows.clear();
        m_cur = -1;
        try {
            closeSource();
        } catch (const std::exception &) {
            // The open's own error, raised again below, is the one the caller hears; a close
            // that fails as well adds nothing to it.
        }
        // Runs from the end, so an erase does not shift the fields still to be visited.
        for (size_t i = m_fields.size(); i-- > 0;)
            if (m_fields[i]->m_dynamic)
                m_fields.erase(m_fields.begin() + long(i));
        reindexFields();
        throw;
    }
    // Listeners hear of the opening only after the rows are in place. An exception from a handler
    // from here on leaves the dataset open.
    dataEvent(DataEvent::UpdateState);
    if (events.afterOpen)
        events.afterOpen(*this);
    if (!isEmpty() && events.afterScroll)
        events.afterScroll(*this);
}

void Dataset::close()
{
    if (!isActive())
        return;
    // A handler that throws here prevents the close, as nothing has been changed yet.
    if (events.beforeClose)
        events.beforeClose(*this);
    // Set first, so that activeRow returns nothing while the rows are being dropped and no field
    // reads from a released row.
    m_state = DatasetState::Inactive;
    m_editRow.reset();
    m_lastPosted.reset();
    m_oldRow.reset();
    m_modified = false;
    m_rows.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_atStart = m_atEnd = true;
    ++m_dataVersion;
    closeSource();
    bool hadDynamic = false;
    for (size_t i = m_fields.size(); i-- > 0;) {
        if (m_fields[i]->m_dynamic) {
            m_fields.erase(m_fields.begin() + long(i));
            hadDynamic = true;
        }
    }
    // Remaining lookup fields forget what they found, so the next open looks values up anew.
    for (const auto &f : m_fields) {
        f->m_lookupCacheValid = false;
        f->m_foundLookups.clear();
    }
    reindexFields();
    Q_UNUSED(hadDynamic);
    dataEvent(DataEvent::UpdateState);
    if (events.afterClose)
        events.afterClose(*this);
}

void Dataset::checkActive() const
{
    if (!isActive())
        raiseError(tr("Набор данных '%1' закрыт.").arg(objectName()));
}

void Dataset::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

bool Dataset::canModify() const
{
    return !m_readOnly;
}

void Dataset::checkCanModify() const
{
    if (!canModify())
        raiseError(tr("Набор данных '%1' нельзя изменять.").arg(objectName()));
}

// Setting the same state again sends no event. open and close set m_state directly instead,
// because they must finish their work before listeners hear of it.
void Dataset::setState(DatasetState state)
{
    if (state == m_state)
        return;
    m_state = state;
    dataEvent(DataEvent::UpdateState);
}

// ---------------------------------------------------------------- events to data sources

QList<DataSource *> Dataset::dataSources() const
{
    QList<DataSource *> out;
    for (const QPointer<DataSource> &s : m_sources)
        if (s)
            out << s.data();
    return out;
}

void Dataset::dataEvent(DataEvent event, const EventInfo &info)
{
    // Events are dropped here, not queued. Only a layout change is remembered, since
    // enableControls must then announce more than changed data.
    if (m_disableCount > 0) {
        if (event == DataEvent::LayoutChange)
            m_layoutChangedWhileDisabled = true;
        return;
    }
    if (m_inNewRecord && (event == DataEvent::FieldChange || event == DataEvent::RecordChange))
        return;
    // A listener may detach or destroy sources while it is being told. The copy keeps the loop
    // valid, and the second test skips a source that has left the list meanwhile.
    const auto sources = m_sources;
    for (const QPointer<DataSource> &s : sources)
        if (s && m_sources.contains(s))
            s->dataEvent(event, info);
}

void Dataset::disableControls()
{
    // Only the outermost call records the state; a nested one must not overwrite what
    // enableControls later compares with.
    if (m_disableCount == 0) {
        m_disableState = m_state;
        m_layoutChangedWhileDisabled = false;
    }
    ++m_disableCount;
}

void Dataset::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    // A state change is told before the data. If the dataset was opened or closed meanwhile,
    // UpdateState is the only event; if it was active at both ends, one further event covers all
    // that happened.
    if (m_disableState != m_state)
        dataEvent(DataEvent::UpdateState);
    if (m_disableState != DatasetState::Inactive && m_state != DatasetState::Inactive)
        dataEvent(m_layoutChangedWhileDisabled ? DataEvent::LayoutChange
                                               : DataEvent::DataSetChange);
}

// ---------------------------------------------------------------- field values

const Row *Dataset::activeRow() const
{
    // The row set by rowText comes before any state, which lets a field format a row other than
    // the current one without moving.
    if (m_viewRow)
        return m_viewRow;
    switch (m_state) {
    case DatasetState::CalcFields:
    // While fields are computed or a filter is judged, reads go to the row being worked on, not to
    // the current record.
    case DatasetState::Filter:
        return m_tempRow;
    case DatasetState::Edit:
    case DatasetState::Insert:
        return m_editRow.get();
    case DatasetState::Browse:
        return (m_cur >= 0 && m_cur < m_rows.size()) ? m_rows[m_cur].get() : nullptr;
    case DatasetState::Inactive:
        break;
    }
    return nullptr;
}

QVariant Dataset::fieldValue(const Field &field) const
{
    const Row *r = activeRow();
    if (!r || field.index() < 0 || field.index() >= r->values.size())
        return {};
    // Deferred rows get their calculated and lookup values on first reading, so this must come
    // before the value is taken.
    if (!field.isData())
        ensureComputed(r);
    return r->values[field.index()];
}

// While editing this is the value before the edit, a new record has none, and in the other states
// old and current value are the same.
QVariant Dataset::oldFieldValue(const Field &field) const
{
    const Row *r = nullptr;
    if (m_state == DatasetState::Edit)
        r = m_oldRow.get();
    else if (m_state == DatasetState::Insert)
        return {};
    else
        r = activeRow();
    if (!r || field.index() < 0 || field.index() >= r->values.size())
        return {};
    if (!field.isData())
        ensureComputed(r);
    return r->values[field.index()];
}

QVariant Dataset::bufferValue(int index, int fieldIndex) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const Row *r = m_rows[index].get();
    // Only Edit needs the swap: the buffer still holds the unedited row then, whereas a record
    // being inserted stands in the buffer itself.
    if (index == m_cur && m_state == DatasetState::Edit && m_editRow)
        r = m_editRow.get();
    if (fieldIndex < 0 || fieldIndex >= r->values.size())
        return {};
    if (const Field *f = field(fieldIndex); f && !f->isData())
        ensureComputed(r);
    return r->values[fieldIndex];
}

QVariant Dataset::rowValue(const RowPtr &row, const Field &field) const
{
    if (!row || field.index() < 0)
        return {};
    // Both the original and the edited row lead to the edited one, so a caller holding either sees
    // the pending values.
    const Row *r =
        (isEditing() && (row == m_oldRow || row == m_editRow)) ? m_editRow.get() : row.get();
    if (!field.isData())
        ensureComputed(r);
    return r->values.value(field.index());
}

QString Dataset::rowText(const RowPtr &row, const Field &field, bool displayText) const
{
    if (!row || field.index() < 0)
        return {};
    const Row *r =
        (isEditing() && (row == m_oldRow || row == m_editRow)) ? m_editRow.get() : row.get();
    if (!field.isData())
        ensureComputed(r);
    // The earlier value is kept and put back, also after an exception. Otherwise nested calls
    // would lose their row, and later field reads would go on using this one.
    const Row *saved = m_viewRow;
    m_viewRow = r;
    QString text;
    try {
        text = displayText ? field.displayText() : field.editText();
    } catch (...) {
        m_viewRow = saved;
        throw;
    }
    m_viewRow = saved;
    return text;
}

void Dataset::setFieldValue(Field &field, const QVariant &value)
{
    switch (m_state) {
    case DatasetState::CalcFields:
        // Calculations may fill calculated and lookup fields only; changing stored data here would
        // alter a record nobody is editing.
        if (field.isData())
            raiseError(
                tr("Поле '%1' нельзя изменить при расчете полей.").arg(field.displayLabel()));
        m_tempRow->values[field.index()] = field.convert(value);
        return;
    case DatasetState::Edit:
    case DatasetState::Insert:
        break;
    case DatasetState::Filter:
        raiseError(tr("Поле '%1' нельзя изменить при фильтрации.").arg(field.displayLabel()));
        break;
    default:
        raiseError(tr("Набор данных '%1' не находится в режиме редактирования.").arg(objectName()));
    }
    if (field.isReadOnly() && field.isData())
        raiseError(tr("Поле '%1' нельзя изменить.").arg(field.displayLabel()));
    if (field.isLookup()) {
        // Choosing a lookup value sets the key fields to the lookup row's keys.
        const LookupDef &lk = field.lookup();
        const QList<Field *> keys = fieldList(lk.keyFields);
        QVariantList keyValues;
        if (!Field::isNullValue(value)) {
            // The lookup runs in reverse: it searches the result field for the chosen value and
            // returns the key fields. With keys "A;B" and a found list of 7 and 2, A becomes 7 and
            // B becomes 2.
            const QVariant found = lk.dataset->lookup(lk.resultField, {value}, lk.lookupKeyFields);
            if (Field::isNullValue(found))
                raiseError(tr("Значение '%1' не найдено для поля '%2'.")
                               .arg(value.toString(), field.displayLabel()));
            keyValues = keys.size() > 1 ? found.toList() : QVariantList{found};
        }
        // For a null value the list is empty and value(i) yields an invalid QVariant, so clearing
        // the lookup field clears all its keys.
        for (int i = 0; i < keys.size(); ++i)
            keys[i]->setValue(keyValues.value(i));
        return;
    }
    m_editRow->values[field.index()] = field.convert(value);
    // Only a data field marks the record as modified and starts a recalculation. Computing comes
    // before the event, so listeners already read the new calculated values.
    if (field.isData()) {
        m_modified = true;
        if (m_autoCalcFields)
            computeFields(*m_editRow);
    }
    EventInfo info;
    info.field = &field;
    dataEvent(DataEvent::FieldChange, info);
}

} // namespace ds
