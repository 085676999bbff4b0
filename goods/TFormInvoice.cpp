/*
 * Builds the form of a receipt document over two data sources. The inherited DataSource carries
 * the edited number, date and basis, while m_client only shows the consignor from the data module.
 * The consignor's TYPE is read once, at the end of the constructor, and sets both the caption and
 * whether the basis can be edited. A later change of consignor does not alter an open dialog.
 */
#include "goods/TFormInvoice.h"

#include "app/shell/LabelFor.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "goods/TrDBEdit.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/DBText.h"
#include "platform/dataset/Field.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

TFormInvoice::TFormInvoice(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Квитанция"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormInvoice"));
    // Keeps controls bound to this source from putting the consignor's record into edit mode.
    m_client.setAutoEdit(false);
    // Without a data module the source stays without a dataset, and the form can still be built.
    if (DM1)
        m_client.setDataset(&DM1->Client);

    auto *grid = new QGridLayout;
    GroupLayout->addLayout(grid);

    DBText1 = new ctl::DBText(GroupBox1);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataSource(&m_client);
    DBText1->setDataField(fields::Client::NumName);
    DBText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("Комитент:"), GroupBox1), 0, 0);
    grid->addWidget(DBText1, 0, 1, 1, 2);

    DBSpinEdit1 = new ctl::DBSpinEdit(GroupBox1);
    DBSpinEdit1->setObjectName(QStringLiteral("DBSpinEdit1"));
    DBSpinEdit1->setDataSource(&DataSource);
    DBSpinEdit1->setDataField(fields::Invoice::INVNUMBER);
    // The upper limit of nine digits fits a 32-bit int.
    DBSpinEdit1->setRange(1, 999999999);
    DBSpinEdit1->setMaximumWidth(120);
    grid->addWidget(LabelFor(QStringLiteral("&Номер:"), DBSpinEdit1, GroupBox1), 1, 0);
    grid->addWidget(DBSpinEdit1, 1, 1, Qt::AlignLeft);

    DBDateEdit1 = new ctl::DBDateEdit(GroupBox1);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDataSource(&DataSource);
    DBDateEdit1->setDataField(fields::Invoice::INVDATE);
    grid->addWidget(LabelFor(QStringLiteral("&Дата:"), DBDateEdit1, GroupBox1), 2, 0);
    grid->addWidget(DBDateEdit1, 2, 1, Qt::AlignLeft);

    DBEdit1 = new TrDBEdit(GroupBox1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(&DataSource);
    DBEdit1->setDataField(fields::Invoice::PURPOSE);
    DBEdit1->setMinimumWidth(320);
    grid->addWidget(LabelFor(QStringLiteral("&Основание:"), DBEdit1, GroupBox1), 3, 0);
    grid->addWidget(DBEdit1, 3, 1, 1, 2);
    // Column 2 takes the spare width. The consignor and the basis span into it and grow with the
    // dialog, while number and date sit in column 1 alone.
    grid->setColumnStretch(2, 1);

    setTabOrder(DBSpinEdit1, DBDateEdit1);
    setTabOrder(DBDateEdit1, DBEdit1);

    // The kind of the consignor names the document; the whole caption is replaced, so it
    // carries neither the new-record nor the view tail.
    const ds::Field *type =
        DM1 && DM1->Client.isActive() ? DM1->Client.findField(fields::Client::TYPE) : nullptr;
    // Trimming matters because the text is compared exactly: "1 " becomes "1", which gives
    // "Квитанция" and a disabled basis. "0" gives "Накладная" with the basis enabled. A missing
    // field gives an empty kind, hence "Накладная" with the basis disabled.
    const QString kind = type ? type->asString().trimmed() : QString();
    setWindowTitle(kind == QLatin1String("1") ? QStringLiteral("Квитанция")
                                              : QStringLiteral("Накладная"));
    // A basis is printed on invoices only.
    DBEdit1->setEnabled(kind == QLatin1String("0"));
}
