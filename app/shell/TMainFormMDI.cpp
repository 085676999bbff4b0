// TMainFormMDI: creation, actions, menus, tool bars, status bar, the child windows and the
// enabled states of the frame's commands.
#include "app/shell/TMainFormMDI.h"

#include "app/shell/AppMessageBox.h"
#include "app/shell/Guarded.h"
#include "app/shell/ShowError.h"
#include "app/shell/ShowHintText.h"
#include "app/shell/TErrorHandler.h"
#include "app/shell/TFormMDI.h"
#include "data/SetCaptionSuffix.h"
#include "db/DBFunctions.h"
#include "platform/controls/WholeTitles.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/help/Help.h"
#include "platform/registry/AppRegKey.h"
#include "platform/resources/PictureStrip.h"
#include "ui/GridColor.h"
#include "ui/TrBackground.h"
#include "ui/TrDBActions.h"
#include "ui/TrDBGrid.h"
#include "ui/TrSetupFields.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>

namespace {

// The pointer clears itself if the frame is destroyed, so mainFrame() gives null rather than a
// dangling address.
QPointer<TMainFormMDI> &theFrame()
{
    static QPointer<TMainFormMDI> frame;
    return frame;
}

const int kHintPanelWidth = 250;
const int kDatePanelWidth = 60;

// The text control with the focus, as the clipboard commands see it.
struct TextTarget
{
    // At most one of the three is set, because focusedText casts one widget to unrelated classes.
    // All null means that no text control has the focus.
    QLineEdit *line = nullptr;
    QTextEdit *text = nullptr;
    QPlainTextEdit *plain = nullptr;

    bool exists() const { return line || text || plain; }
    bool readOnly() const
    {
        if (line)
            return line->isReadOnly();
        if (text)
            return text->isReadOnly();
        // Without a target this gives false, the same as for a writable control, so callers have
        // to test exists() as well.
        return plain && plain->isReadOnly();
    }
    bool hasSelection() const
    {
        if (line)
            return line->hasSelectedText();
        if (text)
            return text->textCursor().hasSelection();
        return plain && plain->textCursor().hasSelection();
    }
};

TextTarget focusedText()
{
    TextTarget t;
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return t;
    t.line = qobject_cast<QLineEdit *>(w);
    t.text = qobject_cast<QTextEdit *>(w);
    t.plain = qobject_cast<QPlainTextEdit *>(w);
    // A combo box that is not editable has no line edit, so the target stays empty and the
    // clipboard commands are off for it.
    if (!t.exists()) {
        // A spin box or an editable combo box hands the keys to its line edit.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            t.line = spin->findChild<QLineEdit *>();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            t.line = combo->lineEdit();
    }
    return t;
}

bool clipboardHasText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard may have no data object at all, which counts as having no text.
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

} // namespace

TMainFormMDI::TMainFormMDI(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFormMDI"));
    // The first frame created stays the main frame; a later one does not replace it while it
    // lives.
    if (!theFrame())
        theFrame() = this;
    resize(1024, 720);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(MdiArea);
    // Activation runs the code of the child windows, so it goes through Guarded: an exception must
    // not escape into Qt's signal delivery.
    connect(MdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow *window) { Guarded([&] { subWindowActivated(window); }); });
    Background = new TrBackground(this);
    Background->AutoSave = true;
    Background->setColor(gridcolor::SystemColor | 16); // the button shadow
    Background->setRegKey(registry::AppSettingsKey() + QStringLiteral("\\Background"));
    // APropForm calls this handler. It is set here, so the "properties" command opens the frame's
    // own background settings.
    formPropertiesHandler = [this] { Background->Execute(); };
    // The column setup of a data grid is the grid's own.
    setupGridHandler = [](QAbstractItemView *grid) {
        if (auto *dbGrid = qobject_cast<TrDBGrid *>(grid))
            dbGrid->setupFields()->editSetup();
    };

    // 1. The error handler: the user is the operating-system user until a database connects.
    ErrorHandler1 = new TErrorHandler(this);
    ErrorHandler1->setObjectName(QStringLiteral("ErrorHandler1"));
    ErrorHandler1->setIniLocation(TErrorHandler::flDefault);
    ErrorHandler1->setIniFile(QStringLiteral("MercErr.ini"));
    // The program's own translation of the database's refusals, unless the user has one.
    ErrorHandler1->setDefaultIniFile(QStringLiteral(":/shell/MercErr.ini"));
    ErrorHandler1->setLogLocation(TErrorHandler::flProgram);
    ErrorHandler1->setLogFile(QStringLiteral("MercErr.log"));
    ErrorHandler1->setShowForm(true);
    ErrorHandler1->setStyle(TErrorHandler::ehError);
    ErrorHandler1->setUserName(GetDBUserName(nullptr));
    // Installed after its files, style and user name are set, so the first error it receives is
    // handled with the full configuration.
    ErrorHandler1->install();
    connect(ErrorHandler1, &TErrorHandler::helpRequested, this,
            [](const QString &file, int context) {
                Guarded([&] { help::ShowHelpContext(file, context); });
            });

    // Message boxes and dialogs show their captions whole.
    ctl::KeepDialogTitlesWhole();

    // 3. The status bar and the hint handler that copies the application hint into it.
    createStatusBar();
    // The handler needs StatusPanel0, so the status bar is created first. repaint() draws the hint
    // at once, even if the program is about to be busy. It captures this frame, which is why the
    // destructor removes it.
    SetHintHandler([this](const QString &hint) {
        StatusPanel0->setText(hint);
        statusBar()->repaint();
    });

    // The actions come first, because the menus and tool bars are filled from their pointers.
    createActions();
    createMenus();
    createToolBars();

    // 4. Not connected yet.
    SetTitleSuffix(QStringLiteral("База данных не подключена"));

    // Enabled states follow the data whenever the program has nothing else to do.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &TMainFormMDI::updateActions);
    // Runs once by hand, so the states are right before the event loop first goes idle. From then
    // on aboutToBlock calls it before every wait for events, so updateActions has to stay quick
    // and must not let data errors out.
    updateActions();
}

