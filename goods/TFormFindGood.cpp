/*
 * Keeps three levels, consignor, receipt document and good, in step with the data module's current
 * records. Each step finds its record, puts the key into the list beside the edit (null when
 * nothing is found), and the upper two then fill the edit below and run the step below, so a
 * change at the top runs down to the good. Steps start when an edit is left, a list entry is
 * picked or "Найти" is pressed; setting an edit's value in code starts none. The shared datasets
 * themselves move, so the values current at creation are kept for Cancel.
 */
#include "goods/TFormFindGood.h"
#include "app/shell/Guarded.h"

#include "app/shell/AppMessageBox.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/help/Help.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The key a list works by is not always the number typed beside it: a document is typed as
// INVNUMBER but listed by INVID, a good is typed as CLIENTNUMBER but listed by GOODID. Only the
// consignor uses ID for both. The dataset is null when there is no data module.
ctl::DBLookupCombo *list(QWidget *parent, const char *objectName, ds::Dataset *dataset,
                         const QString &key, const QString &fields, const QString &shown)
{
    auto *combo = new ctl::DBLookupCombo(parent);
    combo->setObjectName(QLatin1String(objectName));
    combo->setListDataset(dataset);
    combo->setKeyField(key);
    combo->setListField(fields);
    combo->setDisplayField(shown);
    combo->setMaxVisibleItems(15);
    combo->setMinimumWidth(260);
    return combo;
}

// A closed or empty dataset gives null, so callers need no check of their own before reading.
QVariant current(const ds::Dataset &dataset, QLatin1StringView field)
{
    if (!dataset.isActive() || dataset.isEmpty())
        return {};
    return dataset.fieldByName(field)->value();
}

// A null key in a list is how a level says "nothing found"; the step below and "Найти" both test
// it here.
bool shows(const ctl::DBLookupCombo *combo)
{
    return !ds::Field::isNullValue(combo->keyValue());
}

// Null becomes 0, and 0 is what the steps take as "no number given".
double numberOf(const QVariant &value)
{
    return ds::Field::isNullValue(value) ? 0 : value.toDouble();
}

