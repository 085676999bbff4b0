// The program's main window over a real embedded database: every command with its caption,
// hint, key and picture, the menus, the enabling by connection and data, the window-opening
// rule, the insert into the movements, "&Выбрать...", the working date with its dialog and the
// journals that follow it, the user's settings exported, deleted and imported, printing the
// active window, the about box and its links.

#include "app/ProgramSession.h"
#include "app/TFormCurDate.h"
#include "app/TMainForm.h"
#include "app/WorkDateText.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowHintText.h"
#include "app/shell/TErrorHandler.h"
#include "app/shell/TFormAbout.h"
#include "app/shell/TFormDBBlank.h"
#include "app/shell/TFormMDI.h"
#include "app/shell/TrApplication.h"
#include "app/shell/TrFormErrorMes.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DateEdit.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/registry/AppRegKey.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/report/PreparedReport.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/VersionInfo.h"
#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"
#include "tests/app/AppTestBed.h"
#include "tests/fixtures/FormPart.h"
#include "ui/TrCommonFindDlg.h"
#include "ui/TrDBActions.h"
#include "ui/TrDualListFldDlg.h"
#include "ui/TrFieldListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A child window over a data module table that binds the frame's data actions and AFilter
// as the program's windows do.
class JournalWindow : public TFormMDI
{
public:
    // The window has no parent here; the tests hand it to the frame with AddChild(). The name is
    // what the frame looks a window up by. A test may pass an empty one, and the window is then
    // found under the name the opening command gave it.
    JournalWindow(ds::Dataset *dataset, const QString &name, const QString &caption)
        : TFormMDI(nullptr, QStringLiteral("MOVING"))
    {
        setObjectName(name);
        setWindowTitle(caption);
        DataSource.setDataset(dataset);
        // A label named as the goods heading, put at the top of the layout.
        // shouldHeadTheGoodsWithTheNewWorkingDate looks it up by this name and expects the new
        // date in it.
        auto *heading = new QLabel(Content);
        heading->setObjectName(QStringLiteral("Panel4"));
        ContentLayout->insertWidget(0, heading);
    }
    void FormActivate() override
    {
        // The base class goes first, then the frame's shared commands are pointed at this window's
        // data. Activation is thus what makes AInsert, AFind or AFilter work on another table, and
        // a test has to wait for it before it checks those commands.
        TFormMDI::FormActivate();
        MainFrame()->BindDataActions(&DataSource);
        MainFrame()->SetFilterSource(&DataSource);
    }
};

// Flattens a menu into object names with "-" for a separator, so that one comparison checks the
// contents, the order and the grouping. Names are used and not captions; the captions have a test
// of their own.
QStringList menuItems(const QMenu *menu)
{
    QStringList items;
    for (const QAction *a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return items;
}

// Answers the next file dialog with a file name (empty: cancels) and remembers the name it
// proposed.
// Selects the file in the dialog. An open dialog's selectFile takes only a file its model has
// read, which it may not have yet; the typed name is what a user gives it anyway.
void selectExistingFile(QFileDialog *dialog, const QString &fileName)
{
    dialog->selectFile(fileName);
    if (!dialog->selectedFiles().isEmpty())
        return;
    // fileNameEdit is the object name of the name field in Qt's own file dialog. The text put
    // there becomes the selection although the model has not listed the file yet.
    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(fileName);
}

// Has to be called before the command is triggered: the dialog is modal, so trigger() comes back
// after it has closed. The proposed string is written from inside the dialog and must live until
// then.
void answerFileDialog(const QString &fileName, QString *proposed = nullptr)
{
    whenModal<QFileDialog>([fileName, proposed](QFileDialog *d) {
        // The proposal is read before anything is selected, since selecting a file would replace
        // it.
        if (proposed && !d->selectedFiles().isEmpty())
            *proposed = d->selectedFiles().constFirst();
        if (fileName.isEmpty()) {
            d->reject();
            return;
        }
        selectExistingFile(d, fileName);
        // QFileDialog keeps its accept() protected, while QDialog declares it public. The cast
        // makes the call compile, and virtual dispatch still reaches the file dialog's own
        // version.
        static_cast<QDialog *>(d)->accept();
    });
}

// Answers the coming message boxes in order, remembering their texts.
void answerBoxes(QList<QMessageBox::StandardButton> answers, QStringList *texts)
{
    // Ends the chain: with no answers left no handler is set up, so a further box would not be
    // answered from here.
    if (answers.isEmpty())
        return;
    // The list is captured by value and shortened in the handler, hence mutable. For {Yes, No} the
    // first box takes Yes and a new handler is set up with {No}. The texts go through a pointer,
    // so one list collects them over the whole chain and must outlive it.
    whenModal<QMessageBox>([answers, texts](QMessageBox *box) mutable {
        *texts << box->text();
        const QMessageBox::StandardButton answer = answers.takeFirst();
        // The next box comes up from inside this answer's consequences.
        answerBoxes(answers, texts);
        // The click comes last because it closes the box and lets the command go on, perhaps
        // straight into the next box. The box must offer the button asked for, as
        // QMessageBox::button() returns null for one it does not have.
        box->button(answer)->click();
    });
}

// Tells a missing key from a missing value: without the key the result is "<no key>", while a
// value absent from an existing key compares equal to an empty string. The tests of deletion and
// of import need the difference.
QString storedString(const QString &key, const QString &name)
{
    registry::Registry reg;
    if (!reg.openKey(key, false))
        return QStringLiteral("<no key>");
    return reg.readString(name);
}

// Creates the key when it is not there, so a test can write to a nested path at once. A failed
// QVERIFY returns from this helper and not from its caller, but the test is marked as failed.
void writeString(const QString &key, const QString &name, const QString &value)
{
    registry::Registry reg;
    QVERIFY(reg.openKey(key, true));
    reg.writeString(name, value);
    reg.closeKey();
}

} // namespace

// The program's services with some of their windows replaced, to see the commands reach them;
// the rest go on to the program's own.
class WatchingServices : public AppServices
{
public:
    // An empty function means that the program's own service is called. A test fills in just the
    // calls it wants to see, and the remaining ones behave as in the program. The two window
    // makers get the data module but not the owner.
    std::function<TFormMDI *(TDM1 &)> dict;
    std::function<TFormMDI *(TDM1 &)> clientList;
    std::function<bool(MovementKind, bool)> movingDialog;
    std::function<void()> findGoodCall;
    std::function<void()> selectMovementsCall;
    // The record dialogs by table; with noRecordDialogs none opens.
    QHash<QString, std::function<bool(const RecordDialogRequest &)>> recordDialogs;
    // Consulted by hasRecordDialog() alone. A test sets it before edit(), so that the table stays
    // in the edit state with no record dialog taking over, and the enabling of the commands can be
    // looked at in that state.
    bool noRecordDialogs = false;

    bool hasRecordDialog(const QString &table) const override
    {
        // The switch wins over an entry in recordDialogs for the same table. Without it, a table
        // counts as having a dialog when either the test or the program provides one.
        if (noRecordDialogs)
            return false;
        return recordDialogs.contains(table) || AppServices::hasRecordDialog(table);
    }
    bool openRecordDialog(const RecordDialogRequest &request) override
    {
        // QHash::value() gives an empty function for a table that is not in the hash and, unlike
        // operator[], adds no entry. The empty function tests false, and the request goes on to
        // the program.
        if (const auto open = recordDialogs.value(request.table))
            return open(request);
        return AppServices::openRecordDialog(request);
    }
    bool showMovingDialog(MovementKind kind, bool viewOnly) override
    {
        // The choice is made at the time of the call, so a test may set or change the function
        // after the services have been handed to the main window.
        return movingDialog ? movingDialog(kind, viewOnly)
                            : AppServices::showMovingDialog(kind, viewOnly);
    }
    TFormMDI *createDictionaries(QWidget *owner, TDM1 &dm) override
    {
        return dict ? dict(dm) : AppServices::createDictionaries(owner, dm);
    }
    TFormMDI *createClientList(QWidget *owner, TDM1 &dm) override
    {
        return clientList ? clientList(dm) : AppServices::createClientList(owner, dm);
    }
    void findGood(QWidget *owner) override
    {
        findGoodCall ? findGoodCall() : AppServices::findGood(owner);
    }
    void selectMovements() override
    {
        selectMovementsCall ? selectMovementsCall() : AppServices::selectMovements();
    }
};

