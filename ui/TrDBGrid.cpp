// TrDBGrid: binding, columns, the current record, keys and mouse, double-click.
#include "ui/TrDBGrid.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/DatasetModel.h"
#include "platform/dataset/Field.h"
#include "ui/DataSetAction.h"
#include "ui/TrDBGridCtlsForm.h"
#include "ui/TrDBGridDelegate.h"
#include "ui/TrDBGridFixedView.h"
#include "ui/TrDBGridIndicator.h"
#include "ui/TrDBGridModel.h"
#include "ui/TrDBGridTitles.h"
#include "ui/TrSetupFields.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

// Stacks the view on m_model, which is built over m_datasetModel. The dataset model holds the
// source and the current row; m_model is what the view and its headers show.
TrDBGrid::TrDBGrid(QWidget *parent) : QTableView(parent)
{
    m_datasetModel = new ds::DatasetModel(this);
    m_model = new TrDBGridModel(this, m_datasetModel);
    m_titles = new TrDBGridTitles(this);
    m_indicator = new TrDBGridIndicator(this);
    setHorizontalHeader(m_titles);
    setVerticalHeader(m_indicator);
    setModel(m_model);
    setItemDelegate(new TrDBGridDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    m_indicator->setSectionResizeMode(QHeaderView::Interactive);

    // Connected after setModel, where the view connects its own handlers: those run first, so
    // these slots find the view already adapted to the change.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TrDBGrid::onModelReset);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TrDBGrid::syncCurrentFromDataset);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TrDBGrid::syncCurrentFromDataset);
    connect(m_model, &QAbstractItemModel::dataChanged, m_indicator->viewport(),
            qOverload<>(&QWidget::update));
    connect(m_datasetModel, &ds::DatasetModel::currentRowChanged, this,
            &TrDBGrid::syncCurrentFromDataset);
    connect(m_titles, &QHeaderView::sectionResized, this, &TrDBGrid::onSectionResized);
    connect(m_titles, &QHeaderView::sectionClicked, this, &TrDBGrid::onTitleClicked);
    connect(m_indicator, &QHeaderView::sectionResized, this, &TrDBGrid::onRowResized);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, &TrDBGrid::fetchBeforeAtTop);

    m_setup = new TrSetupFields(this);
    m_setup->setDBGrid(this);

    // A font whose line needs more than the standard row gets rows as high as its line.
    const int line = QFontMetrics(font()).height();
    // A line of 15 pixels gives rows of 17, a line of 22 gives rows of 22.
    m_rowHeight = qMax(17, line);
    applyRowHeight();
    relayout();
}

TrDBGrid::~TrDBGrid()
{
    // The models and the setup go with the grid's children, after the view: nothing they say
    // on the way may reach the grid.
    m_model->disconnect(this);
    m_datasetModel->disconnect(this);
}

// ---------------------------------------------------------------- data

ds::DataSource *TrDBGrid::dataSource() const
{
    return m_datasetModel->dataSource();
}

void TrDBGrid::setDataSource(ds::DataSource *source)
{
    // Setting the same source again must not load the saved setup over the columns as they are
    // now.
    if (source == dataSource())
        return;
    m_datasetModel->setDataSource(source);
    m_setup->setDataSource(source);
    if (source) {
        // The source and the key are both in place before the setup is loaded. A null source loads
        // nothing and only clears the current cell below.
        m_setup->setRegKey(m_regKey);
        m_setup->loadSetup();
    }
    syncCurrentFromDataset();
}

ds::Dataset *TrDBGrid::dataset() const
{
    return m_datasetModel->dataset();
}

void TrDBGrid::setRegKey(const QString &key)
{
    if (key == m_regKey)
        return;
    // Kept here as well, because setDataSource passes the key on again just before it loads the
    // setup.
    m_regKey = key;
    m_setup->setRegKey(key);
}

// ---------------------------------------------------------------- columns

