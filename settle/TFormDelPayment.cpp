/*
 * Cancels the payout of one consignor on one date. A choice in the box moves the current record of
 * the shared consignor table, and ClientChange then fills the date list for that record.
 * BitBtn1Click passes the chosen pair to the server in a transaction and rereads the datasets it
 * affects. ClientChange has to follow each move of the table made here, or the list would show
 * another consignor's dates.
 */
#include "settle/TFormDelPayment.h"

#include "app/shell/Guarded.h"
#include "data/TDM1.h"
#include "db/DBFunctions.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/dataset/Field.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TFormDelPayment::TFormDelPayment(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Отмена выплаты денег")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormDelPayment"));

    // Client is named twice, in INVOICE and in GOOD: the good's consignor is the one whose
    // payouts DELETEPAYMENT cancels.
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setDatabase(&m_dm.Tarn);
    // Several sales paid on one day give one row, and unpaid sales, whose PayDate is null, give
    // none. The descending order is what makes index 0 the latest payout in ClientChange.
    Query1.setSql(
        QStringLiteral("SELECT DISTINCT PayDate FROM Invoice,Good,Moving\n"
                       "WHERE Good.Client=:ID AND Invoice=InvID AND Good=GoodID AND PayDate IS "
                       "NOT NULL\n"
                       "ORDER BY PayDate DESC"));
    Query1.addFields({{.name = "PAYDATE", .type = ds::FieldType::Date}});

    auto *clientLabel = new QLabel(QStringLiteral("&Комитент:"), GroupBox1);
    Client = new ctl::DBLookupCombo(GroupBox1);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setListDataset(&m_dm.Client);
    Client->setKeyField(QStringLiteral("ID"));
    Client->setListField(QStringLiteral("NumName"));
    Client->setMaxVisibleItems(15);
    Client->setMinimumWidth(260);
    clientLabel->setBuddy(Client);

    auto *dateLabel = new QLabel(QStringLiteral("&Дата выплаты:"), GroupBox1);
    PayDate = new QComboBox(GroupBox1);
    PayDate->setObjectName(QStringLiteral("PayDate"));
    PayDate->setMaxVisibleItems(8);
    dateLabel->setBuddy(PayDate);

    auto *grid = new QGridLayout;
    grid->addWidget(clientLabel, 0, 0);
    grid->addWidget(Client, 0, 1);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(PayDate, 1, 1);
    grid->setColumnStretch(1, 1);
    GroupLayout->addLayout(grid);
    setTabOrder(Client, PayDate);
    setTabOrder(PayDate, BitBtn1);

    // The preset is made before keySelected is connected, so the constructor calls ClientChange
    // itself at the end.
    if (m_dm.Client.isActive() && !m_dm.Client.isEmpty())
        Client->setKeyValue(m_dm.Client.value(QStringLiteral("ID")));
    connect(Client, &ctl::DBLookupCombo::keySelected, this, [this](const QVariant &key) {
        Guarded([this, &key] {
            // A null key cannot be looked up; the table then stays on its record.
            if (!ds::Field::isNullValue(key))
                m_dm.Client.locate(QStringLiteral("ID"), key);
            ClientChange();
        });
    });
    ClientChange();
}

TFormDelPayment::~TFormDelPayment() = default;

void TFormDelPayment::ClientChange()
{
    // The old dates go before the consignor is examined, so a closed or empty table leaves an
    // empty list and a disabled button.
    Query1.close();
    PayDate->clear();
    const QVariant client = m_dm.Client.isActive() && !m_dm.Client.isEmpty()
                                ? m_dm.Client.value(QStringLiteral("ID"))
                                : QVariant();
    if (!ds::Field::isNullValue(client)) {
        Query1.setParam(QStringLiteral("ID"), client);
        Query1.open();
        for (Query1.first(); !Query1.eof(); Query1.next()) {
            const QDate day = Query1.value(QStringLiteral("PAYDATE")).toDate();
            // The item carries the date itself beside its text such as 05.03.2002, so payDate does
            // not have to parse the text.
            PayDate->addItem(day.toString(QStringLiteral("dd.MM.yyyy")), day);
        }
    }
    // The latest payout.
    PayDate->setCurrentIndex(PayDate->count() > 0 ? 0 : -1);
    BitBtn1->setEnabled(PayDate->count() > 0);
}

QDate TFormDelPayment::payDate() const
{
    return PayDate->currentIndex() < 0 ? QDate() : PayDate->currentData().toDate();
}

void TFormDelPayment::BitBtn1Click()
{
    const QDate day = payDate();
    // The consignor comes from the box and the date from a list filled for the table's record; the
    // keySelected handler keeps the two in step.
    const QVariant client = Client->keyValue();
    if (!day.isValid() || ds::Field::isNullValue(client))
        return;
    ds::StoredProc &proc = m_dm.DeletePayment;
    if (!proc.isPrepared())
        proc.prepare();
    proc.setParam(QStringLiteral("CLIENT"), client);
    proc.setParam(QStringLiteral("PAYDATE"), day);
    // If the call throws, the lines below are skipped: nothing is reread and the dialog stays open
    // with the choice intact.
    ExecProcInTransaction([&proc](sql::Transaction &tr) { proc.execProc(tr); }, m_dm.Tarn);
    // Only an open dataset is reread, and only after the call, so that it shows the sales as
    // unpaid.
    if (m_dm.Moving.isActive())
        m_dm.Moving.refresh();
    // The goods are read again too: their paid-out and payable figures changed.
    m_dm.RefreshAfterGoodChange(QStringLiteral("G"));
    accept();
}

void TFormDelPayment::done(int result)
{
    // accept, reject and closing the window all pass through here, so the query is closed however
    // the dialog ends.
    Query1.close();
    TFormAction::done(result);
}