// Puts watching services into the session's main window (and so the data module).
WatchingServices &watch(ProgramSession &session)
{
    auto services = std::make_unique<WatchingServices>();
    // The reference is taken before the pointer is moved away. Moving a unique_ptr leaves the
    // object where it is, so the reference stays good for as long as the main window keeps these
    // services. A second watch() on the same session would put new services in their place and
    // make the first reference dangle.
    WatchingServices &w = *services;
    session.mainForm()->setServices(std::move(services));
    return w;
}

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init() before every data row and not once per function, so the rows of one test
    // do not see each other's settings or working date.
    void init();
    void cleanup();

    void shouldOfferEveryCommand_data();
    void shouldOfferEveryCommand();
    void shouldArrangeMenusAndToolBars();
    void shouldKeepDataCommandsOffUntilConnected();
    void shouldShowHintsInTheStatusBar();

    void shouldKeepFindNextOffUntilASearch();
    void shouldFindInTheActiveWindowsData();
    void shouldBringOpenWindowBackInsteadOfOpeningAnother();
    void shouldPreviewTheActiveWindowsGrid();
    void shouldSetUpTheActiveGridsColumnsFromTheFrameAndTheGridsMenu_data();
    void shouldSetUpTheActiveGridsColumnsFromTheFrameAndTheGridsMenu();
    void shouldOpenMovementDialogInsteadOfInsertingAMovement();
    void shouldSelectByTheActiveWindowsData_data();
    void shouldSelectByTheActiveWindowsData();
    void shouldEditTheConfigurationRow();

    void shouldTextTheWorkingDate_data();
    void shouldTextTheWorkingDate();
    void shouldMoveJournalsThatShowedTheWorkingDay_data();
    void shouldMoveJournalsThatShowedTheWorkingDay();
    void shouldChangeNothingWhenDateDialogIsCancelled();
    void shouldHeadTheGoodsWithTheNewWorkingDate();
    void shouldKeepDateDialogOpenWithoutADate();

    void shouldRoundTripSettingsThroughExportDeleteImport();
    void shouldAskBeforeImportingOverSettings_data();
    void shouldAskBeforeImportingOverSettings();
    void shouldProposeUserNameForExport();
    void shouldDeleteSettingsOnlyOnYes_data();
    void shouldDeleteSettingsOnlyOnYes();

    void shouldPrintActiveWindowOnlyAfterOk_data();
    void shouldPrintActiveWindowOnlyAfterOk();
    void shouldShowAboutBoxWithVersion();
    void shouldReportLinksThatCannotOpen_data();
    void shouldReportLinksThatCannotOpen();

private:
    // A connected program with its main window shown.
    std::unique_ptr<ProgramSession> connected();

    // Made once in initTestCase() and shared by the tests. The two consignors inserted there have
    // to outlive reset(), because shouldFindInTheActiveWindowsData still searches for one of them.
    std::unique_ptr<AppTestBed> m_bed;
    // Removed with its contents when the test object goes. Until then files stay from one row to
    // the next, so tests that write under a fixed name in several rows delete the old file first.
    QTemporaryDir m_files;
};

void TestMainForm::initTestCase()
{
    // Sets what a plain QLocale() means from here on. The expected weekday names in
    // shouldTextTheWorkingDate_data are taken from it, and the date texts compared in other tests
    // are Russian, so it has to come before any of them.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("mainform"));
    // Two rows are the least the search test needs: it starts on the first consignor and has to
    // move to the second, after which a further search finds nothing more.
    m_bed->db().exec(
        QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (1, 'Иванов', '1');"
                       "insert into CLIENT (ID, NAME, TYPE) values (2, 'Петров', '1');"));
}

void TestMainForm::init()
{
    m_bed->reset();
    // The title is application-wide state. shouldKeepDataCommandsOffUntilConnected expects it as
    // the first half of the main window's caption.
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
    // The working date is a global too. It is emptied so that a day chosen in one test cannot pass
    // for the starting day of the next; tests read their old day only after connected().
    WorkDate = QDate();
}

void TestMainForm::cleanup() {}

// Gives a session that is logged in and shown, or null when the start fails. Callers check the
// pointer with QVERIFY before they use it. The caller owns the session, and the main window and
// data module taken from it are used only while it lives.
std::unique_ptr<ProgramSession> TestMainForm::connected()
{
    auto session = std::make_unique<ProgramSession>();
    // Has to be set up before start(), which brings up the login and would otherwise wait for a
    // user.
    AppTestBed::answerLogin();
    if (!session->start(false))
        return nullptr;
    session->mainForm()->show();
    return session;
}

// ---- the commands --------------------------------------------------------------------------

void TestMainForm::shouldOfferEveryCommand_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("picture");

    // The row's name does double duty: it labels the row and is the object name by which the test
    // finds the command. Key and picture have defaults, so a row without them says that the
    // command has no shortcut and does have a picture.
    const auto row = [](const char *name, const char *caption, const char *hint,
                        QKeySequence key = {}, bool picture = true) {
        QTest::newRow(name) << QString::fromUtf8(caption) << QString::fromUtf8(hint) << key
                            << picture;
    };
    row("AFirst", "&Первая", "Перейти на первую запись");
    row("ALast", "Послед&няя", "Перейти на последнюю запись");
    row("ARefresh", "О&бновить", "Обновить данные");
    row("AInsert", "&Добавить...", "Добавить запись", QKeySequence(Qt::Key_Insert));
    row("AEdit", "&Изменить...", "Изменить текущую запись", QKeySequence(Qt::Key_F4));
    row("ADelete", "&Удалить", "Удалить текущую запись", QKeySequence(Qt::Key_Delete));
    row("AView", "Прос&мотреть", "Просмотреть текущую запись");
    row("AFilter", "&Выбрать...", "Выбрать записи");
    row("AFind", "Н&айти...", "Найти запись", QKeySequence(Qt::CTRL | Qt::Key_F));
    row("AFindNext", "На&йти далее", "Продолжить поиск", QKeySequence(Qt::Key_F3));
    row("ACut", "&Вырезать", "Вырезать выделенный фрагмент в буфер",
        QKeySequence(Qt::CTRL | Qt::Key_X));
    row("ACopy", "&Копировать", "Копировать выделенный фрагмент в буфер",
        QKeySequence(Qt::CTRL | Qt::Key_C));
    row("APaste", "В&ставить", "Поместить фрагмент из буфера", QKeySequence(Qt::CTRL | Qt::Key_V));
    row("APrintGrid", "Напе&чатать...", "Напечатать таблицу...");
    row("ASetupGrid", "На&стройка...", "Настроить просмотр");
    row("APrintForm", "&Напечатать", "Напечатать экранную форму");
    row("APropForm", "С&войства...", "Свойства формы");
    row("ATileVertical", "&Рядом", "Расположить окна рядом");
    row("ATileHorizontal", "&Друг под другом", "Расположить окна друг под другом");
    row("ACascade", "&Каскадом", "Расположить окна каскадом");
    row("AArrange", "&Упорядочить значки", "Упорядочить свернутые окна");
    row("AClose", "&Закрыть", "Закрыть активное окно");
    row("ADict", "&Справочники", "Справочники");
    row("AExit", "&Выход", "Выйти из программы", QKeySequence(Qt::ALT | Qt::Key_F4));
    row("ARegFrom", "Со&хранить настройки...", "Сохранить личные настройки в файл");
    row("ARegTo", "&Загрузить настройки...", "Загрузить личные настройки из файла");
    row("RegDel1", "&Удалить настройки", "Удалить личные настройки из системного реестра");
    row("AClient", "&Комитенты", "Данные по комитентам и товарам");
    row("AMoving", "&Движение товаров", "Операции с товарами");
    row("APrice", "&Переоценка товаров", "Изменения цен товаров");
    row("ASale", "Добавить прода&жу...", "Добавить продажу", QKeySequence(Qt::Key_F7));
    row("AReturn", "Добавить во&зврат...", "Добавить возврат", QKeySequence(Qt::Key_F6));
}

