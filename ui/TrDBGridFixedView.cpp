/*
 * Lays a second table view over the grid's leftmost columns so that they stay in place while the
 * grid scrolls sideways. Both views share one model and one selection model, and their vertical
 * scroll bars drive each other. sync() copies column set, widths, heights and position from the
 * grid, so it has to run again after a change to one of these. Mouse and wheel events that land on
 * the overlay are reported or passed on to the grid by eventFilter().
 */
#include "ui/TrDBGridFixedView.h"

#include "ui/TrDBGrid.h"
#include "ui/TrDBGridModel.h"
#include "ui/TrDBGridTitles.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

TrDBGridFixedView::TrDBGridFixedView(TrDBGrid *grid)
    : QTableView(grid), m_grid(grid), m_titles(new TrDBGridTitles(grid))
{
    setHorizontalHeader(m_titles);
    setModel(grid->gridModel());
    // Must follow setModel(), which gives the view a new selection model of its own; the shared
    // one would be replaced if set earlier.
    setSelectionModel(grid->selectionModel());
    setItemDelegate(grid->itemDelegate());
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    viewport()->installEventFilter(this);
    connect(m_titles, &QHeaderView::sectionClicked, grid,
            [grid](int logical) { grid->onTitleClicked(logical); });
    // The two connections do not loop: setValue() emits valueChanged only when the value differs.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, grid->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    grid->viewport()->stackUnder(this);
}

int TrDBGridFixedView::fixedWidth() const
{
    int w = 0;
    const int n = qMin(m_grid->fixedCols(), m_grid->gridModel()->columnCount());
    for (int i = 0; i < n; ++i)
        w += m_grid->columnWidth(i);
    return w;
}

void TrDBGridFixedView::sync()
{
    const int columns = m_grid->gridModel()->columnCount();
    const int n = qMin(m_grid->fixedCols(), columns);
    if (n <= 0) {
        hide();
        return;
    }
    setSelectionBehavior(m_grid->selectionBehavior());
    setShowGrid(m_grid->showGrid());
    for (int i = 0; i < columns; ++i) {
        // Columns from n on are hidden, not left out, so a column has the same index here as in
        // the grid.
        setColumnHidden(i, i >= n);
        if (i < n)
            setColumnWidth(i, m_grid->columnWidth(i));
    }
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(m_grid->defaultRowHeight());
    m_titles->setFont(m_grid->titleFont());
    m_titles->setWrapped(m_grid->multiLineTitles());
    m_titles->setTitleHeight(m_grid->titleHeight());
    m_titles->setVisible(m_grid->horizontalHeader()->isVisible());
    const int top = m_grid->frameWidth();
    const int left = m_grid->verticalHeader()->width() + m_grid->frameWidth();
    // The overlay has its own title row, so it is higher than the grid's viewport: 300 pixels of
    // rows and a title of 17 give 317.
    const int height = m_grid->viewport()->height() +
                       (m_grid->horizontalHeader()->isVisible() ? m_grid->titleHeight() : 0);
    setGeometry(left, top, fixedWidth(), height);
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    show();
    raise();
}

bool TrDBGridFixedView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *e = static_cast<QMouseEvent *>(event);
            // Becomes -1 when the release is outside the cells. The event still goes on to the
            // base class.
            m_grid->m_mouseColumn = indexAt(e->position().toPoint()).column();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            m_grid->dblClick();
            return true;
        } else if (event->type() == QEvent::Wheel) {
            // The grid does the scrolling, and the linked scroll bar brings this view along.
            QCoreApplication::sendEvent(m_grid->viewport(), event);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}
