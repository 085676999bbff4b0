#pragma once
// The base of every child window of the main frame: a grid over the window's data source
// filling the window, a context menu of the frame's data commands, found again by its
// component name, destroyed when closed; while it is the active child it owns the frame's
// data actions, grid commands and grid report.

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "ui/TrDBGrid.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractItemView;
class QAbstractItemModel;
class QAction;
class QMenu;
class QVBoxLayout;
class TMainFormMDI;
class TrBackground;

class TFormMDI : public QMdiSubWindow
{
    Q_OBJECT

public:
    // The window's icon is the icon of that name in the resource modules (none without a
    // name). The window is put into the frame and shown by the command that opens it
    // (TMainFormMDI::AddChild).
    explicit TFormMDI(QWidget *owner = nullptr, const QString &iconName = QString());
    ~TFormMDI() override;

    // The main frame when the application's main window is one, else none.
    TMainFormMDI *MainFrame() const { return m_frame.data(); }

    // The window's content: DBGrid1 in a layout that derived windows may add to.
    QWidget *Content = nullptr;
    QVBoxLayout *ContentLayout = nullptr;
    // Over DataSource, filling the window: whole rows selected, columns resizable, the delete
    // question, a new untouched record cancelled on leaving it, rows 17 pixels high, the
    // column layout kept per user under AppRegKey + "\Mercat\Grids".
    TrDBGrid *DBGrid1 = nullptr;
    // The model DBGrid1 shows (its columns over the dataset's rows).
    QAbstractItemModel *GridModel = nullptr;
    // The window's data source; derived windows point it at a data module table. It never
    // starts editing on typing.
    ds::DataSource DataSource;
    // The report that prints the window's grid, made by the factory the program installs
    // (none without one). Its DBGrid, ReportTitle and PageMarginsMm are set as properties.
    QObject *QRDBGridReport1 = nullptr;
    // Where and how large the window was, kept per user.
    TrBackground *Background = nullptr;
    using GridReportFactory = std::function<QObject *(TFormMDI *window)>;
    static void setGridReportFactory(GridReportFactory factory);

    // The context menu and its items, which are the frame's data actions themselves.
    QMenu *PopupMenu1 = nullptr;
    QAction *Insert1 = nullptr;
    QAction *Edit1 = nullptr;
    QAction *View1 = nullptr;
    QAction *Delete1 = nullptr;
    QAction *Refresh1 = nullptr;
    QAction *Print1 = nullptr;
    QAction *Setup1 = nullptr;

    // Activation: the frame's active grid and grid report become this window's, the window
    // comes to the front. Derived windows add their steps after these (BindDataActions with
    // their data source, AFilter pointed at it).
    virtual void FormActivate();
    // Deactivation: the frame's grid, grid report, data actions and AFilter are unbound.
    virtual void FormDeactivate();

    // Chooses the context menu's default item (run before it opens).
    void PopupMenu1Popup();
    // A double-click in a grid of the window: the first enabled of "&Изменить...",
    // "&Добавить..." and "Прос&мотреть" is run; nothing when none is enabled.
    void DBGrid1DblClick();
    // The window's width at which DBGrid1 shows all its columns.
    int widthForColumns() const;
    // Wires a further grid to the double-click handler and the context menu.
    void wireGrid(QAbstractItemView *grid);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TMainFormMDI> m_frame;
};
