/*
 * Asks for a day and whether consignors show, then makes the register of that day's goods and
 * previews it. One dialog serves both registers: the kind held here picks the caption, the words
 * of the empty-day message and, through the report's constructor, the query and the columns. The
 * print handler sets the query parameter, opens the query, and fills in the report's texts only
 * when there are rows to print.
 */
#include "reports/TFormIncomeRep.h"

#include "app/shell/AppMessageBox.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DateEdit.h"
#include "platform/dataset/Field.h"
#include "reports/TFormQRIncome.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TFormIncomeRep::TFormIncomeRep(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, captionOf(IncomeKind::Sold)), m_dm(dm)
{
    setObjectName(QStringLiteral("FormIncomeRep"));
    auto *dateLabel = new QLabel(QStringLiteral("&Отчет за"), GroupBox1);
    DateEdit1 = new ctl::DateEdit(GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setDate(WorkDate);
    dateLabel->setBuddy(DateEdit1);
    ShowClient = new QCheckBox(QStringLiteral("&Показывать комитентов"), GroupBox1);
    ShowClient->setObjectName(QStringLiteral("ShowClient"));
    ShowClient->setChecked(false);

    auto *grid = new QGridLayout;
    grid->addWidget(dateLabel, 0, 0);
    grid->addWidget(DateEdit1, 0, 1);
    grid->addWidget(ShowClient, 1, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    GroupLayout->addLayout(grid);
    BitBtn1->setText(QStringLiteral("Печать..."));
    setTabOrder(DateEdit1, ShowClient);
    setTabOrder(ShowClient, BitBtn1);
    // The call that switches the dialog to the other register also sets its starting state, so
    // m_kind and the caption agree.
    setKind(IncomeKind::Sold);
}

QString TFormIncomeRep::captionOf(IncomeKind kind)
{
    return kind == IncomeKind::Received ? QStringLiteral("Реестр принятых товаров")
                                        : QStringLiteral("Реестр проданных товаров");
}

QString TFormIncomeRep::nothingText(IncomeKind kind, const QDate &day)
{
    return QStringLiteral("Не было ") +
           (kind == IncomeKind::Received ? QStringLiteral("поступлений")
                                         : QStringLiteral("продаж")) +
           QStringLiteral(" товаров за ") + ShortDateText(day) + QLatin1Char('.');
}

void TFormIncomeRep::setKind(IncomeKind kind)
{
    m_kind = kind;
    setWindowTitle(captionOf(kind));
}

void TFormIncomeRep::BitBtn1Click()
{
    const QDate day = DateEdit1->date();
    TFormQRIncome rep(m_dm, m_kind);
    rep.setShowClient(ShowClient->isChecked());
    // A day that is not valid goes in as null. OpDate=:CurDate is then true for no row, and the
    // branch for an empty result below answers.
    rep.GoodIncome.setParam(QStringLiteral("CurDate"), day.isValid() ? QVariant(day) : QVariant());
    rep.GoodIncome.open();
    if (rep.GoodIncome.isEmpty()) {
        rep.GoodIncome.close();
        QApplication::beep();
        AppMessageBox(nothingText(m_kind, day), QMessageBox::Critical);
        return;
    }
    // These three texts must be set before Preview, which copies them into the form. The caption
    // becomes the title, so it fits either kind.
    rep.ReportTitle = windowTitle();
    const QVariant owner =
        m_dm.Config.isActive() ? m_dm.Config.value(QStringLiteral("OWNER")) : QVariant();
    // A closed Config and a null OWNER both end as an empty owner line.
    rep.LOwner = ds::Field::isNullValue(owner) ? QString() : owner.toString();
    rep.LPeriod = QStringLiteral("за ") + ShortDateText(day);
    rep.Preview();
    accept();
}
