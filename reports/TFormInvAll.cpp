/*
 * Takes a consignor and an invoice number, puts them with the working date on an invoice and
 * previews it over a query that belongs to the data module. The consignor chosen supplies the
 * sender's name and is not passed to the query, so it does not narrow the goods listed. The query
 * is closed, given its parameters, opened for the preview and closed again on the way out.
 */
#include "reports/TFormInvAll.h"

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/dataset/Field.h"
#include "reports/DateToLongStr.h"
#include "reports/InvoiceHeading.h"
#include "reports/TQRInvoice1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Closes the query when the scope ends, also after an error.
struct CloseAfter
{
    // A reference, so the dataset must outlive the guard.
    ds::Dataset &dataset;
    ~CloseAfter() { dataset.close(); }
};

} // namespace

TFormInvAll::TFormInvAll(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Накладная по всем товарам")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormInvAll"));
    auto *clientLabel = new QLabel(QStringLiteral("&Отправитель:"), GroupBox1);
    Client = new ctl::DBLookupCombo(GroupBox1);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setListDataset(&m_dm.ClientClone);
    Client->setKeyField(QStringLiteral("ID"));
    Client->setListField(QStringLiteral("NumName"));
    Client->setMaxVisibleItems(15);
    Client->setMinimumWidth(260);
    clientLabel->setBuddy(Client);
    auto *numberLabel = new QLabel(QStringLiteral("&Номер:"), GroupBox1);
    Number = new QLineEdit(GroupBox1);
    Number->setObjectName(QStringLiteral("Number"));
    numberLabel->setBuddy(Number);

    auto *grid = new QGridLayout;
    grid->addWidget(clientLabel, 0, 0);
    grid->addWidget(Client, 0, 1);
    grid->addWidget(numberLabel, 1, 0);
    grid->addWidget(Number, 1, 1);
    grid->setColumnStretch(1, 1);
    GroupLayout->addLayout(grid);
    BitBtn1->setText(QStringLiteral("Печать..."));
    setTabOrder(Client, Number);
    setTabOrder(Number, BitBtn1);

    // Starts on the consignor current in Client; the list itself comes from ClientClone, and the
    // ID ties the two together. With Client closed or empty there is no current row to take a key
    // from.
    if (m_dm.Client.isActive() && !m_dm.Client.isEmpty())
        Client->setKeyValue(m_dm.Client.value(QStringLiteral("ID")));
}

void TFormInvAll::BitBtn1Click()
{
    TQRInvoice1 invoice(InvoiceHeading::fromModule(m_dm));
    invoice.QRLabel1 = QStringLiteral("НАКЛАДНАЯ  №  ") + Number->text();
    invoice.QRLabel42 = QStringLiteral("  ") + DateToLongStr(WorkDate) + QStringLiteral("  ");
    invoice.ReportTitle = QStringLiteral("Накладная");
    // The sender is the consignor chosen, by his name as the consignor clone holds it.
    const QVariant key = Client->keyValue();
    const QVariant name =
        ds::Field::isNullValue(key)
            ? QVariant()
            : m_dm.ClientClone.lookup(QStringLiteral("ID"), {key}, QStringLiteral("NAME"));
    invoice.Sender = ds::Field::isNullValue(name) ? QString() : name.toString();
    invoice.Basis = QString();

    ds::SqlQuery &query = m_dm.InvoiceRep;
    query.close();
    // Stands before open, so an error there or in the preview still closes the query. On the
    // normal path it closes after accept.
    CloseAfter closeQuery{query};
    // Set to null explicitly, so that a value given to this shared query elsewhere does not carry
    // over.
    query.setParam(QStringLiteral("Invoice"), QVariant());
    query.setParam(QStringLiteral("CurDate"), WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
    query.open();
    invoice.Preview(&query);
    accept();
}
