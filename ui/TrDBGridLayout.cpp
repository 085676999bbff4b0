// TrDBGrid: display options, row and title heights, column widths and the automatic sizes,
// the fixed columns.
#include "ui/TrDBGrid.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/DatasetModel.h"
#include "platform/dataset/Field.h"
#include "ui/TrDBGridFixedView.h"
#include "ui/TrDBGridIndicator.h"
#include "ui/TrDBGridModel.h"
#include "ui/TrDBGridTitles.h"

#include <QScrollBar>

namespace {
// Raises the counter for as long as the object lives. While it is above zero, onRowResized(),
// onSectionResized() and relayout() return at once, so sizes set by code are not taken for a
// user's drag. A counter allows nesting: relayout() makes it 1, applyAutoSize() inside it 2, and
// it falls back to 1 on return.
struct Applying
{
    explicit Applying(int &n) : n(n) { ++n; }
    ~Applying() { --n; }
    int &n;
};
} // namespace

// ---------------------------------------------------------------- display options

void TrDBGrid::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    // The three special displays exclude default drawing: they are cleared here and their setters
    // refuse them while it is on. Turning it off does not bring them back.
    if (on)
        m_displayMemo = m_displayImages = m_displayBoolean = false;
    viewport()->update();
}

void TrDBGrid::setGridAutoSize(bool on)
{
    const bool was = m_autoSize;
    m_autoSize = on;
    if (on) {
        // Sizing by content and sharing out the width exclude each other; switching one on clears
        // the other.
        m_autoWidth = false;
        applyAutoSize();
    } else if (was) {
        // Every column gets back its default width, title, colour and font.
        Applying applying(m_applying);
        for (int i = 0; i < m_columns.size(); ++i) {
            const TrDBGridColumn d = defaultColumn(columnField(i));
            // A default without a field name is not usable, so that column keeps its present
            // settings.
            if (!d.fieldName.isEmpty())
                m_columns[i] = d;
        }
        m_model->columnsChanged();
        applyColumnWidths();
    }
}

void TrDBGrid::setGridAutoWidth(bool on)
{
    const bool was = m_autoWidth;
    m_autoWidth = on;
    if (on) {
        m_autoSize = false;
        applyAutoWidth();
    } else if (was) {
        setGridAutoSize(m_autoSize);
    }
}

void TrDBGrid::setDisplayMemo(bool on)
{
    m_displayMemo = on && !m_defaultDrawing;
    viewport()->update();
}

void TrDBGrid::setDisplayImages(bool on)
{
    m_displayImages = on && !m_defaultDrawing;
    viewport()->update();
}

void TrDBGrid::setDisplayBoolean(bool on)
{
    m_displayBoolean = on && !m_defaultDrawing;
    viewport()->update();
}

void TrDBGrid::setMultiLineTitles(bool on)
{
    m_multiLineTitles = on;
    m_titles->setWrapped(on);
    relayout();
}

QFont TrDBGrid::titleFont() const
{
    return m_titles->font();
}

void TrDBGrid::setTitleFont(const QFont &font)
{
    m_titles->setFont(font);
    relayout();
}

void TrDBGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
    if (m_fixedView)
        m_fixedView->setSelectionBehavior(selectionBehavior());
    syncCurrentFromDataset();
    viewport()->update();
}

void TrDBGrid::setFixedCols(int count)
{
    // A negative count becomes 0. The overlay is created at the first positive count and then
    // kept; with 0 its sync() hides it.
    m_fixedCols = qMax(0, count);
    if (m_fixedCols > 0 && !m_fixedView)
        m_fixedView = new TrDBGridFixedView(this);
    if (m_fixedView)
        m_fixedView->sync();
    viewport()->update();
}

// ---------------------------------------------------------------- rows and titles

void TrDBGrid::setDefaultRowHeight(int height)
{
    if (height <= 0)
        return;
    // Stored first, because applyRowHeight() and relayout() both read it.
    m_rowHeight = height;
    applyRowHeight();
    // relayout() returns early while sizes are being applied, so the one-line title height is set
    // here as well.
    if (horizontalHeader()->isVisible() && !m_multiLineTitles)
        m_titles->setTitleHeight(qMax(kTitleRowHeight, QFontMetrics(titleFont()).height() + 4));
    relayout();
}

