/*
 * Builds the program's commands on top of the generic MDI frame and routes them to m_services,
 * which supplies the windows and dialogs, or to the data module DM1. Open1Click makes the
 * connection, and EnableDataCommands then decides from the connection and the open tables which
 * commands can be used. The dictionaries and consignor windows are found by object name and shown
 * again rather than created twice. DM1 may be null, so the code that dereferences it tests it
 * first. The main window owns the services and hands the data module a plain pointer.
 */
#include "app/TMainForm.h"

#include "app/TFormBackup.h"
#include "app/TFormCurDate.h"
#include "app/WorkDateText.h"
#include "app/shell/ShowHintText.h"
#include "app/shell/ShowModalAndFree.h"
#include "app/shell/TErrorHandler.h"
#include "app/shell/TFormMDI.h"
#include "app/shell/TLogo.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "db/DBFunctions.h"
#include "platform/errors/AbortError.h"
#include "platform/help/Help.h"
#include "platform/registry/AppRegKey.h"
#include "platform/sql/Statement.h"
#include "reports/GridPrinting.h"
#include "ui/TrDBActions.h"
#include "ui/TrDBGrid.h"
#include "ui/TrLocateDlg.h"
#include "ui/TrPasswordDlg.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The static is built on first use, and the QPointer turns null by itself when the window is
// destroyed, so instance() cannot return a dangling pointer.
QPointer<TMainForm> &theMainForm()
{
    static QPointer<TMainForm> form;
    return form;
}

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : TMainFormMDI(parent), m_services(std::make_unique<AppServices>())
{
    setObjectName(QStringLiteral("MainForm"));
    // The program's help, which "&Содержание" and "&Указатель" open.
    if (help::ApplicationHelpFile().isEmpty())
        help::SetApplicationHelpFile(QStringLiteral("Mercat.hlp"));
    // The first window keeps the role: a second one made while it lives is not registered.
    if (!theMainForm())
        theMainForm() = this;
    // Has to precede EnableDataCommands() below, which uses the actions without testing them.
    createProgramActions();
    LocateDlg = new TrLocateDlg(this);
    // The grid is preferred only if it is a TrDBGrid showing the same source; otherwise the search
    // runs on the source alone. The flag is inverted for ExecuteFind: a plain find passes true, a
    // repeated one false. The result tells the frame whether there is a search to repeat.
    setFindHandler([this](ds::DataSource *source, QAbstractItemView *grid, bool next) {
        if (auto *dbGrid = qobject_cast<TrDBGrid *>(grid); dbGrid && dbGrid->dataSource() == source)
            LocateDlg->setDBGrid(dbGrid);
        else
            LocateDlg->setDataSource(source);
        LocateDlg->ExecuteFind(!next);
        setSearchMade(LocateDlg->previousSearch());
        return LocateDlg->previousSearch();
    });
    InstallGridPrinting(this);
    EnableDataCommands();
}

// Only the registered window clears the entry, so destroying another one leaves instance() as it
// was.
TMainForm::~TMainForm()
{
    if (theMainForm() == this)
        theMainForm() = nullptr;
}

TMainForm *TMainForm::instance()
{
    return theMainForm().data();
}

// The services must not be null, since the command handlers call them unchecked. The assignment
// destroys the former object, so a data module that already exists is given the new pointer in the
// same call.
void TMainForm::setServices(std::unique_ptr<AppServices> services)
{
    m_services = std::move(services);
    if (DM1)
        DM1->setServices(m_services.get());
    EnableDataCommands();
}

