// TDM1: the datasets and their sources, the order of opening and closing, the check after
// connecting.
#include "data/TDM1.h"
#include "data/LiveRefresh.h"

#include "data/Fields.h"
#include "data/WorkDate.h"
#include "db/DBVersion.h"
#include "platform/dataset/Field.h"

TDM1 *DM1 = nullptr;

namespace {

// Clears a flag when the scope ends, however it ends.
class FlagScope
{
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

TDM1::TDM1(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM1"));
    setUpDatasets();
    defineFields();
    bindRules();
    m_live = std::make_unique<LiveRefresh>(*this);
    DBConnect.setObjectName(QStringLiteral("DBConnect"));
    DBConnect.setDatabase(&Tarn);
    DBConnect.setAfterConnect([this](sql::Database &db) { TarnAfterConnect(db); });
    DBConnect.setBeforeDisconnect([this](sql::Database &) { CloseTables(); });
    if (!DM1)
        DM1 = this;
}

TDM1::~TDM1()
{
    try {
        CloseTables();
    } catch (...) {
    }
    m_live.reset();
    if (DM1 == this)
        DM1 = nullptr;
}

void TDM1::setUpDatasets()
{
    struct TableEntry
    {
        ds::SqlTable &table;
        const char *component;
        const char *tableName;
        const char *order;
    };
    const TableEntry tables[] = {
        {Config, "Config", "CONFIG", "OWNER"},
        {Operation, "Operation", "OPERATION", ""},
        {Depart, "Depart", "DEPART", ""},
        {Measure, "Measure", "MEASURE", ""},
        {Producer, "Producer", "PRODUCER", "NAME"},
        {Client, "Client", "CLIENT", "ID"},
        {ClientClone, "ClientClone", "", "ID"},
        {Invoice, "Invoice", "INVOICE", "CLIENT;INVNUMBER"},
        {Good, "Good", "GOOD", "CLIENT;CLIENTNUMBER"},
        {GoodClone, "GoodClone", "", ""},
        {TCalcNum, "TCalcNum", "", ""},
        {Moving, "Moving", "MOVING", "OPDATE;MOVID"},
        {Price, "Price", "PRICE", "GOOD;SETDATE"},
        {TextStyle, "TextStyle", "TEXTSTYLE", ""},
        {BarStyle, "BarStyle", "BARSTYLE", ""},
    };
    for (const TableEntry &e : tables) {
        e.table.setObjectName(QLatin1String(e.component));
        e.table.setDatabase(&Tarn);
        if (*e.tableName)
            e.table.setTableName(QLatin1String(e.tableName));
        e.table.setIndexFieldNames(QLatin1String(e.order));
    }
    // The table name of CONFIG is set when it is opened (OpenTables).
    Config.setTableName(QString());
    ClientClone.setSourceTable(&Client);
    GoodClone.setSourceTable(&Good);
    TCalcNum.setSourceTable(&Good);
    // The numbering clone reads a consignor's goods to the end at once.
    TCalcNum.setPageSize(500);
    // A good's figures cost two server procedures: only the goods looked at (the current one,
    // the rows a grid shows) get them, not every good of the page read.
    Good.setDeferCalcFields(true);
    Price.setUpdateMode(ds::UpdateMode::WhereAll);
    Moving.setFiltered(true);
    Price.setFiltered(true);

    struct QueryEntry
    {
        ds::SqlQuery &query;
        const char *component;
        QString sql;
    };
    const QueryEntry queries[] = {
        {MaxNum, "MaxNum", QString()},
        {GoodClient, "GoodClient",
         QStringLiteral("SELECT ID, Client.Name, ClientNumber FROM Client, Good\n"
                        "WHERE GoodID=:Good AND Client=ID")},
        {InvoiceRep, "InvoiceRep",
         QStringLiteral("SELECT * FROM InvoiceReport(:Invoice,:CurDate)")},
    };
    for (const QueryEntry &e : queries) {
        e.query.setObjectName(QLatin1String(e.component));
        e.query.setDatabase(&Tarn);
        e.query.setSql(e.sql);
    }

    struct ProcEntry
    {
        ds::StoredProc &proc;
        const char *component;
        const char *name;
        bool readOnly;
    };
    const ProcEntry procs[] = {
        {GoodState, "GoodState", "GOODSTATE", true},
        {GoodHistory, "GoodHistory", "GOODHISTORY", true},
        {InvSummary, "InvSummary", "INVSUMMARY", true},
        {Payment, "Payment", "PAYMENT", false},
        {DeletePayment, "DeletePayment", "DELETEPAYMENT", false},
        {NULLGoodDelete, "NULLGoodDelete", "NULLGOODDELETE", false},
        {Debts, "Debts", "DEBTS", true},
        {RecalcPrices, "RecalcPrices", "RECALCPRICES", false},
    };
    for (const ProcEntry &e : procs) {
        e.proc.setObjectName(QLatin1String(e.component));
        e.proc.setDatabase(&Tarn);
        e.proc.setProcedureName(QLatin1String(e.name));
        e.proc.setReadOnly(e.readOnly);
    }

    struct SourceEntry
    {
        ds::DataSource &source;
        const char *component;
        ds::Dataset &dataset;
        bool autoEdit;
    };
    // Records change only through the record dialogs and the data actions, never by typing
    // into a bound control.
    const SourceEntry sources[] = {
        {DSConfig, "DSConfig", Config, false},
        {DSClient, "DSClient", Client, false},
        {DSInvoice, "DSInvoice", Invoice, false},
        {DSGood, "DSGood", Good, false},
        {DSMoving, "DSMoving", Moving, false},
        {DSPrice, "DSPrice", Price, false},
        {DSCloneClient, "DSCloneClient", ClientClone, true},
    };
    for (const SourceEntry &e : sources) {
        e.source.setObjectName(QLatin1String(e.component));
        e.source.setDataset(&e.dataset);
        e.source.setAutoEdit(e.autoEdit);
    }

    // The receipts follow the consignor from the start; the goods only after opening.
    Invoice.setMasterFields(fields::Client::ID);
    Invoice.setMasterSource(&DSClient);
}

void TDM1::TarnAfterConnect(sql::Database &db)
{
    CheckDBAfterConnect(db);
}

void TDM1::PrepareGoodProcedures()
{
    for (ds::StoredProc *proc : {&GoodState, &GoodHistory}) {
        proc->setParam(QStringLiteral("CURDATE"),
                       WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
        proc->prepare();
    }
}

void TDM1::OpenTables()
{
    Config.setTableName(QStringLiteral("CONFIG"));
    Config.open();
    PrepareGoodProcedures();
    Operation.open();
    Depart.open();
    Measure.open();
    // The settings' lookups read these dictionaries, which were still closed when CONFIG was
    // read.
    Config.refresh();
    Producer.open();
    Client.open(); // opens ClientClone
    Invoice.open();
    {
        // Without the consignor link the goods of every consignor show; the link below reads
        // them again at once, so their figures are not computed in between.
        FlagScope noFigures(m_goodFiguresOff);
        Good.open();
    }
    auto linkGoods = [this] {
        Good.setMasterFields(fields::Client::ID);
        Good.setMasterSource(&DSClient);
    };
    try {
        // Copies the goods cursor before the link exists: the clone holds every good.
        GoodClone.open();
    } catch (...) {
        if (Good.isActive())
            linkGoods();
        throw;
    }
    linkGoods();
    UpdateGoodCodeVisibility();
    BuildDateFilters();
    Moving.open();
    Price.open();
    TextStyle.open();
    BarStyle.open();
    // Through a server: what the other workstations commit shows here too.
    m_live->start();
}

void TDM1::CloseTables()
{
    if (m_live)
        m_live->stop();
    // Details before their masters, so that no detail reads its rows again on the way.
    for (ds::Dataset *d : std::initializer_list<ds::Dataset *>{
             &InvoiceRep, &GoodClient, &MaxNum, &BarStyle, &TextStyle, &Price, &Moving, &TCalcNum,
             &GoodClone, &Good, &Invoice, &ClientClone, &Client, &Producer, &Measure, &Depart,
             &Operation, &Config})
        d->close();
    Good.setMasterSource(nullptr);
    Good.setMasterFields(QString());
    for (ds::StoredProc *proc : {&GoodState, &GoodHistory, &InvSummary, &Payment, &DeletePayment,
                                 &NULLGoodDelete, &Debts, &RecalcPrices})
        proc->unprepare();
}

void TDM1::UpdateGoodCodeVisibility()
{
    bool use = false;
    if (Config.isActive() && !Config.isEmpty())
        use = Config.fieldByName(fields::Config::USEGOODCODE)->asString().trimmed() ==
              QLatin1String("1");
    Good.fieldByName(fields::Good::CODE)->setVisible(use);
}
