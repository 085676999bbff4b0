/*
 * Edits one good and, for a new one, also records its first receipt: the good and the movement
 * with quantity, price and department are posted in one transaction, so neither is stored without
 * the other. For an existing good these three are shown from the record and locked. FormActivate
 * refills the surroundings at creation, on showing and on each activation, so it must be
 * repeatable without losing input. Two chains run while the user types: price, percentage and
 * quantity feed the consignor's price and the sums, and the number feeds the code as long as the
 * code is the automatic one.
 */
#include "goods/TFormGood.h"

#include "app/shell/LabelFor.h"
#include "app/shell/ShowError.h"
#include "data/Fields.h"
#include "data/RoundMoney.h"
#include "data/TDM1.h"
#include "goods/RequirePositiveAmount.h"
#include "goods/TrDBEdit.h"
#include "platform/controls/CalcEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SqlTable.h"
#include "platform/sql/Database.h"
#include "reports/DateToLongStr.h"
#include "ui/DataSetAction.h"
#include "ui/TDBNULLSpeedButton.h"
#include "ui/TDBrSpeedButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

namespace {

// Two decimals are the default for both price edits; the constructor raises them for the
// consignor's price.
ctl::CalcEdit *priceEdit(QWidget *parent, const char *objectName)
{
    auto *edit = new ctl::CalcEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setDecimals(2);
    edit->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    edit->setZeroEmpty(false);
    edit->setMaximumWidth(140);
    return edit;
}

// The button inserts into the dataset of the given source, here producers or departments, not into
// the good being edited.
TDBrSpeedButton *addButton(QWidget *parent, ds::DataSource *source, const char *objectName,
                           const QString &hint)
{
    auto *button = new TDBrSpeedButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setKindAction(tbaInsert);
    button->setDataSource(source);
    button->setToolTip(hint);
    return button;
}

// Null stands for a closed dataset, an empty one and a field the dataset does not have, so callers
// can compare the text without further checks.
QVariant current(const ds::Dataset &dataset, QLatin1StringView field)
{
    if (!dataset.isActive() || dataset.isEmpty())
        return {};
    const ds::Field *f = dataset.findField(field);
    return f ? f->value() : QVariant();
}

// Without a data module or a current consignor this is false, and the document is then called an
// invoice.
bool isPerson()
{
    return DM1 &&
           current(DM1->Client, fields::Client::TYPE).toString().trimmed() == QLatin1String("1");
}

// A product rounded to the kopeck, as currency, followed by one blank.
QString sumText(double value)
{
    return QLocale().toCurrencyString(RoundMoney(value)) + QLatin1Char(' ');
}

} // namespace