void TestMainForm::shouldOfferEveryCommand()
{
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, key);
    QFETCH(bool, picture);
    // The form is made with no session: captions, hints, keys and pictures are there before a
    // database is connected.
    TMainForm form;
    QAction *a = form.actionByName(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(a);
    // The text is compared with its "&", so a mnemonic moved to another letter fails as well as a
    // changed word.
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->statusTip(), hint);
    // A row without a key expects an empty sequence. A command that gains a shortcut therefore
    // fails here just like one that loses it.
    QCOMPARE(a->shortcut(), key);
    // Compared as two bools, so the check would also catch a picture on a command whose row says
    // it has none.
    QCOMPARE(!a->icon().isNull(), picture);
}

void TestMainForm::shouldArrangeMenusAndToolBars()
{
    TMainForm form;
    QStringList titles;
    // The menu bar's own actions stand for its menus, in the order shown, and their texts are the
    // menu titles.
    for (const QAction *m : form.menuBar()->actions())
        titles << m->text();
    QCOMPARE(titles, QStringList({"&База данных", "&Правка", "П&росмотр", "&Окна", "&Настройка",
                                  "О&тчеты", "&Справка"}));
    QCOMPARE(menuItems(form.DataBase1),
             QStringList({"Open1", "-", "Backup1", "DBProp1", "-", "AExit"}));
    QCOMPARE(menuItems(form.Edit1),
             QStringList({"AInsert", "AEdit", "AView", "-", "ADelete", "-", "ACut", "ACopy",
                          "APaste", "-", "ASale", "AReturn", "DelPayment1", "RecalcPrices1"}));
    QCOMPARE(menuItems(form.View1),
             QStringList({"AClient", "AMoving", "APrice", "-", "AFirst", "ALast", "ARefresh",
                          "AFilter", "-", "AFind", "AFindNext", "-", "APrintGrid", "ASetupGrid"}));
    // Only the first seven items are compared; what may follow the last separator in this menu is
    // not checked here.
    QCOMPARE(menuItems(form.Window1).mid(0, 7),
             QStringList({"ATileVertical", "ATileHorizontal", "ACascade", "AArrange", "-",
                          "APrintForm", "-"}));
    QCOMPARE(menuItems(form.Setup1), QStringList({"ADict", "Config1", "CurDate", "-", "ARegFrom",
                                                  "ARegTo", "RegDel1", "-", "APropForm"}));
    QCOMPARE(menuItems(FormPart<QMenu>(form, "Reports1")),
             QStringList({"Payment1", "Debts1", "Profit1", "-", "Income1", "Outcome1", "Amount1",
                          "InvAll1", "BarCode1"}));
    QCOMPARE(menuItems(form.Help1),
             QStringList({"Contents1", "Index1", "WhatsNew1", "-", "About1"}));
    // These two captions are checked here because the commands have no row in
    // shouldOfferEveryCommand_data.
    QCOMPARE(form.actionByName("Income1")->text(), QStringLiteral("&Реестр принятых товаров..."));
    QCOMPARE(form.actionByName("Outcome1")->text(), QStringLiteral("Р&еестр проданных товаров..."));

    // The three bars are joined into one list with nothing marking where a bar ends. A "|" is a
    // separator inside a bar, so two neighbours without one may still belong to different bars.
    QStringList tools;
    for (QToolBar *bar : {form.DataToolBar, form.PrintToolBar, form.SpecialToolBar})
        for (const QAction *a : bar->actions())
            tools << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    QCOMPARE(tools,
             QStringList({"AFirst",     "ALast", "ARefresh", "|",       "AInsert", "ADelete",
                          "AEdit",      "AView", "|",        "AFilter", "AFind",   "AFindNext",
                          "APrintGrid", "ADict", "AClient",  "AMoving", "APrice",  "|",
                          "ASale",      "|",     "AReturn"}));
}

void TestMainForm::shouldKeepDataCommandsOffUntilConnected()
{
    TMainForm form;
    // Whether commands are enabled is worked out in updateActions(). The tests call it themselves
    // before looking at isEnabled(), and so do not depend on when the program would next do it.
    form.updateActions();
    QCOMPARE(form.windowTitle(),
             QStringLiteral("Комиссионный магазин - База данных не подключена"));
    // Pane 0 of the status bar holds hints and messages; pane 1, checked in the tests of the
    // working date, holds the date's text.
    QCOMPARE(form.statusText(0), QStringLiteral("Запуск программы ..."));
    // The casts are needed because a braced list in a range-for must have one element type, and
    // AFirst and AInsert are of a class derived from QAction. Whole menus are checked through
    // their menuAction(), whose state is what shows in the menu bar.
    for (QAction *a :
         {FormPart<QAction>(form, "AClient"), FormPart<QAction>(form, "AMoving"),
          FormPart<QAction>(form, "APrice"), FormPart<QAction>(form, "ASale"),
          FormPart<QAction>(form, "AReturn"), form.ADict, FormPart<QAction>(form, "DelPayment1"),
          FormPart<QAction>(form, "RecalcPrices1"), form.View1->menuAction(),
          FormPart<QMenu>(form, "Reports1")->menuAction(), static_cast<QAction *>(form.AFirst),
          static_cast<QAction *>(form.AInsert), form.AFind, form.APrintForm})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // The commands that must work with no database: opening one, leaving, the user's settings, the
    // about box and the working date.
    for (QAction *a : {form.Open1, form.AExit, form.ARegFrom, form.ARegTo, form.RegDel1,
                       form.About1, FormPart<QAction>(form, "CurDate")})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // The error handler has to be ready before any connection, since the connection itself may
    // fail. Its user name therefore has a form that does without a login, marked by this ending.
    QVERIFY(form.ErrorHandler1->userName().endsWith(QStringLiteral(" (ОС)")));
    QCOMPARE(form.ErrorHandler1->logLocation(), TErrorHandler::flProgram);
    QCOMPARE(form.ErrorHandler1->logFile(), QStringLiteral("MercErr.log"));
    QCOMPARE(form.ErrorHandler1->iniFile(), QStringLiteral("MercErr.ini"));
    QCOMPARE(form.ErrorHandler1->iniLocation(), TErrorHandler::flDefault);
    QCOMPARE(form.ErrorHandler1->defaultIniFile(), QStringLiteral(":/shell/MercErr.ini"));
    // The form's handler is also the installed one. shouldReportLinksThatCannotOpen relies on
    // this: the about box there is given no handler, yet its errors are read from the form's.
    QCOMPARE(TErrorHandler::installed(), form.ErrorHandler1);
}