// Creates the actions first and places them in menus and tool bar afterwards; the order in the
// lists is the order on screen. It relies on the frame's menus and standard actions, such as
// Edit1, View1 and AFirst, which the base class must have made by then.
void TMainForm::createProgramActions()
{
    const QString own = QStringLiteral("RTB_MERCAT");
    AClient = newAction("AClient", QStringLiteral("&Комитенты"),
                        QStringLiteral("Данные по комитентам и товарам"), {}, own, 0);
    AMoving = newAction("AMoving", QStringLiteral("&Движение товаров"),
                        QStringLiteral("Операции с товарами"), {}, own, 1);
    APrice = newAction("APrice", QStringLiteral("&Переоценка товаров"),
                       QStringLiteral("Изменения цен товаров"), {}, own, 2);
    ASale = newAction("ASale", QStringLiteral("Добавить прода&жу..."),
                      QStringLiteral("Добавить продажу"), QKeySequence(Qt::Key_F7), own, 3);
    AReturn = newAction("AReturn", QStringLiteral("Добавить во&зврат..."),
                        QStringLiteral("Добавить возврат"), QKeySequence(Qt::Key_F6), own, 4);
    onTriggered(AClient, [this] { AClientExecute(); });
    onTriggered(AMoving, [this] { m_services->showMoveList(JournalKind::WorkingDay, false); });
    onTriggered(APrice, [this] { m_services->showPriceList(false); });
    onTriggered(ASale, [this] { m_services->showQuickMove(MovementKind::Sale); });
    onTriggered(AReturn, [this] { m_services->showQuickMove(MovementKind::Return); });

    const QString dict = QStringLiteral("RTB_DICT");
    Config1 = newAction("Config1", QStringLiteral("&Конфигурация..."),
                        QStringLiteral("Настройки магазина"), {}, dict, 1);
    CurDate = newAction("CurDate", QStringLiteral("&Текущая дата..."),
                        QStringLiteral("Изменить текущую (операционную) дату"), {}, dict, 2);
    onTriggered(Config1, [this] { Config1Click(); });
    onTriggered(CurDate, [this] { CurDateClick(); });

    const QString mans = QStringLiteral("RTB_MANS");
    DelPayment1 = newAction("DelPayment1", QStringLiteral("&Отменить выплату..."),
                            QStringLiteral("Отменить выплату комитенту"), {}, mans, 3);
    RecalcPrices1 = newAction("RecalcPrices1", QStringLiteral("Перео&ценка товаров..."),
                              QStringLiteral("Переоценка товаров"), {}, mans, 11);
    onTriggered(DelPayment1, [this] { showDialog(ProgramDialog::DelPayment); });
    onTriggered(RecalcPrices1, [this] { showDialog(ProgramDialog::RecalcPrices); });

    Payment1 = newAction("Payment1", QStringLiteral("&Ведомость о подлежащих выплате суммах..."),
                         QStringLiteral("Ведомость о подлежащих выплате суммах"), {}, mans, 2);
    Debts1 = newAction("Debts1", QStringLiteral("&Комитентская задолженность"),
                       QStringLiteral("Комитентская задолженность"), {}, mans, 4);
    Profit1 = newAction("Profit1", QStringLiteral("&Суммы комиссионных"),
                        QStringLiteral("Суммы комиссионных"), {}, mans, 5);
    Income1 = newAction("Income1", QStringLiteral("&Реестр принятых товаров..."),
                        QStringLiteral("Реестр принятых товаров"), {}, mans, 6);
    Outcome1 = newAction("Outcome1", QStringLiteral("Р&еестр проданных товаров..."),
                         QStringLiteral("Реестр проданных товаров"), {}, mans, 7);
    Amount1 = newAction("Amount1", QStringLiteral("&Перечень имеющихся в наличии товаров..."),
                        QStringLiteral("Перечень имеющихся в наличии товаров"), {}, mans, 8);
    InvAll1 = newAction("InvAll1", QStringLiteral("&Накладная по всем товарам..."),
                        QStringLiteral("Накладная по всем товарам"), {}, mans, 9);
    BarCode1 = newAction("BarCode1", QStringLiteral("&Ярлыки на товары..."),
                         QStringLiteral("Ярлыки на товары"), {}, mans, 10);
    onTriggered(Payment1, [this] { showDialog(ProgramDialog::Payment); });
    onTriggered(Debts1, [this] { showDialog(ProgramDialog::Debts); });
    onTriggered(Profit1, [this] { showDialog(ProgramDialog::Profit); });
    onTriggered(Income1, [this] { showDialog(ProgramDialog::IncomeReceived); });
    onTriggered(Outcome1, [this] { showDialog(ProgramDialog::IncomeSold); });
    onTriggered(Amount1, [this] { showDialog(ProgramDialog::AmountRep); });
    onTriggered(InvAll1, [this] { showDialog(ProgramDialog::InvAll); });
    onTriggered(BarCode1, [this] { showDialog(ProgramDialog::BarCode); });
    databasePropertiesHandler = [this] { showDialog(ProgramDialog::DBInfo); };
    Backup1 = newAction("Backup1", QStringLiteral("&Резервная копия..."),
                        QStringLiteral("Резервная копия базы данных"));
    onTriggered(Backup1, [this] { Backup1Click(); });
    // insertAction puts the new item before the one named first, so the backup stands directly
    // above the properties.
    DataBase1->insertAction(DBProp1, Backup1);

    // An insert into the movements opens the movement dialog, which makes its own record.
    AInsert->setBeforeAction([this](QObject *) {
        // Only an insert aimed at the Moving table is taken over. For another dataset, or with no
        // data module or source, the handler returns and the action goes on as usual.
        const ds::DataSource *source = AInsert->dataSource();
        if (DM1 && source && source->dataset() == &DM1->Moving) {
            m_services->showMovingDialog(MovementKind::General, false);
            // Stops the action here, so that its own insert does not follow the one made by the
            // dialog.
            Abort();
        }
    });

    // The program's items in the frame's menus.
    Edit1->addSeparator();
    Edit1->addActions({ASale, AReturn, DelPayment1, RecalcPrices1});
    // Both insertions go directly before AFirst, so the separator ends up between the three lists
    // and AFirst.
    View1->insertActions(AFirst, {AClient, AMoving, APrice});
    View1->insertSeparator(AFirst);
    const QList<QAction *> setup = Setup1->actions();
    // The two items go before the second entry of the setup menu. With fewer than two entries
    // value(1) yields null, and Qt then appends them at the end.
    Setup1->insertActions(setup.value(1), {Config1, CurDate});

    Reports1 = new QMenu(QStringLiteral("О&тчеты"), this);
    Reports1->setObjectName(QStringLiteral("Reports1"));
    Reports1->menuAction()->setObjectName(QStringLiteral("Reports1Menu"));
    Reports1->addActions({Payment1, Debts1, Profit1});
    Reports1->addSeparator();
    Reports1->addActions({Income1, Outcome1, Amount1, InvAll1, BarCode1});
    menuBar()->insertMenu(Help1->menuAction(), Reports1);

    SpecialToolBar->addActions({AClient, AMoving, APrice});
    SpecialToolBar->addSeparator();
    SpecialToolBar->addAction(ASale);
    SpecialToolBar->addSeparator();
    SpecialToolBar->addAction(AReturn);
}