TMainFormMDI::~TMainFormMDI()
{
    // The children go first, while the frame they unbind from still exists.
    for (QMdiSubWindow *w : MdiArea->subWindowList())
        delete w;
    // The hint handler captures this frame; left installed, it would write to a label that no
    // longer exists.
    SetHintHandler({});
    // A second frame that was never registered must not clear the pointer to the first.
    if (theFrame() == this)
        theFrame() = nullptr;
}

TMainFormMDI *TMainFormMDI::mainFrame()
{
    return theFrame().data();
}

QIcon TMainFormMDI::stripIcon(const QString &strip, int index)
{
    // Strips are read once; a missing strip leaves its commands without pictures.
    static QHash<QString, resources::PictureStrip> strips;
    auto it = strips.find(strip);
    if (it == strips.end()) {
        resources::PictureStrip loaded;
        try {
            loaded = resources::PictureStrip::load(strip);
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
        }
        // A strip that failed to load is stored as well, as an empty one. It is therefore logged
        // once and not tried again for each of its commands.
        it = strips.insert(strip, loaded);
    }
    // Actions accept the empty icon and then show only their text.
    return it->isNull() ? QIcon() : it->icon(index);
}

void TMainFormMDI::onTriggered(QAction *action, std::function<void()> step)
{
    // The command's own boundary: its error goes to the error window, never into Qt.
    connect(action, &QAction::triggered, this, GuardedSlot(std::move(step)));
}

QAction *TMainFormMDI::newAction(const char *name, const QString &caption, const QString &hint,
                                 const QKeySequence &key, const QString &strip, int index)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setStatusTip(hint);
    // Without a hint the tool tip is the caption less its mnemonic mark: "&Вырезать" gives
    // "Вырезать".
    a->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    if (!key.isEmpty())
        a->setShortcut(key);
    if (!strip.isEmpty())
        a->setIcon(stripIcon(strip, index));
    addAction(a); // its key works wherever the frame has the focus
    return a;
}