void TestMainForm::shouldShowHintsInTheStatusBar()
{
    TMainForm form;
    // ShowHintText() takes no form, so this checks the path from a free function to the main
    // window's status bar, as used by code that does not know the window.
    ShowHintText(QStringLiteral("Идет печать формы ..."));
    QCOMPARE(form.statusText(0), QStringLiteral("Идет печать формы ..."));
    QCOMPARE(ApplicationHint(), QStringLiteral("Идет печать формы ..."));
    // The hint of a command under the mouse.
    QStatusTipEvent tip(FormPart<QAction>(form, "AClient")->statusTip());
    // Qt sends this event when the mouse comes over an action. Sending it directly tests the same
    // path without moving a pointer.
    QCoreApplication::sendEvent(&form, &tip);
    QCOMPARE(form.statusText(0), QStringLiteral("Данные по комитентам и товарам"));
}

// ---- the active window's data --------------------------------------------------------------

void TestMainForm::shouldKeepFindNextOffUntilASearch()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    int searches = 0;
    // The handler takes the place of the search dialog and reports success. Counting its calls
    // shows which command really got through to a search.
    form.setFindHandler([&searches](ds::DataSource *, QAbstractItemView *, bool) {
        ++searches;
        return true;
    });
    auto *clients = new JournalWindow(&dm.Client, QStringLiteral("FormClients"), "Комитенты");
    form.AddChild(clients);
    // Activation may arrive with later events, so the comparison is retried until it holds.
    // updateActions() comes after it, because the commands get this window's data in
    // FormActivate().
    QTRY_COMPARE(form.activeChild(), clients);
    form.updateActions();
    QVERIFY(form.AFind->isEnabled());
    QVERIFY(!form.AFindNext->isEnabled());
    // Triggering the command while it is off must not reach the handler either, so the count stays
    // at 0. AFind then brings it to 1, and AFindNext to 2.
    form.AFindNext->trigger();
    QCOMPARE(searches, 0);

    form.AFind->trigger();
    QCOMPARE(searches, 1);
    form.updateActions();
    QVERIFY(form.AFindNext->isEnabled());
    form.AFindNext->trigger();
    QCOMPARE(searches, 2);

    // Not while the data is being edited (no record dialog over it here).
    watch(*session).noRecordDialogs = true;
    dm.Client.edit();
    form.updateActions();
    QVERIFY(!form.AFind->isEnabled());
    QVERIFY(!form.AFindNext->isEnabled());
    // Cancelling the edit brings AFindNext back without a new search: the editing only suspends it
    // and does not forget what was searched for.
    dm.Client.cancel();
    form.updateActions();
    QVERIFY(form.AFindNext->isEnabled());

    // Another window's data needs a search of its own; empty data none at all.
    auto *empty = new JournalWindow(&dm.Moving, QStringLiteral("FormMoves"), "Движение");
    form.AddChild(empty);
    QTRY_COMPARE(form.activeChild(), empty);
    form.updateActions();
    QVERIFY(dm.Moving.isEmpty());
    QVERIFY(!form.AFind->isEnabled());
    QVERIFY(!form.AFindNext->isEnabled());
}

void TestMainForm::shouldFindInTheActiveWindowsData()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    auto *clients = new JournalWindow(&dm.Client, QStringLiteral("FormClients"), "Комитенты");
    form.AddChild(clients);
    QTRY_COMPARE(form.activeChild(), clients);
    // Puts the cursor on the first consignor, so that ending on the second one can only come from
    // the search.
    dm.Client.first();
    form.updateActions();
    QCOMPARE(form.AFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(form.AFindNext->shortcut(), QKeySequence(Qt::Key_F3));
    QString caption;
    // The dialog's field list shows display labels and not column names, so the label is fetched
    // from the field to find the right entry.
    const QString nameLabel = dm.Client.fieldByName(QStringLiteral("NAME"))->displayLabel();
    whenModal<TrCommonFindDlg>([&caption, nameLabel](TrCommonFindDlg *d) {
        caption = d->windowTitle();
        d->FieldBox->setCurrentIndex(d->FieldBox->findText(nameLabel));
        // Lower case and only part of the name: "петр" has to find "Петров", which shows that the
        // search ignores case and takes a fragment.
        d->ValueBox->setEditText(QStringLiteral("петр"));
        d->FindBtn->click();
    });
    form.AFind->trigger();
    QCOMPARE(caption, QStringLiteral("Поиск"));
    QCOMPARE(dm.Client.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Петров"));
    form.updateActions();
    QVERIFY(form.AFindNext->isEnabled());
    QStringList texts;
    // No other name contains the fragment, so searching further ends in a message. Its answer must
    // be waiting before the command is triggered.
    answerBoxes({QMessageBox::Ok}, &texts);
    form.AFindNext->trigger();
    QCOMPARE(texts.size(), 1);
    // Only the start is compared, because the text goes on with the name of the field.
    QVERIFY2(texts.constFirst().startsWith(QStringLiteral("Подстрока \"петр\" в поле")),
             qPrintable(texts.constFirst()));
    QCOMPARE(dm.Client.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Петров"));
}

void TestMainForm::shouldPreviewTheActiveWindowsGrid()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    auto *window = new JournalWindow(&dm.Operation, QStringLiteral("FormOpers"), "Операции");
    form.AddChild(window);
    QTRY_COMPARE(form.activeChild(), window);
    form.updateActions();
    QVERIFY(form.APrintGrid->isEnabled());
    QVERIFY(dm.Operation.recordCount() > 1);
    dm.Operation.first();
    // The cursor is moved off the first record on purpose. Printing runs through the table, and a
    // cursor left at the beginning would go unnoticed had it started there.
    dm.Operation.next();
    const int recNo = dm.Operation.recNo();

    QString title;
    QStringList texts;
    // Set before the command, so that it fires from the event loop once the preview is up. If
    // there is no preview it just returns; title then stays empty and the comparison after the
    // command fails.
    QTimer::singleShot(0, [&] {
        TrNewQRPreview *preview = TrNewQRPreview::existing();
        if (!preview)
            return;
        PreviewReport *report = preview->currentReport();
        // The report may still be under way when the preview opens. Its title and first page are
        // read only after it has finished.
        QTRY_VERIFY(report && report->isFinished());
        title = report->title();
        for (const report::TextItem *t : report->prepared()->page(0)->textItems())
            texts << t->text;
        preview->close();
    });
    form.APrintGrid->trigger();
    QCOMPARE(title, QStringLiteral("Операции"));
    // The window's caption must stand on the first page exactly twice. On failure all the
    // collected texts are printed, joined with "|".
    QVERIFY2(texts.count(QStringLiteral("Операции")) == 2, qPrintable(texts.join('|')));
    QCOMPARE(dm.Operation.recNo(), recNo);
    // The preview may go away a little after close(). Waiting for it keeps the next test from
    // finding this one through existing().
    QTRY_VERIFY(!TrNewQRPreview::existing());
}

void TestMainForm::shouldSetUpTheActiveGridsColumnsFromTheFrameAndTheGridsMenu_data()
{
    QTest::addColumn<bool>("fromGridMenu");

    QTest::newRow("frame's command") << false;
    QTest::newRow("grid's context menu") << true;
}

void TestMainForm::shouldSetUpTheActiveGridsColumnsFromTheFrameAndTheGridsMenu()
{
    QFETCH(bool, fromGridMenu);
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    // Off until a window with a grid over open data is active.
    form.updateActions();
    QVERIFY(!form.ASetupGrid->isEnabled());
    auto *window = new JournalWindow(&dm.Operation, QStringLiteral("FormOpers"), "Операции");
    form.AddChild(window);
    QTRY_COMPARE(form.activeChild(), window);
    form.updateActions();
    // Both ways must lead to the same dialog. The row chooses which action is triggered, and the
    // checks after it are shared.
    QAction *setup = form.ASetupGrid;
    if (fromGridMenu) {
        QVERIFY(window->PopupMenu1->actions().contains(window->Setup1));
        setup = window->Setup1;
    }
    QVERIFY(setup->isEnabled());
    // No list can have -1 entries, so if the dialog does not come up the comparison with the
    // column count fails instead of passing by chance.
    int offered = -1;
    QString caption;
    whenModal<TrDualListFldDlg>([&](TrDualListFldDlg *d) {
        offered = d->DstList->count();
        caption = d->windowTitle();
        // Rejected, so the grid keeps its columns and can still be compared with what was offered.
        d->reject();
    });
    setup->trigger();
    // The dialog of the active window's grid, its columns listed.
    QCOMPARE(offered, window->DBGrid1->columnCount());
    QVERIFY(!caption.isEmpty());
}

void TestMainForm::shouldBringOpenWindowBackInsteadOfOpeningAnother()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    WatchingServices &services = watch(*session);
    int made = 0;
    services.dict = [&made](TDM1 &dm) {
        ++made;
        // Returned without a name, yet looked up as FormDict below: the opening command has to
        // name the window, and the rule of one window per name rests on that.
        return new JournalWindow(&dm.Depart, QString(), QStringLiteral("Справочники"));
    };
    form.ADict->trigger();
    QCOMPARE(made, 1);
    QMdiSubWindow *dict = form.FindChild(QStringLiteral("FormDict"));
    QVERIFY(dict);
    QTRY_COMPARE(form.activeChild(), dict);

    auto *other = new JournalWindow(&dm.Client, QStringLiteral("FormOther"), "Другое");
    form.AddChild(other);
    QTRY_COMPARE(form.activeChild(), other);
    // The window is both behind another one and minimized, so the command has to restore it and
    // activate it. made stays at 1 and the number of children at 2, which shows that nothing was
    // created.
    dict->showMinimized();
    form.ADict->trigger();
    QCOMPARE(made, 1);
    QCOMPARE(form.children().size(), 2);
    QVERIFY(!dict->isMinimized());
    QTRY_COMPARE(form.activeChild(), dict);
    // The insert command has followed the activation back to the departments, although the other
    // window over Client was active just before.
    QCOMPARE(form.AInsert->dataSource()->dataset(), &dm.Depart);

    // The consignor window follows the current consignor as soon as it opens.
    QSignalSpy scrolled(&dm, &TDM1::clientScrolled);
    services.clientList = [](TDM1 &dm) {
        auto *window = new JournalWindow(&dm.Client, QString(), QStringLiteral("Комитенты"));
        QObject::connect(&dm, &TDM1::clientScrolled, window, [] {});
        return window;
    };
    FormPart<QAction>(form, "AClient")->trigger();
    QVERIFY(form.IsChildOpen(QStringLiteral("formclientlist")));
    QCOMPARE(scrolled.count(), 1);
    // The second call finds the window open. The count of 3 is the dictionaries, the other window
    // and one consignor window.
    FormPart<QAction>(form, "AClient")->trigger();
    QCOMPARE(form.children().size(), 3);
}

