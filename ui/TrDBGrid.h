#pragma once
// The data grid of every window: rows are the records of a dataset, columns its visible fields
// (the default columns) or the grid's own columns, chosen, ordered and formatted by the user
// through the column setup it owns (TrSetupFields, stored per grid in the registry). The
// selected row follows the dataset's current record and moves it; the grid never edits in
// place and never starts editing by typing. It keeps one row height for all rows, sizes its
// title row from the title font (or wraps long titles over several lines), can size columns
// from their text or to fill its width, can draw memo, boolean and picture fields, lets an
// owner's handler colour each data cell, keeps columns fixed at the left, and opens a viewer
// for memo and picture fields on double-click when the owner has no handler of its own.

#include "ui/TrCellCanvas.h"
#include "ui/TrDBGridColumn.h"

#include <QList>
#include <QTableView>
#include <functional>
#include <memory>

namespace ds {
class DataSource;
class Dataset;
class DatasetModel;
class Field;
} // namespace ds

class TrDBGridFixedView;
class TrDBGridIndicator;
class TrDBGridModel;
class TrDBGridTitles;
class TrSetupFields;

class TrDBGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(QString RegKey READ regKey WRITE setRegKey)
    Q_PROPERTY(bool DefaultDrawing READ defaultDrawing WRITE setDefaultDrawing)
    Q_PROPERTY(bool GridAutoSize READ gridAutoSize WRITE setGridAutoSize)
    Q_PROPERTY(bool GridAutoWidth READ gridAutoWidth WRITE setGridAutoWidth)
    Q_PROPERTY(bool DisplayMemo READ displayMemo WRITE setDisplayMemo)
    Q_PROPERTY(bool MultiLineTitles READ multiLineTitles WRITE setMultiLineTitles)
    Q_PROPERTY(int DefaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(bool RowSizingAllowed READ rowSizingAllowed WRITE setRowSizingAllowed)
    Q_PROPERTY(bool DisplayImages READ displayImages WRITE setDisplayImages)
    Q_PROPERTY(bool DisplayBoolean READ displayBoolean WRITE setDisplayBoolean)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool RowSelect READ rowSelect WRITE setRowSelect)
    Q_PROPERTY(int FixedCols READ fixedCols WRITE setFixedCols)
    Q_PROPERTY(QFont TitleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(bool ConfirmDelete READ confirmDelete WRITE setConfirmDelete)
    Q_PROPERTY(bool CancelOnExit READ cancelOnExit WRITE setCancelOnExit)

public:
    // Called before a data cell that is neither selected nor fixed is drawn.
    using ApplyCellAttribute = std::function<void(TrDBGrid *sender, ds::Field *field,
                                                  TrCellCanvas &canvas, TrGridDrawState state)>;
    using DblClickHandler = std::function<void(TrDBGrid *sender)>;

    static constexpr int kTitleRowHeight = 17;

    explicit TrDBGrid(QWidget *parent = nullptr);
    ~TrDBGrid() override;

    // ---- data
    ds::DataSource *dataSource() const;
    // Binds the grid and its column setup, which then loads the stored settings; none unbinds.
    void setDataSource(ds::DataSource *source);
    // The dataset shown while it is open; null otherwise.
    ds::Dataset *dataset() const;
    ds::DatasetModel *datasetModel() const { return m_datasetModel; }
    TrDBGridModel *gridModel() const { return m_model; }
    TrSetupFields *setupFields() const { return m_setup; }
    // The key under which the column setup keeps this grid's settings.
    QString regKey() const { return m_regKey; }
    void setRegKey(const QString &key);

    // ---- columns
    int columnCount() const { return int(m_columns.size()); }
    const QList<TrDBGridColumn> &columns() const { return m_columns; }
    TrDBGridColumn column(int index) const { return m_columns.value(index); }
    // Whether the columns are the grid's own (else the default columns of the visible fields).
    bool columnsCustomized() const { return m_customized; }
    // Makes these the grid's own columns (an empty list shows no column until the default
    // columns are asked for again by clearColumns).
    void setColumns(const QList<TrDBGridColumn> &columns);
    // Changing, adding, removing or moving a column makes the columns the grid's own.
    void setColumn(int index, const TrDBGridColumn &column);
    void addColumn(const TrDBGridColumn &column);
    void removeColumn(int index);
    void moveColumn(int from, int to);
    // The default columns of the visible fields again.
    void clearColumns();
    // A column for the field with the default properties: its label, alignment, a width from
    // its display width, the window colour and the grid's font.
    TrDBGridColumn defaultColumn(const ds::Field *field) const;
    // Gives a column back its default properties (width, title, colour, font).
    void restoreColumnDefaults(int index);
    ds::Field *columnField(int index) const;
    int columnOfField(const QString &fieldName) const;
    // The grid column shown in a column of the model, and the model column of a grid column.
    const TrDBGridColumn *columnForModelColumn(int modelColumn) const;
    int modelColumnOf(int index) const;

    // ---- display options
    bool defaultDrawing() const { return m_defaultDrawing; }
    // While the platform draws the cells, DisplayMemo, DisplayImages and DisplayBoolean are
    // off and cannot be set.
    void setDefaultDrawing(bool on);
    bool gridAutoSize() const { return m_autoSize; }
    void setGridAutoSize(bool on); // sets GridAutoWidth false
    bool gridAutoWidth() const { return m_autoWidth; }
    void setGridAutoWidth(bool on); // sets GridAutoSize false
    bool displayMemo() const { return m_displayMemo; }
    void setDisplayMemo(bool on);
    bool displayImages() const { return m_displayImages; }
    void setDisplayImages(bool on);
    bool displayBoolean() const { return m_displayBoolean; }
    void setDisplayBoolean(bool on);
    bool multiLineTitles() const { return m_multiLineTitles; }
    void setMultiLineTitles(bool on);
    QFont titleFont() const;
    void setTitleFont(const QFont &font);

    // ---- rows
    int defaultRowHeight() const { return m_rowHeight; }
    // Every data row gets this height (0 or less keeps the current one).
    void setDefaultRowHeight(int height);
    bool rowSizingAllowed() const { return m_rowSizing; }
    void setRowSizingAllowed(bool allowed);
    int titleHeight() const;

    // ---- behaviour
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Ctrl+Delete deletes the current record, after the question "Удалить запись?" when
    // ConfirmDelete is on (default).
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    // Leaving the grid for another control of its window cancels a new record nothing was
    // entered into yet (default on); a dialog opening over it does not.
    bool cancelOnExit() const { return m_cancelOnExit; }
    void setCancelOnExit(bool on) { m_cancelOnExit = on; }
    // Highlight the whole row (else the current cell only).
    bool rowSelect() const { return selectionBehavior() == SelectRows; }
    void setRowSelect(bool on);
    // Columns kept at the left when scrolling sideways.
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);

    // The field of the current column, and of the data column under the mouse at the last
    // mouse release (the indicator column not counted); null when none.
    ds::Field *selectedField() const;
    ds::Field *mouseField() const;
    int mouseColumn() const { return m_mouseColumn; }

    // A sort marker on a column's title (a small triangle), as the owner's title-click
    // handler requests it; -1 removes it.
    void setSortMarker(int column, Qt::SortOrder order);
    int sortMarkerColumn() const { return m_sortColumn; }
    Qt::SortOrder sortMarkerOrder() const { return m_sortOrder; }

    void setOnApplyCellAttribute(ApplyCellAttribute handler);
    const ApplyCellAttribute &onApplyCellAttribute() const { return m_applyCellAttribute; }
    // A handler of its own replaces the grid's double-click behaviour.
    void setOnDblClick(DblClickHandler handler) { m_onDblClick = std::move(handler); }
    bool hasDblClickHandler() const;
    // What a double-click does: the handler when there is one, else the grid's own behaviour
    // for the field under the last mouse release (invert a check box, view a memo or picture).
    void dblClick();

