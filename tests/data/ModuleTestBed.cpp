#include "tests/data/ModuleTestBed.h"

#include "data/SetCaptionSuffix.h"
#include "data/WorkDate.h"
#include "platform/dataset/Field.h"

namespace {

// The word goes into the log of record dialogs; states without a word of their own become "other".
QString stateName(ds::DatasetState state)
{
    switch (state) {
    case ds::DatasetState::Browse:
        return QStringLiteral("browse");
    case ds::DatasetState::Edit:
        return QStringLiteral("edit");
    case ds::DatasetState::Insert:
        return QStringLiteral("insert");
    default:
        return QStringLiteral("other");
    }
}

} // namespace

// Keeps no state beyond the reference to the bed. Answers are read at the moment of the call, so a
// test may change them between two steps.
class ModuleTestBed::Services : public ProgramServices
{
public:
    explicit Services(ModuleTestBed &bed) : m_bed(bed) {}

    bool hasRecordDialog(const QString &table) const override
    {
        return m_bed.dialogs.contains(table);
    }
    bool openRecordDialog(const RecordDialogRequest &request) override
    {
        // For an unknown table value() gives an empty handler, and the request then counts as
        // refused.
        const RecordDialog dialog = m_bed.dialogs.value(request.table);
        return dialog && dialog(request);
    }
    bool confirm(const QString &text) override
    {
        m_bed.log << QStringLiteral("confirm: ") + text;
        // Answers are used up in order and a missing one means no: with {true, false} prepared,
        // the third question gets false.
        return m_bed.answers.isEmpty() ? false : m_bed.answers.takeFirst();
    }
    void message(const QString &text, MessageIcon icon) override
    {
        m_bed.log << QStringLiteral("message %1: %2").arg(int(icon)).arg(text);
    }
    bool isOpen(ProgramWindow window) const override
    {
        switch (window) {
        case ProgramWindow::ClientList:
            return m_bed.clientWindow.open;
        case ProgramWindow::MoveList:
            return m_bed.moveListOpen;
        default:
            return false;
        }
    }
    bool isAvailable(ProgramWindow window) const override
    {
        return window != ProgramWindow::InvoicePrint || m_bed.invoicePrintAvailable;
    }
    bool showMovingDialog(MovementKind kind, bool viewOnly) override
    {
        m_bed.log
            << QStringLiteral("moving dialog %1 %2").arg(int(kind)).arg(viewOnly ? "view" : "edit");
        // Without a handler the dialog counts as accepted.
        return m_bed.moving ? m_bed.moving(kind, viewOnly) : true;
    }
    void showMoveList(JournalKind kind, bool thisGoodOnly) override
    {
        m_bed.windowCalls << QStringLiteral("list %1 %2").arg(int(kind)).arg(int(thisGoodOnly));
    }
    void showPriceList(bool thisGoodOnly) override
    {
        m_bed.windowCalls << QStringLiteral("prices %1").arg(int(thisGoodOnly));
    }
    void showPayment() override { m_bed.windowCalls << QStringLiteral("payment"); }
    void showLabels() override { m_bed.windowCalls << QStringLiteral("labels"); }
    void previewInvoice(const InvoicePrintout &printout) override
    {
        if (m_bed.previewInvoice)
            m_bed.previewInvoice(printout);
    }

private:
    ModuleTestBed &m_bed;
};

ModuleTestBed::ModuleTestBed(const QString &name)
    : m_shop(name), m_dm(std::make_unique<TDM1>()), m_services(std::make_unique<Services>(*this))
{
    // The module gets a bare pointer while the bed keeps ownership, which is why the destructor
    // has to keep an order.
    m_dm->setServices(m_services.get());
    // The consignor window as the data module's signals reach it while it is open.
    QObject::connect(m_dm.get(), &TDM1::clientScrolled,
                     [this](const QString &name, const QString &heading, bool printVisible) {
                         if (!clientWindow.open)
                             return;
                         clientWindow.caption =
                             SetCaptionSuffix(clientWindow.caption, QStringLiteral(" - "), name);
                         clientWindow.receiptsHeading = heading;
                         clientWindow.receiptPrintVisible = printVisible;
                     });
    QObject::connect(m_dm.get(), &TDM1::receiptChanged, [this] {
        if (!clientWindow.open)
            return;
        // Hiding the totals also stops the counting below: a later recompute signal is ignored
        // until totalsShown is set again.
        clientWindow.totalsShown = false;
        ++clientWindow.totalsCleared;
    });
    QObject::connect(m_dm.get(), &TDM1::totalsToRecompute, [this] {
        if (!clientWindow.open || !clientWindow.totalsShown)
            return;
        ++clientWindow.totalsComputed;
    });
}

ModuleTestBed::~ModuleTestBed()
{
    // The data module goes first, because it still holds the pointer to the services.
    m_dm.reset();
    m_services.reset();
}

void ModuleTestBed::connect(const QDate &workDate)
{
    // Set before the connection, so that the handler and the opening of the tables already find
    // the date.
    WorkDate = workDate;
    m_dm->Tarn.attach(m_shop.temp().params());
    m_dm->TarnAfterConnect(m_dm->Tarn);
    m_dm->OpenTables();
}

// Compares object names exactly, including case, and gives null when none matches.
ds::Dataset *ModuleTestBed::dataset(const QString &component)
{
    TDM1 &dm = *m_dm;
    for (ds::Dataset *d : std::initializer_list<ds::Dataset *>{
             &dm.Config, &dm.Operation, &dm.Depart, &dm.Measure, &dm.Producer, &dm.Client,
             &dm.ClientClone, &dm.Invoice, &dm.Good, &dm.GoodClone, &dm.TCalcNum, &dm.Moving,
             &dm.Price, &dm.TextStyle, &dm.BarStyle, &dm.InvoiceRep})
        if (d->objectName() == component)
            return d;
    return nullptr;
}

void ModuleTestBed::registerDialogs()
{
    for (const char *table : {"CLIENT", "INVOICE", "GOOD", "PRICE", "OPERATION", "DEPART",
                              "PRODUCER", "MEASURE", "CONFIG", "TEXTSTYLE", "BARSTYLE"}) {
        const QString name = QLatin1String(table);
        // The name is captured by value because the loop's variable is gone when the dialog is
        // asked for.
        dialogs.insert(name, [this, name](const RecordDialogRequest &r) {
            QStringList tables;
            for (ds::Dataset *t : r.tables)
                tables << t->objectName();
            log << QStringLiteral("dialog %1 %2 %3 %4%5")
                       .arg(name, r.dataset->objectName(), GenderWord(r.gender),
                            stateName(r.dataset->state()),
                            tables.isEmpty() ? QString()
                                             : QStringLiteral(" with ") + tables.join(','));
            // Looked up at the call, so actions may be added after registerDialogs(). With none
            // for the table, the dialog acts as cancelled: the dataset drops its changes and the
            // caller gets false.
            const DialogAction action = dialogActions.value(name);
            if (action)
                return action(*r.dataset, r);
            r.dataset->cancel();
            return false;
        });
    }
}

// The values are copied into the returned action, which can therefore outlive the argument.
// QVariantMap is sorted by key, so fields are set in alphabetical order and not in the order the
// test wrote them.
ModuleTestBed::DialogAction ModuleTestBed::post(const QVariantMap &values)
{
    return [values](ds::Dataset &d, const RecordDialogRequest &) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            d.fieldByName(it.key())->setValue(it.value());
        d.post();
        return true;
    };
}
