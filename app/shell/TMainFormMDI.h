#pragma once
// The generic frame of a database program: a main window with an MDI area, the menus, tool
// bars and actions every such program has (data actions bound to the active child window,
// find, grid printing and setup, window arrangement, printing the active window, export,
// import and deletion of the user's settings, help and the about box), the two-panel status
// bar and the error handler. The program's own frame derives from it and adds its commands.

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TErrorHandler;
class TFormMDI;
class TrBackground;
class TrDBActions;

class TMainFormMDI : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainFormMDI(QWidget *parent = nullptr);
    ~TMainFormMDI() override;

    // The application's main frame: the first TMainFormMDI created that still exists (none
    // when the program's main window is no TMainFormMDI).
    static TMainFormMDI *mainFrame();

    // ---- the window's parts
    QMdiArea *MdiArea = nullptr;
    // Where the frame stood, its tool bars, and the colour or picture behind the child
    // windows, kept per user.
    TrBackground *Background = nullptr;
    QLabel *StatusPanel0 = nullptr; // hint text, 250 pixels
    QLabel *StatusPanel1 = nullptr; // working date, the rest of the bar
    TErrorHandler *ErrorHandler1 = nullptr;

    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);

    // ---- data actions (bound to the active child window's data source)
    TrDBActions *AFirst = nullptr;
    TrDBActions *ALast = nullptr;
    TrDBActions *ARefresh = nullptr;
    TrDBActions *AInsert = nullptr;
    TrDBActions *AEdit = nullptr;
    TrDBActions *ADelete = nullptr;
    TrDBActions *AView = nullptr;
    // No fixed meaning here: a child window points it at its data source; the program gives it
    // its handler. Disabled while that data is being edited.
    TrDBActions *AFilter = nullptr;

    // ---- the frame's other actions
    QAction *AFind = nullptr;
    QAction *AFindNext = nullptr;
    QAction *ACut = nullptr;
    QAction *ACopy = nullptr;
    QAction *APaste = nullptr;
    QAction *APrintGrid = nullptr;
    QAction *ASetupGrid = nullptr;
    QAction *APrintForm = nullptr;
    QAction *APropForm = nullptr;
    QAction *ATileVertical = nullptr;
    QAction *ATileHorizontal = nullptr;
    QAction *ACascade = nullptr;
    QAction *AArrange = nullptr;
    QAction *AClose = nullptr;
    QAction *ADict = nullptr;
    QAction *AExit = nullptr;
    QAction *ARegFrom = nullptr;
    QAction *ARegTo = nullptr;

    // ---- menu items that are no actions of their own
    QAction *Open1 = nullptr;   // "&Подключить..."
    QAction *DBProp1 = nullptr; // "&Свойства..."
    QAction *RegDel1 = nullptr; // "&Удалить настройки"
    QAction *Contents1 = nullptr;
    QAction *Index1 = nullptr;
    QAction *WhatsNew1 = nullptr;
    QAction *About1 = nullptr;

    // ---- menus and tool bars
    QMenu *DataBase1 = nullptr;  // "&База данных"
    QMenu *Edit1 = nullptr;      // "&Правка"
    QMenu *View1 = nullptr;      // "П&росмотр"
    QMenu *Window1 = nullptr;    // "&Окна"
    QMenu *Setup1 = nullptr;     // "&Настройка"
    QMenu *Help1 = nullptr;      // "&Справка"
    QMenu *PopupMenu1 = nullptr; // the frame's context menu: APropForm
    QToolBar *DataToolBar = nullptr;
    QToolBar *PrintToolBar = nullptr;
    QToolBar *SpecialToolBar = nullptr;

    // Every action and menu item of the frame (and of the program's frame), by object name.
    QList<QAction *> allActions() const;
    QAction *actionByName(const QString &name) const;

    // ---- the active child window
    // The grid of the active child window (column setup, find) and its printing report.
    QAbstractItemView *ActiveGrid() const { return m_activeGrid; }
    QObject *ActiveGridReport() const { return m_activeGridReport; }
    void SetActiveGrid(QAbstractItemView *grid);
    void SetActiveGridReport(QObject *report);
    // Whether "На&стройка..." can set up the grid's columns (a data grid: its dataset open).
    bool canSetUpGrid(const QAbstractItemView *grid) const;
    // Points the data actions and the record finder at the data source (none: unbound).
    void BindDataActions(ds::DataSource *source);
    ds::DataSource *boundDataSource() const { return m_boundSource; }
    // Points AFilter at a data source (none: unbound).
    void SetFilterSource(ds::DataSource *source);

    // ---- child windows
    // The open child window of that component name (compared without regard to case), none
    // when there is none.
    QMdiSubWindow *FindChild(const QString &name) const;
    bool IsChildOpen(const QString &name) const { return FindChild(name) != nullptr; }
    // Brings an open child window to the front: maximised when it is maximised, restored when
    // it is minimised, shown unchanged otherwise.
    void ShowChild(QMdiSubWindow *window);
    // Puts a new child window into the frame and shows it (the last step of opening one).
    void AddChild(QMdiSubWindow *window);
    // "&Каскадом": the child windows stepped from the top left corner, each keeping a usable
    // size.
    void cascade();
    // The active child window, none when none is active.
    QMdiSubWindow *activeChild() const;
    QList<QMdiSubWindow *> children() const;

    // The application title becomes the title up to " - ", " - " and the text; the frame's
    // caption becomes the application title.
    void SetTitleSuffix(const QString &text);

    // Evaluates the enabled state of every action now (what idle time does).
    void updateActions();

    // ---- the record finder (the find dialog plugs in here)
    // Runs a search in the data source and grid; `next` continues the last search. Returns
    // whether a search was made.
    using FindHandler =
        std::function<bool(ds::DataSource *source, QAbstractItemView *grid, bool next)>;
    void setFindHandler(FindHandler handler) { m_findHandler = std::move(handler); }
    // Whether a first search was made in the bound data (AFindNext needs one).
    bool searchMade() const { return m_searchMade; }
    void setSearchMade(bool made) { m_searchMade = made; }

    // ---- what later parts plug in (each does nothing until set)
    // The column setup of the active grid; a data grid's own setup unless replaced.
    std::function<void(QAbstractItemView *grid)> setupGridHandler;
    std::function<void(QObject *report)> printGridHandler;
    std::function<void()> formPropertiesHandler;
    std::function<void()> databasePropertiesHandler;

    // ---- commands
    // The connection command "&Подключить..." (the program's frame connects).
    virtual void Open1Click(QObject *sender);
    virtual void ADictExecute();
    virtual void AFilterExecute();
    void ARegFromExecute();
    void ARegToExecute();
    void RegDel1Click();
    void APrintFormExecute();
    void AboutClick();
    void WhatsNewClick();

    // The export's file name proposed: the operating-system user's name + ".reg".
    static QString proposedExportFileName();
    // The filter of the settings' file dialogs as the program keeps it ("Файлы реестра
    // (*.reg)|*.reg") and as Qt's file dialogs take it.
    static QString settingsFileFilter();
    static QString settingsFileDialogFilter();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    // A picture of a strip of the resource modules; a null icon when the strip or the glyph
    // is missing.
    static QIcon stripIcon(const QString &strip, int index);
    // A new action of the frame: object name, caption, hint, key, and picture.
    QAction *newAction(const char *name, const QString &caption, const QString &hint,
                       const QKeySequence &key = QKeySequence(), const QString &strip = QString(),
                       int index = -1);
    // Runs the step when the action is triggered, within the command's error boundary.
    void onTriggered(QAction *action, std::function<void()> step);
    // A file dialog of the settings' commands, run modally; empty when it was cancelled.
    QString runSettingsFileDialog(bool save);

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void subWindowActivated(QMdiSubWindow *window);
    void childClosing(QMdiSubWindow *window);
    void rebuildWindowMenu();
    void updateClipboardActions();
    void runFind(bool next);
    friend class TFormMDI;

    QPointer<QAbstractItemView> m_activeGrid;
    QPointer<QObject> m_activeGridReport;
    QPointer<ds::DataSource> m_boundSource;
    QPointer<QMdiSubWindow> m_activeChild;
    FindHandler m_findHandler;
    bool m_searchMade = false;
    QList<QAction *> m_windowListActions;
    QObject *m_idleUpdater = nullptr;
};

// The routines of the application's main frame for the windows (each does nothing, or answers
// none, without one).
bool IsChildOpen(const QString &name);
QMdiSubWindow *FindChildWindow(const QString &name);
void ShowChild(QMdiSubWindow *window);
void BindDataActions(ds::DataSource *source);
void SetActiveGrid(QAbstractItemView *grid);
void SetTitleSuffix(const QString &text);
