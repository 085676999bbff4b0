// TDM1: the rules bound to the datasets' events: record dialogs after insert and edit (with
// the chains of new goods and prices), delete questions and the refreshes after deletes, the
// consignor window following the consignor, the receipt totals, the goods code column.
#include "data/TDM1.h"

#include "data/Fields.h"
#include "platform/dataset/Field.h"
#include "platform/errors/AbortError.h"

#include <QMetaMethod>

namespace {

const QString kDeleteClient =
    QStringLiteral("При удалении комитента будут удалены ВСЕ его товары и движения по ним!!!\r"
                   "Удалить комитента?");
const QString kDeleteInvoice =
    QStringLiteral("При удалении накладной (квитанции) будут удалены ВСЕ товары из нее!!!\r\n"
                   "Удалить накладную (квитанцию)?");
const QString kDeleteGood =
    QStringLiteral("При удалении товара будут удалены ВСЕ его движения и остатки!!!\r"
                   "Удалить товар?");

// Marks a dataset as running a chain of new records while the scope lasts.
class ChainScope
{
public:
    ChainScope(QSet<ds::Dataset *> &chains, ds::Dataset *dataset)
        : m_chains(chains), m_dataset(dataset)
    {
        m_chains.insert(m_dataset);
    }
    ~ChainScope() { m_chains.remove(m_dataset); }
    ChainScope(const ChainScope &) = delete;
    ChainScope &operator=(const ChainScope &) = delete;

private:
    QSet<ds::Dataset *> &m_chains;
    ds::Dataset *m_dataset;
};

} // namespace

void TDM1::bindRules()
{
    // New records.
    Config.events.onNewRecord.add([this](ds::Dataset &d) { newConfig(d); });
    Operation.events.onNewRecord.add([this](ds::Dataset &d) { newOperation(d); });
    Client.events.onNewRecord.add([this](ds::Dataset &d) { newClient(d); });
    Invoice.events.onNewRecord.add([this](ds::Dataset &d) { newInvoice(d); });
    Good.events.onNewRecord.add([this](ds::Dataset &d) { newGood(d); });
    Moving.events.onNewRecord.add([this](ds::Dataset &d) { newMoving(d); });
    Price.events.onNewRecord.add([this](ds::Dataset &d) { newPrice(d); });
    TextStyle.events.onNewRecord.add([this](ds::Dataset &d) { newTextStyle(d); });
    BarStyle.events.onNewRecord.add([this](ds::Dataset &d) { newBarStyle(d); });

    // A new movement entered from the journal proposes the department of the row the user
    // stood on.
    Moving.events.beforeInsert.add([this](ds::Dataset &d) {
        MovingDefaultDepart = (m_services && m_services->isOpen(ProgramWindow::MoveList))
                                  ? d.fieldByName(fields::Moving::DEPART)->value()
                                  : QVariant();
    });

    // Record dialogs.
    bindRecordDialog(Client, QStringLiteral("CLIENT"), Gender::Masculine, AfterDialog::Nothing);
    bindRecordDialog(Invoice, QStringLiteral("INVOICE"), Gender::Feminine, AfterDialog::Nothing);
    bindRecordDialog(Good, QStringLiteral("GOOD"), Gender::Masculine, AfterDialog::Goods);
    bindRecordDialog(Price, QStringLiteral("PRICE"), Gender::Feminine, AfterDialog::Prices);
    bindRecordDialog(Operation, QStringLiteral("OPERATION"), Gender::Feminine,
                     AfterDialog::Nothing);
    bindRecordDialog(Depart, QStringLiteral("DEPART"), Gender::Masculine, AfterDialog::Nothing);
    bindRecordDialog(Producer, QStringLiteral("PRODUCER"), Gender::Masculine, AfterDialog::Nothing);
    bindRecordDialog(Measure, QStringLiteral("MEASURE"), Gender::Feminine, AfterDialog::Nothing);
    bindRecordDialog(Config, QStringLiteral("CONFIG"), Gender::Feminine, AfterDialog::Nothing);
    bindRecordDialog(TextStyle, QStringLiteral("TEXTSTYLE"), Gender::Masculine,
                     AfterDialog::Nothing);
    bindRecordDialog(BarStyle, QStringLiteral("BARSTYLE"), Gender::Masculine, AfterDialog::Nothing,
                     {&TextStyle});
    // Movements are entered through the movement dialog; an edit (or a view, when the view
    // action runs this rule on a browsing table) opens it for the current movement.
    Moving.events.afterEdit.add([this](ds::Dataset &d) {
        if (m_services)
            m_services->showMovingDialog(MovementKind::General,
                                         d.state() == ds::DatasetState::Browse);
    });

    // Deletes.
    Client.events.beforeDelete.add([this](ds::Dataset &) { confirmDelete(kDeleteClient); });
    Invoice.events.beforeDelete.add([this](ds::Dataset &) { confirmDelete(kDeleteInvoice); });
    Good.events.beforeDelete.add([this](ds::Dataset &) { confirmDelete(kDeleteGood); });
    // The server removed the dependent movements and prices.
    const auto refreshMovesAndPrices = [this](ds::Dataset &d) {
        refreshClonesOf(d);
        refreshIfOpen(Moving);
        refreshIfOpen(Price);
    };
    Client.events.afterDelete.add(refreshMovesAndPrices);
    Invoice.events.afterDelete.add(refreshMovesAndPrices);
    Good.events.afterDelete.add(refreshMovesAndPrices);
    Price.events.afterDelete.add(
        [this](ds::Dataset &) { RefreshAfterGoodChange(QStringLiteral("G")); });
    Moving.events.afterDelete.add(
        [this](ds::Dataset &) { RefreshAfterGoodChange(QStringLiteral("G")); });

    // The consignors.
    Client.events.afterOpen.add([this](ds::Dataset &) { ClientClone.open(); });
    Client.events.afterScroll.add([this](ds::Dataset &) { ClientAfterScroll(); });
    DSInvoice.onDataChange.add([this](ds::DataSource &, ds::Field *) { emit receiptChanged(); });
    Config.events.afterPost.add([this](ds::Dataset &) { UpdateGoodCodeVisibility(); });

    // Calculated fields.
    const auto clientNumName = [](ds::Dataset &d) {
        d.fieldByName(fields::Client::NumName)
            ->setValue(d.fieldByName(fields::Client::ID)->asString() + QStringLiteral(". ") +
                       d.fieldByName(fields::Client::NAME)->asString());
    };
    Client.events.onCalcFields.add(clientNumName);
    ClientClone.events.onCalcFields.add(clientNumName);
    GoodClone.events.onCalcFields.add([](ds::Dataset &d) {
        d.fieldByName(fields::GoodClone::NumName)
            ->setValue(d.fieldByName(fields::GoodClone::CLIENTNUMBER)->asString() +
                       QStringLiteral(". ") + d.fieldByName(fields::GoodClone::NAME)->asString());
    });
    Good.events.onCalcFields.add([this](ds::Dataset &d) { calcGood(d); });
    Moving.events.onCalcFields.add([](ds::Dataset &d) {
        const ds::Field *amount = d.fieldByName(fields::Moving::AMOUNT);
        d.fieldByName(fields::Moving::AbsAmount)
            ->setValue(amount->isNull() ? QVariant() : QVariant(qAbs(amount->asFloat())));
    });
    InvoiceRep.events.onCalcFields.add([this](ds::Dataset &d) { calcInvoiceRep(d); });
}

