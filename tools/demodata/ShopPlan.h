#pragma once
// The reference shop as the generator lays it out in memory before writing it: consignors,
// receipts, goods and the time-ordered stream of movements and repricings. Indexes refer to
// the vectors of the plan; the database's own keys are given when the rows are written.

#include <QDate>
#include <QString>

#include <vector>

namespace demodata {

// How many rows of each kind the shop has; the reference shop at scale 1.
struct ShopSize
{
    qint64 clients = 20000;
    qint64 invoices = 60000;
    qint64 goods = 400000;
    qint64 movements = 2000000; // first receipts included
    qint64 repricings = 200000; // price rows besides each good's first price

    // The reference sizes times scale, each at least what the next needs (a receipt per
    // consignor, a good per receipt, a first receipt per good).
    static ShopSize scaled(double scale);
};

struct PlanClient
{
    int id = 0; // CLIENT.ID: consignors are numbered in the order they first came
    bool firm = false;
    QString name;
    QString address;
    QString docSeries;
    int docNumber = 0; // 0: none
    QString docPlace;
    QDate docDate;
    QString bankAccount;
    QString note;
    QDate since; // the first receipt
};

struct PlanInvoice
{
    int client = 0; // index into clients
    int number = 0; // INVNUMBER, 1, 2 ... per consignor in date order
    QDate date;
    QString purpose; // a firm's invoice only
};

struct PlanGood
{
    int invoice = 0; // index into invoices
    int client = 0;  // index into clients
    int clientNumber = 0;
    QString name;
    int measure = 0;   // index into GoodCatalog::measures()
    int producer = -1; // index into GoodCatalog::producers(), -1 none
    int depart = 0;    // index into GoodCatalog::departs(): every movement of the good is there
    int interest = 0;
    QString article;
};

enum class EventKind : quint8
{
    FirstReceipt, // the good comes in with its receipt; the server gives it its first price
    Receipt,      // more of the same good
    Sale,
    Return, // back to the consignor
    WriteOff,
    Reprice // a PRICE row with FIRSTPRICE '0'
};

struct PlanEvent
{
    qint32 day = 0;    // Julian day
    qint32 good = 0;   // index into goods
    qint32 payDay = 0; // a paid-out sale: the Julian day of the payout, else 0
    EventKind kind = EventKind::Sale;
    double amount = 0; // positive; the server signs removals
    double price = 0;  // of the movement, or the new price of a repricing
    double paySum = 0;
};

struct ShopPlan
{
    QDate firstDay;
    QDate lastDay;
    int unpaidDays = 30; // sales of the last days are not paid out yet
    std::vector<PlanClient> clients;
    std::vector<PlanInvoice> invoices; // in date order (the order they are entered)
    std::vector<PlanGood> goods;       // in the order of their receipts
    std::vector<PlanEvent> events;     // movements and repricings in the order entered

    qint64 movementCount() const;
    qint64 repricingCount() const;
    // A hash of everything in the plan: equal plans have equal digests.
    quint64 digest() const;
};

} // namespace demodata
