#pragma once
// A data module over a new shop database of its own, with stand-ins for the program's
// services: record dialogs that do what the test tells them, a question box that answers
// from a list (No when the list is empty), a message box, the movement dialog and the other
// windows, and a consignor window that hears the data module's signals. Every call of a
// stand-in is written to the log.

#include "data/TDM1.h"
#include "tests/data_sql/ShopDb.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class ModuleTestBed
{
public:
    // What a stand-in dialog does with the record it was opened for; its result is the
    // dialog's (true: OK). Without one for a table the dialog cancels.
    using DialogAction = std::function<bool(ds::Dataset &dataset, const RecordDialogRequest &)>;

    // A record dialog in place of the program's: true when it closed with OK.
    using RecordDialog = std::function<bool(const RecordDialogRequest &)>;

    explicit ModuleTestBed(const QString &name = QStringLiteral("dm"));
    ~ModuleTestBed();

    ShopDb &shop() { return m_shop; }
    TDM1 &dm() { return *m_dm; }

    // Attaches Tarn, runs the after-connect check and opens every table with WorkDate.
    void connect(const QDate &workDate = QDate(2024, 3, 15));
    // A dataset of the module by its component name ("Good", "GoodClone", ...).
    ds::Dataset *dataset(const QString &component);
    // Registers a stand-in dialog for every table (each cancels unless given an action).
    void registerDialogs();

    QStringList log;
    // The record dialogs by table; a table without one opens none.
    QHash<QString, RecordDialog> dialogs;
    QHash<QString, DialogAction> dialogActions;
    QList<bool> answers;                            // answers of the next questions, first first
    std::function<bool(MovementKind, bool)> moving; // the movement dialog; OK without one
    // What the other windows were asked to do: "list <journal kind> <this good only 0/1>",
    // "prices <this good only>", "payment", "labels".
    QStringList windowCalls;
    bool invoicePrintAvailable = true;
    std::function<void(const InvoicePrintout &)> previewInvoice;

    struct ClientWindow
    {
        bool open = false;
        QString caption = QStringLiteral("Комитенты");
        QString receiptsHeading;
        bool receiptPrintVisible = true;
        bool totalsShown = false;
        int totalsComputed = 0;
        int totalsCleared = 0;
    } clientWindow;
    bool moveListOpen = false;

    // A dialog action that sets the fields to the values and posts.
    static DialogAction post(const QVariantMap &values = {});

private:
    class Services;

    ShopDb m_shop;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<Services> m_services;
};