// Counts the user tables and hands the number to the backup dialog together with the connection
// parameters. Without a connection it does nothing.
void TMainForm::Backup1Click()
{
    TDM1 *dm = DM1;
    if (!dm || !dm->Tarn.isConnected())
        return;
    sql::Statement count(dm->Tarn);
    // In the system catalogue a user table has system flag 0 and no view definition, so system
    // tables and views are left out of the count.
    count.prepare(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 "
                                 "and RDB$VIEW_BLR is null"));
    count.execute(dm->Tarn.readTransaction());
    // An aggregate without grouping gives one row even for an empty database, which then counts 0;
    // the 1 is just the fallback for no row.
    const int tables = count.next() ? count.value(0).toInt() : 1;
    // The statement stays in scope while the modal dialog runs, so its cursor is closed here
    // instead of being held open all that time.
    count.closeCursor();
    ShowModalAndFree(new TFormBackup(this, dm->Tarn.params(), tables));
}

// The common path of the modal dialogs; without a data module it does nothing. It does not ask
// hasDialog() itself: EnableDataCommands disables the report and payout commands that have no
// dialog.
void TMainForm::showDialog(ProgramDialog dialog)
{
    if (DM1)
        ShowModalAndFree(m_services->createDialog(dialog, this, *DM1));
}

// ---- the connection ------------------------------------------------------------------------

void TMainForm::Open1Click(QObject *sender)
{
    TDM1 *dm = DM1;
    if (!dm)
        return;
    // A null sender marks the start-up call. Only then is the working date taken from the server,
    // so connecting again from the menu keeps a date the user has chosen.
    const bool startUp = sender == nullptr;
    // Step 8 runs whatever happens before it; an error passes on afterwards.
    struct AfterConnection
    {
        TMainForm *form;
        TDM1 *dm;
        // The early return after an unsuccessful login passes here too, so the user name and the
        // commands match whatever connection is left.
        ~AfterConnection()
        {
            form->ErrorHandler1->setUserName(GetDBUserName(&dm->Tarn));
            form->EnableDataCommands();
        }
    } after{this, dm};

    // The key, the driver list and the password prompt have to be set before Execute(), which
    // performs the login.
    dm->DBConnect.setRegKey(registry::AppSettingsKey());
    dm->DBConnect.setDrivers(QStringLiteral("INTRBASE"));
    dm->DBConnect.setCredentialPrompt(TrPasswordDlg::prompt);
    // Without a login the working date, the caption and the tables are not touched by the steps
    // below.
    if (!dm->DBConnect.Execute())
        return;
    if (startUp) {
        WorkDate = GetServerDate(dm->Tarn, false).date();
        ShowWorkDate();
        if (Logo())
            ShowLogo();
    }
    SetTitleSuffix(dm->DBConnect.alias());
    ShowHintText(QStringLiteral("Открытие таблиц ..."));
    dm->OpenTables();
}