void TestMainForm::shouldOpenMovementDialogInsteadOfInsertingAMovement()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    QStringList calls;
    watch(*session).movingDialog = [&calls, &dm](MovementKind kind, bool viewOnly) {
        // Each call is noted as kind, view-only flag and table state. "0 0 browse" reads: kind 0,
        // not view-only, and the table not yet in an insert when the dialog was asked for.
        calls << QStringLiteral("%1 %2 %3")
                     .arg(int(kind))
                     .arg(viewOnly)
                     .arg(dm.Moving.state() == ds::DatasetState::Browse ? "browse" : "editing");
        return false;
    };
    auto *journal = new JournalWindow(&dm.Moving, QStringLiteral("FormMoveList"), "Движение");
    form.AddChild(journal);
    QTRY_COMPARE(form.activeChild(), journal);
    form.updateActions();
    QVERIFY(form.AInsert->isEnabled());
    form.AInsert->trigger();
    QCOMPARE(calls, QStringList({"0 0 browse"}));
    // Still browsing afterwards: the insert was diverted before it began, so there was no
    // half-made record to take back.
    QCOMPARE(dm.Moving.state(), ds::DatasetState::Browse);

    // Any other table takes the insert itself, and its record dialog opens over it.
    auto *departs = new JournalWindow(&dm.Depart, QStringLiteral("FormDeparts"), "Отделы");
    form.AddChild(departs);
    QTRY_COMPARE(form.activeChild(), departs);
    form.updateActions();
    // Starts with a state the dialog could not report from an insert, so the later comparison
    // fails if no dialog appears.
    ds::DatasetState seen = ds::DatasetState::Inactive;
    whenModal<TFormDBBlank>([&seen](TFormDBBlank *d) {
        seen = d->dataset()->state();
        // Cleared before reject(), as no answer to a message box is lined up here. Rejecting is to
        // end the insert, which the Browse state at the end confirms.
        d->ConfirmCancel = false;
        d->reject();
    });
    form.AInsert->trigger();
    // The movement dialog was not asked for again; the diversion belongs to the movements table
    // alone in this test.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(seen, ds::DatasetState::Insert);
    QCOMPARE(dm.Depart.state(), ds::DatasetState::Browse);
}

void TestMainForm::shouldSelectByTheActiveWindowsData_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected");
    QTest::newRow("consignors: the goods lookup") << "Client"
                                                  << "find good";
    QTest::newRow("movements: the selection") << "Moving"
                                              << "select movements";
    // The command is enabled for this table as well but leads nowhere, so the expected list of
    // calls is empty.
    QTest::newRow("other data: nothing") << "Depart"
                                         << "";
}

void TestMainForm::shouldSelectByTheActiveWindowsData()
{
    QFETCH(QString, table);
    QFETCH(QString, expected);
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    QStringList calls;
    WatchingServices &services = watch(*session);
    services.findGoodCall = [&calls] { calls << QStringLiteral("find good"); };
    services.selectMovementsCall = [&calls] { calls << QStringLiteral("select movements"); };
    // The cast makes ds::Dataset* the type of the whole expression, so the rest of the test works
    // on whichever table the row names.
    ds::Dataset *data = table == QLatin1String("Client")   ? static_cast<ds::Dataset *>(&dm.Client)
                        : table == QLatin1String("Moving") ? &dm.Moving
                                                           : &dm.Depart;
    auto *window = new JournalWindow(data, QStringLiteral("FormData"), "Данные");
    form.AddChild(window);
    QTRY_COMPARE(form.activeChild(), window);
    form.updateActions();
    QVERIFY(form.AFilter->isEnabled());
    form.AFilter->trigger();
    // The calls are joined into one text, so a table that set off both services would fail as
    // surely as one that set off the wrong one.
    QCOMPARE(calls.join(','), expected);

    // Not while the data is being edited (no record dialog over it here).
    services.noRecordDialogs = true;
    data->edit();
    form.updateActions();
    QVERIFY(!form.AFilter->isEnabled());
    // Ends the edit before the session closes, so that no unsaved record is left behind.
    data->cancel();
}

