/*
 * Builds an MDI child window around one grid and lends it the main frame's commands. The
 * constructor takes the frame from TMainFormMDI::mainFrame(), puts DBGrid1 over DataSource and
 * fills the context menu with the frame's own QAction objects, so their enabled states are shared
 * with the frame's menus. The frame calls FormActivate and FormDeactivate as the active child
 * changes; these hand over and take back the grid, the report and the data bindings. Closing and
 * destruction both report to childClosing, so that the frame lets go of the window's objects
 * before they die.
 */
#include "app/shell/TFormMDI.h"

#include "app/shell/Guarded.h"
#include "app/shell/TMainFormMDI.h"
#include "platform/dataset/Dataset.h"
#include "platform/registry/AppRegKey.h"
#include "platform/resources/ResourcePictures.h"
#include "ui/TrBackground.h"
#include "ui/TrDBActions.h"
#include "ui/TrDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const int kRowHeight = 17;

// A local static is built on first use, so the factory can be installed whatever the order of
// static initialisation. Until then it is an empty std::function, which tests false.
TFormMDI::GridReportFactory &gridReportFactory()
{
    static TFormMDI::GridReportFactory factory;
    return factory;
}

} // namespace

TFormMDI::TFormMDI(QWidget *owner, const QString &iconName) : QMdiSubWindow(nullptr)
{
    Q_UNUSED(owner);
    setAttribute(Qt::WA_DeleteOnClose);
    m_frame = TMainFormMDI::mainFrame();
    DataSource.setObjectName(QStringLiteral("DataSource"));
    DataSource.setAutoEdit(false);
    Background = TrBackground::placementKeeper(this);

    // A picture that cannot be loaded costs the window its icon, not its opening: the error is
    // logged and construction goes on.
    if (!iconName.isEmpty()) {
        try {
            setWindowIcon(resources::LoadResourceIcon(iconName));
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
        }
    }

    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("Content"));
    ContentLayout = new QVBoxLayout(Content);
    ContentLayout->setContentsMargins(0, 0, 0, 0);
    ContentLayout->setSpacing(0);
    setWidget(Content);

    DBGrid1 = new TrDBGrid(Content);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setRowSelect(true);
    DBGrid1->setConfirmDelete(true);
    DBGrid1->setCancelOnExit(true);
    DBGrid1->setDefaultRowHeight(kRowHeight);
    DBGrid1->setRegKey(registry::AppSettingsKey() + QStringLiteral("\\Grids"));
    DBGrid1->setDataSource(&DataSource);
    GridModel = DBGrid1->model();
    ContentLayout->addWidget(DBGrid1);
    // The factory gets a window whose grid, model and data source are ready, but whose PopupMenu1
    // and menu items are still null.
    if (gridReportFactory())
        QRDBGridReport1 = gridReportFactory()(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Without a frame the item pointers stay null and the menu stays empty. The handlers below
    // test Insert1 alone, since the items are set together.
    if (TMainFormMDI *frame = MainFrame()) {
        Insert1 = frame->AInsert;
        Edit1 = frame->AEdit;
        View1 = frame->AView;
        Delete1 = frame->ADelete;
        Refresh1 = frame->ARefresh;
        Print1 = frame->APrintGrid;
        Setup1 = frame->ASetupGrid;
        PopupMenu1->addActions({Insert1, Edit1, View1});
        PopupMenu1->addSeparator();
        PopupMenu1->addAction(Delete1);
        PopupMenu1->addSeparator();
        PopupMenu1->addAction(Refresh1);
        PopupMenu1->addSeparator();
        PopupMenu1->addActions({Print1, Setup1});
        PopupMenu1->setDefaultAction(Edit1);
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, GuardedSlot([this] { PopupMenu1Popup(); }));
    wireGrid(DBGrid1);
}

void TFormMDI::setGridReportFactory(GridReportFactory factory)
{
    gridReportFactory() = std::move(factory);
}

TFormMDI::~TFormMDI()
{
    // Covers a window deleted without being closed. After a normal close it is no longer the
    // active child, and childClosing returns at once.
    if (TMainFormMDI *frame = MainFrame())
        frame->childClosing(this);
}