// Whether a focus change leaves the edit (a popup or another window taking the focus does
// not).
bool leavesControl(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

TFormFindGood::TFormFindGood(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFindGood"));
    setWindowTitle(QStringLiteral("Поиск товара"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    help::SetHelpContext(this, HelpContext);
    TDM1 *dm = DM1;

    auto *grid = new QGridLayout;
    Edit1 = NewNumberEdit("Edit1", this);
    DBLookupComboBox1 =
        list(this, "DBLookupComboBox1", dm ? &dm->Client : nullptr, fields::Client::ID,
             fields::list({fields::Client::ID, fields::Client::NAME}), fields::Client::NAME);
    auto *label1 = new QLabel(QStringLiteral("&Комитент:"), this);
    label1->setBuddy(Edit1);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(DBLookupComboBox1, 0, 2);

    Edit2 = NewNumberEdit("Edit2", this);
    DBLookupComboBox2 =
        list(this, "DBLookupComboBox2", dm ? &dm->Invoice : nullptr, fields::Invoice::INVID,
             fields::list({fields::Invoice::INVNUMBER, fields::Invoice::INVDATE}),
             fields::Invoice::INVDATE);
    Label2 = new QLabel(QStringLiteral("К&витанция:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(Edit2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(DBLookupComboBox2, 1, 2);

    Edit3 = NewNumberEdit("Edit3", this);
    DBLookupComboBox3 = list(this, "DBLookupComboBox3", dm ? &dm->Good : nullptr,
                             fields::Good::GOODID, fields::Good::NumName, fields::Good::NumName);
    auto *label3 = new QLabel(QStringLiteral("&Товар:"), this);
    label3->setBuddy(Edit3);
    grid->addWidget(label3, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(DBLookupComboBox3, 2, 2);
    grid->setColumnStretch(2, 1);

    BitBtn1 = new QPushButton(QStringLiteral("Найти"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter goes to "Найти"; the other two buttons give up auto-default so that they do not take
    // it over when focused.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    BitBtn3 = new QPushButton(QStringLiteral("&Справка"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto *all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);

    setTabOrder(Edit1, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, Edit2);
    setTabOrder(Edit2, DBLookupComboBox2);
    setTabOrder(DBLookupComboBox2, Edit3);
    setTabOrder(Edit3, DBLookupComboBox3);
    setTabOrder(DBLookupComboBox3, BitBtn1);

    for (ctl::NumberEdit *e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormFindGood::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormFindGood::reject);
    connect(BitBtn3, &QPushButton::clicked, this, GuardedSlot([this] { help::ShowHelpFor(this); }));

    // A pick from a list makes its record current and goes on as the level's step.
    connect(DBLookupComboBox1, &ctl::DBLookupCombo::keySelected, this, [this](const QVariant &key) {
        Edit1->setValue(numberOf(key));
        ClientStep(false);
    });
    connect(DBLookupComboBox2, &ctl::DBLookupCombo::keySelected, this, [this](const QVariant &key) {
        // The key is an INVID, so the record has to be made current before its number can be read.
        // With INVID 57 and number 12 the edit gets 12, and InvoiceStep(false), seeing a number
        // other than 0, takes the current record without another search.
        if (DM1 && DM1->Invoice.locate(fields::Invoice::INVID, key))
            Edit2->setValue(numberOf(current(DM1->Invoice, fields::Invoice::INVNUMBER)));
        InvoiceStep(false);
    });
    connect(DBLookupComboBox3, &ctl::DBLookupCombo::keySelected, this, [this](const QVariant &key) {
        if (DM1 && DM1->Good.locate(fields::Good::GOODID, key))
            Edit3->setValue(numberOf(current(DM1->Good, fields::Good::CLIENTNUMBER)));
        GoodStep(false);
    });

    // Must come before the first ClientStep, which can already move the records.
    if (dm) {
        m_clientId = current(dm->Client, fields::Client::ID);
        m_invoiceId = current(dm->Invoice, fields::Invoice::INVID);
        m_goodNumber = current(dm->Good, fields::Good::CLIENTNUMBER);
    }
    Edit1->setValue(numberOf(m_clientId));
    ClientStep(false);
}

// One entry value serves all three edits, since only one of them has the focus at a time.
bool TFormFindGood::unchanged(const ctl::NumberEdit *edit) const
{
    return edit->value() == m_entryValue;
}

void TFormFindGood::ClientStep(bool fromExit)
{
    // The unchanged test spares the levels below: running the step again would reset the document
    // and good already chosen there.
    if ((fromExit && unchanged(Edit1)) || !DM1)
        return;
    ds::SqlTable &client = DM1->Client;
    const int id = int(Edit1->value());
    bool found = false;
    try {
        found = client.locate(fields::Client::ID, id);
    } catch (const std::exception &) {
        // A failed search is only signalled by a beep and then handled as a consignor that was not
        // found.
        QApplication::beep();
    }
    if (found) {
        DBLookupComboBox1->setKeyValue(current(client, fields::Client::ID));
        // TYPE "1" calls the document a receipt, any other type an invoice. When no consignor is
        // found the label keeps its last wording.
        Label2->setText(current(client, fields::Client::TYPE).toString().trimmed() ==
                                QLatin1String("1")
                            ? QStringLiteral("К&витанция:")
                            : QStringLiteral("&Накладная:"));
        // Read after the consignor was located: this relies on the documents following the current
        // consignor.
        Edit2->setValue(numberOf(current(DM1->Invoice, fields::Invoice::INVNUMBER)));
    } else {
        DBLookupComboBox1->setKeyValue(QVariant());
        Edit2->setValue(0);
    }
    InvoiceStep(false);
}

void TFormFindGood::InvoiceStep(bool fromExit)
{
    if ((fromExit && unchanged(Edit2)) || !DM1)
        return;
    ds::SqlTable &invoice = DM1->Invoice;
    bool found = false;
    // A number is searched for only when it was typed, or when it is 0. Otherwise the caller has
    // just filled the edit from the current document, so that record is taken as it is. Without a
    // consignor there is no search and nothing is found.
    if ((fromExit || Edit2->value() == 0) && shows(DBLookupComboBox1)) {
        try {
            // The key is the pair of consignor and number, so document 12 of consignor 5 is not
            // mistaken for document 12 of another one.
            found = invoice.findKey({int(Edit1->value()), int(Edit2->value())});
        } catch (const std::exception &) {
            QApplication::beep();
            found = false;
        }
    } else {
        found = shows(DBLookupComboBox1);
    }
    if (found) {
        DBLookupComboBox2->setKeyValue(current(invoice, fields::Invoice::INVID));
        // The good edit stands for a good's number within the consignor.
        Edit3->setValue(numberOf(current(DM1->Good, fields::Good::CLIENTNUMBER)));
    } else {
        DBLookupComboBox2->setKeyValue(QVariant());
        Edit3->setValue(0);
    }
    GoodStep(false);
}

void TFormFindGood::GoodStep(bool fromExit)
{
    if ((fromExit && unchanged(Edit3)) || !DM1)
        return;
    ds::SqlTable &good = DM1->Good;
    bool found = false;
    // Same choice as in InvoiceStep, one level down: a typed number or 0 is searched for, a number
    // just filled in stands for the current good, and without a document no good is found.
    if ((fromExit || Edit3->value() == 0) && shows(DBLookupComboBox2)) {
        try {
            found = good.locate(fields::Good::CLIENTNUMBER, int(Edit3->value()));
        } catch (const std::exception &) {
            QApplication::beep();
            found = false;
        }
    } else {
        found = shows(DBLookupComboBox2);
    }
    // The null key set here is what makes "Найти" refuse while a good is required.
    DBLookupComboBox3->setKeyValue(found ? current(good, fields::Good::GOODID) : QVariant());
}

void TFormFindGood::stepOf(QObject *edit, bool fromExit)
{
    if (edit == Edit1)
        ClientStep(fromExit);
    else if (edit == Edit2)
        InvoiceStep(fromExit);
    else if (edit == Edit3)
        GoodStep(fromExit);
}

void TFormFindGood::BitBtn1Click()
{
    // Enter in an edit presses "Найти" without leaving it: its number counts all the same.
    QWidget *focused = focusWidget();
    // The focused edit goes through the same path as when it is left, so the levels below are up
    // to date before the good is checked.
    if (focused == Edit1 || focused == Edit2 || focused == Edit3) {
        stepOf(focused, true);
        // The number now counts as handled, so leaving the edit afterwards does not run the step a
        // second time.
        m_entryValue = static_cast<ctl::NumberEdit *>(focused)->value();
    }
    if (GoodRequired && !shows(DBLookupComboBox3)) {
        QApplication::beep();
        AppMessageBox(QStringLiteral("Необходимо выбрать товар."), QMessageBox::Critical);
        return;
    }
    accept();
}

void TFormFindGood::reject()
{
    if (TDM1 *dm = DM1) {
        try {
            // The order matters: the good is located by its number within the consignor, so the
            // consignor must be current again first. Values that were null at creation are
            // skipped.
            if (!ds::Field::isNullValue(m_clientId))
                dm->Client.locate(fields::Client::ID, m_clientId);
            if (!ds::Field::isNullValue(m_invoiceId))
                dm->Invoice.locate(fields::Invoice::INVID, m_invoiceId);
            if (!ds::Field::isNullValue(m_goodNumber))
                dm->Good.locate(fields::Good::CLIENTNUMBER, m_goodNumber);
        } catch (const std::exception &e) {
            // A failure here is only logged, so Cancel still closes the dialog.
            qWarning("%s", e.what());
        }
    }
    QDialog::reject();
}

bool TFormFindGood::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 || watched == Edit2 || watched == Edit3) {
        auto *edit = static_cast<ctl::NumberEdit *>(watched);
        if (event->type() == QEvent::FocusIn) {
            m_entryValue = edit->value();
        } else if (event->type() == QEvent::FocusOut &&
                   leavesControl(static_cast<QFocusEvent *>(event)->reason())) {
            stepOf(watched, true);
        }
    }
    // The event is passed on in every case; the filter only watches.
    return QDialog::eventFilter(watched, event);
}