void TestMainForm::shouldEditTheConfigurationRow()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    QStringList states;
    // Stands in for the configuration's own dialog. It has to end the edit itself, as a dialog
    // would, or the table would still be in Edit when the test checks for Browse.
    watch(*session).recordDialogs.insert(
        QStringLiteral("CONFIG"), [&states](const RecordDialogRequest &r) {
            states << (r.dataset->state() == ds::DatasetState::Edit ? QStringLiteral("edit")
                                                                    : QStringLiteral("other"));
            r.dataset->cancel();
            return false;
        });
    FormPart<QAction>(form, "Config1")->trigger();
    QCOMPARE(states, QStringList({"edit"}));
    QCOMPARE(dm.Config.state(), ds::DatasetState::Browse);
}

// ---- the working date ----------------------------------------------------------------------

void TestMainForm::shouldTextTheWorkingDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");

    const char *months[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                            "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    // One row per month, since each name must appear in the form that follows a day number. For m
    // = 3 the row expects "15 марта 2024 г., пятница". The weekday is taken from the default
    // locale set in initTestCase().
    for (int m = 1; m <= 12; ++m) {
        const QDate date(2024, m, 15);
        QTest::addRow("%s", months[m - 1])
            << date << QString() // the locale's own long format, whose weekday goes to the end
            << QStringLiteral("15 ") + QString::fromUtf8(months[m - 1]) +
                   QStringLiteral(" 2024 г., ") + QLocale().dayName(date.dayOfWeek());
    }
    // The format has no weekday at all, yet one is still added at the end after a comma.
    QTest::newRow("no weekday in the format") << QDate(2024, 3, 15) << "d MMMM yyyy"
                                              << "15 марта 2024, пятница";
    // With the month as a number there is no name to inflect, and the formatted date stays as it
    // is.
    QTest::newRow("no month name") << QDate(2024, 5, 1) << "dd.MM.yyyy"
                                   << "01.05.2024, среда";
    // The abbreviated weekday is taken out of the front of the format and the full name goes to
    // the end, so the day is not named twice.
    QTest::newRow("short weekday only") << QDate(2024, 5, 1) << "ddd d MMMM"
                                        << "1 мая, среда";
    // Both month names have to be put in the right form, not just the first one found.
    QTest::newRow("month twice") << QDate(2024, 1, 2) << "dddd d MMMM (MMMM)"
                                 << "2 января (января), вторник";
    // The quoted MMMM is plain text in a Qt date format. It must come out as these four letters
    // and not be taken for a month.
    QTest::newRow("month in a quoted text stays") << QDate(2024, 1, 2) << "d MMMM yyyy 'MMMM'"
                                                  << "2 января 2024 MMMM, вторник";
}

void TestMainForm::shouldTextTheWorkingDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, format);
    QFETCH(QString, text);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // An empty format in the row means a call without the argument, which leaves the choice to the
    // locale. It is not passed on as an empty format.
    QCOMPARE(format.isEmpty() ? WorkDateText(date, russian) : WorkDateText(date, russian, format),
             text);
}

void TestMainForm::shouldMoveJournalsThatShowedTheWorkingDay_data()
{
    QTest::addColumn<bool>("showsDay");
    QTest::newRow("journals of the working day") << true;
    QTest::newRow("journals with a selection of their own") << false;
}

void TestMainForm::shouldMoveJournalsThatShowedTheWorkingDay()
{
    QFETCH(bool, showsDay);
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    // Read after connected(), because init() has emptied the global and the session is what gives
    // it a day.
    const QDate oldDay = WorkDate;
    // Forty days back lands in another month, whatever the day of the run, so the day and the
    // month both change in the texts.
    const QDate newDay = oldDay.addDays(-40);
    // Conditions unlike the filter of a single day, standing for a selection made by the user. A
    // change of the working date must leave them alone.
    const QString selection = QStringLiteral("OPDATE>='01.01.2020'");
    const QString priceSelection = QStringLiteral("SETDATE>='01.01.2020'");
    const QString oldCaption = QStringLiteral("Движение товаров - за ") + ShortDateText(oldDay);
    const QString selectedCaption = QStringLiteral("Движение товаров - выборка");
    // The filter text is what tells a journal of the working day from one with its own selection:
    // in the first row it equals the current day filter, in the second it does not.
    ds::SetTableFilter(dm.Moving, showsDay ? MovingDateFilter : selection);
    ds::SetTableFilter(dm.Price, showsDay ? PriceDateFilter : priceSelection);
    auto *moves = new JournalWindow(&dm.Moving, QStringLiteral("FormMoveList"),
                                    showsDay ? oldCaption : selectedCaption);
    form.AddChild(moves);
    auto *prices =
        new JournalWindow(&dm.Price, QStringLiteral("FormPriceList"),
                          QStringLiteral("Переоценка товаров - за ") + ShortDateText(oldDay));
    form.AddChild(prices);

    whenModal<TFormCurDate>([newDay](TFormCurDate *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Текущая дата"));
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->setDate(newDay);
        QTest::mouseClick(FormPart<QPushButton>(*d, "OKBtn"), Qt::LeftButton);
    });
    FormPart<QAction>(form, "CurDate")->trigger();

    QCOMPARE(WorkDate, newDay);
    // The two filters are globals built from the working date. They have to be rebuilt with it,
    // because journals are compared with them and filtered by them.
    QCOMPARE(MovingDateFilter, QStringLiteral("OPDATE='") + ShortDateText(newDay) + "'");
    QCOMPARE(PriceDateFilter, QStringLiteral("SETDATE='") + ShortDateText(newDay) + "'");
    QCOMPARE(form.statusText(1), WorkDateText(newDay));
    // The query parameters move with the date in both rows, however the journals are filtered;
    // they feed the state and history of goods and not the journals.
    QCOMPARE(dm.GoodState.param(QStringLiteral("CURDATE")).toDate(), newDay);
    QCOMPARE(dm.GoodHistory.param(QStringLiteral("CURDATE")).toDate(), newDay);
    if (showsDay) {
        QCOMPARE(dm.Moving.filter(), MovingDateFilter);
        QCOMPARE(moves->windowTitle(),
                 QStringLiteral("Движение товаров - за ") + ShortDateText(newDay));
        QCOMPARE(dm.Price.filter(), PriceDateFilter);
        QCOMPARE(prices->windowTitle(),
                 QStringLiteral("Переоценка товаров - за ") + ShortDateText(newDay));
    } else {
        // Only the journals keep what they had. The date, the status bar and the parameters
        // checked above have changed in this row too.
        QCOMPARE(dm.Moving.filter(), selection);
        QCOMPARE(moves->windowTitle(), selectedCaption);
        QCOMPARE(dm.Price.filter(), priceSelection);
    }
}

void TestMainForm::shouldChangeNothingWhenDateDialogIsCancelled()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    const QDate day = WorkDate;
    const QString filter = MovingDateFilter;
    whenModal<TFormCurDate>([day](TFormCurDate *d) {
        // The dialog opens on the current working date. Another day is then entered and given up,
        // so the test covers a changed field and not just a dialog closed untouched.
        QCOMPARE(FormPart<ctl::DateEdit>(*d, "DateEdit1")->date(), day);
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->setDate(day.addDays(3));
        FormPart<QPushButton>(*d, "CancelBtn")->click();
    });
    FormPart<QAction>(form, "CurDate")->trigger();
    QCOMPARE(WorkDate, day);
    QCOMPARE(MovingDateFilter, filter);
    QCOMPARE(form.statusText(1), WorkDateText(day));
}

