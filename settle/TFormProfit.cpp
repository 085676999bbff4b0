/*
 * Works out the commission of a period with one aggregate query and shows it as money text inside
 * the dialog. The constructor builds the controls, declares the query's single field and presets
 * consignor and period. Pressing the button reads both choices, takes the matching text from
 * ProfitSql, binds the parameters and writes the sum to the label. Choosing or clearing the
 * consignor blanks the label, so that a sum does not stand beside a consignor it was not computed
 * for.
 */
#include "settle/TFormProfit.h"

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/dataset/Field.h"
#include "reports/TFormQRList.h"
#include "reports/TrPeriodComboEdit.h"
#include "settle/ClientChoice.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFormProfit::TFormProfit(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Комиссионные")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormProfit"));
    BitBtn1->setText(QStringLiteral("&Рассчитать"));
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setDatabase(&m_dm.Tarn);
    Query1.addFields({{.name = "PROFIT", .type = ds::FieldType::Float, .currency = true}});

    auto *clientLabel = new QLabel(QStringLiteral("С &комитента:"), GroupBox1);
    m_client = new ClientChoice(GroupBox1, m_dm.ClientClone, QStringLiteral("(Все)"));
    Client = m_client->box();
    ClientNull = m_client->allButton();
    clientLabel->setBuddy(Client);

    auto *periodLabel = new QLabel(QStringLiteral("за период:"), GroupBox1);
    CEPeriod = new TrPeriodComboEdit(GroupBox1);
    CEPeriod->setObjectName(QStringLiteral("CEPeriod"));
    CEPeriod->setDirectInput(false);
    periodLabel->setBuddy(CEPeriod->edit());

    auto *resultLabel = new QLabel(QStringLiteral("Сумма комиссионных:"), GroupBox1);
    StaticText1 = new QLabel(GroupBox1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setFrameShape(QFrame::StyledPanel);
    StaticText1->setFrameShadow(QFrame::Sunken);
    StaticText1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout;
    grid->addWidget(clientLabel, 0, 0);
    grid->addWidget(Client, 0, 1);
    grid->addWidget(ClientNull, 0, 2);
    grid->addWidget(periodLabel, 1, 0);
    grid->addWidget(CEPeriod, 1, 1, 1, 2);
    grid->addWidget(resultLabel, 2, 0);
    grid->addWidget(StaticText1, 2, 1);
    grid->setColumnStretch(1, 1);
    GroupLayout->addLayout(grid);
    setTabOrder(Client, CEPeriod->edit());
    setTabOrder(CEPeriod->edit(), BitBtn1);

    // The dialog starts with the consignor that is current in the Client table; when that table is
    // closed or empty the choice is left as ClientChoice set it up.
    if (m_dm.Client.isActive() && !m_dm.Client.isEmpty())
        m_client->setClient(m_dm.Client.value(QStringLiteral("ID")));
    // From the first day of the working date's month to the working date.
    CEPeriod->SetPeriod(PeriodKind::Month, 0, WorkDate);
    // Comes after SetPeriod so that it has the last word on the end: with a working date of 17 May
    // the period starts as 1 May to 17 May.
    CEPeriod->setEndDate(WorkDate);

    const auto clear = [this] { StaticText1->clear(); };
    connect(m_client, &ClientChoice::chosen, this, clear);
    connect(m_client, &ClientChoice::cleared, this, clear);
}

// Amounts of sales are negated, so a sale is stored as a negative movement. With Amount -3, Price
// 10.05 and Interest 15 the sale is 30.15, the payout 25.6275 rounded to 25.63, and the commission
// 4.52. The literal 100e0 makes the division a floating-point one.
QString TFormProfit::ProfitSql(bool oneClient)
{
    // Each sale's commission is its sum less its payout, each rounded to the kopeck as the
    // payout statement prints them, so that the commission of a period is the sum of the
    // statements' commission lines.
    QString text = QStringLiteral(
        "SELECT SUM(ROUNDMONEY(-Amount*Price)-ROUNDMONEY(-Amount*(Price*(100-Interest)/100e0))) "
        "Profit FROM Moving,Good,Operation WHERE OpDate BETWEEN :Date1 AND :Date2 AND "
        "Operation=OpID AND Decrease='S' AND Good=GoodID");
    // The :Client parameter exists in the text only with this condition, so BitBtn1Click binds it
    // under the same test.
    if (oneClient)
        text += QStringLiteral(" AND Client=:Client");
    return text;
}

void TFormProfit::BitBtn1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out of the method, also when opening the query throws.
    struct CursorBack
    {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    const QVariant client = m_client->client();
    Query1.close();
    Query1.setSql(ProfitSql(!client.isNull()));
    Query1.setParam(QStringLiteral("Date1"), CEPeriod->StartDate());
    Query1.setParam(QStringLiteral("Date2"), CEPeriod->EndDate());
    if (!client.isNull())
        Query1.setParam(QStringLiteral("Client"), client);
    Query1.open();
    const QVariant profit = Query1.value(QStringLiteral("PROFIT"));
    Query1.close();
    // SUM over no rows gives one row holding null, so a period without sales shows a zero sum and
    // not an empty label.
    StaticText1->setText(TFormQRList::moneyText(ds::Field::isNullValue(profit) ? 0.0 : profit));
}