TrDBGridColumn TrDBGrid::defaultColumn(const ds::Field *field) const
{
    TrDBGridColumn c;
    // Without a field the name stays empty, which restoreColumnDefaults takes as the sign that
    // there are no defaults.
    if (!field)
        return c;
    c.fieldName = field->name();
    c.title = field->displayLabel();
    // The vertical bits are masked off. Whatever is neither right nor centred, justified text
    // included, becomes left-aligned.
    const Qt::Alignment h = field->alignment() & Qt::AlignHorizontal_Mask;
    c.alignment = (h & Qt::AlignRight)     ? Qt::AlignRight
                  : (h & Qt::AlignHCenter) ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
    c.font = font();
    c.color = gridcolor::clWindow;
    c.fontColor = gridcolor::clWindowText;
    const QFontMetrics fm(font());
    // A character of the display width is as wide as a digit at least: dates, numbers and
    // codes, which fill their width, are shown whole in fonts whose average is narrower. The
    // cell's text margins come on top.
    const int avg = qMax(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // For a display width of 10, avg 8 and margins 6 this gives 80 - 4 + 3 + 6 = 85. A title 100
    // pixels wide then raises it to 104, and the grid line is added last.
    int width = field->displayWidth() * avg - avg / 2 + 3 + margins;
    width = qMax(width, QFontMetrics(titleFont()).horizontalAdvance(c.title) + 4);
    c.width = width + gridLineWidth();
    return c;
}

void TrDBGrid::restoreColumnDefaults(int index)
{
    if (index < 0 || index >= m_columns.size())
        return;
    const TrDBGridColumn d = defaultColumn(columnField(index));
    // A column whose field cannot be found keeps its present settings instead of losing its name.
    if (d.fieldName.isEmpty())
        return;
    m_columns[index] = d;
    // The column still shows the same field, so a refresh of looks and layout is enough and the
    // model need not reset.
    columnsChanged(false);
}

ds::Field *TrDBGrid::columnField(int index) const
{
    ds::Dataset *d =
        m_datasetModel->dataSource() ? m_datasetModel->dataSource()->dataset() : nullptr;
    if (!d || index < 0 || index >= m_columns.size())
        return nullptr;
    return d->findField(m_columns[index].fieldName);
}

int TrDBGrid::columnOfField(const QString &fieldName) const
{
    // Names are compared without regard to case and the first match wins, so a second column of
    // the same field is not found here.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TrDBGridColumn *TrDBGrid::columnForModelColumn(int modelColumn) const
{
    const ds::Field *f = m_datasetModel->fieldAt(modelColumn);
    if (!f)
        return nullptr;
    const int i = columnOfField(f->name());
    // The pointer leads into m_columns and is good only until that list is changed.
    return i >= 0 ? &m_columns[i] : nullptr;
}

int TrDBGrid::modelColumnOf(int index) const
{
    if (index < 0 || index >= m_columns.size())
        return -1;
    // The way back from a position in m_columns to a model column. The two are matched by field
    // name, as their numbering may differ; -1 means the model does not show the field.
    for (int c = 0; c < m_datasetModel->columnCount(); ++c)
        if (const ds::Field *f = m_datasetModel->fieldAt(c))
            if (f->name().compare(m_columns[index].fieldName, Qt::CaseInsensitive) == 0)
                return c;
    return -1;
}

void TrDBGrid::setColumns(const QList<TrDBGridColumn> &columns)
{
    m_columns = columns;
    // Set before columnsChanged, which passes the names to the model only for customized columns.
    // It also keeps onModelReset from replacing them by defaults.
    m_customized = true;
    columnsChanged(true);
}

void TrDBGrid::setColumn(int index, const TrDBGridColumn &column)
{
    if (index < 0 || index >= m_columns.size())
        return;
    // Compared before the assignment overwrites the old name. New looks alone need only a
    // relayout, another field needs other model columns.
    const bool fieldChanged = column.fieldName != m_columns[index].fieldName;
    m_columns[index] = column;
    m_customized = true;
    columnsChanged(fieldChanged);
}

void TrDBGrid::addColumn(const TrDBGridColumn &column)
{
    m_columns.append(column);
    m_customized = true;
    columnsChanged(true);
}

void TrDBGrid::removeColumn(int index)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns.removeAt(index);
    m_customized = true; // the grid's own columns, even when none is left
    columnsChanged(true);
}

void TrDBGrid::moveColumn(int from, int to)
{
    if (from < 0 || from >= m_columns.size() || to < 0 || to >= m_columns.size() || from == to)
        return;
    // Moving 0 to 2 turns A, B, C into B, C, A; the model then gets the names in the new order.
    m_columns.move(from, to);
    m_customized = true;
    columnsChanged(true);
}

void TrDBGrid::clearColumns()
{
    // Cleared first, since both ways below lead to onModelReset, which rebuilds only columns that
    // are not customized. With the list emptied too, no old looks are carried over.
    m_customized = false;
    m_columns.clear();
    if (m_datasetModel->columnFields().isEmpty())
        onModelReset(); // the default columns of the fields the model shows
    else
        m_datasetModel->setColumnFields({}); // resets the model, which rebuilds the columns
}

void TrDBGrid::columnsChanged(bool fieldsChanged)
{
    if (fieldsChanged && m_customized) {
        QStringList names;
        for (const TrDBGridColumn &c : std::as_const(m_columns))
            names << c.fieldName;
        // An empty list would bring back the default fields, as clearColumns uses it.
        if (names.isEmpty())
            names << QString(); // a name of no field: the model shows no column at all
        // Names the model already has would cause no reset, so that case goes on to the plain
        // refresh below.
        if (names != m_datasetModel->columnFields()) {
            m_datasetModel->setColumnFields(names); // the model resets: onModelReset lays out
            return;
        }
    }
    m_model->columnsChanged();
    relayout();
}

void TrDBGrid::onModelReset()
{
    if (!m_customized) {
        // Default columns follow the visible fields; the ones that stay keep their looks.
        QList<TrDBGridColumn> columns;
        // Built in a separate list because m_columns is still searched for the old looks. When the
        // fields go from A, B to B, C, column B keeps its width and colours, C gets defaults and A
        // is dropped.
        for (int c = 0; c < m_datasetModel->columnCount(); ++c) {
            const ds::Field *f = m_datasetModel->fieldAt(c);
            const int old = f ? columnOfField(f->name()) : -1;
            columns << (old >= 0 ? m_columns[old] : defaultColumn(f));
        }
        m_columns = columns;
    }
    // Laid out before the current cell is restored, because that scrolls by the column sizes.
    relayout();
    syncCurrentFromDataset();
}

// ---------------------------------------------------------------- current record

void TrDBGrid::syncCurrentFromDataset()
{
    // The selection changes below come back through currentChanged, which must not take them for a
    // move by the user. The flag stops that and any nested sync.
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_datasetModel->currentRow();
    const int column = qMax(0, currentIndex().column());
    if (row < 0 || m_model->columnCount() == 0) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        // The user's column is kept across records. If the grid now has fewer columns it is
        // clamped: column 4 of a three-column model becomes 2.
        const QModelIndex index = m_model->index(row, qMin(column, m_model->columnCount() - 1));
        // The same index is set again when its selection was lost, for example after a reset.
        if (index != currentIndex() || !selectionModel()->isSelected(index)) {
            QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
            if (rowSelect())
                flags |= QItemSelectionModel::Rows;
            selectionModel()->setCurrentIndex(index, flags);
        }
        if (isVisible())
            scrollTo(index);
    }
    // The indicator is a header with its own viewport, so repainting the rows does not reach it.
    m_indicator->viewport()->update();
    m_syncing = false;
}

void TrDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // A move within the dataset's current row concerns only the view. Changes made by
    // syncCurrentFromDataset end here too.
    if (m_syncing || !current.isValid() || current.row() == m_datasetModel->currentRow())
        return;
    // The user moved to another row: the dataset follows (it may refuse, e.g. when the record
    // being edited cannot be posted; then the grid goes back to the dataset's record).
    try {
        m_datasetModel->setCurrentRow(current.row());
    } catch (...) {
        syncCurrentFromDataset();
        throw;
    }
    // Also needed after a successful move, so that the selection shows the row the dataset ended
    // on.
    syncCurrentFromDataset();
}

void TrDBGrid::keyboardSearch(const QString &)
{
    // Typing in a grid neither edits nor searches.
}

void TrDBGrid::keyPressEvent(QKeyEvent *event)
{
    ds::Dataset *d = dataset();
    // These keys go to the dataset because the model may hold only part of the records. Control is
    // tested as one bit, so Ctrl+Shift+Home works as well.
    if (d && (event->modifiers() & Qt::ControlModifier) &&
        (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        if (event->key() == Qt::Key_Home)
            d->first();
        else
            d->last();
        event->accept();
        return;
    }
    // Here Control must be the only modifier. The key is accepted even when deletion is not
    // allowed, so that it goes neither to the view nor to the parent.
    if (d && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        if (!m_readOnly && !d->isEmpty() && d->canModify())
            DataSetAction(d, nullptr, m_confirmDelete ? tbaConfirmDelete : tbaDelete);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TrDBGrid::repaintRows()
{
    // The fixed columns are drawn by a view of their own, which has to be repainted along with the
    // main one.
    viewport()->update();
    if (m_fixedView)
        m_fixedView->viewport()->update();
}

void TrDBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The current row is drawn in the strong colour only while the grid has the focus.
    repaintRows();
}

void TrDBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    repaintRows();
    ds::Dataset *d = dataset();
    // Only a new record without changes is dropped. One with input, or an existing record being
    // edited, stays as it is.
    if (!m_cancelOnExit || !d || d->state() != ds::DatasetState::Insert || d->isModified())
        return;
    // Switching to another window or opening a popup such as a context menu does not count as
    // leaving the grid.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    d->cancel();
}

void TrDBGrid::fetchBeforeAtTop(int value)
{
    if (value != verticalScrollBar()->minimum() || !m_datasetModel->canFetchMoreBefore())
        return;
    const int before = m_model->rowCount();
    m_datasetModel->fetchMoreBefore();
    const int added = m_model->rowCount() - before;
    // The earlier rows come in above, and with scrolling per item the bar counts rows. After 50
    // new rows the value 50 puts the former top row back on top; being off the minimum, it does
    // not trigger another fetch.
    if (added > 0)
        verticalScrollBar()->setValue(added);
}

// ---------------------------------------------------------------- mouse and titles

ds::Field *TrDBGrid::selectedField() const
{
    return m_model->fieldAt(currentIndex().column());
}

ds::Field *TrDBGrid::mouseField() const
{
    return m_model->fieldAt(m_mouseColumn);
}

void TrDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Stored before the base class emits its click signals, as their handlers may ask mouseField.
    // A release outside the cells stores -1.
    m_mouseColumn = index.isValid() ? index.column() : -1;
    QTableView::mouseReleaseEvent(event);
}

void TrDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click lies where the first click was released.
    const QModelIndex index = indexAt(event->position().toPoint());
    m_mouseColumn = index.isValid() ? index.column() : -1;
    // The base class emits doubleClicked, so directly connected handlers have run by the time
    // dblClick decides whether the default is wanted.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        dblClick();
}

void TrDBGrid::onTitleClicked(int logical)
{
    // The header reports a model column, while the signal carries the position in m_columns, or -1
    // when no column shows that field.
    const ds::Field *f = m_datasetModel->fieldAt(logical);
    const int column = f ? columnOfField(f->name()) : -1;
    emit titleClick(column, m_datasetModel->fieldAt(logical));
}

void TrDBGrid::setSortMarker(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // The caller counts in m_columns, the header in model columns. A column the model does not
    // show hides the marker, though m_sortColumn still remembers it.
    const int logical = modelColumnOf(column);
    if (logical >= 0) {
        m_titles->setSortIndicatorShown(true);
        m_titles->setSortIndicator(logical, order);
    } else {
        m_titles->setSortIndicatorShown(false);
    }
    m_titles->viewport()->update();
    if (m_fixedView)
        m_fixedView->titles()->viewport()->update();
}

void TrDBGrid::setOnApplyCellAttribute(ApplyCellAttribute handler)
{
    m_applyCellAttribute = std::move(handler);
    viewport()->update();
}

bool TrDBGrid::hasDblClickHandler() const
{
    return bool(m_onDblClick) ||
           isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked));
}

void TrDBGrid::dblClick()
{
    // The set handler comes first, then a connected signal, and the default only when there is
    // neither, so one double-click is not answered twice.
    if (m_onDblClick) {
        m_onDblClick(this);
        return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked)))
        return; // the owner's handler of the signal has run
    defaultDblClick();
}

void TrDBGrid::defaultDblClick()
{
    // The field under the mouse counts, not the one of the current cell; they differ when the
    // double-click hits an empty area.
    ds::Field *field = mouseField();
    ds::Dataset *d = dataset();
    if (!field || !d || !d->isActive())
        return;
    switch (field->type()) {
    case ds::FieldType::Boolean:
        if (m_displayBoolean && !m_readOnly && field->canModify()) {
            // The dataset must be in an editing state before the value is written. The toggled
            // record is not posted here, so it can still be cancelled.
            if (!d->isEditing())
                d->edit();
            field->setValue(!field->asBoolean());
        }
        break;
    case ds::FieldType::Blob:
    case ds::FieldType::Memo: {
        // Viewing needs no editing: only a grid that may change the data starts it.
        if (!m_readOnly && d->canModify() && !d->isEditing())
            d->edit();
        TrDBGridCtlsForm viewer(field, this);
        viewer.exec();
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- events

void TrDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Automatic size takes precedence; automatic width is applied only when the first is off.
    if (m_autoSize)
        applyAutoSize();
    else if (m_autoWidth)
        applyAutoWidth();
    // Comes last, so that the fixed view is synchronized with the column widths just applied.
    if (m_fixedView)
        m_fixedView->sync();
}

void TrDBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        const int line = QFontMetrics(font()).height();
        // A line of 20 pixels makes the default row height 20; at 17 or less only the layout is
        // redone.
        if (line > 17)
            setDefaultRowHeight(line);
        else
            relayout();
    }
}

void TrDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The view recalculates its geometry without a resize too, for instance when a header changes,
    // and the fixed view has to follow then as well.
    if (m_fixedView)
        m_fixedView->sync();
}

void TrDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!m_fixedView || m_fixedCols <= 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The base class may scroll sideways to a column that the fixed view shows anyway. The
    // position is remembered so that only the vertical part of the scroll stays.
    const int h = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < m_fixedCols) {
        horizontalScrollBar()->setValue(h); // fixed columns are always in sight
        return;
    }
    const int covered = m_fixedView->fixedWidth();
    const QRect r = visualRect(index);
    // The base class takes a cell hidden behind the fixed columns for visible. With 120 pixels
    // covered and the cell at 50, the bar goes back by 70 and the cell starts right beside them.
    // This relies on horizontal scrolling per pixel.
    if (r.left() < covered)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (covered - r.left()));
}