// Works out each state afresh from the connection and the tables, so it can be called repeatedly
// and in any situation once the actions exist. Call it after anything that opens or closes a
// connection or table.
void TMainForm::EnableDataCommands()
{
    TDM1 *dm = DM1;
    const bool connected = dm && dm->Tarn.isConnected();
    // A command whose dialog the program lacks stays disabled.
    const auto enable = [this, connected](QAction *action, ProgramDialog dialog) {
        action->setEnabled(connected && m_services->hasDialog(dialog));
    };
    enable(DelPayment1, ProgramDialog::DelPayment);
    enable(RecalcPrices1, ProgramDialog::RecalcPrices);
    enable(Payment1, ProgramDialog::Payment);
    enable(Debts1, ProgramDialog::Debts);
    enable(Profit1, ProgramDialog::Profit);
    enable(Income1, ProgramDialog::IncomeReceived);
    enable(Outcome1, ProgramDialog::IncomeSold);
    enable(Amount1, ProgramDialog::AmountRep);
    enable(InvAll1, ProgramDialog::InvAll);
    enable(BarCode1, ProgramDialog::BarCode);
    Backup1->setEnabled(connected);
    View1->menuAction()->setEnabled(connected);
    Reports1->menuAction()->setEnabled(connected);
    ADict->setEnabled(connected);
    // connected is tested first and implies that dm is set, so the table tests cannot reach a null
    // pointer. A closed table disables its own commands only: with Client open and Moving closed,
    // AClient is enabled while AMoving, ASale and AReturn are not.
    AClient->setEnabled(connected && dm->Client.isActive());
    AMoving->setEnabled(connected && dm->Moving.isActive());
    APrice->setEnabled(connected && dm->Price.isActive());
    // Sales and returns are recorded as movements, so both follow AMoving, which must be set
    // before them.
    ASale->setEnabled(AMoving->isEnabled());
    AReturn->setEnabled(AMoving->isEnabled());
}

void TMainForm::ShowWorkDate()
{
    setStatusText(1, WorkDateText(WorkDate));
    // The heading is reached by object name and its "text" property, so the widget's class need
    // not be known here. With the window closed or the heading absent only the status bar changes.
    if (QMdiSubWindow *clients = FindChild(QStringLiteral("FormClientList"))) {
        if (QObject *heading = clients->findChild<QObject *>(QStringLiteral("Panel4")))
            heading->setProperty("text", QStringLiteral("Товары на ") + ShortDateText(WorkDate));
    }
}

// ---- commands ------------------------------------------------------------------------------

void TMainForm::ADictExecute()
{
    if (QMdiSubWindow *open = FindChild(QStringLiteral("FormDict"))) {
        ShowChild(open);
        return;
    }
    if (!DM1)
        return;
    if (TFormMDI *window = m_services->createDictionaries(this, *DM1)) {
        // The name must equal the one FindChild looks for above; otherwise each call would open
        // one more window. If the service returns null, no window is added.
        window->setObjectName(QStringLiteral("FormDict"));
        AddChild(window);
    }
}

// Finds or creates the window as ADictExecute does, but a new one also needs the scroll handler
// run once by hand, since opening it moves no record.
void TMainForm::AClientExecute()
{
    if (QMdiSubWindow *open = FindChild(QStringLiteral("FormClientList"))) {
        ShowChild(open);
        return;
    }
    if (!DM1)
        return;
    if (TFormMDI *window = m_services->createClientList(this, *DM1)) {
        window->setObjectName(QStringLiteral("FormClientList"));
        AddChild(window);
        // The new window's caption and receipt controls follow the current consignor.
        if (DM1)
            DM1->ClientAfterScroll();
    }
}

// The meaning depends on the dataset the filter action is attached to: Client starts a search for
// goods, Moving a selection of movements, and a different dataset does nothing.
void TMainForm::AFilterExecute()
{
    const ds::DataSource *source = AFilter->dataSource();
    if (!DM1 || !source)
        return;
    if (source->dataset() == &DM1->Client) {
        m_services->findGood(QApplication::activeWindow());
    } else if (source->dataset() == &DM1->Moving) {
        m_services->selectMovements();
    }
}

// The dialog has already set WorkDate when it returns Accepted, so only the display is left to
// update; a cancel changes nothing.
void TMainForm::CurDateClick()
{
    if (ShowModalAndFree(new TFormCurDate(this)) == QDialog::Accepted)
        ShowWorkDate();
}

// Shows no dialog itself, it only changes the state of the Config table, which has to be open.
void TMainForm::Config1Click()
{
    TDM1 *dm = DM1;
    if (!dm || !dm->Config.isActive())
        return;
    // The data module opens the configuration dialog when the row goes into editing; an empty
    // table gets its row.
    if (dm->Config.isEmpty())
        dm->Config.insert();
    else
        dm->Config.edit();
}