void TMainFormMDI::createActions()
{
    // Data actions get their behaviour from their kind and, later, from a data source. None of
    // them is given a step here, except AFilter, which is connected below.
    const auto dataAction = [this](const char *name, TrDBAction kind) {
        auto *a = new TrDBActions(this);
        a->setObjectName(QLatin1String(name));
        a->setKind(kind);
        addAction(a);
        return a;
    };
    AFirst = dataAction("AFirst", tbaFirst);
    ALast = dataAction("ALast", tbaLast);
    ARefresh = dataAction("ARefresh", tbaRefresh);
    AInsert = dataAction("AInsert", tbaInsert);
    AEdit = dataAction("AEdit", tbaEdit);
    ADelete = dataAction("ADelete", tbaConfirmDelete);
    AView = dataAction("AView", tbaView);
    AFilter = dataAction("AFilter", tbaCustom);
    AFilter->setCaption(QStringLiteral("&Выбрать..."));
    AFilter->setHint(QStringLiteral("Выбрать записи"));
    AFilter->setNegative({tboEditing});
    AFilter->setIcon(stripIcon(QStringLiteral("RTB_FIND"), 0));
    onTriggered(AFilter, [this] { AFilterExecute(); });

    const QString find = QStringLiteral("RTB_FIND");
    AFind = newAction("AFind", QStringLiteral("Н&айти..."), QStringLiteral("Найти запись"),
                      QKeySequence(Qt::CTRL | Qt::Key_F), find, 1);
    AFindNext = newAction("AFindNext", QStringLiteral("На&йти далее"),
                          QStringLiteral("Продолжить поиск"), QKeySequence(Qt::Key_F3), find, 2);
    // Both commands share runFind; the flag tells a new search from a continued one.
    onTriggered(AFind, [this] { runFind(false); });
    onTriggered(AFindNext, [this] { runFind(true); });

    const QString edit = QStringLiteral("RTB_EDIT");
    ACut = newAction("ACut", QStringLiteral("&Вырезать"),
                     QStringLiteral("Вырезать выделенный фрагмент в буфер"),
                     QKeySequence(Qt::CTRL | Qt::Key_X), edit, 0);
    ACopy = newAction("ACopy", QStringLiteral("&Копировать"),
                      QStringLiteral("Копировать выделенный фрагмент в буфер"),
                      QKeySequence(Qt::CTRL | Qt::Key_C), edit, 1);
    APaste = newAction("APaste", QStringLiteral("В&ставить"),
                       QStringLiteral("Поместить фрагмент из буфера"),
                       QKeySequence(Qt::CTRL | Qt::Key_V), edit, 2);
    // Cut, copy and paste are slots of every text editor kind: pass the command on to the
    // one that has the focus.
    const auto toFocusedText = [](const char *slot) {
        // The focus is looked up when the command runs, not when it is connected, so one action
        // serves whichever editor is in use. The returned lambda keeps just the pointer to the
        // slot name, so the name has to be a string literal.
        return [slot] {
            const TextTarget t = focusedText();
            QObject *editor = t.line   ? static_cast<QObject *>(t.line)
                              : t.text ? static_cast<QObject *>(t.text)
                                       : static_cast<QObject *>(t.plain);
            // With no text control in focus, all three pointers are null and the command does
            // nothing.
            if (editor)
                QMetaObject::invokeMethod(editor, slot);
        };
    };
    onTriggered(ACut, toFocusedText("cut"));
    onTriggered(ACopy, toFocusedText("copy"));
    onTriggered(APaste, toFocusedText("paste"));

    const QString print = QStringLiteral("RTB_PRINT");
    APrintGrid = newAction("APrintGrid", QStringLiteral("Напе&чатать..."),
                           QStringLiteral("Напечатать таблицу..."), {}, print, 0);
    APrintForm = newAction("APrintForm", QStringLiteral("&Напечатать"),
                           QStringLiteral("Напечатать экранную форму"), {}, print, 1);
    // Needs both a report from the active window and an installed handler; if either is missing,
    // nothing is printed.
    onTriggered(APrintGrid, [this] {
        if (m_activeGridReport && printGridHandler)
            printGridHandler(m_activeGridReport);
    });
    onTriggered(APrintForm, [this] { APrintFormExecute(); });

    const QString setup = QStringLiteral("RTB_SETUP");
    ASetupGrid = newAction("ASetupGrid", QStringLiteral("На&стройка..."),
                           QStringLiteral("Настроить просмотр"), {}, setup, 0);
    APropForm = newAction("APropForm", QStringLiteral("С&войства..."),
                          QStringLiteral("Свойства формы"), {}, setup, 1);
    ARegFrom = newAction("ARegFrom", QStringLiteral("Со&хранить настройки..."),
                         QStringLiteral("Сохранить личные настройки в файл"), {}, setup, 2);
    ARegTo = newAction("ARegTo", QStringLiteral("&Загрузить настройки..."),
                       QStringLiteral("Загрузить личные настройки из файла"), {}, setup, 3);
    RegDel1 =
        newAction("RegDel1", QStringLiteral("&Удалить настройки"),
                  QStringLiteral("Удалить личные настройки из системного реестра"), {}, setup, 4);
    ATileVertical = newAction("ATileVertical", QStringLiteral("&Рядом"),
                              QStringLiteral("Расположить окна рядом"), {}, setup, 5);
    ATileHorizontal = newAction("ATileHorizontal", QStringLiteral("&Друг под другом"),
                                QStringLiteral("Расположить окна друг под другом"), {}, setup, 6);
    ACascade = newAction("ACascade", QStringLiteral("&Каскадом"),
                         QStringLiteral("Расположить окна каскадом"), {}, setup, 7);
    AArrange = newAction("AArrange", QStringLiteral("&Упорядочить значки"),
                         QStringLiteral("Упорядочить свернутые окна"), {}, setup, 8);
    AClose = newAction("AClose", QStringLiteral("&Закрыть"),
                       QStringLiteral("Закрыть активное окно"), {}, setup, 9);
    onTriggered(ASetupGrid, [this] {
        if (m_activeGrid && setupGridHandler)
            setupGridHandler(m_activeGrid);
    });
    onTriggered(APropForm, [this] {
        if (formPropertiesHandler)
            formPropertiesHandler();
    });
    onTriggered(ARegFrom, [this] { ARegFromExecute(); });
    onTriggered(ARegTo, [this] { ARegToExecute(); });
    onTriggered(RegDel1, [this] { RegDel1Click(); });
    onTriggered(ATileVertical, [this] {
        // Side by side: each window as high as the area, the widths shared.
        const QList<QMdiSubWindow *> list = MdiArea->subWindowList();
        QList<QMdiSubWindow *> shown;
        for (QMdiSubWindow *w : list)
            if (!w->isMinimized())
                shown << w;
        // With all windows minimised there is nothing to place, and the division below would be by
        // zero.
        if (shown.isEmpty())
            return;
        const QRect area = MdiArea->viewport()->rect();
        // Whole pixels: an area 1000 wide shared by three windows gives 333 each, placed at 0, 333
        // and 666, with one column left free at the right.
        const int width = area.width() / int(shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            // A maximised window is brought back to normal first, so that the geometry given next
            // is the one it keeps.
            shown[i]->showNormal();
            shown[i]->setGeometry(i * width, 0, width, area.height());
        }
    });
    onTriggered(ATileHorizontal, [this] {
        const QList<QMdiSubWindow *> list = MdiArea->subWindowList();
        QList<QMdiSubWindow *> shown;
        for (QMdiSubWindow *w : list)
            if (!w->isMinimized())
                shown << w;
        if (shown.isEmpty())
            return;
        const QRect area = MdiArea->viewport()->rect();
        // The same sharing by height: 700 for three windows gives 233 each, at 0, 233 and 466,
        // with one row left at the bottom.
        const int height = area.height() / int(shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            shown[i]->showNormal();
            shown[i]->setGeometry(0, i * height, area.width(), height);
        }
    });
    onTriggered(ACascade, [this] { cascade(); });
    onTriggered(AArrange, [this] {
        // Minimised windows in a row along the bottom edge.
        const QRect area = MdiArea->viewport()->rect();
        // The left edge of the next window. Three minimised windows 200 wide go to 0, 200 and 400;
        // the row does not wrap when it outgrows the area.
        int x = 0;
        for (QMdiSubWindow *w : MdiArea->subWindowList()) {
            if (!w->isMinimized())
                continue;
            const QSize size = w->size();
            w->move(x, area.height() - size.height());
            x += size.width();
        }
    });
    onTriggered(AClose, [this] {
        // close() asks the window through its close event, so it may refuse and stay open.
        if (QMdiSubWindow *w = activeChild())
            w->close();
    });

    ADict = newAction("ADict", QStringLiteral("&Справочники"), QStringLiteral("Справочники"), {},
                      QStringLiteral("RTB_DICT"), 0);
    // updateActions does not touch this action, so it stays off until some other code turns it on.
    ADict->setEnabled(false);
    onTriggered(ADict, [this] { ADictExecute(); });

    const QString exit = QStringLiteral("RTB_EXIT");
    AExit = newAction("AExit", QStringLiteral("&Выход"), QStringLiteral("Выйти из программы"),
                      QKeySequence(Qt::ALT | Qt::Key_F4), exit, 0);
    // Goes through the frame's close event, so the child windows are asked first, exactly as with
    // the close box.
    onTriggered(AExit, [this] { close(); });
    Open1 = newAction("Open1", QStringLiteral("&Подключить..."),
                      QStringLiteral("Подключиться к базе данных"), {}, exit, 1);
    onTriggered(Open1, [this] { Open1Click(Open1); });
    DBProp1 = newAction("DBProp1", QStringLiteral("&Свойства..."),
                        QStringLiteral("Свойства базы данных"), {}, exit, 2);
    onTriggered(DBProp1, [this] {
        if (databasePropertiesHandler)
            databasePropertiesHandler();
    });

    Contents1 =
        newAction("Contents1", QStringLiteral("&Содержание"), QStringLiteral("Содержание справки"));
    Index1 = newAction("Index1", QStringLiteral("&Указатель"), QStringLiteral("Указатель справки"));
    WhatsNew1 = newAction("WhatsNew1", QStringLiteral("&Что нового?"),
                          QStringLiteral("Изменения в программе"));
    About1 =
        newAction("About1", QStringLiteral("&О программе"), QStringLiteral("Сведения о программе"));
    onTriggered(Contents1, [] { help::ShowHelpContents(help::ApplicationHelpFile()); });
    onTriggered(Index1, [] { help::ShowHelpIndex(help::ApplicationHelpFile()); });
    onTriggered(WhatsNew1, [this] { WhatsNewClick(); });
    onTriggered(About1, [this] { AboutClick(); });
}