signals:
    // A column title was clicked (grid column index and its field, null when none).
    void titleClick(int column, ds::Field *field);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyboardSearch(const QString &search) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    friend class TrDBGridFixedView;
    void onModelReset();
    void syncCurrentFromDataset();
    void columnsChanged(bool fieldsChanged);
    void relayout();
    void applyRowHeight();
    void applyColumnWidths();
    void applyAutoSize();
    void applyAutoWidth();
    void onSectionResized(int logical, int oldSize, int newSize);
    void onRowResized(int logical, int oldSize, int newSize);
    void onTitleClicked(int logical);
    void fetchBeforeAtTop(int value);
    void defaultDblClick();
    int gridLineWidth() const { return showGrid() ? 1 : 0; }

    ds::DatasetModel *m_datasetModel = nullptr;
    TrDBGridModel *m_model = nullptr;
    TrDBGridTitles *m_titles = nullptr;
    TrDBGridIndicator *m_indicator = nullptr;
    // The rows of the grid and of its fixed columns are drawn again.
    void repaintRows();
    TrDBGridFixedView *m_fixedView = nullptr;
    TrSetupFields *m_setup = nullptr;
    QString m_regKey;

    QList<TrDBGridColumn> m_columns;
    bool m_customized = false;

    bool m_defaultDrawing = true;
    bool m_autoSize = false;
    bool m_autoWidth = false;
    bool m_displayMemo = false;
    bool m_displayImages = false;
    bool m_displayBoolean = false;
    bool m_multiLineTitles = false;
    int m_rowHeight = 17;
    bool m_rowSizing = true;
    bool m_readOnly = false;
    bool m_confirmDelete = true;
    bool m_cancelOnExit = true;
    int m_fixedCols = 0;
    int m_mouseColumn = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    ApplyCellAttribute m_applyCellAttribute;
    DblClickHandler m_onDblClick;

    int m_applying = 0; // sizes set by the grid itself, not by the user
    bool m_syncing = false;
};