void TrDBGrid::setRowSizingAllowed(bool allowed)
{
    m_rowSizing = allowed;
    m_indicator->setSectionResizeMode(allowed ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int TrDBGrid::titleHeight() const
{
    return m_titles->titleHeight();
}

void TrDBGrid::applyRowHeight()
{
    Applying applying(m_applying);
    m_indicator->setMinimumSectionSize(1);
    m_indicator->setDefaultSectionSize(m_rowHeight);
    // Rows the user or an earlier height left different all get the one height.
    for (int r = 0; r < m_indicator->count(); ++r)
        if (m_indicator->sectionSize(r) != m_rowHeight)
            m_indicator->resizeSection(r, m_rowHeight);
    m_indicator->setSectionResizeMode(m_rowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TrDBGrid::onRowResized(int, int, int newSize)
{
    // Dragging a row from 17 to 24 sets 24 for the whole grid. The resizes this causes come back
    // here with the counter raised and stop.
    if (m_applying || newSize <= 0 || newSize == m_rowHeight)
        return;
    // The row the user dragged gives its height to every row.
    setDefaultRowHeight(newSize);
}

void TrDBGrid::relayout()
{
    if (m_applying)
        return;
    Applying applying(m_applying);
    // The order matters. Row height comes first because applyAutoSize() divides the viewport
    // height by it, and widths come before the titles because wrapping depends on them. The
    // overlay is synced last, since it copies the finished sizes and the viewport's geometry.
    applyRowHeight();
    applyColumnWidths();
    if (m_autoSize)
        applyAutoSize();
    else if (m_autoWidth)
        applyAutoWidth();
    // The title row: the tallest wrapped title, or one line of the title font.
    const int titles = m_multiLineTitles
                           ? m_titles->wrappedHeight(showGrid() ? 3 : 2)
                           : qMax(kTitleRowHeight, QFontMetrics(titleFont()).height() + 4);
    m_titles->setTitleHeight(titles);
    updateGeometries();
    if (m_fixedView)
        m_fixedView->sync();
}

// ---------------------------------------------------------------- column widths

void TrDBGrid::applyColumnWidths()
{
    Applying applying(m_applying);
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (const TrDBGridColumn *col = columnForModelColumn(c))
            if (m_titles->sectionSize(c) != col->width)
                m_titles->resizeSection(c, col->width);
    if (m_multiLineTitles)
        m_titles->setTitleHeight(m_titles->wrappedHeight(showGrid() ? 3 : 2));
}

void TrDBGrid::onSectionResized(int logical, int, int newSize)
{
    if (m_applying)
        return;
    // The user dragged a column's width.
    const ds::Field *f = m_datasetModel->fieldAt(logical);
    // A section number is a model column, while m_columns has an order of its own, so the field
    // name links the two. Without a match no width is stored.
    const int i = f ? columnOfField(f->name()) : -1;
    if (i >= 0)
        m_columns[i].width = newSize;
    if (m_multiLineTitles)
        m_titles->setTitleHeight(m_titles->wrappedHeight(showGrid() ? 3 : 2));
    if (m_fixedView)
        m_fixedView->sync();
}

void TrDBGrid::applyAutoSize()
{
    if (!m_autoSize || !dataset())
        return;
    // The widest display text of each column over the first records, as many as the grid has
    // rows; read from the rows at hand, so the current record stays where it is.
    Applying applying(m_applying);
    // A viewport of 250 pixels with rows of 17 counts 14 rows. The inner qMax avoids a division by
    // zero, the outer one measures at least one row.
    const int visibleRows = qMax(1, viewport()->height() / qMax(1, m_rowHeight));
    const int rows = qMin(visibleRows, m_model->rowCount());
    const QFontMetrics fm(font());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = m_model->index(r, c);
            // Null values are left out, whatever text they would display.
            if (index.data(ds::DatasetModel::FieldValueRole).isNull())
                continue;
            widest = qMax(widest, fm.horizontalAdvance(index.data().toString()));
        }
        // Titles are not measured, so a caption can be wider than its column. A column without
        // values gets just the line width plus 5.
        const int width = widest + gridLineWidth() + 5;
        const ds::Field *f = m_datasetModel->fieldAt(c);
        const int i = f ? columnOfField(f->name()) : -1;
        // onSectionResized() ignores the resize below while the counter is raised, so the width
        // has to be stored here.
        if (i >= 0)
            m_columns[i].width = width;
        m_titles->resizeSection(c, width);
    }
    if (m_fixedView)
        m_fixedView->sync();
}

void TrDBGrid::applyAutoWidth()
{
    if (!m_autoWidth || !dataset())
        return;
    Applying applying(m_applying);
    const int columns = m_model->columnCount();
    const int fixed = qMin(m_fixedCols, columns);
    int available = viewport()->width();
    // Fixed columns keep their widths; only the rest of the viewport is shared out.
    for (int c = 0; c < fixed; ++c)
        available -= m_titles->sectionSize(c);
    const int n = columns - fixed;
    if (n <= 0 || available <= 0)
        return;
    // Equal shares; the last column takes what remains.
    const int share = available / n;
    for (int c = fixed; c < columns; ++c) {
        // With 400 pixels left for three columns the share is 133, and the last one gets 400 - 266
        // = 134, so no gap remains at the right.
        const int width = c == columns - 1 ? available - share * (n - 1) : share;
        const ds::Field *f = m_datasetModel->fieldAt(c);
        const int i = f ? columnOfField(f->name()) : -1;
        if (i >= 0)
            m_columns[i].width = width;
        m_titles->resizeSection(c, width);
    }
    if (m_fixedView)
        m_fixedView->sync();
}
