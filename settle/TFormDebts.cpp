/*
 * Asks the server for a debt and shows it in a label of the dialog. The consignor box and the date
 * edit are the inputs; BitBtn1Click hands them to the stored procedure and formats its DEBTS
 * output. A change of either input blanks the label, so an old figure does not stand beside new
 * inputs.
 */
#include "settle/TFormDebts.h"

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "reports/TFormQRList.h"
#include "settle/ClientChoice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TFormDebts::TFormDebts(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Задолженность")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormDebts"));
    BitBtn1->setText(QStringLiteral("&Рассчитать"));

    auto *clientLabel = new QLabel(QStringLiteral("&Комитенту:"), GroupBox1);
    m_client = new ClientChoice(GroupBox1, m_dm.ClientClone, QStringLiteral("(Всем)"));
    // The public pointers only give access to the widgets that ClientChoice made; GroupBox1 is
    // their parent and deletes them.
    Client = m_client->box();
    ClientNull = m_client->allButton();
    clientLabel->setBuddy(Client);

    auto *dateLabel = new QLabel(QStringLiteral("на дату:"), GroupBox1);
    DateEdit1 = new ctl::DateEdit(GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    dateLabel->setBuddy(DateEdit1);

    auto *resultLabel = new QLabel(QStringLiteral("Комитентская задолженность:"), GroupBox1);
    StaticText1 = new QLabel(GroupBox1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setFrameShape(QFrame::StyledPanel);
    StaticText1->setFrameShadow(QFrame::Sunken);
    // Lets the user select the figure with the mouse and copy it.
    StaticText1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout;
    grid->addWidget(clientLabel, 0, 0);
    grid->addWidget(Client, 0, 1);
    grid->addWidget(ClientNull, 0, 2);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(DateEdit1, 1, 1);
    grid->addWidget(resultLabel, 2, 0);
    grid->addWidget(StaticText1, 2, 1);
    grid->setColumnStretch(1, 1);
    GroupLayout->addLayout(grid);
    setTabOrder(Client, DateEdit1);
    setTabOrder(DateEdit1, BitBtn1);

    // With the consignor table closed or empty no consignor is preset.
    if (m_dm.Client.isActive() && !m_dm.Client.isEmpty())
        m_client->setClient(m_dm.Client.value(QStringLiteral("ID")));
    DateEdit1->setDate(WorkDate);

    const auto clear = [this] { StaticText1->clear(); };
    connect(m_client, &ClientChoice::chosen, this, clear);
    connect(m_client, &ClientChoice::cleared, this, clear);
    connect(DateEdit1, &ctl::DateEdit::dateChanged, this, clear);
}

void TFormDebts::BitBtn1Click()
{
    // A date still being typed is taken over first. This must come before the result is written,
    // since a dateChanged raised by it blanks the label.
    if (!DateEdit1->commit())
        return;
    // An accepted entry can still hold no date, and CURDATE needs one.
    if (!DateEdit1->date().isValid())
        throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                        QStringLiteral("Введите дату."));
    ds::StoredProc &proc = m_dm.Debts;
    if (!proc.isPrepared())
        proc.prepare();
    // An empty box gives a null here, which asks for the debt to all consignors.
    proc.setParam(QStringLiteral("CLIENT"), m_client->client());
    proc.setParam(QStringLiteral("CURDATE"), DateEdit1->date());
    proc.execProc();
    const QVariant debts = proc.param(QStringLiteral("DEBTS"));
    // A null result is shown as a zero amount, so the label does not stay blank after a
    // calculation.
    StaticText1->setText(TFormQRList::moneyText(ds::Field::isNullValue(debts) ? 0.0 : debts));
}
