/*
 * Builds the consignor's form in code and switches it between two layouts by the record's TYPE
 * field. The controls are bound to the inherited DataSource, so values pass between them and the
 * record without code here. The constructor creates the controls of both kinds once and then calls
 * DBComboBox1Exit to show the fitting ones; the event filter calls it again when the kind's combo
 * box loses the focus. Switching only hides, shows and relabels controls: it clears no field of
 * the record.
 */
#include "goods/TFormClient.h"

#include "app/shell/LabelFor.h"
#include "data/Fields.h"
#include "goods/TrDBEdit.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/dataset/Field.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

TFormClient::TFormClient(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Комитент"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormClient"));
    auto *grid = new QGridLayout;
    GroupLayout->addLayout(grid);

    DBSpinEdit1 = new ctl::DBSpinEdit(GroupBox1);
    DBSpinEdit1->setObjectName(QStringLiteral("DBSpinEdit1"));
    DBSpinEdit1->setDataSource(&DataSource);
    DBSpinEdit1->setDataField(fields::Client::ID);
    DBSpinEdit1->setMaximumWidth(110);
    grid->addWidget(LabelFor(QStringLiteral("&Номер:"), DBSpinEdit1, GroupBox1), 0, 0);
    grid->addWidget(DBSpinEdit1, 0, 1, Qt::AlignLeft);

    DBComboBox1 = new ctl::DBComboBox(GroupBox1);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    // Texts and stored values pair up by position: the first text stands for "1", the second for
    // "0". DBComboBox1Exit compares with that "1", so the two lists and the comparison must change
    // together.
    DBComboBox1->setItems({QStringLiteral("Физическое лицо"), QStringLiteral("Юридическое лицо")});
    DBComboBox1->setValues({QStringLiteral("1"), QStringLiteral("0")});
    DBComboBox1->setDataSource(&DataSource);
    DBComboBox1->setDataField(fields::Client::TYPE);
    DBComboBox1->installEventFilter(this);
    grid->addWidget(LabelFor(QStringLiteral("&Тип:"), DBComboBox1, GroupBox1), 1, 0);
    grid->addWidget(DBComboBox1, 1, 1, Qt::AlignLeft);

    // The capitalisation given here is only a starting value; DBComboBox1Exit sets it anew by the
    // kind.
    DBEdit1 = TrDBEdit::bound(GroupBox1, &DataSource, fields::Client::NAME, "DBEdit1",
                              TrDBEdit::ucInitials);
    DBEdit1->setMinimumWidth(320);
    Label3 = LabelFor(QStringLiteral("&ФИО:"), DBEdit1, GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(DBEdit1, 2, 1);

    // The identity document of a private person.
    GroupBox2 = new QGroupBox(QStringLiteral(" Документ "), GroupBox1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *doc = new QGridLayout(GroupBox2);
    DBEdit2 = TrDBEdit::bound(GroupBox2, &DataSource, fields::Client::DOCSERIA, "DBEdit2",
                              TrDBEdit::ucNone);
    DBEdit3 = TrDBEdit::bound(GroupBox2, &DataSource, fields::Client::DOCNUMBER, "DBEdit3",
                              TrDBEdit::ucNone);
    DBEdit4 = TrDBEdit::bound(GroupBox2, &DataSource, fields::Client::DOCPLACE, "DBEdit4",
                              TrDBEdit::ucOnlyFirst);
    DBDateEdit1 = new ctl::DBDateEdit(GroupBox2);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDataSource(&DataSource);
    DBDateEdit1->setDataField(fields::Client::DOCDATE);
    doc->addWidget(LabelFor(QStringLiteral("С&ерия:"), DBEdit2, GroupBox2), 0, 0);
    doc->addWidget(DBEdit2, 0, 1);
    doc->addWidget(LabelFor(QStringLiteral("Но&мер:"), DBEdit3, GroupBox2), 0, 2);
    doc->addWidget(DBEdit3, 0, 3);
    doc->addWidget(LabelFor(QStringLiteral("&Выдан:"), DBEdit4, GroupBox2), 1, 0);
    doc->addWidget(DBEdit4, 1, 1, 1, 3);
    doc->addWidget(LabelFor(QStringLiteral("&Дата выдачи:"), DBDateEdit1, GroupBox2), 2, 0);
    doc->addWidget(DBDateEdit1, 2, 1);
    // The box spans both columns, so hiding it removes the whole document row at once.
    grid->addWidget(GroupBox2, 3, 0, 1, 2);

    // The bank account of a legal entity.
    DBEdit5 = TrDBEdit::bound(GroupBox1, &DataSource, fields::Client::BANKACCOUNT, "DBEdit5",
                              TrDBEdit::ucNone);
    // Kept as a member, unlike most labels here, because it is hidden together with its field.
    Label8 = LabelFor(QStringLiteral("&Расчетный счет:"), DBEdit5, GroupBox1);
    Label8->setObjectName(QStringLiteral("Label8"));
    grid->addWidget(Label8, 4, 0);
    grid->addWidget(DBEdit5, 4, 1);

    DBMemo1 = new ctl::DBMemo(GroupBox1);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(&DataSource);
    DBMemo1->setDataField(fields::Client::DESCRIPT);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setMinimumHeight(60);
    grid->addWidget(LabelFor(QStringLiteral("Примечания:"), DBMemo1, GroupBox1), 5, 0,
                    Qt::AlignTop);
    grid->addWidget(DBMemo1, 5, 1);
    grid->setColumnStretch(1, 1);

    // Each call puts its second control right after its first, so the calls must follow the chain
    // from top to bottom. Qt skips hidden controls when tabbing, so one chain serves both kinds.
    setTabOrder(DBSpinEdit1, DBComboBox1);
    setTabOrder(DBComboBox1, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBDateEdit1);
    setTabOrder(DBDateEdit1, DBEdit5);
    setTabOrder(DBEdit5, DBMemo1);

    // Must come last: it changes labels, fields and the document box, which all have to exist by
    // now.
    DBComboBox1Exit();
}

// Takes the kind from the record's field and not from the combo box, so it works the same at
// opening and after a change. It can be called any number of times.
void TFormClient::DBComboBox1Exit()
{
    const ds::Field *type = DataSource.dataset() && DataSource.dataset()->isActive()
                                ? DataSource.dataset()->findField(fields::Client::TYPE)
                                : nullptr;
    // A padded "1 " still counts as a private person. A closed dataset, a missing field, an empty
    // value or any other text gives the layout of a legal entity.
    const bool person = type && type->asString().trimmed() == QLatin1String("1");
    Label3->setText(person ? QStringLiteral("&ФИО:") : QStringLiteral("&Наименование:"));
    DBEdit1->setCapitalisation(person ? TrDBEdit::ucInitials : TrDBEdit::ucOnlyFirst);
    GroupBox2->setVisible(person);
    Label8->setVisible(!person);
    DBEdit5->setVisible(!person);
}

bool TFormClient::eventFilter(QObject *watched, QEvent *event)
{
    // Losing the focus to the combo box's own popup or to another window comes here too; the
    // layout is then just set again.
    if (watched == DBComboBox1 && event->type() == QEvent::FocusOut)
        DBComboBox1Exit();
    // The event is not consumed here; the base class decides whether it goes on to the control.
    return TFormDBBlank::eventFilter(watched, event);
}
