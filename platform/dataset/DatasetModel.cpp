/*
 * Presents the rows buffered by a Dataset to Qt views as a flat table. ModelLink passes the data
 * source's events to the model, which keeps its own snapshot: row pointers in m_rows and field
 * indexes in m_columns. The handlers for changed rows compare that snapshot with the dataset's
 * buffer and emit the narrowest Qt signal that fits, or a full reset. The dataset may already have
 * changed when an event arrives, so view row numbers refer to the snapshot and are matched to the
 * dataset by row pointer. While the snapshot is being updated, m_busy blocks fetching.
 */
#include "platform/dataset/DatasetModel.h"

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"

#include <exception>

namespace ds {

class ModelLink : public DataLink
{
public:
    explicit ModelLink(DatasetModel *model) : m_model(model) {}
    // Called before the destructor unlinks the data source: events sent by the unlinking then find
    // no model instead of reaching one that is being destroyed.
    void release() { m_model = nullptr; }

protected:
    void activeChanged() override
    {
        if (m_model)
            m_model->rebuild();
    }
    void editingChanged() override
    {
        if (m_model)
            m_model->onRecordChanged(nullptr);
    }
    void dataSetChanged() override
    {
        if (m_model)
            m_model->onDataSetChanged();
    }
    // The distance is not used; the model finds the current row by its pointer.
    void dataSetScrolled(int) override
    {
        if (m_model)
            m_model->onScrolled();
    }
    void recordChanged(Field *field) override
    {
        if (m_model)
            m_model->onRecordChanged(field);
    }
    void layoutChanged() override
    {
        if (m_model)
            m_model->rebuild();
    }
    void rowsInserted(int first, int count) override
    {
        if (m_model)
            m_model->onRowsInserted(first, count);
    }
    void rowsRemoved(int first, int count) override
    {
        if (m_model)
            m_model->onRowsRemoved(first, count);
    }

private:
    DatasetModel *m_model;
};

DatasetModel::DatasetModel(QObject *parent)
    : QAbstractTableModel(parent), m_link(std::make_unique<ModelLink>(this))
{}

DatasetModel::~DatasetModel()
{
    m_link->release();
    m_link->setDataSource(nullptr);
}

void DatasetModel::setDataSource(DataSource *source)
{
    m_link->setDataSource(source);
    rebuild();
}

void DatasetModel::setColumnFields(const QStringList &names)
{
    if (names == m_columnNames)
        return;
    m_columnNames = names;
    rebuild();
}

DataSource *DatasetModel::dataSource() const
{
    return m_link->dataSource();
}

Dataset *DatasetModel::dataset() const
{
    return m_link->active() ? m_link->dataset() : nullptr;
}

namespace {
// A view may ask for more rows from inside a model signal, which would change the buffer in
// mid-update, so fetching is refused while the count is above zero. A count, unlike a flag, keeps
// an outer handler covered after an inner one ends.
struct Busy
{
    explicit Busy(int &n) : n(n) { ++n; }
    ~Busy() { --n; }
    int &n;
};
} // namespace

void DatasetModel::rebuild()
{
    Busy busy(m_busy);
    beginResetModel();
    m_errorRaised = false;
    m_columns.clear();
    m_rows.clear();
    if (Dataset *d = dataset()) {
        // Without named columns the visible fields are shown in dataset order. Named ones appear
        // in the order given, visible or not, and unknown names are skipped.
        if (m_columnNames.isEmpty()) {
            for (Field *f : d->fields())
                if (f->isVisible())
                    m_columns << f->index();
        } else {
            for (const QString &name : std::as_const(m_columnNames))
                if (Field *f = d->findField(name))
                    m_columns << f->index();
        }
        for (int i = 0; i < d->bufferCount(); ++i)
            m_rows << d->bufferRow(i);
    }
    endResetModel();
    onScrolled();
}

// Must run between the model's begin and end calls, since rowCount changes here.
void DatasetModel::syncRows()
{
    m_rows.clear();
    if (Dataset *d = dataset())
        for (int i = 0; i < d->bufferCount(); ++i)
            m_rows << d->bufferRow(i);
}

void DatasetModel::onDataSetChanged()
{
    Busy busy(m_busy);
    Dataset *d = dataset();
    bool same = d && d->bufferCount() == m_rows.size();
    for (int i = 0; same && i < m_rows.size(); ++i)
        same = d->bufferRow(i) == m_rows[i];
    // The same row objects in the same places need only a repaint, which keeps the views'
    // selection; a reset would lose it.
    if (same) {
        if (!m_rows.isEmpty() && !m_columns.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1));
        onScrolled();
        return;
    }
    beginResetModel();
    syncRows();
    endResetModel();
    onScrolled();
}

void DatasetModel::onRecordChanged(Field *field)
{
    const int row = currentRow();
    if (row < 0 || m_columns.isEmpty())
        return;
    int from = 0, to = int(m_columns.size()) - 1;
    // With five columns, a data field in column 2 repaints only column 2 when automatic
    // calculation is off. A field that is not shown, or no field at all, repaints columns 0 to 4.
    if (field) {
        const int c = columnOf(field);
        // Calculated and lookup fields follow their data fields: refresh the whole row.
        if (c >= 0 && field->isData() && !field->dataset()->autoCalcFields())
            from = to = c;
    }
    emit dataChanged(index(row, from), index(row, to));
}