void TestMainForm::shouldHeadTheGoodsWithTheNewWorkingDate()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    TDM1 &dm = *session->dataModule();
    // The name matters here: this window stands in for the consignor window, and the heading label
    // inside it is the one expected to change.
    auto *clients = new JournalWindow(&dm.Client, QStringLiteral("FormClientList"), "Комитенты");
    form.AddChild(clients);
    const QDate newDay(2023, 7, 1);
    whenModal<TFormCurDate>([newDay](TFormCurDate *d) {
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->setDate(newDay);
        FormPart<QPushButton>(*d, "OKBtn")->click();
    });
    FormPart<QAction>(form, "CurDate")->trigger();
    // The heading has the short form with leading zeros, the status bar the long one: 1 July 2023
    // gives "01.07.2023" here and "1 июля 2023 г., суббота" there.
    QCOMPARE(clients->findChild<QLabel *>(QStringLiteral("Panel4"))->text(),
             QStringLiteral("Товары на 01.07.2023"));
    QCOMPARE(form.statusText(1), QStringLiteral("1 июля 2023 г., суббота"));
}

void TestMainForm::shouldKeepDateDialogOpenWithoutADate()
{
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    const QDate day = WorkDate;
    QStringList errors;
    bool stayed = false;
    whenModal<TFormCurDate>([&errors, &stayed](TFormCurDate *d) {
        // Set up from inside the first dialog, before OK is pressed, because the error window
        // opens on top of it during that click. The click returns only when the error has been
        // accepted.
        whenModal<TrFormErrorMes>([&errors](TrFormErrorMes *e) {
            errors << e->LMessage->text();
            e->accept();
        });
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->clearDate();
        // A mouse event goes through QApplication::notify(), as a user's click does, so an error
        // raised by the button's handler takes the program's usual way to the error window.
        // Calling click() would run the handler straight from this lambda.
        QTest::mouseClick(FormPart<QPushButton>(*d, "OKBtn"), Qt::LeftButton);
        // Noted now, while the dialog should still be open. The focus must also be back on the
        // date field, so the user can type at once.
        stayed = d->isVisible();
        QCOMPARE(d->focusWidget(), FormPart<ctl::DateEdit>(*d, "DateEdit1"));
        // Closes the dialog; without it the command that opened it would not return.
        FormPart<QPushButton>(*d, "CancelBtn")->click();
    });
    FormPart<QAction>(form, "CurDate")->trigger();
    QVERIFY(stayed);
    QCOMPARE(errors, QStringList({"Введите текущую дату."}));
    QCOMPARE(WorkDate, day);
}

// ---- the user's settings -------------------------------------------------------------------

void TestMainForm::shouldRoundTripSettingsThroughExportDeleteImport()
{
    const QString key = registry::AppSettingsKey();
    writeString(key, QStringLiteral("Database"), QStringLiteral("SHOP"));
    // A second value one level down. Export, deletion and import all have to take the nested keys
    // along with the settings key itself.
    writeString(key + QStringLiteral("\\Grids\\FormClientList.DBGrid1"), QStringLiteral("Width0"),
                QStringLiteral("120"));
    TMainForm form;
    const QString file = m_files.filePath(QStringLiteral("round.reg"));

    answerFileDialog(file);
    form.ARegFrom->trigger();
    QVERIFY(QFile::exists(file));

    QStringList texts;
    answerBoxes({QMessageBox::Yes}, &texts);
    form.RegDel1->trigger();
    QCOMPARE(texts, QStringList({"Удалить текущие настройки программы из системного реестра?"}));
    // The key itself is gone, and not just its values: an emptied key would have given an empty
    // string here.
    QCOMPARE(storedString(key, QStringLiteral("Database")), QStringLiteral("<no key>"));

    // No settings left: the import asks nothing before its file dialog.
    answerFileDialog(file);
    form.ARegTo->trigger();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(storedString(key, QStringLiteral("Database")), QStringLiteral("SHOP"));
    QCOMPARE(storedString(key + QStringLiteral("\\Grids\\FormClientList.DBGrid1"),
                          QStringLiteral("Width0")),
             QStringLiteral("120"));
}

void TestMainForm::shouldAskBeforeImportingOverSettings_data()
{
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<bool>("keptOwnValue");

    // The first question is whether to go on, the second whether to delete what is there. "No" to
    // the first stops everything, and no file is asked for. "No" to the second still imports, but
    // over the existing values.
    QTest::newRow("No: nothing happens")
        << QList<QMessageBox::StandardButton>{QMessageBox::No} << 1 << false << true;
    QTest::newRow("Yes, keep: imported over the settings")
        << QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No} << 2 << true
        << true;
    QTest::newRow("Yes, delete: imported into nothing")
        << QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::Yes} << 2 << true
        << false;
}

void TestMainForm::shouldAskBeforeImportingOverSettings()
{
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(int, questions);
    QFETCH(bool, imported);
    QFETCH(bool, keptOwnValue);
    const QString key = registry::AppSettingsKey();
    TMainForm form;
    const QString file = m_files.filePath(QStringLiteral("import.reg"));
    // The previous row left a file of this name. It is removed so that the export does not meet an
    // existing file.
    QFile::remove(file);
    writeString(key, QStringLiteral("Database"), QStringLiteral("FROM_FILE"));
    answerFileDialog(file);
    form.ARegFrom->trigger();
    // The file now holds FROM_FILE. The bed goes back to its starting state and different settings
    // are written, so each value shows where it came from.
    m_bed->reset();
    writeString(key, QStringLiteral("Database"), QStringLiteral("MINE"));
    // A value the file does not have. It survives an import over the settings and is lost when
    // they were deleted first, which is how the last two rows are told apart.
    writeString(key, QStringLiteral("Own"), QStringLiteral("kept"));

    QStringList texts;
    answerBoxes(answers, &texts);
    bool dialogShown = false;
    {
        // The file dialog handler is tied to this object, which ends with the block. In the "No"
        // row no dialog comes, and the handler must not stay waiting for a dialog of a later test.
        QObject watching;
        whenModal<QFileDialog>(
            [&dialogShown, file](QFileDialog *d) {
                dialogShown = true;
                selectExistingFile(d, file);
                static_cast<QDialog *>(d)->accept();
            },
            &watching);
        form.ARegTo->trigger();
    }
    // Checked first because a mismatch leaves the test here, before the first text is read from a
    // list that could be empty.
    QCOMPARE(texts.size(), questions);
    QCOMPARE(texts.constFirst(), QStringLiteral("В системном реестре уже есть сохраненные "
                                                "настройки программы. Продолжить?"));
    if (questions > 1)
        QCOMPARE(texts.at(1),
                 QStringLiteral("Удалить текущие настройки программы из системного реестра?"));
    QCOMPARE(dialogShown, imported);
    QCOMPARE(storedString(key, QStringLiteral("Database")),
             imported ? QStringLiteral("FROM_FILE") : QStringLiteral("MINE"));
    QCOMPARE(storedString(key, QStringLiteral("Own")),
             keptOwnValue ? QStringLiteral("kept") : QString());
}

void TestMainForm::shouldProposeUserNameForExport()
{
    TMainForm form;
    const QString name = TMainFormMDI::proposedExportFileName();
    QVERIFY(name.endsWith(QStringLiteral(".reg")));
    // ".reg" has four characters, so anything longer has a name in front of the extension.
    QVERIFY(name.size() > 4);
    QCOMPARE(TMainFormMDI::settingsFileFilter(), QStringLiteral("Файлы реестра (*.reg)|*.reg"));
    // A file dialog can change the process's current directory. It is remembered here to check
    // that the command leaves it as it was.
    const QString before = QDir::currentPath();
    QString proposed;
    // An empty name cancels the dialog once the proposal has been noted. The proposal is the file
    // name in the current directory, and after the cancel no such file may exist.
    answerFileDialog(QString(), &proposed);
    form.ARegFrom->trigger();
    QCOMPARE(proposed, QDir::current().filePath(name));
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(!QFile::exists(QDir::current().filePath(name)));
}