TFormGood::TFormGood(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Товар"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormGood"));
    // Taken once from the state at attachment and never derived again: posting ends the insert
    // state, but BitBtn1Click still has to know afterwards that the good was new.
    m_newGood = StateAtAttach == ds::DatasetState::Insert;
    for (ds::DataSource *s : {&m_client, &m_producer, &m_depart})
        s->setAutoEdit(false);
    if (DM1) {
        m_client.setDataset(&DM1->Client);
        m_producer.setDataset(&DM1->Producer);
        m_depart.setDataset(&DM1->Depart);
    }

    auto *grid = new QGridLayout;
    GroupLayout->addLayout(grid);
    int row = 0;

    // Whose good, under which receipt document.
    DBText1 = new ctl::DBText(GroupBox1);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataSource(&m_client);
    DBText1->setDataField(fields::Client::NumName);
    DBText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("Комитент:"), GroupBox1), row, 0);
    grid->addWidget(DBText1, row++, 1, 1, 3);

    Label2 = new QLabel(QStringLiteral("Квитанция №"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    InvNumber = new QLabel(GroupBox1);
    InvNumber->setObjectName(QStringLiteral("InvNumber"));
    InvDate = new QLabel(GroupBox1);
    InvDate->setObjectName(QStringLiteral("InvDate"));
    auto *receipt = new QHBoxLayout;
    receipt->addWidget(InvNumber);
    receipt->addWidget(new QLabel(QStringLiteral("от"), GroupBox1));
    receipt->addWidget(InvDate);
    receipt->addStretch();
    grid->addWidget(Label2, row, 0);
    grid->addLayout(receipt, row++, 1, 1, 3);

    DBSpinEdit1 = new ctl::DBSpinEdit(GroupBox1);
    DBSpinEdit1->setObjectName(QStringLiteral("DBSpinEdit1"));
    DBSpinEdit1->setDataSource(&DataSource);
    DBSpinEdit1->setDataField(fields::Good::CLIENTNUMBER);
    DBSpinEdit1->setRange(1, 999999999);
    DBSpinEdit1->setMaximumWidth(120);
    // The filter catches the moment the number gets the focus, when number and code still belong
    // together; see noteAutomaticCode.
    DBSpinEdit1->installEventFilter(this);
    NextNumber = new TDBrSpeedButton(GroupBox1);
    NextNumber->setObjectName(QStringLiteral("NextNumber"));
    NextNumber->setKindAction(tbaCustom);
    NextNumber->setGlyphResource(QStringLiteral("RDBN_INSERT"));
    NextNumber->setDataSource(&DataSource);
    NextNumber->setPositive({tboEditing});
    NextNumber->setToolTip(QStringLiteral("Следующий номер"));
    auto *number = new QHBoxLayout;
    number->addWidget(DBSpinEdit1);
    number->addWidget(NextNumber);
    number->addStretch();
    grid->addWidget(LabelFor(QStringLiteral("Номе&р:"), DBSpinEdit1, GroupBox1), row, 0);
    grid->addLayout(number, row++, 1, 1, 3);

    DBEdit1 = TrDBEdit::bound(GroupBox1, &DataSource, fields::Good::NAME, "DBEdit1",
                              TrDBEdit::ucOnlyFirst);
    DBEdit1->setMinimumWidth(320);
    grid->addWidget(LabelFor(QStringLiteral("Наи&менование:"), DBEdit1, GroupBox1), row, 0);
    grid->addWidget(DBEdit1, row++, 1, 1, 3);

    DBEdit3 =
        TrDBEdit::bound(GroupBox1, &DataSource, fields::Good::CODE, "DBEdit3", TrDBEdit::ucNone);
    grid->addWidget(LabelFor(QStringLiteral("&Код:"), DBEdit3, GroupBox1), row, 0);
    grid->addWidget(DBEdit3, row++, 1);

    DBEdit4 =
        TrDBEdit::bound(GroupBox1, &DataSource, fields::Good::ARTICLE, "DBEdit4", TrDBEdit::ucNone);
    grid->addWidget(LabelFor(QStringLiteral("&Артикул:"), DBEdit4, GroupBox1), row, 0);
    grid->addWidget(DBEdit4, row++, 1);

    DBLookupCombo1 = new ctl::DBLookupCombo(GroupBox1);
    DBLookupCombo1->setObjectName(QStringLiteral("DBLookupCombo1"));
    DBLookupCombo1->setEmptyText(QStringLiteral("(неизвестен)"));
    if (DM1)
        DBLookupCombo1->setListDataset(&DM1->Producer);
    DBLookupCombo1->setKeyField(fields::Producer::PRODUCERID);
    DBLookupCombo1->setListField(fields::Producer::NAME);
    DBLookupCombo1->setDataSource(&DataSource);
    DBLookupCombo1->setDataField(fields::Good::PRODUCER);
    ClearProducer = new TDBNULLSpeedButton(GroupBox1);
    ClearProducer->setObjectName(QStringLiteral("ClearProducer"));
    ClearProducer->setToolTip(QStringLiteral("Очистить"));
    ClearProducer->setDataSource(&DataSource);
    ClearProducer->setDataField(fields::Good::PRODUCER);
    ClearProducer->setControlFocused(DBLookupCombo1);
    AddProducer =
        addButton(GroupBox1, &m_producer, "AddProducer", QStringLiteral("Добавить производителя"));
    auto *producer = new QHBoxLayout;
    producer->addWidget(DBLookupCombo1, 1);
    producer->addWidget(ClearProducer);
    producer->addWidget(AddProducer);
    grid->addWidget(LabelFor(QStringLiteral("Прои&зводитель:"), DBLookupCombo1, GroupBox1), row, 0);
    grid->addLayout(producer, row++, 1, 1, 3);

    // Not bound to the good's data source: the choice is written to the receipt movement by
    // postReceipt, not to the good.
    Depart = new ctl::DBLookupCombo(GroupBox1);
    Depart->setObjectName(QStringLiteral("Depart"));
    if (DM1)
        Depart->setListDataset(&DM1->Depart);
    Depart->setKeyField(fields::Depart::DEPID);
    Depart->setListField(fields::Depart::NAME);
    // FormActivate runs again on every activation; this flag keeps it from replacing the user's
    // choice with the configured department.
    connect(Depart, &ctl::DBLookupCombo::keySelected, this, [this] { m_departChosen = true; });
    AddDepart = addButton(GroupBox1, &m_depart, "AddDepart", QStringLiteral("Добавить отдел"));
    // Only a new good's receipt goes into a department chosen here.
    AddDepart->setOnActiveChanged(
        [this](QObject *, ds::DataLink *, bool &enabled) { enabled = enabled && m_newGood; });
    auto *depart = new QHBoxLayout;
    depart->addWidget(Depart, 1);
    depart->addWidget(AddDepart);
    grid->addWidget(LabelFor(QStringLiteral("&Отдел:"), Depart, GroupBox1), row, 0);
    grid->addLayout(depart, row++, 1, 1, 3);

    DBSpinEdit2 = new ctl::DBSpinEdit(GroupBox1);
    DBSpinEdit2->setObjectName(QStringLiteral("DBSpinEdit2"));
    DBSpinEdit2->setDataSource(&DataSource);
    DBSpinEdit2->setDataField(fields::Good::INTEREST);
    DBSpinEdit2->setRange(0, 100);
    DBSpinEdit2->setIncrement(5);
    DBSpinEdit2->setMaximumWidth(80);
    grid->addWidget(LabelFor(QStringLiteral("&Процент комиссионных:"), DBSpinEdit2, GroupBox1), row,
                    0);
    grid->addWidget(DBSpinEdit2, row++, 1, Qt::AlignLeft);

    // Like Depart and Price, this edit has no data source. Its value reaches the database only
    // through postReceipt, and BitBtn1Click has to commit its text separately.
    DBEdit2 = new ctl::NumberEdit(GroupBox1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setDecimals(3);
    DBEdit2->setDisplayFormat(QStringLiteral(",0.###;-,0.###"));
    DBEdit2->setZeroEmpty(false);
    // The server gives a stored quantity its sign: what is received is typed positive.
    DBEdit2->setRange(0, 999999999);
    DBEdit2->setMaximumWidth(140);
    grid->addWidget(LabelFor(QStringLiteral("Ко&личество:"), DBEdit2, GroupBox1), row, 0);
    grid->addWidget(DBEdit2, row, 1, Qt::AlignLeft);

    DBLookupCombo2 = new ctl::DBLookupCombo(GroupBox1);
    DBLookupCombo2->setObjectName(QStringLiteral("DBLookupCombo2"));
    DBLookupCombo2->setDataSource(&DataSource);
    DBLookupCombo2->setDataField(fields::Good::MeasureLookup);
    grid->addWidget(LabelFor(QStringLiteral("&Единица измерения:"), DBLookupCombo2, GroupBox1), row,
                    2);
    grid->addWidget(DBLookupCombo2, row++, 3);

    Price = priceEdit(GroupBox1, "Price");
    Price->setValue(0);
    grid->addWidget(LabelFor(QStringLiteral("&Цена:"), Price, GroupBox1), row, 0);
    grid->addWidget(Price, row, 1, Qt::AlignLeft);
    Price1 = priceEdit(GroupBox1, "Price1");
    // Always calculated by priceChanged, never typed.
    Price1->setEnabled(false);
    // Kept to the money precision for the sums; shown with two decimals.
    Price1->setDecimals(4);
    grid->addWidget(LabelFor(QStringLiteral("Цена комитента:"), Price1, GroupBox1), row, 2);
    grid->addWidget(Price1, row++, 3, Qt::AlignLeft);

    Sum = new QLabel(GroupBox1);
    Sum->setObjectName(QStringLiteral("Sum"));
    Sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Sum1 = new QLabel(GroupBox1);
    Sum1->setObjectName(QStringLiteral("Sum1"));
    Sum1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("Cтоимость:"), GroupBox1), row, 0);
    grid->addWidget(Sum, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Нужно выплатить:"), GroupBox1), row, 2);
    grid->addWidget(Sum1, row++, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    setTabOrder(DBSpinEdit1, DBEdit1);
    setTabOrder(DBEdit1, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBLookupCombo1);
    setTabOrder(DBLookupCombo1, Depart);
    setTabOrder(Depart, DBSpinEdit2);
    setTabOrder(DBSpinEdit2, DBEdit2);
    setTabOrder(DBEdit2, DBLookupCombo2);
    setTabOrder(DBLookupCombo2, Price);

    // Errors are dealt with inside the slot, because an exception must not travel out through Qt's
    // event handling.
    connect(NextNumber, &QToolButton::clicked, this, [this] {
        try {
            NextNumberClick();
        } catch (...) {
            HandleException();
        }
    });
    connect(DBSpinEdit1, &ctl::NumberEdit::valueChanged, this, [this] { numberChanged(); });
    connect(Price, &ctl::NumberEdit::valueChanged, this, [this] { priceChanged(); });
    // The percentage goes through priceChanged because the consignor's price depends on it; the
    // quantity below changes only the sums.
    connect(DBSpinEdit2, &ctl::NumberEdit::valueChanged, this, [this] { priceChanged(); });
    connect(DBEdit2, &ctl::NumberEdit::valueChanged, this, [this] { sumsChanged(); });

    // Judges the code the record came with, before any number is changed, so that the first change
    // already knows whether the code may follow.
    noteAutomaticCode();
    FormActivate();
    // FormActivate ends with this call as well, but returns early when there is no data module.
    priceChanged();
}

// For a new good the quantity and price are left alone, so what the user has typed survives a
// switch to another window and back. For an existing good both are loaded again from the record.
void TFormGood::FormActivate()
{
    if (!DM1)
        return;
    ds::Dataset *good = dataset();
    Label2->setText(isPerson() ? QStringLiteral("Квитанция №") : QStringLiteral("Накладная №"));
    // The good's own receipt document, which need not be the current one of the consignor.
    QVariant invoice = good && good->isActive() ? good->value(fields::Good::INVOICE) : QVariant();
    QVariant number, date;
    if (!ds::Field::isNullValue(invoice)) {
        const QVariant found = DM1->Invoice.lookup(
            fields::Invoice::INVID, {invoice},
            fields::list({fields::Invoice::INVNUMBER, fields::Invoice::INVDATE}));
        const QVariantList values = found.toList();
        // Unless the lookup yields both values, number and date stay null and the two labels are
        // left blank.
        if (values.size() == 2) {
            number = values.at(0);
            date = values.at(1);
        }
    }
    InvNumber->setText(ds::Field::isNullValue(number) ? QString() : number.toString());
    InvDate->setText(ds::Field::isNullValue(date) ? QString() : DateToLongStr(date.toDate()));

    if (m_newGood) {
        // The configuration's department, unless the user has chosen one already.
        if (!m_departChosen || ds::Field::isNullValue(Depart->keyValue()))
            Depart->setKeyValue(current(DM1->Config, fields::Config::DEPART));
    } else if (good && good->isActive()) {
        // The first receipt of an existing good is shown, never changed here.
        Depart->setKeyValue(good->value(fields::Good::FirstDepart));
        const QVariant amount = good->value(fields::Good::InAmount);
        const QVariant price = good->value(fields::Good::FirstPrice);
        // An unknown quantity or price is handed over as no value instead of 0, so it cannot be
        // read as a real zero.
        DBEdit2->setOptionalValue(ds::Field::isNullValue(amount)
                                      ? std::nullopt
                                      : std::optional<double>(amount.toDouble()));
        Price->setOptionalValue(
            ds::Field::isNullValue(price) ? std::nullopt : std::optional<double>(price.toDouble()));
    }
    for (QWidget *w : std::initializer_list<QWidget *>{Depart, DBEdit2, Price})
        w->setEnabled(m_newGood);
    // The button's own condition includes m_newGood, so it is evaluated again together with the
    // edits locked above.
    AddDepart->updateEnabled();
    // The setting only opens or locks the edit. The automatic code is still written by
    // numberChanged when typing is not allowed.
    DBEdit3->setEnabled(current(DM1->Config, fields::Config::USEGOODCODE).toString().trimmed() ==
                        QLatin1String("1"));
    priceChanged();
}

// The code is the consignor's ID, the configured delimiter and the number: with ID 12, delimiter
// "-" and number 7 it is "12-7". Without a current consignor the ID part is empty. The same
// function makes the code and recognises it, so a change here also decides which stored codes
// count as automatic.
QString TFormGood::automaticCode(const QString &numberText) const
{
    if (!DM1)
        return {};
    const QVariant id = current(DM1->Client, fields::Client::ID);
    return (ds::Field::isNullValue(id) ? QString() : QString::number(id.toLongLong())) +
           current(DM1->Config, fields::Config::CODEDELIM).toString() + numberText;
}

// Compares the code in the record with the one the number would give. With consignor 12 and
// delimiter "-", number 7 and code "12-7" match, so changing the number to 8 turns the code into
// "12-8"; a code such as "A1" does not match and is left alone from then on. This has to run
// before the number changes, since afterwards even an automatic code would no longer match.
void TFormGood::noteAutomaticCode()
{
    ds::Dataset *good = dataset();
    if (!good || !good->isActive()) {
        // With no open good there is nothing to follow, so numberChanged stays idle.
        m_codeAutomatic = false;
        return;
    }
    const ds::Field *number = good->fieldByName(fields::Good::CLIENTNUMBER);
    const QString numberText =
        DBSpinEdit1->isInputModified() ? DBSpinEdit1->text() : number->asString();
    m_codeAutomatic =
        good->fieldByName(fields::Good::CODE)->asString() == automaticCode(numberText);
}

void TFormGood::numberChanged()
{
    ds::Dataset *good = dataset();
    // Writing the field needs a dataset in edit or insert state, and a code the user made up must
    // not be overwritten.
    if (!m_codeAutomatic || !good || !good->isEditing())
        return;
    // Read from the field and not from the edit, so the code is built from the number the record
    // holds.
    const ds::Field *number = good->fieldByName(fields::Good::CLIENTNUMBER);
    good->fieldByName(fields::Good::CODE)->setValue(automaticCode(number->asString()));
}

void TFormGood::NextNumberClick()
{
    ds::Dataset *good = dataset();
    if (!DM1 || !good || !good->isEditing())
        return;
    // What the user typed into the number is dropped; whether the code still is the
    // automatic one is judged by the number it was made from.
    DBSpinEdit1->refreshText();
    noteAutomaticCode();
    // The new value raises valueChanged, and numberChanged then rewrites the code; that is why the
    // code had to be judged first.
    DBSpinEdit1->setValue(DM1->CalcClientNumber());
}

// Takes the commission off the price: 200 at 15 percent leaves 170 for the consignor. The flag
// m_updating, shared with sumsChanged, stops either method from being entered again while it sets
// values.
void TFormGood::priceChanged()
{
    if (m_updating)
        return;
    m_updating = true;
    const double interest = DBSpinEdit2->value();
    Price1->setValue(Price->value() * (1.0 - interest / 100.0));
    // Must be cleared before the next call, because sumsChanged returns at once while it is set
    // and the sums would keep their old figures.
    m_updating = false;
    sumsChanged();
}

void TFormGood::sumsChanged()
{
    if (m_updating)
        return;
    m_updating = true;
    const double amount = DBEdit2->value();
    Sum->setText(sumText(amount * Price->value()));
    // Only the product is rounded, not the price in it. A price of 99.99 at 15 percent gives
    // 84.9915, so 100 pieces come to 8499.15; from a price cut to 84.99 it would be 8499.00.
    // Price1 must therefore be set before this runs.
    Sum1->setText(sumText(amount * Price1->value()));
    m_updating = false;
}

// Used for a new good only, and before the transaction starts, so the exception leaves nothing to
// roll back and the dialog stays open.
void TFormGood::checkReceiptInput()
{
    // What the receipt movement needs is asked for here, while the user can still give it.
    struct Need
    {
        QWidget *control;
        bool given;
        const char *label;
    };
    // Checked in this order; the first missing value gets the focus and is named in the message.
    // The price only has to be present, while the quantity must also pass the check for a positive
    // amount below.
    for (const Need &n : {Need{Depart, !ds::Field::isNullValue(Depart->keyValue()), "Отдел"},
                          Need{DBEdit2, DBEdit2->hasValue(), "Количество"},
                          Need{Price, Price->hasValue(), "Цена"}}) {
        if (!n.given) {
            n.control->setFocus(Qt::OtherFocusReason);
            throw ds::DatabaseError(
                QStringLiteral("Поле '%1' должно иметь значение").arg(QString::fromUtf8(n.label)));
        }
    }
    RequirePositiveAmount(DBEdit2->value(), DBEdit2);
}

// Needs the good already posted in the open transaction, as the movement refers to its key. If
// anything fails here, Moving may still be in insert state; the caller cancels that.
void TFormGood::postReceipt(const QVariant &goodId)
{
    ds::SqlTable &moving = DM1->Moving;
    moving.append();
    moving.fieldByName(fields::Moving::GOOD)->setValue(goodId);
    // The kind of operation comes from the configuration, not from a constant in the code.
    moving.fieldByName(fields::Moving::OPERATION)
        ->setValue(current(DM1->Config, fields::Config::QOPINCOME));
    moving.fieldByName(fields::Moving::AMOUNT)->setValue(DBEdit2->value());
    moving.fieldByName(fields::Moving::PRICE)->setValue(Price->value());
    moving.fieldByName(fields::Moving::DEPART)->setValue(Depart->keyValue());
    moving.post();
}

void TFormGood::BitBtn1Click()
{
    ds::Dataset *good = dataset();
    // When only viewing, or with no good in edit, there is no receipt to record, and the base
    // dialog's own handling applies.
    if (viewMode() || !good || !good->isEditing() || !DM1) {
        TFormDBBlank::BitBtn1Click();
        return;
    }
    // Values still being typed count, and a refused one keeps the dialog as it is.
    good->updateRecord();
    for (ctl::NumberEdit *edit : std::initializer_list<ctl::NumberEdit *>{DBEdit2, Price})
        if (edit->isInputModified() && !edit->commit())
            return;
    if (m_newGood)
        checkReceiptInput();

    sql::Database &db = DM1->Tarn;
    db.beginTransaction();
    try {
        good->post();
    } catch (...) {
        // The good itself was refused: the transaction is undone and the error passed on without
        // closing the dialog, so the input is still there to be corrected.
        db.rollback();
        throw;
    }
    // Tells the error path whether Moving holds a posted record that the rollback takes away
    // again.
    bool movingPosted = false;
    try {
        if (m_newGood) {
            // The server's key came back with the post; the goods are read again once the
            // good is committed, since reading goes through a transaction of its own.
            postReceipt(good->postedValue(fields::Good::GOODID));
            movingPosted = true;
        }
        db.commit();
    } catch (...) {
        // Kept first, because the clean-up below can raise errors of its own; those are only
        // logged, and the caller gets the original one.
        const std::exception_ptr error = std::current_exception();
        // The failed commit may already have ended the transaction, so a rollback is tried only
        // while one is open.
        if (db.inTransaction()) {
            try {
                db.rollback();
            } catch (const std::exception &e) {
                qWarning("%s", e.what());
            }
        }
        try {
            // A movement that failed to post is dropped. One that was posted before the commit
            // failed exists only in the dataset, so Moving is read again, and so is the good,
            // whose post was undone too.
            if (DM1->Moving.isEditing())
                DM1->Moving.cancel();
            if (movingPosted)
                DM1->Moving.refresh();
            good->refresh();
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
        }
        // The good has left its edit state and its post was undone, so the dialog cannot simply go
        // on; it closes as rejected before the error is passed on.
        done(QDialog::Rejected);
        std::rethrow_exception(error);
    }
    // Done after the commit, so that the new good and its receipt are visible to the reading
    // transaction.
    if (m_newGood)
        DataSetAction(good, nullptr, tbaRefresh);
    accept();
}

void TFormGood::showEvent(QShowEvent *event)
{
    TFormDBBlank::showEvent(event);
    FormActivate();
}

bool TFormGood::event(QEvent *event)
{
    const bool result = TFormDBBlank::event(event);
    // Another window may have changed the consignor, the configuration or the departments in the
    // meantime, so the surroundings are read again.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}

bool TFormGood::eventFilter(QObject *watched, QEvent *event)
{
    // Each time the number gets the focus the code is judged anew, so a code edited since the last
    // time is no longer overwritten.
    if (watched == DBSpinEdit1 && event->type() == QEvent::FocusIn)
        noteAutomaticCode();
    return TFormDBBlank::eventFilter(watched, event);
}
