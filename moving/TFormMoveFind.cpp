/*
 * Runs the dialog that turns chosen conditions into a filter on the Moving table and a tail for
 * the journal's title. Leaving a number edit goes through eventFilter and runExit into a chain
 * from consignor to document to good, where each step positions its table and fills the next edit.
 * The selection then takes the good from the data module's current row, not from the number typed.
 * BBFindClick applies the conditions and BitBtn2Click returns to the working day's filter.
 * Whichever way the dialog closes, done sets the find button by the filter left on the table.
 */
#include "moving/TFormMoveFind.h"

#include "app/shell/ShowError.h"
#include "data/Fields.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "goods/FindGood.h"
#include "moving/MoveListFilter.h"
#include "moving/MoveListFindButton.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/resources/PictureStrip.h"
#include "reports/DateToLongStr.h"
#include "reports/TrPeriodComboEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon stripIcon(const QString &strip, int index)
{
    // A picture strip that cannot be loaded costs only the icon: the error is logged and the
    // dialog still opens.
    try {
        return resources::PictureStrip::load(strip).icon(index);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return QIcon();
    }
}

QLabel *staticText(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(160);
    return label;
}

QToolButton *clearButton(const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(stripIcon(QStringLiteral("RTB_DB"), 11));
    button->setToolTip(QStringLiteral("Очистить"));
    button->setAutoRaise(true);
    // The button takes no focus, so clicking it does not count as leaving an edit and starts no
    // lookup.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

ctl::NumberEdit *numberEdit(const char *name, int decimals, QWidget *parent)
{
    auto *edit = new ctl::NumberEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDecimals(decimals);
    return edit;
}

// Unchecks a radio button of a group that may have none checked.
void uncheck(QRadioButton *button)
{
    if (!button->isChecked())
        return;
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // this one call.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

TFormMoveFind::TFormMoveFind(QMdiSubWindow *journal, TDM1 &dm)
    : QDialog(journal), m_journal(journal), m_dm(dm)
{
    setObjectName(QStringLiteral("FormMoveFind"));
    setWindowTitle(QStringLiteral("Выбор движений товаров"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The controls must exist first: the layout and the tab order use their pointers.
    createControls();
    createLayout();
}

void TFormMoveFind::createControls()
{
    Label1 = new QLabel(QStringLiteral("&Комитент:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Client = numberEdit("Client", 0, this);
    Label1->setBuddy(Client);
    StaticText1 = staticText("StaticText1", this);
    Label2 = new QLabel(QStringLiteral("№"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Invoice = numberEdit("Invoice", 0, this);
    Label2->setBuddy(Invoice);
    Label3 = new QLabel(QStringLiteral("от"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    StaticText3 = staticText("StaticText3", this);
    Label4 = new QLabel(QStringLiteral("&Товар:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Good = numberEdit("Good", 0, this);
    Label4->setBuddy(Good);
    StaticText4 = staticText("StaticText4", this);
    SBFindGood = new QToolButton(this);
    SBFindGood->setObjectName(QStringLiteral("SBFindGood"));
    SBFindGood->setIcon(stripIcon(QStringLiteral("RTB_FIND"), 1));
    SBFindGood->setToolTip(QStringLiteral("Поиск товара"));
    SBFindGood->setFocusPolicy(Qt::NoFocus);
    // Only these three edits are watched; leaving one of them starts its lookup in eventFilter.
    for (ctl::NumberEdit *edit : {Client, Invoice, Good})
        edit->installEventFilter(this);
    // An exception must not travel through Qt's signal delivery, so it is reported inside the
    // slot.
    connect(SBFindGood, &QToolButton::clicked, this, [this] {
        try {
            SBFindGoodClick();
        } catch (...) {
            HandleException();
        }
    });

    GroupBox1 = new QGroupBox(QStringLiteral(" Операция "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Oper = new ctl::DBLookupCombo(GroupBox1);
    Oper->setObjectName(QStringLiteral("Oper"));
    Oper->setListDataset(&m_dm.Operation);
    Oper->setKeyField(fields::Operation::OPID);
    Oper->setListField(fields::Operation::NAME);
    Oper->setEmptyText(QStringLiteral("(Все)"));
    SBClearOper = clearButton("SBClearOper", GroupBox1);
    RadioButton2 = new QRadioButton(QStringLiteral("Все по&ступления"), GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton1 = new QRadioButton(QStringLiteral("Все &убытия"), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Все п&родажи"), GroupBox1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setEnabled(false);
    CheckBox3 = new QCheckBox(QStringLiteral("Все &возвраты"), GroupBox1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setEnabled(false);
    // One operation, or all receipts, or all decreases.
    connect(SBClearOper, &QToolButton::clicked, this, [this] { Oper->setKeyValue(QVariant()); });
    // The two directions do not chase each other: unchecking a radio button sends toggled(false),
    // which is ignored below, and clearing the operation sends an empty key, which is ignored
    // here.
    connect(Oper, &ctl::DBLookupCombo::keyValueChanged, this, [this](const QVariant &key) {
        if (key.isValid() && !key.isNull()) {
            uncheck(RadioButton1);
            uncheck(RadioButton2);
        }
    });
    for (QRadioButton *radio : {RadioButton1, RadioButton2})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Oper->setKeyValue(QVariant());
        });

    Label5 = new QLabel(QStringLiteral("&Период:"), this);

    Label5->setObjectName(QStringLiteral("Label5"));
    CEPeriod = new TrPeriodComboEdit(this);
    CEPeriod->setObjectName(QStringLiteral("CEPeriod"));
    // The dialog starts with the working date as a period of one day; the movement period is
    // always part of the filter.
    CEPeriod->setPeriod(TrPeriod(WorkDate, WorkDate));
    Label5->setBuddy(CEPeriod);

    Label6 = new QLabel(QStringLiteral("&Отдел:"), this);

    Label6->setObjectName(QStringLiteral("Label6"));
    Depart = new ctl::DBLookupCombo(this);
    Depart->setObjectName(QStringLiteral("Depart"));
    Depart->setListDataset(&m_dm.Depart);
    Depart->setKeyField(fields::Depart::DEPID);
    Depart->setListField(fields::Depart::NAME);
    Depart->setEmptyText(QStringLiteral("(Все)"));
    Label6->setBuddy(Depart);
    SBClearDepart = clearButton("SBClearDepart", this);
    connect(SBClearDepart, &QToolButton::clicked, this,
            [this] { Depart->setKeyValue(QVariant()); });

    Label7 = new QLabel(QStringLiteral("Количество от"), this);

    Label7->setObjectName(QStringLiteral("Label7"));
    CurrencyEdit1 = numberEdit("CurrencyEdit1", 3, this);
    CurrencyEdit1->setDisplayFormat(QStringLiteral(",0.### ;-,0.### "));
    Label7->setBuddy(CurrencyEdit1);
    Label8 = new QLabel(QStringLiteral("до"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    CurrencyEdit2 = numberEdit("CurrencyEdit2", 2, this);
    CurrencyEdit2->setDisplayFormat(QStringLiteral(",0.## ;-,0.## "));
    Measure = new QLabel(QStringLiteral(" "), this);
    Measure->setObjectName(QStringLiteral("Measure"));
    Label9 = new QLabel(QStringLiteral("Цена от"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    CurrencyEdit3 = numberEdit("CurrencyEdit3", 2, this);
    CurrencyEdit3->setDisplayFormat(QStringLiteral(",0.## ;-,0.## "));
    Label9->setBuddy(CurrencyEdit3);
    Label10 = new QLabel(QStringLiteral("до"), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    CurrencyEdit4 = numberEdit("CurrencyEdit4", 2, this);
    CurrencyEdit4->setDisplayFormat(QStringLiteral(",0.## ;-,0.## "));

    Label11 = new QLabel(QStringLiteral("Перио&д выплат:"), this);

    Label11->setObjectName(QStringLiteral("Label11"));
    CEPeriodP = new TrPeriodComboEdit(this);
    CEPeriodP->setObjectName(QStringLiteral("CEPeriodP"));
    // The text follows "Выплаты за" in the journal's title.
    CEPeriodP->setNeedPrefix(false);
    Label11->setBuddy(CEPeriodP);
    SBClearPeriodP = clearButton("SBClearPeriodP", this);
    // An unset period means no payout condition; BBFindClick checks this with isSet.
    connect(SBClearPeriodP, &QToolButton::clicked, this,
            [this] { CEPeriodP->setPeriod(TrPeriod()); });

    BBFind = new QPushButton(QStringLiteral("Выбрать"), this);
    BBFind->setObjectName(QStringLiteral("BBFind"));
    // Enter in an edit presses this button. The other two have autoDefault switched off so that
    // they do not take over that role when focused.
    BBFind->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отменить"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Закрыть"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    // Wraps a member function in a slot that reports its exceptions. The pointer is captured by
    // value because the slot outlives this function.
    const auto guarded = [this](void (TFormMoveFind::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                HandleException();
            }
        };
    };
    connect(BBFind, &QPushButton::clicked, this, guarded(&TFormMoveFind::BBFindClick));
    connect(BitBtn2, &QPushButton::clicked, this, guarded(&TFormMoveFind::BitBtn2Click));
    // Closing leaves filter and title alone, yet reject still passes through done, which updates
    // the find button.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormMoveFind::createLayout()
{
    auto *who = new QGridLayout;
    who->addWidget(Label1, 0, 0);
    who->addWidget(Client, 0, 1);
    who->addWidget(StaticText1, 0, 2, 1, 3);
    who->addWidget(Label2, 1, 0);
    who->addWidget(Invoice, 1, 1);
    who->addWidget(Label3, 1, 2);
    who->addWidget(StaticText3, 1, 3, 1, 2);
    who->addWidget(Label4, 2, 0);
    who->addWidget(Good, 2, 1);
    who->addWidget(StaticText4, 2, 2, 1, 2);
    who->addWidget(SBFindGood, 2, 4);
    who->setColumnStretch(3, 1);

    // Passing the group box installs the layout on it; its controls were created as the box's
    // children.
    auto *oper = new QGridLayout(GroupBox1);
    auto *operLine = new QHBoxLayout;
    operLine->addWidget(Oper, 1);
    operLine->addWidget(SBClearOper);
    oper->addLayout(operLine, 0, 0, 1, 2);
    oper->addWidget(RadioButton2, 1, 0);
    oper->addWidget(RadioButton1, 1, 1);
    oper->addWidget(CheckBox2, 2, 0);
    oper->addWidget(CheckBox3, 2, 1);

    auto *rest = new QGridLayout;
    rest->addWidget(Label5, 0, 0);
    rest->addWidget(CEPeriod, 0, 1, 1, 4);
    rest->addWidget(Label6, 1, 0);
    auto *departLine = new QHBoxLayout;
    departLine->addWidget(Depart, 1);
    departLine->addWidget(SBClearDepart);
    rest->addLayout(departLine, 1, 1, 1, 4);
    rest->addWidget(Label7, 2, 0);
    rest->addWidget(CurrencyEdit1, 2, 1);
    rest->addWidget(Label8, 2, 2);
    rest->addWidget(CurrencyEdit2, 2, 3);
    rest->addWidget(Measure, 2, 4);
    rest->addWidget(Label9, 3, 0);
    rest->addWidget(CurrencyEdit3, 3, 1);
    rest->addWidget(Label10, 3, 2);
    rest->addWidget(CurrencyEdit4, 3, 3);
    rest->addWidget(Label11, 4, 0);
    auto *payLine = new QHBoxLayout;
    payLine->addWidget(CEPeriodP, 1);
    payLine->addWidget(SBClearPeriodP);
    rest->addLayout(payLine, 4, 1, 1, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBFind);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);

    // This is the dialog's own layout; the partial layouts above pass into its ownership with
    // addLayout.
    auto *all = new QVBoxLayout(this);
    all->addLayout(who);
    all->addWidget(GroupBox1);
    all->addLayout(rest);
    all->addSpacing(6);
    all->addLayout(buttons);

    // The order is a chain of pairs, so a control added in between needs both neighbouring pairs
    // changed. The find and clear buttons are left out because they take no focus.
    setTabOrder(Client, Invoice);
    setTabOrder(Invoice, Good);
    setTabOrder(Good, Oper);
    setTabOrder(Oper, RadioButton2);
    setTabOrder(RadioButton2, RadioButton1);
    setTabOrder(RadioButton1, CEPeriod);
    setTabOrder(CEPeriod, Depart);
    setTabOrder(Depart, CurrencyEdit1);
    setTabOrder(CurrencyEdit1, CurrencyEdit2);
    setTabOrder(CurrencyEdit2, CurrencyEdit3);
    setTabOrder(CurrencyEdit3, CurrencyEdit4);
    setTabOrder(CurrencyEdit4, CEPeriodP);
    setTabOrder(CEPeriodP, BBFind);
    setTabOrder(BBFind, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
}

// ---- consignor, receipt document and good -------------------------------------------------

bool TFormMoveFind::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QFocusEvent is valid only for focus events.
    if (event->type() == QEvent::FocusOut) {
        // Leaving the edit for another control of the dialog (not a window or popup that
        // comes up over it).
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another program or opening a popup also takes the focus away, but the user
        // is still working in the edit, so no lookup runs.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            try {
                runExit(watched);
            } catch (...) {
                HandleException();
            }
        }
    }
    // The event is passed on in every case, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void TFormMoveFind::runExit(QObject *edit)
{
    // What was typed is taken first; a refused text stays and nothing follows.
    auto *number = qobject_cast<ctl::NumberEdit *>(edit);
    // Anything but a number edit gives null here and is ignored. The commit comes before the value
    // is read, since the steps below work with value().
    if (!number || !number->commit())
        return;
    if (number == Client)
        ClientExit();
    else if (number == Invoice)
        InvoiceExit();
    else if (number == Good)
        GoodExit();
}

void TFormMoveFind::ClientExit()
{
    // Zero stands for an empty edit and starts no lookup; the same holds for the document and the
    // good.
    if (Client->value() == 0)
        return;
    clientStep();
}

void TFormMoveFind::InvoiceExit()
{
    if (Invoice->value() == 0)
        return;
    // True marks the number as typed, so the document is searched for even though the edit is not
    // zero.
    invoiceStep(true);
}

void TFormMoveFind::GoodExit()
{
    if (Good->value() == 0)
        return;
    goodStep(true);
}

// First link of the chain. It moves the shared Client table to the typed consignor, shows the name
// and fills in a document number. A missing consignor clears the name and number, and the
// following steps clear theirs in turn.
void TFormMoveFind::clientStep()
{
    ds::Dataset &client = m_dm.Client;
    const bool found =
        client.isActive() && client.locate(fields::Client::ID, qlonglong(Client->value()));
    if (found) {
        // The leading blank keeps the text non-empty even for a consignor without a name;
        // invoiceStep reads an empty text as "not found".
        StaticText1->setText(QStringLiteral(" ") + client.value(fields::Client::NAME).toString());
        Label2->setText(client.value(fields::Client::TYPE).toString() == QLatin1String("1")
                            ? QStringLiteral("Квитанция:")
                            : QStringLiteral("Накладная:"));
        const ds::Dataset &invoice = m_dm.Invoice;
        // The number comes from the current row of the Invoice table, 0 when there is none.
        Invoice->setValue(invoice.isActive() && !invoice.isEmpty()
                              ? invoice.value(fields::Invoice::INVNUMBER).toDouble()
                              : 0);
    } else {
        StaticText1->clear();
        Invoice->setValue(0);
    }
    // False tells the next step that the number came from the current row. With 17 filled in it
    // uses that row without a search; with 0 it searches.
    invoiceStep(false);
}

// Second link of the chain. It finds the document of the shown consignor, displays its date and
// fills in a good's number, or clears both, and then always runs the good's step.
void TFormMoveFind::invoiceStep(bool fromEdit)
{
    ds::Dataset &invoice = m_dm.Invoice;
    // The label's text serves as the flag for a found consignor, so no separate state has to be
    // kept in step with the display.
    const bool consignorShown = !StaticText1->text().isEmpty();
    bool found = consignorShown;
    if ((fromEdit || Invoice->value() == 0) && consignorShown) {
        try {
            // Both key fields are given, so a document number matches only within the current
            // consignor.
            found = invoice.locate(
                fields::list({fields::Invoice::CLIENT, fields::Invoice::INVNUMBER}),
                QVariantList{m_dm.Client.value(fields::Client::ID), qlonglong(Invoice->value())});
        } catch (...) {
            // A search that fails with an error is treated like one that finds nothing, plus a
            // beep; the exception goes no further.
            QApplication::beep();
            found = false;
        }
    }
    // A skipped search leaves found true, so the table is checked for a current row before it is
    // read.
    if (found && invoice.isActive() && !invoice.isEmpty()) {
        StaticText3->setText(DateToLongStr(invoice.value(fields::Invoice::INVDATE).toDate()));
        // The good's number within its consignor: the number this dialog's good edit takes.
        const ds::Dataset &good = m_dm.Good;
        Good->setValue(good.isActive() && !good.isEmpty()
                           ? good.value(fields::Good::CLIENTNUMBER).toDouble()
                           : 0);
    } else {
        StaticText3->clear();
        Good->setValue(0);
    }
    // This runs after a miss too: the empty date makes goodStep clear the name and measure of the
    // previous good.
    goodStep(false);
}

// Last link of the chain. It leaves the Good table on the chosen row, from which BBFindClick reads
// the id, and shows the good's name and measure.
void TFormMoveFind::goodStep(bool fromEdit)
{
    ds::Dataset &good = m_dm.Good;
    // An empty date means that no document was found, and then no good is searched for.
    const bool dateShown = !StaticText3->text().isEmpty();
    bool found = dateShown;
    if ((fromEdit || Good->value() == 0) && dateShown) {
        try {
            // The edit holds the consignor's own number of the good, while the filter needs
            // GOODID; this search leads from one to the other by moving the table.
            found = good.locate(fields::Good::CLIENTNUMBER, qlonglong(Good->value()));
        } catch (...) {
            QApplication::beep();
            found = false;
        }
    }
    if (found && good.isActive() && !good.isEmpty()) {
        StaticText4->setText(QStringLiteral(" ") + good.value(fields::Good::NAME).toString());
        Measure->setText(QStringLiteral(" ") + good.value(fields::Good::MeasureLookup).toString() +
                         QStringLiteral(" "));
    } else {
        StaticText4->clear();
        // The single blank is the label's initial text, set in createControls.
        Measure->setText(QStringLiteral(" "));
    }
}

void TFormMoveFind::SBFindGoodClick()
{
    // A search that returns false leaves the edits and labels as they are.
    if (!RunFindGood(this))
        return;
    Client->setValue(m_dm.Client.value(fields::Client::ID).toDouble());
    // Setting the value in code is not leaving the edit, so the chain is started by hand to fill
    // the remaining fields.
    clientStep();
}

// ---- applying and removing the selection ---------------------------------------------------

void TFormMoveFind::BBFindClick()
{
    // Enter in an edit presses this button without leaving the edit: it counts as leaving.
    if (QWidget *focused = focusWidget();
        focused == Client || focused == Invoice || focused == Good) {
        // The lookup has to finish before the conditions are read, because it moves the Good table
        // and may change the other numbers.
        runExit(focused);
        // Text still marked as modified was refused by the edit. Stopping here keeps the dialog
        // open and avoids a selection with the previous value.
        if (qobject_cast<ctl::NumberEdit *>(focused)->isInputModified())
            return;
    }

    MoveFindConditions c;
    // The number only decides whether the selection is limited to one good; the id itself comes
    // from the table's current row.
    if (Good->value() > 0) {
        c.goodCondition = true;
        // No current good: a condition no movement meets.
        c.goodId = m_dm.Good.isActive() && !m_dm.Good.isEmpty()
                       ? m_dm.Good.value(fields::Good::GOODID).toLongLong()
                       : 0;
    }
    const QVariant operation = Oper->keyValue();
    if (operation.isValid() && !operation.isNull()) {
        c.operationId = operation;
        c.operationName = Oper->displayText();
    }
    c.allReceipts = RadioButton2->isChecked();
    c.allDecreases = RadioButton1->isChecked();
    c.periodStart = CEPeriod->StartDate();
    c.periodEnd = CEPeriod->EndDate();
    c.periodText = CEPeriod->text();
    const QVariant depart = Depart->keyValue();
    if (depart.isValid() && !depart.isNull()) {
        c.departId = depart;
        c.departName = Depart->displayText();
    }
    c.amountFrom = CurrencyEdit1->value();
    c.amountTo = CurrencyEdit2->value();
    c.priceFrom = CurrencyEdit3->value();
    c.priceTo = CurrencyEdit4->value();
    // Otherwise both dates stay invalid, and BuildMoveFindFilter adds no payout condition.
    if (CEPeriodP->Period().isSet()) {
        c.payStart = CEPeriodP->StartDate();
        c.payEnd = CEPeriodP->EndDate();
        c.payPeriodText = CEPeriodP->text();
    }
    const MoveFindFilter built = BuildMoveFindFilter(c);

    // The filter is applied first and judged by its result: an empty table means that no movement
    // meets the conditions.
    ds::SetTableFilter(m_dm.Moving, built.filter);
    if (m_dm.Moving.isEmpty()) {
        // After a miss the journal gets the working day's filter, not the one it had before. The
        // dialog stays open so that the conditions can be changed.
        ds::SetTableFilter(m_dm.Moving, MovingDateFilter);
        QApplication::beep();
        QMessageBox box(
            QMessageBox::Warning, windowTitle(),
            QStringLiteral("Движений товаров, отвечающих заданным условиям, не найдено."),
            QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MoveFindNothing"));
        box.exec();
        return;
    }
    SetFindPressed(true);
    // The title changes only once movements have been found.
    setJournalTail(built.titleTail);
    accept();
}

void TFormMoveFind::BitBtn2Click()
{
    // Removes the selection: the working day's filter returns, the title gets an empty tail and
    // the dialog closes as accepted.
    ds::SetTableFilter(m_dm.Moving, MovingDateFilter);
    setJournalTail(QString());
    SetFindPressed(false);
    accept();
}

void TFormMoveFind::setJournalTail(const QString &tail)
{
    // The new title is built from the present one, so the kind's name before " - " stays and only
    // the tail is exchanged.
    if (m_journal)
        m_journal->setWindowTitle(
            SetCaptionSuffix(m_journal->windowTitle(), QStringLiteral(" - "), tail));
}

void TFormMoveFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The find button looks pressed while the dialog is open, whatever filter is on the table.
    SetFindPressed(true);
}

void TFormMoveFind::done(int result)
{
    // Accepting, rejecting and closing the window all arrive here. Reading the filter itself gives
    // the right button state without knowing which way was taken; it is set before the base class
    // hides the dialog.
    SetFindPressed(m_dm.Moving.filter() != MovingDateFilter);
    QDialog::done(result);
}