void DatasetModel::onRowsInserted(int first, int count)
{
    Dataset *d = dataset();
    // The event fits only when the snapshot lags by exactly these rows: 10 rows held and 1
    // inserted need a buffer of 11. With 12, something else changed too, and the full comparison
    // runs instead.
    if (!d || first < 0 || first > m_rows.size() || d->bufferCount() != m_rows.size() + count) {
        onDataSetChanged();
        return;
    }
    Busy busy(m_busy);
    beginInsertRows({}, first, first + count - 1);
    syncRows();
    endInsertRows();
    onScrolled();
}

void DatasetModel::onRowsRemoved(int first, int count)
{
    Dataset *d = dataset();
    if (!d || first < 0 || first + count > m_rows.size() ||
        d->bufferCount() != m_rows.size() - count) {
        onDataSetChanged();
        return;
    }
    Busy busy(m_busy);
    beginRemoveRows({}, first, first + count - 1);
    syncRows();
    endRemoveRows();
    onScrolled();
}

void DatasetModel::onScrolled()
{
    const int row = currentRow();
    // Row numbers are compared, not records: two rows inserted above current row 3 make it 5, and
    // that is signalled although the record is the same.
    if (row == m_lastCurrent)
        return;
    m_lastCurrent = row;
    emit currentRowChanged(row);
}

Field *DatasetModel::fieldAt(int column) const
{
    Dataset *d = dataset();
    if (!d || column < 0 || column >= m_columns.size())
        return nullptr;
    return d->field(m_columns[column]);
}

int DatasetModel::columnOf(const Field *field) const
{
    return field ? int(m_columns.indexOf(field->index())) : -1;
}

int DatasetModel::currentRow() const
{
    Dataset *d = dataset();
    if (!d)
        return -1;
    const RowPtr cur = d->bufferRow(d->currentIndex());
    return cur ? int(m_rows.indexOf(cur)) : -1;
}

bool DatasetModel::setCurrentRow(int row)
{
    Dataset *d = dataset();
    if (!d || row < 0 || row >= m_rows.size())
        return false;
    // The row's number may differ between snapshot and buffer, so it is searched for by pointer. A
    // row that has left the buffer leaves -1 here, and the call returns false.
    int target = -1;
    for (int i = 0; i < d->bufferCount(); ++i)
        if (d->bufferRow(i) == m_rows[row])
            target = i;
    return target >= 0 && d->setCurrentIndex(target);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    Field *f = fieldAt(index.column());
    if (!f)
        return {};
    const RowPtr &row = m_rows[index.row()];
    // A value computed on first reading may fail (a server procedure behind a calculated
    // field) while a view paints: the cell stays empty and the error is raised again once the
    // painting is over, where the application's handler shows it; once until the rows are
    // read again, so that a repaint does not raise it over and over.
    try {
        switch (role) {
        case Qt::DisplayRole:
            return f->dataset()->rowText(row, *f, true);
        case Qt::EditRole:
            return f->dataset()->rowText(row, *f, false);
        case Qt::TextAlignmentRole:
            return int(f->alignment() | Qt::AlignVCenter);
        case FieldValueRole:
            return f->dataset()->rowValue(row, *f);
        default:
            return {};
        }
    } catch (...) {
        if (!m_errorRaised) {
            m_errorRaised = true;
            // The captured exception_ptr keeps the error alive until the event loop runs the call,
            // and Qt drops the call if the model is destroyed before that.
            QMetaObject::invokeMethod(
                const_cast<DatasetModel *>(this),
                [error = std::current_exception()] { std::rethrow_exception(error); },
                Qt::QueuedConnection);
        }
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    Field *f = fieldAt(section);
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return f->displayLabel();
    case Qt::TextAlignmentRole:
        return int(f->alignment() | Qt::AlignVCenter);
    case FieldNameRole:
        return f->name();
    case DisplayWidthRole:
        return f->displayWidth();
    default:
        return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable, standard views open no editor on these cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    Dataset *d = dataset();
    return !parent.isValid() && !m_busy && d && d->hasMoreAfter() && !d->controlsDisabled();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    // Checked again because a caller may not have asked canFetchMore first. The snapshot is not
    // touched here; it follows through the link's events.
    if (!canFetchMore(parent))
        return;
    dataset()->fetchMore(m_fetchSize);
}

// Qt's own fetchMore protocol has no call for rows before the first, so a view has to use this
// pair itself.
bool DatasetModel::canFetchMoreBefore() const
{
    Dataset *d = dataset();
    return !m_busy && d && d->hasMoreBefore() && !d->controlsDisabled();
}

void DatasetModel::fetchMoreBefore()
{
    if (canFetchMoreBefore())
        dataset()->fetchMoreBefore(m_fetchSize);
}

} // namespace ds
