/*
 * Leads from a consignor, a period and a mode to a printed statement, a recorded payout or both.
 * BitBtn1Click shows the statement unless the mode is RecordOnly, and records only while DateEdit1
 * is enabled, so the enabled state of that edit is the switch for paying. When both happen, the
 * figures are taken before the preview and handed to RecordPayout, which refuses a payout that
 * differs. Emptying the consignor box locks the mode to printing until a consignor is chosen.
 */
#include "settle/TFormPayment.h"

#include "app/shell/AppMessageBox.h"
#include "app/shell/Guarded.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"
#include "reports/TrPeriodComboEdit.h"
#include "settle/ClientChoice.h"
#include "settle/RecordPayout.h"
#include "settle/TFormQRPayment.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <optional>

namespace {

const QString kNothingDue = QStringLiteral("Комитенту(ам) нечего выплатить.");

void nothingDue()
{
    QApplication::beep();
    AppMessageBox(kNothingDue, QMessageBox::Critical, QMessageBox::Ok);
}

} // namespace

TFormPayment::TFormPayment(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Выплата денег")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormPayment"));

    auto *clientLabel = new QLabel(QStringLiteral("&Комитент:"), GroupBox1);
    m_client = new ClientChoice(GroupBox1, m_dm.ClientClone, QStringLiteral("(Все)"));
    Client = m_client->box();
    rSpeedButton1 = m_client->allButton();
    // Replaces the object name that ClientChoice gave the button, so a search by name in this
    // dialog must use the new one.
    rSpeedButton1->setObjectName(QStringLiteral("rSpeedButton1"));
    clientLabel->setBuddy(Client);

    auto *periodLabel =
        new QLabel(QStringLiteral("Выплатить деньги за товар, проданный за период:"), GroupBox1);
    CEPeriod = new TrPeriodComboEdit(GroupBox1);
    CEPeriod->setObjectName(QStringLiteral("CEPeriod"));
    CEPeriod->setDirectInput(false);
    periodLabel->setBuddy(CEPeriod->edit());

    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order of the items is the numbering of the modes: 0 prints and records, 1 only prints, 2
    // only records. BitBtn1Click relies on both printing modes lying below RecordOnly.
    ComboBox1->addItems({QStringLiteral("Напечатать отчет и сохранить выплату в базе данных"),
                         QStringLiteral("Только напечатать отчет"),
                         QStringLiteral("Только сохранить выплату в базе данных")});

    auto *dateLabel = new QLabel(QStringLiteral("Со&хранить выплату датой:"), GroupBox1);
    DateEdit1 = new ctl::DateEdit(GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    dateLabel->setBuddy(DateEdit1);

    auto *grid = new QGridLayout;
    grid->addWidget(clientLabel, 0, 0);
    grid->addWidget(Client, 0, 1);
    grid->addWidget(rSpeedButton1, 0, 2);
    grid->addWidget(periodLabel, 1, 0, 1, 3);
    grid->addWidget(CEPeriod, 2, 0, 1, 3);
    grid->addWidget(ComboBox1, 3, 0, 1, 3);
    grid->addWidget(dateLabel, 4, 0);
    grid->addWidget(DateEdit1, 4, 1);
    grid->setColumnStretch(1, 1);
    GroupLayout->addLayout(grid);
    setTabOrder(Client, CEPeriod->edit());
    setTabOrder(CEPeriod->edit(), ComboBox1);
    setTabOrder(ComboBox1, DateEdit1);
    setTabOrder(DateEdit1, BitBtn1);

    // The defaults: the current consignor, from the first day of the month six months back to
    // the working date, paid on the working date, print and record.
    if (m_dm.Client.isActive() && !m_dm.Client.isEmpty())
        m_client->setClient(m_dm.Client.value(QStringLiteral("ID")));
    // The order matters. For a working date of 15.08.2002 the shift gives all of February 2002,
    // and the next line moves the end, which makes 01.02.2002 to 15.08.2002. The other way round,
    // SetPeriod would overwrite the end.
    CEPeriod->SetPeriod(PeriodKind::Month, -6, WorkDate);
    CEPeriod->setEndDate(WorkDate);
    DateEdit1->setDate(WorkDate);
    ComboBox1->setCurrentIndex(PrintAndRecord);
    ComboBox1Change();

    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            GuardedSlot([this] { ComboBox1Change(); }));
    connect(m_client, &ClientChoice::cleared, this, GuardedSlot([this] { rSpeedButton1Click(); }));
    connect(m_client, &ClientChoice::chosen, this, GuardedSlot([this] { ClientClick(); }));
}