void TFormMDI::wireGrid(QAbstractItemView *grid)
{
    if (!grid)
        return;
    // A TrDBGrid reports double-clicks through its callback. For other views the filter sits on
    // the viewport, because that is the widget which receives the mouse events.
    if (auto *dbGrid = qobject_cast<TrDBGrid *>(grid))
        dbGrid->setOnDblClick([this](TrDBGrid *) { Guarded([this] { DBGrid1DblClick(); }); });
    else
        grid->viewport()->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
        PopupMenu1->exec(grid->viewport()->mapToGlobal(pos));
    });
}

bool TFormMDI::eventFilter(QObject *watched, QEvent *event)
{
    // The parent of a view's viewport is the view itself, which is how the event is recognised.
    // Returning true keeps the view from handling the same double-click.
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Anywhere in the grid, on a row or below the last one.
        if (qobject_cast<QAbstractItemView *>(watched->parent())) {
            Guarded([this] { DBGrid1DblClick(); });
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

int TFormMDI::widthForColumns() const
{
    if (!DBGrid1)
        return 0;
    const QHeaderView *header = DBGrid1->horizontalHeader();
    int columns = header ? header->length() : 0;
    if (const QHeaderView *rows = DBGrid1->verticalHeader(); rows && rows->isVisible())
        columns += rows->width();
    // Example: columns of 500, a frame of 1 on both sides and a scroll bar of 17 make 519; with 10
    // around, nothing beside and the spare 8, the result is 537.
    columns += 2 * DBGrid1->frameWidth() + DBGrid1->verticalScrollBar()->sizeHint().width();
    // The window's frame and what stands beside the grid in it.
    const int around = qMax(0, sizeHint().width() - (widget() ? widget()->sizeHint().width() : 0));
    const int beside = Content ? qMax(0, Content->width() - DBGrid1->width()) : 0;
    return columns + around + beside + 8;
}

void TFormMDI::FormActivate()
{
    TMainFormMDI *frame = MainFrame();
    if (!frame)
        return;
    frame->SetActiveGrid(DBGrid1);
    // The printout is titled as the window; windows with a title of their own set it after.
    if (QRDBGridReport1)
        QRDBGridReport1->setProperty("ReportTitle", windowTitle());
    frame->SetActiveGridReport(QRDBGridReport1);
    raise();
}

void TFormMDI::FormDeactivate()
{
    TMainFormMDI *frame = MainFrame();
    if (!frame)
        return;
    // Clearing the data source also makes the frame forget that a search was made, so "find next"
    // needs a new search after a return to this window.
    frame->SetActiveGrid(nullptr);
    frame->SetActiveGridReport(nullptr);
    frame->BindDataActions(nullptr);
    frame->SetFilterSource(nullptr);
}

void TFormMDI::PopupMenu1Popup()
{
    TMainFormMDI *frame = MainFrame();
    if (!frame || !Insert1)
        return;
    frame->updateActions();
    bool insertDefault = false;
    if (Insert1->isEnabled()) {
        const ds::DataSource *source = frame->AInsert->dataSource();
        const ds::Dataset *data = source ? source->dataset() : nullptr;
        // At the beginning and at the end at once means that the dataset has no rows, so adding is
        // the sensible default.
        insertDefault = data && data->bof() && data->eof();
    }
    if (insertDefault)
        PopupMenu1->setDefaultAction(Insert1);
    else if (Edit1->isEnabled())
        PopupMenu1->setDefaultAction(Edit1);
    else
        PopupMenu1->setDefaultAction(View1);
}

void TFormMDI::DBGrid1DblClick()
{
    TMainFormMDI *frame = MainFrame();
    if (!frame || !Insert1)
        return;
    frame->updateActions();
    // The states were refreshed just above, so the choice fits the current row. With editing off
    // and adding on, the double-click adds; viewing comes last.
    for (QAction *item : {Edit1, Insert1, View1}) {
        if (item->isEnabled()) {
            item->trigger();
            return;
        }
    }
}

void TFormMDI::closeEvent(QCloseEvent *event)
{
    // The frame's actions are unbound before the window goes.
    if (TMainFormMDI *frame = MainFrame())
        frame->childClosing(this);
    QMdiSubWindow::closeEvent(event);
}
