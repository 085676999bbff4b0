#pragma once
// The data module: the database connection Tarn with its login component, every dataset of the
// schema with its fields, the queries and server procedure calls, the data sources the windows
// bind to, and the data rules that run in the datasets' events whichever window caused them
// (numbers and defaults of new records, record dialogs, delete questions, refreshes, the goods'
// stock and history figures, the check after connecting). Windows are reached only through the
// program's services; the consignor window hears of changes through the signals.

#include "data/ProgramServices.h"
#include "db/TrDBConnect.h"
#include "platform/dataset/CloneTable.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SqlQuery.h"
#include "platform/dataset/SqlTable.h"
#include "platform/dataset/StoredProc.h"
#include "platform/sql/Database.h"

#include <QObject>
#include <QSet>
#include <QVariant>
#include <memory>

class LiveRefresh;

class TDM1 : public QObject
{
    Q_OBJECT
public:
    explicit TDM1(QObject *parent = nullptr);
    ~TDM1() override;

    // ---- the connection
    sql::Database Tarn;
    TrDBConnect DBConnect;

    // ---- tables and clones, in the order they are opened
    ds::SqlTable Config;
    ds::SqlTable Operation;
    ds::SqlTable Depart;
    ds::SqlTable Measure;
    ds::SqlTable Producer;
    ds::SqlTable Client;
    ds::CloneTable ClientClone;
    ds::SqlTable Invoice;
    ds::SqlTable Good;
    ds::CloneTable GoodClone;
    ds::CloneTable TCalcNum;
    ds::SqlTable Moving;
    ds::SqlTable Price;
    ds::SqlTable TextStyle;
    ds::SqlTable BarStyle;

    // ---- queries
    ds::SqlQuery MaxNum;
    ds::SqlQuery GoodClient;
    ds::SqlQuery InvoiceRep;

    // ---- server procedures
    ds::StoredProc GoodState;
    ds::StoredProc GoodHistory;
    ds::StoredProc InvSummary;
    ds::StoredProc Payment;
    ds::StoredProc DeletePayment;
    ds::StoredProc NULLGoodDelete;
    ds::StoredProc Debts;
    ds::StoredProc RecalcPrices;

    // ---- data sources
    ds::DataSource DSConfig;
    ds::DataSource DSClient;
    ds::DataSource DSInvoice;
    ds::DataSource DSGood;
    ds::DataSource DSMoving;
    ds::DataSource DSPrice;
    ds::DataSource DSCloneClient;

    // ---- values kept besides the datasets
    // Kind of movement being entered, written by the movement dialogs before they insert.
    MovementKind MoveKind = MovementKind::General;
    // Department proposed for the next movement, set before each MOVING insert (null: none).
    QVariant MovingDefaultDepart;

    // ---- the windows' side
    // The program's services (null: none, nothing is shown). Not owned.
    ProgramServices *services() const { return m_services; }
    void setServices(ProgramServices *services) { m_services = services; }

    // ---- routines
    // The check after every connection: the database's type "MERCAT" and version 1.2.2 or
    // later; a refusal closes the connection and raises the error again.
    void TarnAfterConnect(sql::Database &db);
    // Opens every table in the fixed order with the working date of WorkDate, links the goods
    // to the consignors and shows or hides the goods code column. A table that fails to open
    // raises; the ones opened before stay open and usable.
    void OpenTables();
    // Closes every dataset (before the connection goes) and undoes the late link of the goods.
    void CloseTables();
    // Sets CURDATE of the goods' stock and history procedures to WorkDate and prepares them.
    void PrepareGoodProcedures();

    // The number for a new good of the current consignor: one above the highest, or the
    // lowest free one, by CONFIG.NUMCALCMETHOD.
    int CalcClientNumber();
    // After a change of movements, goods or prices: "G" refreshes the goods (and so their
    // figures); then the receipt totals of the consignor window are computed again when they
    // are on display.
    void RefreshAfterGoodChange(const QString &what);
    // The consignor window follows the current consignor (also run by the program right after
    // it opens that window).
    void ClientAfterScroll();
    // Shows or hides the goods code column by CONFIG.USEGOODCODE.
    void UpdateGoodCodeVisibility();
    // The refresh of the open tables from what other workstations commit (listening while
    // the tables are open through a server).
    LiveRefresh &Live() { return *m_live; }

signals:
    // The current consignor changed (or the consignor window opened): its name for the
    // window's caption, the heading of its documents and whether receipts can be printed.
    void clientScrolled(const QString &name, const QString &receiptsHeading,
                        bool receiptPrintVisible);
    // The receipt documents changed: totals shown for the old one no longer hold.
    void receiptChanged();
    // Movements, goods or prices changed: receipt totals on display are to be computed again.
    void totalsToRecompute();

private:
    enum class AfterDialog
    {
        Nothing,
        Goods,  // refresh the movements and the receipt totals; next new good
        Prices, // refresh the goods; next new price
    };

    void setUpDatasets();
    void defineFields();
    void bindRules();
    void bindRecordDialog(ds::SqlTable &table, const QString &name, Gender gender,
                          AfterDialog after, QList<ds::Dataset *> tables = {});
    void runRecordDialog(ds::Dataset &dataset, const QString &name, Gender gender,
                         AfterDialog after, const QList<ds::Dataset *> &tables);
    void confirmDelete(const QString &text);
    void showMessage(const QString &text, MessageIcon icon);
    void refreshIfOpen(ds::Dataset &dataset);
    void refreshClonesOf(ds::Dataset &dataset);

    // numbering
    QVariant maxNumber(const QString &sql, bool closeAfter);
    int nextClientId();
    int nextInvoiceNumber();

    // defaults of new records
    void newConfig(ds::Dataset &d);
    void newOperation(ds::Dataset &d);
    void newClient(ds::Dataset &d);
    void newInvoice(ds::Dataset &d);
    void newGood(ds::Dataset &d);
    void newMoving(ds::Dataset &d);
    void newPrice(ds::Dataset &d);
    void newTextStyle(ds::Dataset &d);
    void newBarStyle(ds::Dataset &d);

    // calculated fields
    void calcGood(ds::Dataset &d);
    void calcInvoiceRep(ds::Dataset &d);

    ProgramServices *m_services = nullptr;
    std::unique_ptr<LiveRefresh> m_live;
    // Datasets whose record dialog runs a chain of new records: their next insert opens no
    // dialog of its own, the running chain shows it.
    QSet<ds::Dataset *> m_chains;
    // While the goods are first opened without their consignor link, their rows are thrown
    // away at once: no figures are computed for them.
    bool m_goodFiguresOff = false;
};

// The one data module of the program (null while there is none).
extern TDM1 *DM1;