void TestMainForm::shouldDeleteSettingsOnlyOnYes_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Yes") << QMessageBox::Yes << true;
    QTest::newRow("No") << QMessageBox::No << false;
}

void TestMainForm::shouldDeleteSettingsOnlyOnYes()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, deleted);
    const QString key = registry::AppSettingsKey();
    // Writes only to a nested key, which makes the settings key exist with no value of its own.
    // Deletion therefore has to remove a key that still has children.
    writeString(key + QStringLiteral("\\Background"), QStringLiteral("Color"), QStringLiteral("1"));
    TMainForm form;
    QStringList texts;
    answerBoxes({answer}, &texts);
    form.RegDel1->trigger();
    QCOMPARE(texts.size(), 1);
    // A fresh registry object looks at the result, independent of the one the command used.
    registry::Registry reg;
    QCOMPARE(reg.keyExists(key), !deleted);
    // The program's own key above stays.
    QVERIFY(reg.keyExists(registry::AppRegKey()));
}

// ---- printing and the about box ------------------------------------------------------------

void TestMainForm::shouldPrintActiveWindowOnlyAfterOk_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("printed");
    QTest::newRow("OK") << QMessageBox::Ok << true;
    QTest::newRow("Cancel") << QMessageBox::Cancel << false;
}

void TestMainForm::shouldPrintActiveWindowOnlyAfterOk()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, printed);
    auto session = connected();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    auto *window = new JournalWindow(&session->dataModule()->Client, QStringLiteral("FormPrint"),
                                     QStringLiteral("Комитенты"));
    form.AddChild(window);
    QTRY_COMPARE(form.activeChild(), window);
    form.updateActions();
    QVERIFY(form.APrintForm->isEnabled());

    const QString pdf = m_files.filePath(QStringLiteral("form.pdf"));
    // The OK row runs first and leaves its PDF in the shared directory. Without this line the
    // Cancel row would find that file and seem to have printed.
    QFile::remove(pdf);
    QStringList texts;
    answerBoxes({answer}, &texts);
    bool printDialog = false;
    QStringList hints;
    // Takes the hints for the time of the command, so their order can be checked, including the
    // empty one that clears the message.
    SetHintHandler([&hints](const QString &hint) { hints << hint; });
    // Bounds the print dialog's handler, which in the Cancel row is never called. It is declared
    // after the flag the handler writes to, so it is destroyed before it.
    QObject watching;
    whenModal<QPrintDialog>(
        [&printDialog, pdf](QPrintDialog *d) {
            printDialog = true;
            // Output goes to a PDF, so the test needs no printer and has a file to look at. Both
            // settings are made on the dialog's printer before it closes.
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(pdf);
            d->done(QDialog::Accepted);
        },
        &watching);
    form.APrintForm->trigger();
    // The handler refers to the local list and must not outlive it, so it is taken off as soon as
    // the command returns.
    SetHintHandler({});
    QCOMPARE(texts, QStringList({"Напечатать экранную форму?"}));
    QCOMPARE(printDialog, printed);
    // QFileInfo gives size 0 for a file that is not there, so a missing file and an empty one both
    // count as not printed.
    QCOMPARE(QFileInfo(pdf).size() > 0, printed);
    QCOMPARE(hints, printed ? QStringList({"Идет печать формы ...", ""}) : QStringList());
}

void TestMainForm::shouldShowAboutBoxWithVersion()
{
    const resources::VersionInfo &version = resources::VersionInfo::program();
    TFormAbout about(version);
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.Version->text(), QStringLiteral("Версия ") + version.fileVersion());
    QCOMPARE(about.Description->text(), version.fileDescription());
    QCOMPARE(about.ProductName->text(), version.productName());
    QCOMPARE(about.Copyright->text(), version.legalCopyright());
    QVERIFY(!about.Image1->pixmap().isNull());
    // isHidden() and not isVisible(): the box is not shown in this test, so none of its labels
    // would be visible anyway, while isHidden() tells whether a label was hidden explicitly.
    QCOMPARE(about.HomePage->isHidden(), version.homePage().isEmpty());
    QCOMPARE(about.EMail->isHidden(), version.email().isEmpty());
}

void TestMainForm::shouldReportLinksThatCannotOpen_data()
{
    QTest::addColumn<bool>("homePage");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("details");

    // The opener's result follows the convention of ShellExecute in Windows: above 32 is success,
    // up to 32 an error. The mail rows stand on both sides of the border, 33 opening and 32
    // failing.
    QTest::newRow("home page opens") << true << 42 << "http://shop.example.org"
                                     << ""
                                     << "";
    QTest::newRow("home page fails")
        << true << 2 << "http://shop.example.org"
        << "Ошибка показа веб-страницы: | Не могу запустить веб-броузер."
        << "Web browser error #2.\nshop.example.org";
    QTest::newRow("e-mail opens") << false << 33 << "mailto:shop@example.org"
                                  << ""
                                  << "";
    QTest::newRow("e-mail fails")
        << false << 32 << "mailto:shop@example.org"
        << "Ошибка отправки письма: | Не могу запустить почтового клиента."
        << "E-mail client error #32.\nshop@example.org";
}

void TestMainForm::shouldReportLinksThatCannotOpen()
{
    QFETCH(bool, homePage);
    QFETCH(int, code);
    QFETCH(QString, opened);
    QFETCH(QString, error);
    QFETCH(QString, details);
    // The language and code page pair, written together in hexadecimal, is the name of the string
    // table: 0x0419 and 0x04B0 give "041904B0". The strings below are filed under that same name.
    resources::VersionInfo version({{0x0419, 0x04B0}});
    version.setString(QStringLiteral("041904B0"), QStringLiteral("HomePage"),
                      QStringLiteral("shop.example.org"));
    version.setString(QStringLiteral("041904B0"), QStringLiteral("E-mail"),
                      QStringLiteral("shop@example.org"));
    TMainForm form; // its error handler shows the errors
    // With its window off, the handler keeps the error for reading and no dialog has to be
    // answered. The message is emptied so that the rows that succeed can check that nothing was
    // reported.
    form.ErrorHandler1->setShowForm(false);
    form.ErrorHandler1->setLogFile(QString());
    form.ErrorHandler1->setMessage(QString());
    TFormAbout about(version);
    QVERIFY(!about.HomePage->isHidden());
    QVERIFY(!about.EMail->isHidden());
    QString asked;
    // Takes the place of the real opener, so no browser or mail program starts. It notes the
    // address it was given and returns the row's code.
    about.setUrlOpener([&asked, code](const QUrl &url) {
        asked = url.toString();
        return code;
    });
    if (homePage)
        about.HomePageClick();
    else
        about.EMailClick();
    // The address passed on has its scheme added, though the version strings hold it without one.
    // It is the same whether opening succeeds or fails.
    QCOMPARE(asked, opened);
    if (error.isEmpty()) {
        QCOMPARE(form.ErrorHandler1->message(), QString());
        return;
    }
    // Title and message are joined with " | " so that one column of the table covers both. The
    // description is compared apart and has the code and the bare address.
    QCOMPARE(form.ErrorHandler1->titleMessage() + QStringLiteral(" | ") +
                 form.ErrorHandler1->message(),
             error);
    QCOMPARE(form.ErrorHandler1->descriptionText(), details);
}

// The program's own application object, so that an error escaping an event handler reaches
// the error handler as it does in the program.
int main(int argc, char *argv[])
{
    // Made first, because the test object and the windows need it, and so destroyed last, after
    // the test bed held by the test object.
    TrApplication app(argc, argv);
    // Fixes the resolution fonts are measured with, so that sizes do not depend on the screen the
    // tests run on.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMainForm tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_mainform.moc"