void TMainFormMDI::createMenus()
{
    QMenuBar *bar = menuBar();
    const auto menu = [bar](const char *name, const QString &title) {
        QMenu *m = bar->addMenu(title);
        m->setObjectName(QLatin1String(name));
        // The entry in the menu bar needs a name apart from the menu's own: the menu "Edit1" has
        // the entry "Edit1Menu".
        m->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
        return m;
    };
    DataBase1 = menu("DataBase1", QStringLiteral("&База данных"));
    DataBase1->addAction(Open1);
    DataBase1->addSeparator();
    DataBase1->addAction(DBProp1);
    DataBase1->addSeparator();
    DataBase1->addAction(AExit);

    Edit1 = menu("Edit1", QStringLiteral("&Правка"));
    // These are the same action objects that the tool bars and the child windows' context menus
    // show. Enabling one or changing its caption shows in all those places.
    Edit1->addActions({AInsert, AEdit, AView});
    Edit1->addSeparator();
    Edit1->addAction(ADelete);
    Edit1->addSeparator();
    Edit1->addActions({ACut, ACopy, APaste});

    View1 = menu("View1", QStringLiteral("П&росмотр"));
    View1->addActions({AFirst, ALast, ARefresh, AFilter});
    View1->addSeparator();
    View1->addActions({AFind, AFindNext});
    View1->addSeparator();
    View1->addActions({APrintGrid, ASetupGrid});

    Window1 = menu("Window1", QStringLiteral("&Окна"));
    Window1->addActions({ATileVertical, ATileHorizontal, ACascade, AArrange});
    Window1->addSeparator();
    Window1->addAction(APrintForm);
    // The list of open windows goes below this separator; rebuildWindowMenu appends it.
    Window1->addSeparator();
    // The list is made anew each time the menu opens, so titles and windows are current without
    // being tracked as they change.
    connect(Window1, &QMenu::aboutToShow, this, GuardedSlot([this] { rebuildWindowMenu(); }));

    Setup1 = menu("Setup1", QStringLiteral("&Настройка"));
    Setup1->addAction(ADict);
    Setup1->addSeparator();
    Setup1->addActions({ARegFrom, ARegTo, RegDel1});
    Setup1->addSeparator();
    Setup1->addAction(APropForm);

    Help1 = menu("Help1", QStringLiteral("&Справка"));
    Help1->addActions({Contents1, Index1, WhatsNew1});
    Help1->addSeparator();
    Help1->addAction(About1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The frame's own context menu, opened by contextMenuEvent.
    PopupMenu1->addAction(APropForm);
}

void TMainFormMDI::createToolBars()
{
    const auto toolBar = [this](const char *name, const QString &title) {
        QToolBar *t = addToolBar(title);
        t->setObjectName(QLatin1String(name));
        t->setIconSize(QSize(16, 16));
        t->setMovable(true);
        return t;
    };
    DataToolBar = toolBar("DataToolBar", QStringLiteral("Данные"));
    DataToolBar->addActions({AFirst, ALast, ARefresh});
    DataToolBar->addSeparator();
    DataToolBar->addActions({AInsert, ADelete, AEdit, AView});
    DataToolBar->addSeparator();
    DataToolBar->addActions({AFilter, AFind, AFindNext});
    PrintToolBar = toolBar("PrintToolBar", QStringLiteral("Печать"));
    PrintToolBar->addAction(APrintGrid);
    SpecialToolBar = toolBar("SpecialToolBar", QStringLiteral("Команды"));
    SpecialToolBar->addAction(ADict);
}

void TMainFormMDI::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel0 = new QLabel(QStringLiteral("Запуск программы ..."), bar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    // The hint panel keeps its width whatever the text, so long hints do not push the second panel
    // about. That one takes the remaining width through its stretch of 1.
    StatusPanel0->setFixedWidth(kHintPanelWidth);
    StatusPanel0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanel1 = new QLabel(bar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(kDatePanelWidth);
    StatusPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addWidget(StatusPanel0);
    bar->addWidget(StatusPanel1, 1);
}

QString TMainFormMDI::statusText(int panel) const
{
    // Any index other than 0 means the second panel; there is no range check. setStatusText treats
    // the index the same way.
    return panel == 0 ? StatusPanel0->text() : StatusPanel1->text();
}

void TMainFormMDI::setStatusText(int panel, const QString &text)
{
    (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(text);
}

QList<QAction *> TMainFormMDI::allActions() const
{
    QList<QAction *> list;
    // Lists the frame's own actions that have a name. The entries of the window list belong to
    // Window1 and were not added to the frame, so they do not appear.
    for (QAction *a : actions())
        if (!a->objectName().isEmpty())
            list << a;
    return list;
}

QAction *TMainFormMDI::actionByName(const QString &name) const
{
    // The name must match exactly, case included, unlike in FindChild. An unknown name gives null.
    for (QAction *a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// ---- the active child window ---------------------------------------------------------------

void TMainFormMDI::SetActiveGrid(QAbstractItemView *grid)
{
    // Null is allowed and means that no grid is active, which turns the grid setup command off.
    m_activeGrid = grid;
    updateActions();
}

bool TMainFormMDI::canSetUpGrid(const QAbstractItemView *grid) const
{
    // Without a handler the command could do nothing, so it is not offered.
    if (!grid || !setupGridHandler)
        return false;
    // A data grid's setup works on its open dataset only.
    if (const auto *dbGrid = qobject_cast<const TrDBGrid *>(grid))
        return dbGrid->setupFields() && dbGrid->dataset() && dbGrid->dataset()->isActive();
    // Views of other kinds have no dataset to ask, so they count as ready for setup.
    return true;
}

void TMainFormMDI::SetActiveGridReport(QObject *report)
{
    m_activeGridReport = report;
    updateActions();
}

void TMainFormMDI::BindDataActions(ds::DataSource *source)
{
    // "Find next" makes sense only for the data that was searched. Binding another source, or
    // none, forgets the search; binding the same one again keeps it. Since a window unbinds with
    // null on losing activation, coming back to it also starts without a search.
    if (m_boundSource != source)
        m_searchMade = false;
    m_boundSource = source;
    // AFilter is left out on purpose of its own source: it is pointed at its data by
    // SetFilterSource and may differ from the others.
    for (TrDBActions *a : {AFirst, ALast, ARefresh, AInsert, AEdit, ADelete, AView})
        a->setDataSource(source);
    updateActions();
}

void TMainFormMDI::SetFilterSource(ds::DataSource *source)
{
    // The enabled state is not refreshed here; it follows at the next updateActions, at the latest
    // when the event loop goes idle.
    AFilter->setDataSource(source);
}

QMdiSubWindow *TMainFormMDI::FindChild(const QString &name) const
{
    // Case does not matter, and if several windows share the name, the first in the area's list is
    // returned.
    for (QMdiSubWindow *w : MdiArea->subWindowList())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void TMainFormMDI::ShowChild(QMdiSubWindow *window)
{
    // An entry of the window list passes null here when its window was destroyed in the meantime.
    if (!window)
        return;
    // The window comes back in a usable state: a maximised one stays maximised, a minimised one is
    // restored, any other is simply shown.
    if (window->isMaximized())
        window->showMaximized();
    else if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    MdiArea->setActiveSubWindow(window);
    window->raise();
}

void TMainFormMDI::AddChild(QMdiSubWindow *window)
{
    if (!window)
        return;
    // Adding is skipped for a window that is already in this area, so the call may be repeated for
    // it.
    if (window->mdiArea() != MdiArea)
        MdiArea->addSubWindow(window);
    // A window with no place of its own kept for the user opens over at least three quarters
    // of the frame's area (whatever size it was made at), and wide enough for all its grid's
    // columns where the area has room.
    auto *mdi = qobject_cast<TFormMDI *>(window);
    // A window that is not a TFormMDI has no stored place to ask for, so it is sized here as well.
    if (!(mdi && mdi->Background && mdi->Background->hasStoredPlace())) {
        const QSize area = MdiArea->viewport()->size();
        // Example for an area of 1000 by 600: a window made at 400 by 300 grows to 750 by 450. If
        // its columns need 900, it becomes 900 by 450; if they need 1300, the width stops at 1000.
        QSize wanted =
            window->size().expandedTo(area * 3 / 4).expandedTo(window->minimumSizeHint());
        if (mdi)
            wanted.setWidth(qMax(wanted.width(), mdi->widthForColumns()));
        wanted = wanted.boundedTo(area);
        // If the area has no size yet, the bounded size is empty and the window keeps the one it
        // has.
        if (wanted.isValid() && !wanted.isEmpty())
            window->resize(wanted);
    }
    window->show();
    // Wholly within the area: the area puts a new window at its next free place, which may
    // leave most of a large one out of view.
    const QRect area = MdiArea->viewport()->rect();
    QRect place = window->geometry();
    if (!area.contains(place)) {
        // Example: a window 750 wide at 400 in an area 1000 wide moves left to 250. If it is
        // larger than the area, the difference is negative and 0 wins, so the top left corner with
        // the title stays in view.
        place.moveLeft(qMax(0, qMin(place.left(), area.width() - place.width())));
        place.moveTop(qMax(0, qMin(place.top(), area.height() - place.height())));
        window->move(place.topLeft());
    }
    // Making it the active one leads the area to report the activation, and subWindowActivated
    // then runs the window's FormActivate.
    MdiArea->setActiveSubWindow(window);
}

void TMainFormMDI::cascade()
{
    // Each window a title bar's height lower and to the right of the one before, at the size
    // it has, made smaller only as far as the area needs to hold it from its place: every
    // window keeps its grid's columns and rows in view and its title bar within reach.
    const QRect area = MdiArea->viewport()->rect();
    // A title bar of 26 gives steps of 30; the step is at least 20, even if the style reports a
    // very small title bar.
    const int step = qMax(20, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    int offset = 0;
    // Remembered because restoring and raising windows below may change which one is active; it is
    // put back at the end.
    QMdiSubWindow *active = MdiArea->activeSubWindow();
    // Stacking order runs from the bottom window to the top one, so raising them in turn keeps
    // their order and the top window ends up lowest and furthest right until the offset wraps.
    for (QMdiSubWindow *w : MdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isMinimized() || !w->isVisible())
            continue;
        if (w->isMaximized())
            w->showNormal();
        // Starts again at the corner before the places run too far in. With an area of 900 by 600
        // and steps of 30 the limit is 300: offsets 0 to 180 pass, 210 + 120 = 330 does not, so
        // the eighth window goes back to 0.
        if (offset + step * 4 > qMin(area.width(), area.height()) / 2)
            offset = 0;
        const QPoint at(offset, offset);
        // Windows below two thirds of the area are enlarged to that. In 900 by 600 at offset 90, a
        // window of 400 by 300 becomes 600 by 400, and one of 850 by 580 is cut to 810 by 510, the
        // room left from its place.
        QSize size = w->size()
                         .expandedTo(area.size() * 2 / 3)
                         .boundedTo(area.size() - QSize(at.x(), at.y()));
        // The minimum size is applied last and so takes precedence: a window with a large minimum
        // may reach past the area's edge instead of being squeezed.
        size = size.expandedTo(w->minimumSizeHint().boundedTo(area.size()));
        w->setGeometry(QRect(at, size));
        w->raise();
        offset += step;
    }
    if (active)
        MdiArea->setActiveSubWindow(active);
}

QMdiSubWindow *TMainFormMDI::activeChild() const
{
    // Kept by subWindowActivated and childClosing. It can differ from the area's own active
    // window, which is none while a dialog is in front.
    return m_activeChild.data();
}

QList<QMdiSubWindow *> TMainFormMDI::children() const
{
    return MdiArea->subWindowList();
}

void TMainFormMDI::subWindowActivated(QMdiSubWindow *window)
{
    // The area reports none while another top-level window (a dialog) is active, yet its
    // current window stays: that is no change of the active child.
    if (!window && MdiArea->currentSubWindow())
        return;
    // Coming back from a dialog reports the same window again; its FormActivate must not run a
    // second time.
    if (window == m_activeChild)
        return;
    // The old window lets go before the new one binds. FormDeactivate sets the frame's grid,
    // report and sources to null, so in the other order it would wipe out what the new window has
    // just set.
    if (auto *old = qobject_cast<TFormMDI *>(m_activeChild.data()))
        old->FormDeactivate();
    // Set before FormActivate, because the setters called from there run updateActions, which asks
    // for the active child.
    m_activeChild = window;
    if (auto *now = qobject_cast<TFormMDI *>(window))
        now->FormActivate();
    updateActions();
}

void TMainFormMDI::childClosing(QMdiSubWindow *window)
{
    // Called from both the close event and the destructor of a child. A window that is not active
    // has nothing bound to the frame, so the second call, or one from a background window, ends
    // here.
    if (window != m_activeChild)
        return;
    if (auto *old = qobject_cast<TFormMDI *>(window))
        old->FormDeactivate();
    // Cleared now, so that a later activation of another window does not deactivate this one
    // again.
    m_activeChild = nullptr;
    updateActions();
}

void TMainFormMDI::rebuildWindowMenu()
{
    // The old entries go when the menu is next opened, not when one of them is chosen, so no
    // action is deleted while its own trigger is running. Removing them leaves the fixed commands
    // above untouched.
    for (QAction *a : m_windowListActions) {
        Window1->removeAction(a);
        delete a;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> list = MdiArea->subWindowList();
    for (int i = 0; i < list.size(); ++i) {
        QMdiSubWindow *w = list[i];
        // The first nine windows get their digit as a mnemonic, "&3 " for the third; from the
        // tenth on the number is plain, "10 ", since a mnemonic is a single character.
        const QString number =
            i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
        auto *a = new QAction(number + w->windowTitle(), Window1);
        a->setCheckable(true);
        a->setChecked(w == MdiArea->currentSubWindow());
        // A guarded pointer, because the window may be destroyed while its entry still exists;
        // ShowChild then receives null and does nothing.
        QPointer<QMdiSubWindow> target(w);
        onTriggered(a, [this, target] { ShowChild(target); });
        Window1->addAction(a);
        m_windowListActions << a;
    }
}

void TMainFormMDI::SetTitleSuffix(const QString &text)
{
    SetApplicationTitle(SetCaptionSuffix(ApplicationTitle(), QStringLiteral(" - "), text));
    // Read back from the application title, so the window and the message boxes that use that
    // title agree.
    setWindowTitle(ApplicationTitle());
}

// ---- enabled states ------------------------------------------------------------------------

void TMainFormMDI::updateActions()
{
    // An action whose state cannot be worked out (its data failing) is off.
    for (TrDBActions *a : {AFirst, ALast, ARefresh, AInsert, AEdit, ADelete, AView, AFilter}) {
        // Caught per action, so one failing dataset query does not leave the remaining actions
        // with stale states. It also keeps the error from reaching the event dispatcher, which
        // calls this on idle.
        try {
            a->updateEnabled();
        } catch (...) {
            a->setEnabled(false);
        }
    }

    const ds::Dataset *data = m_boundSource ? m_boundSource->dataset() : nullptr;
    // Searching moves the current row, so it is offered only for a dataset with rows that is in
    // Browse state, not while a record is being edited or inserted.
    const bool findable = data && data->state() == ds::DatasetState::Browse && !data->isEmpty();
    AFind->setEnabled(findable);
    // Continuing needs a successful search in the same source first; BindDataActions resets the
    // flag.
    AFindNext->setEnabled(findable && m_searchMade);
    ASetupGrid->setEnabled(canSetUpGrid(m_activeGrid));
    APrintGrid->setEnabled(m_activeGridReport != nullptr);
    const bool child = activeChild() != nullptr;
    APrintForm->setEnabled(child);
    AClose->setEnabled(child);
    // Minimised windows count too, so the arranging commands stay on when every child is
    // minimised, and AArrange can then line them up.
    const bool anyChild = !MdiArea->subWindowList().isEmpty();
    for (QAction *a : {ATileVertical, ATileHorizontal, ACascade, AArrange})
        a->setEnabled(anyChild);
    updateClipboardActions();
}

void TMainFormMDI::updateClipboardActions()
{
    const TextTarget t = focusedText();
    // Cutting changes the text, so it needs a writable control as well as a selection. Copying
    // does without the first, and pasting needs text on the clipboard instead of a selection.
    ACut->setEnabled(t.exists() && !t.readOnly() && t.hasSelection());
    ACopy->setEnabled(t.exists() && t.hasSelection());
    APaste->setEnabled(t.exists() && !t.readOnly() && clipboardHasText());
}

void TMainFormMDI::runFind(bool next)
{
    // Refreshed first, because the data may have changed since the last idle moment; the check
    // below then works on the present state.
    updateActions();
    QAction *action = next ? AFindNext : AFind;
    if (!action->isEnabled() || !m_findHandler)
        return;
    // The flag is set by a search that the handler reports as successful and is not cleared by a
    // failing one, so "find next" stays available until the source changes.
    if (m_findHandler(m_boundSource, m_activeGrid, next))
        m_searchMade = true;
    // Lets "find next" become enabled right after the first successful search.
    updateActions();
}

// ---- commands ------------------------------------------------------------------------------

void TMainFormMDI::Open1Click(QObject *) {}

void TMainFormMDI::ADictExecute() {}

void TMainFormMDI::AFilterExecute() {}

// ---- events --------------------------------------------------------------------------------

bool TMainFormMDI::event(QEvent *event)
{
    // The hint of the command under the mouse becomes the application hint.
    if (event->type() == QEvent::StatusTip) {
        // ShowHintText takes the tip instead of QMainWindow, whose default is a temporary status
        // bar message that would hide the two panels while it shows.
        ShowHintText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainFormMDI::closeEvent(QCloseEvent *event)
{
    // Every child window closes first; one that refuses keeps the frame open.
    for (QMdiSubWindow *w : MdiArea->subWindowList()) {
        // Windows closed before the refusal stay closed; only the frame and the remaining ones are
        // kept. The loop runs over a copy of the list, so closing windows does not disturb it.
        if (!w->close()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void TMainFormMDI::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->exec(event->globalPos());
}

// ---- the routines for the windows ----------------------------------------------------------

bool IsChildOpen(const QString &name)
{
    TMainFormMDI *frame = TMainFormMDI::mainFrame();
    // These free functions may be called when no frame exists: the queries then answer "not open"
    // or null, and the commands do nothing.
    return frame && frame->IsChildOpen(name);
}

QMdiSubWindow *FindChildWindow(const QString &name)
{
    TMainFormMDI *frame = TMainFormMDI::mainFrame();
    return frame ? frame->FindChild(name) : nullptr;
}

void ShowChild(QMdiSubWindow *window)
{
    if (TMainFormMDI *frame = TMainFormMDI::mainFrame())
        frame->ShowChild(window);
}

void BindDataActions(ds::DataSource *source)
{
    if (TMainFormMDI *frame = TMainFormMDI::mainFrame())
        frame->BindDataActions(source);
}

void SetActiveGrid(QAbstractItemView *grid)
{
    if (TMainFormMDI *frame = TMainFormMDI::mainFrame())
        frame->SetActiveGrid(grid);
}

void SetTitleSuffix(const QString &text)
{
    // With no frame the application title still gets its suffix; only the window title is missing.
    if (TMainFormMDI *frame = TMainFormMDI::mainFrame())
        frame->SetTitleSuffix(text);
    else
        SetApplicationTitle(SetCaptionSuffix(ApplicationTitle(), QStringLiteral(" - "), text));
}