void TDM1::bindRecordDialog(ds::SqlTable &table, const QString &name, Gender gender,
                            AfterDialog after, QList<ds::Dataset *> tables)
{
    const auto handler = [this, name, gender, after, tables](ds::Dataset &d) {
        runRecordDialog(d, name, gender, after, tables);
    };
    table.events.afterInsert.add(handler);
    table.events.afterEdit.add(handler);
}

void TDM1::runRecordDialog(ds::Dataset &dataset, const QString &name, Gender gender,
                           AfterDialog after, const QList<ds::Dataset *> &tables)
{
    if (!m_services || !m_services->hasRecordDialog(name))
        return;
    // The next new record of a running chain: the chain below shows its dialog.
    if (m_chains.contains(&dataset))
        return;
    const bool isNew = dataset.state() == ds::DatasetState::Insert;
    // A chain of new goods or prices runs as a loop here rather than as dialogs opened one
    // inside the other, so that a long chain does not grow the stack.
    for (;;) {
        bool ok = false;
        try {
            ok = m_services->openRecordDialog(RecordDialogRequest{name, &dataset, gender, tables});
        } catch (...) {
            if (dataset.isEditing())
                dataset.cancel();
            throw;
        }
        // The dialog has gone: what it left unsaved is discarded.
        if (dataset.isEditing())
            dataset.cancel();
        if (!ok)
            return;
        refreshClonesOf(dataset);
        switch (after) {
        case AfterDialog::Nothing:
            return;
        case AfterDialog::Goods:
            refreshIfOpen(Moving);
            RefreshAfterGoodChange(QString());
            break;
        case AfterDialog::Prices:
            RefreshAfterGoodChange(QStringLiteral("G"));
            break;
        }
        if (!isNew)
            return;
        {
            ChainScope chain(m_chains, &dataset);
            dataset.insert();
        }
        if (dataset.state() != ds::DatasetState::Insert)
            return;
    }
}

void TDM1::confirmDelete(const QString &text)
{
    // Without a question box nobody can agree, and the cascade of the server is not run
    // unasked.
    if (!m_services || !m_services->confirm(text))
        Abort();
}

void TDM1::showMessage(const QString &text, MessageIcon icon)
{
    if (m_services)
        m_services->message(text, icon);
    else
        qWarning("%s", qPrintable(text));
}

void TDM1::refreshClonesOf(ds::Dataset &dataset)
{
    // A clone is a cursor of its own: it sees a consignor or good saved or deleted through
    // the source once it is read again (the movements' and prices' goods, the code search at
    // the counter, the consignor pick lists).
    if (&dataset == &Client)
        refreshIfOpen(ClientClone);
    else if (&dataset == &Good)
        refreshIfOpen(GoodClone);
}

void TDM1::refreshIfOpen(ds::Dataset &dataset)
{
    if (dataset.isActive())
        dataset.refresh();
}

void TDM1::RefreshAfterGoodChange(const QString &what)
{
    if (what == QLatin1String("G"))
        refreshIfOpen(Good);
    emit totalsToRecompute();
}

void TDM1::ClientAfterScroll()
{
    // Nobody shows the consignor: no need to read him.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TDM1::clientScrolled)))
        return;
    const bool active = Client.isActive();
    const QString name = active ? Client.fieldByName(fields::Client::NAME)->asString() : QString();
    const bool person = active && Client.fieldByName(fields::Client::TYPE)->asString().trimmed() ==
                                      QLatin1String("1");
    emit clientScrolled(name, person ? QStringLiteral("Квитанции") : QStringLiteral("Накладные"),
                        person);
}