void TFormPayment::ComboBox1Change()
{
    // This does more than grey out a field: BitBtn1Click reads the enabled state to decide whether
    // to record.
    DateEdit1->setEnabled(ComboBox1->currentIndex() != PrintOnly);
}

void TFormPayment::rSpeedButton1Click()
{
    // The button itself empties the box; this is what follows for the mode.
    m_client->setClient(QVariant());
    ComboBox1->setCurrentIndex(PrintOnly);
    // With the mode fixed, a payout to all consignors cannot be recorded after the box has been
    // emptied.
    ComboBox1->setEnabled(false);
    // Called directly because the index signal does not come when the mode was PrintOnly already.
    ComboBox1Change();
}

void TFormPayment::ClientClick()
{
    // The mode itself stays as it was, so after an emptied box the user has to choose recording
    // again.
    ComboBox1->setEnabled(true);
    ComboBox1Change();
}

// Gives false when there is nothing to pay, after telling the user; the caller then stops before
// any recording.
bool TFormPayment::showStatement(const QVariant &client)
{
    TFormQRPayment statement(m_dm);
    statement.Open(client, CEPeriod->StartDate(), CEPeriod->EndDate());
    if (!statement.HasRowsDue()) {
        statement.PaymentRep.close();
        nothingDue();
        return false;
    }
    if (m_dm.Config.isActive() && !m_dm.Config.isEmpty())
        statement.LOwner = m_dm.Config.value(QStringLiteral("OWNER")).toString();
    // The title takes the control's text with its prefix, for example "с 01.02.2002 по
    // 15.08.2002".
    statement.LPeriod = CEPeriod->text();
    // Declared after statement, the report is destroyed first, while the dataset it was given
    // still exists. That dataset is closed only once the preview has returned.
    const std::unique_ptr<PreviewReport> report = statement.makeReport(&statement.PaymentRep);
    TrNewQRPreview::previewModal(report.get());
    statement.PaymentRep.close();
    return true;
}

void TFormPayment::BitBtn1Click()
{
    if (!DateEdit1->commit())
        return;
    const QVariant client = m_client->client();
    const int mode = ComboBox1->currentIndex();
    // Read before the preview, together with the consignor and the mode, so the whole run follows
    // one choice.
    const bool record = DateEdit1->isEnabled();
    std::optional<PayoutFigures> listed;
    if (mode < RecordOnly) {
        // What the statement lists, to be paid exactly when the payout follows.
        if (record)
            listed = StatementFigures(m_dm, client, CEPeriod->StartDate(), CEPeriod->EndDate());
        if (!showStatement(client))
            return;
    }
    if (!record)
        return;
    if (!DateEdit1->date().isValid())
        throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                        QStringLiteral("Введите дату выплаты."));
    // Any answer but Yes, including closing the box, leaves the database as it was.
    if (AppMessageBox(QStringLiteral("Данные о выплате будут сохранены в базе данных. Продолжить?"),
                      QMessageBox::Question,
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // In RecordOnly mode listed is empty, so whatever is due gets paid without a comparison. An
    // exception skips the rereading below.
    const PayoutFigures paid = RecordPayout(m_dm, client, CEPeriod->StartDate(),
                                            CEPeriod->EndDate(), DateEdit1->date(), listed);
    if (m_dm.Moving.isActive())
        m_dm.Moving.refresh();
    m_dm.RefreshAfterGoodChange(QStringLiteral("G"));
    // RecordOnly shows no statement beforehand, so this is where the user learns that nothing was
    // due.
    if (paid.sales == 0)
        nothingDue();
}
