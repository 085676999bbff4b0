#include "app/shell/TFormMDI.h"

#include "app/shell/TMainFormMDI.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/DatasetModel.h"
#include "platform/resources/ResourcePictures.h"
#include "ui/TrDBActions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const int kRowHeight = 17;

} // namespace

TFormMDI::TFormMDI(QWidget *owner, const QString &iconName) : QMdiSubWindow(nullptr)
{
    Q_UNUSED(owner);
    setAttribute(Qt::WA_DeleteOnClose);
    m_frame = TMainFormMDI::mainFrame();
    DataSource.setObjectName(QStringLiteral("DataSource"));
    DataSource.setAutoEdit(false);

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

    DBGrid1 = new QTableView(Content);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    ContentLayout->addWidget(DBGrid1);
    GridModel = new ds::DatasetModel(this);
    GridModel->setDataSource(&DataSource);
    DBGrid1->setModel(GridModel);
    bindGridToData();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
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
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormMDI::PopupMenu1Popup);
    wireGrid(DBGrid1);
}

TFormMDI::~TFormMDI()
{
    if (TMainFormMDI *frame = MainFrame())
        frame->childClosing(this);
    GridModel->setDataSource(nullptr);
}

void TFormMDI::bindGridToData()
{
    // The grid's current row is the dataset's current record, both ways.
    connect(GridModel, &ds::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row < 0) {
            DBGrid1->selectionModel()->clearSelection();
            return;
        }
        const QModelIndex index = GridModel->index(row, qMax(0, DBGrid1->currentIndex().column()));
        if (DBGrid1->currentIndex().row() != row)
            DBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
        DBGrid1->scrollTo(index);
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != GridModel->currentRow())
                    GridModel->setCurrentRow(current.row());
            });
}

void TFormMDI::wireGrid(QAbstractItemView *grid)
{
    if (!grid)
        return;
    grid->viewport()->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
        PopupMenu1->exec(grid->viewport()->mapToGlobal(pos));
    });
}

bool TFormMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Anywhere in the grid, on a row or below the last one.
        if (qobject_cast<QAbstractItemView *>(watched->parent())) {
            DBGrid1DblClick();
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TFormMDI::FormActivate()
{
    TMainFormMDI *frame = MainFrame();
    if (!frame)
        return;
    frame->SetActiveGrid(DBGrid1);
    frame->SetActiveGridReport(QRDBGridReport1);
    raise();
}

void TFormMDI::FormDeactivate()
{
    TMainFormMDI *frame = MainFrame();
    if (!frame)
        return;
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
