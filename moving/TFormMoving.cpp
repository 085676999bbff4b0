/*
 * Shows, edits or adds one movement of a good in a dialog over the dataset it is given. The
 * consignor's number leads to a good, and the good, date and department lead to the stock at hand
 * and, for a new movement, to a proposed price and sum. Control runs one way: ClientExit ends in
 * GoodExit, and GoodExit ends in RefreshState. While editing, the good found is held in
 * m_chosenGood and reaches the record in BitBtn1Click. FormShow drives the same chain with stored
 * or current values, so it needs the controls the constructor built.
 */
#include "moving/TFormMoving.h"

#include "app/shell/LabelFor.h"
#include "app/shell/ShowError.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "goods/FindGood.h"
#include "goods/RequirePositiveAmount.h"
#include "moving/MovingBeep.h"
#include "moving/MovingPrice.h"
#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SetTableFilter.h"
#include "ui/FormKit.h"
#include "ui/TDBrBitBtn.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {

QVariant fieldValue(const ds::Dataset &d, const QString &name)
{
    return d.fieldByName(name)->value();
}

// The user left a control for another control of the window (not for another window).
bool leftForControl(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // Switching to another window or opening a popup, such as the edit's own context menu, also
    // sends FocusOut, although the user has not finished with the edit. Counting those as leaving
    // would start a lookup halfway through an entry.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TFormMoving::TFormMoving(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Движение товара"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormMoving"));
    m_goodState.setObjectName(QStringLiteral("GoodStateOwn"));
    // Without a data module the procedure stays unconfigured; RefreshState returns before touching
    // it in that case.
    if (DM1) {
        m_goodState.setDatabase(&DM1->Tarn);
        m_goodState.setProcedureName(QStringLiteral("GOODSTATE"));
        m_goodState.setReadOnly(true);
    }
    buildControls();
}

TFormMoving::~TFormMoving()
{
    // The operations offered were narrowed to the kind of the new movement.
    if (EditingAtAttach && DM1)
        ds::SetTableFilter(DM1->Operation, QString());
}

// Places all rows in one grid of five columns, numbered 0 to 4, with row counting the lines. A
// label takes column 0 and a wide editor spans columns 1 to 4, while the quantity and price lines
// use columns 3 and 4 for the figures worked out from them. A new line must advance row, or the
// next one lands on top of it.
void TFormMoving::buildControls()
{
    auto *grid = new QGridLayout;
    GroupLayout->addLayout(grid);
    int row = 0;

    Client = NewNumberEdit("Client", GroupBox1);
    StaticText1 = NewValueText("StaticText1", GroupBox1);
    AddNumberRow(grid, row++, QStringLiteral("&Комитент:"), Client, StaticText1);

    Good = NewNumberEdit("Good", GroupBox1);
    StaticText4 = NewValueText("StaticText4", GroupBox1);
    FindButton = NewFindButton(GroupBox1);
    AddNumberRow(grid, row++, QStringLiteral("&Товар:"), Good, StaticText4, FindButton);

    DBLookupCombo1 = new ctl::DBLookupCombo(GroupBox1);
    DBLookupCombo1->setObjectName(QStringLiteral("DBLookupCombo1"));
    if (DM1)
        DBLookupCombo1->setListDataset(&DM1->Operation);
    DBLookupCombo1->setKeyField(fields::Operation::OPID);
    DBLookupCombo1->setListField(fields::Operation::NAME);
    DBLookupCombo1->setDataSource(&DataSource);
    DBLookupCombo1->setDataField(fields::Moving::OPERATION);
    grid->addWidget(LabelFor(QStringLiteral("&Операция:"), DBLookupCombo1, GroupBox1), row, 0);
    grid->addWidget(DBLookupCombo1, row, 1, 1, 4);
    ++row;

    DBDateEdit1 = new ctl::DBDateEdit(GroupBox1);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDataSource(&DataSource);
    DBDateEdit1->setDataField(fields::Moving::OPDATE);
    grid->addWidget(LabelFor(QStringLiteral("&Дата:"), DBDateEdit1, GroupBox1), row, 0);
    grid->addWidget(DBDateEdit1, row, 1, 1, 2);
    ++row;

    DBLookupCombo2 = new ctl::DBLookupCombo(GroupBox1);
    DBLookupCombo2->setObjectName(QStringLiteral("DBLookupCombo2"));
    DBLookupCombo2->setDataSource(&DataSource);
    DBLookupCombo2->setDataField(fields::Moving::DepartLookup);
    grid->addWidget(LabelFor(QStringLiteral("&Отдел:"), DBLookupCombo2, GroupBox1), row, 0);
    grid->addWidget(DBLookupCombo2, row, 1, 1, 4);
    ++row;

    DBEdit1 = new ctl::DBNumberEdit(GroupBox1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDecimals(3);
    DBEdit1->setDataSource(&DataSource);
    // The quantity is shown and written positive; the server signs it by the operation.
    DBEdit1->setDataField(viewMode() ? fields::Moving::AbsAmount : fields::Moving::AMOUNT);
    StaticText5 = NewValueText("StaticText5", GroupBox1);
    StaticText5->setFrameShape(QFrame::NoFrame);
    grid->addWidget(LabelFor(QStringLiteral("Ко&личество:"), DBEdit1, GroupBox1), row, 0);
    grid->addWidget(DBEdit1, row, 1);
    grid->addWidget(StaticText5, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Имеется"), GroupBox1), row, 3, Qt::AlignRight);
    AllAmount = NewValueText("AllAmount", GroupBox1, Qt::AlignRight);
    grid->addWidget(AllAmount, row, 4);
    ++row;

    DBCalcEdit1 = new ctl::DBCalcEdit(GroupBox1);
    DBCalcEdit1->setObjectName(QStringLiteral("DBCalcEdit1"));
    DBCalcEdit1->setDataSource(&DataSource);
    DBCalcEdit1->setDataField(fields::Moving::PRICE);
    // A known price is never typed over: the locked edit shows it in grey.
    QPalette pal = DBCalcEdit1->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(Qt::gray));
    DBCalcEdit1->setPalette(pal);
    grid->addWidget(LabelFor(QStringLiteral("&Цена:"), DBCalcEdit1, GroupBox1), row, 0);
    grid->addWidget(DBCalcEdit1, row, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Стоимость:"), GroupBox1), row, 3, Qt::AlignRight);
    Sum = NewValueText("Sum", GroupBox1, Qt::AlignRight);
    grid->addWidget(Sum, row, 4);
    ++row;

    auto *payout = new QGroupBox(QStringLiteral(" Выплата "), GroupBox1);
    payout->setObjectName(QStringLiteral("GroupBox2"));
    auto *pay = new QHBoxLayout(payout);
    DBText1 = new ctl::DBText(payout);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataSource(&DataSource);
    DBText1->setDataField(fields::Moving::PAYDATE);
    DBText1->setMinimumWidth(80);
    DBText2 = new ctl::DBText(payout);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setDataSource(&DataSource);
    DBText2->setDataField(fields::Moving::PAYSUM);
    DBText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText2->setMinimumWidth(90);
    DBNULLButton1 = new TDBrBitBtn(payout);
    DBNULLButton1->setObjectName(QStringLiteral("DBNULLButton1"));
    DBNULLButton1->setKindAction(tbaNULL);
    DBNULLButton1->setText(QStringLiteral("Отменить"));
    DBNULLButton1->setAutoDefault(false);
    DBNULLButton1->setDataSource(&DataSource);
    DBNULLButton1->setDataField(fields::Moving::PAYDATE);
    // Only the payout of an existing movement being edited can be cancelled.
    DBNULLButton1->setOnActiveChanged([this](QObject *, ds::DataLink *, bool &enabled) {
        // The incoming value is combined rather than replaced, so this can withhold the button but
        // never enable it where its own check said no.
        enabled = enabled && StateAtAttach == ds::DatasetState::Edit;
    });
    // The sum goes with the date.
    DBNULLButton1->setOnAfterAction([this](QObject *) {
        if (ds::Dataset *d = dataset(); d && d->isEditing())
            d->fieldByName(fields::Moving::PAYSUM)->clear();
    });
    pay->addWidget(new QLabel(QStringLiteral("Дата:"), payout));
    pay->addWidget(DBText1);
    pay->addWidget(new QLabel(QStringLiteral("Сумма:"), payout));
    pay->addWidget(DBText2);
    pay->addStretch();
    pay->addWidget(DBNULLButton1);
    grid->addWidget(payout, row, 0, 1, 5);
    grid->setColumnStretch(2, 1);
    // Called once the handler above is in place, so that the first enabled state already takes it
    // into account. FormShow repeats the call when the dialog is shown.
    DBNULLButton1->updateEnabled();

    setTabOrder(Client, Good);
    setTabOrder(Good, FindButton);
    setTabOrder(FindButton, DBLookupCombo1);
    setTabOrder(DBLookupCombo1, DBDateEdit1);
    setTabOrder(DBDateEdit1, DBLookupCombo2);
    setTabOrder(DBLookupCombo2, DBEdit1);
    setTabOrder(DBEdit1, DBCalcEdit1);
    setTabOrder(DBCalcEdit1, DBNULLButton1);
    setTabOrder(DBNULLButton1, BitBtn1);

    // These edits act when they are left, through eventFilter. The department combo is not among
    // them because its keySelected signal reports a choice at once, while the focus is still in
    // it.
    for (QWidget *w :
         std::initializer_list<QWidget *>{Client, Good, DBDateEdit1, DBEdit1, DBCalcEdit1})
        w->installEventFilter(this);
    connect(DBLookupCombo2, &ctl::DBLookupCombo::keySelected, this, [this] {
        // Errors from the refresh are handled inside the slot, since Qt does not support
        // exceptions passing through its signal and event delivery.
        try {
            if (editing())
                RefreshState();
        } catch (...) {
            HandleException();
        }
    });
    connect(FindButton, &QPushButton::clicked, this, [this] {
        try {
            FindButtonClick();
        } catch (...) {
            HandleException();
        }
    });
}

// Asks for the state at this moment, unlike StateAtAttach, which keeps the one the dialog started
// with. A missing dataset counts as not inserting.
bool TFormMoving::isInserting() const
{
    const ds::Dataset *d = dataset();
    return d && d->state() == ds::DatasetState::Insert;
}

ds::Dataset *TFormMoving::goods() const
{
    return DM1 ? &DM1->Good : nullptr;
}

// Fills the dialog from the current consignor and good for a new movement, or from the movement's
// own good otherwise, and locks the choice of good for an existing one. Values are set in code, so
// no focus event runs the follow-up steps and they are called here explicitly.
void TFormMoving::FormShow()
{
    ds::Dataset *d = dataset();
    if (!d || !DM1 || !d->isActive())
        return;
    const bool isNew = StateAtAttach == ds::DatasetState::Insert;
    Client->setEnabled(isNew);
    Good->setEnabled(isNew);
    FindButton->setEnabled(isNew);
    DBNULLButton1->updateEnabled();
    if (isNew) {
        Client->setValue(fieldValue(DM1->Client, fields::Client::ID).toDouble());
        ClientExit(true);
    } else {
        // A query of its own: the journals' shared GoodClient takes its good from their
        // current row, and a good set on it here would stay on it after the dialog.
        ds::SqlQuery q;
        q.setDatabase(&DM1->Tarn);
        q.setSql(DM1->GoodClient.sql());
        q.setParam(QStringLiteral("Good"), fieldValue(*d, fields::Moving::GOOD));
        q.open();
        // If the good has no matching row, both numbers become 0 and go through the same steps as
        // a real pair.
        const bool found = !q.isEmpty();
        const double client = found ? fieldValue(q, "ID").toDouble() : 0;
        const double number = found ? fieldValue(q, "CLIENTNUMBER").toDouble() : 0;
        q.close();
        Client->setValue(client);
        ClientExit(true);
        // Has to come after ClientExit, which puts the number of the current goods row into Good.
        // If that row is number 3 and the movement is of number 12, Good holds 3 for a moment,
        // then 12, and Search moves the goods table to 12.
        Good->setValue(number);
        GoodExit(GoodCall::Search);
    }
    // The quantity is edited as a positive number whatever its stored sign.
    if (StateAtAttach == ds::DatasetState::Edit) {
        ds::Field *amount = d->fieldByName(fields::Moving::AMOUNT);
        // A stored -5 is edited as 5, while a null quantity stays null instead of being given a
        // value.
        if (!amount->isNull())
            amount->setValue(std::fabs(amount->asFloat()));
    }
    // Follows the sign change above, so the sum of an edited movement is worked out from the
    // positive quantity.
    UpdateSum();
    if (isNew)
        Client->setFocus();
    else if (editing())
        DBLookupCombo1->setFocus();
    else
        BitBtn1->setFocus();
}

// Finds the consignor by number and proposes the good on the current goods row, or 0 if there is
// none. With internal set, the comparison with m_valueOnEntry is skipped, because a number set in
// code has no earlier focus to compare with. The search moves the shared Client table, and
// m_clientFound carries its result to GoodExit.
void TFormMoving::ClientExit(bool internal)
{
    if (!DM1)
        return;
    const double number = Client->value();
    if (!internal && number == m_valueOnEntry)
        return;
    ds::Dataset &clients = DM1->Client;
    m_clientFound =
        clients.isActive() && clients.locate(fields::Client::ID, QVariant(qlonglong(number)));
    if (m_clientFound) {
        StaticText1->setText(QLatin1Char(' ') +
                             clients.fieldByName(fields::Client::NAME)->asString());
        ds::Dataset *g = goods();
        Good->setValue(g->isEmpty() ? 0 : fieldValue(*g, fields::Good::CLIENTNUMBER).toDouble());
    } else {
        StaticText1->clear();
        Good->setValue(0);
    }
    GoodExit(GoodCall::FromClient);
}

// Settles which good the dialog is about. Leave does nothing when the number is unchanged, and
// Search always looks it up if the consignor is known. FromClient with a number other than 0 skips
// the search, because ClientExit has just read that number from the current row: with 7 proposed,
// row 7 is already the right one. Without a consignor no good is found, whatever the number.
void TFormMoving::GoodExit(GoodCall call)
{
    if (!DM1)
        return;
    const double number = Good->value();
    if (call == GoodCall::Leave && number == m_valueOnEntry)
        return;
    ds::Dataset *g = goods();
    bool found = false;
    if ((call != GoodCall::FromClient || number == 0) && m_clientFound) {
        // A search that throws is treated as no match, with a beep, so the user can go on and type
        // another number.
        try {
            found = g->locate(fields::Good::CLIENTNUMBER, QVariant(qlonglong(number)));
        } catch (const std::exception &) {
            MovingBeep();
            found = false;
        }
    } else {
        found = m_clientFound;
    }
    // Found must mean that there is a current row, since the key, name and unit are read from it
    // below.
    if (found && g->isEmpty())
        found = false;
    if (found) {
        if (editing())
            m_chosenGood = fieldValue(*g, fields::Good::GOODID);
        StaticText4->setText(QLatin1Char(' ') + g->fieldByName(fields::Good::NAME)->asString());
        StaticText5->setText(QLatin1Char(' ') +
                             g->fieldByName(fields::Good::MeasureLookup)->asString());
    } else {
        // Dropping the earlier choice keeps a good that is no longer shown from being written to
        // the movement.
        if (editing())
            m_chosenGood = QVariant();
        StaticText4->clear();
        StaticText5->clear();
    }
    RefreshState();
}

// Asks the server for the stock of the good on the movement's date and in its department, so it
// has to run after any of the three changes. Only a movement being inserted takes a price from the
// answer, and it does so on each call; an existing movement keeps the price it has.
void TFormMoving::RefreshState()
{
    ds::Dataset *d = dataset();
    if (!d || !d->isActive() || !DM1)
        return;
    // A call of its own: the goods' figures of the working date stay as they are. In view
    // mode the shown movement's good stands for the chosen one.
    const QVariant good = editing() ? m_chosenGood : fieldValue(*d, fields::Moving::GOOD);
    if (!m_goodState.isPrepared())
        m_goodState.prepare();
    m_goodState.setParam(QStringLiteral("GOOD"), good);
    m_goodState.setParam(QStringLiteral("CURDATE"), fieldValue(*d, fields::Moving::OPDATE));
    m_goodState.setParam(QStringLiteral("DEPART"), fieldValue(*d, fields::Moving::DEPART));
    m_goodState.execProc();
    AllAmount->setText(MovingAmountText(m_goodState.param(QStringLiteral("AMOUNT"))));
    if (isInserting()) {
        // A good the server knows no price of proposes 0, which leaves the price open.
        const QVariant serverPrice = m_goodState.param(QStringLiteral("PRICE"));
        const double price = ds::Field::isNullValue(serverPrice) ? 0.0 : serverPrice.toDouble();
        // The proposal also depends on whether the chosen operation counts as a sale, which is
        // judged from its DECREASE value.
        const QVariant decrease = DM1->Operation.lookup(
            fields::Operation::OPID, {DBLookupCombo1->keyValue()}, fields::Operation::DECREASE);
        d->fieldByName(fields::Moving::PRICE)
            ->setValue(MovingProposedPrice(price, MovingIsSale(decrease)));
        // The price was set in code, so no edit is left and eventFilter would not bring the sum up
        // to date.
        UpdateSum();
    }
    updatePriceLock();
}

// Opens the price edit when the price is null or 0 and locks it otherwise: 150 locks it, 0 leaves
// it open. RefreshState is the caller, so a price typed by hand stays editable until the next
// refresh. Without an open dataset the edit is locked.
void TFormMoving::updatePriceLock()
{
    const ds::Dataset *d = dataset();
    const ds::Field *price = d && d->isActive() ? d->fieldByName(fields::Moving::PRICE) : nullptr;
    DBCalcEdit1->setEnabled(price && (price->isNull() || price->asFloat() == 0));
}

void TFormMoving::UpdateSum()
{
    const ds::Dataset *d = dataset();
    if (!d || !d->isActive())
        return;
    // Read through the field the edit is bound to, so the sum uses AbsAmount in view mode and
    // AMOUNT otherwise, matching the quantity on screen.
    const double amount = d->fieldByName(DBEdit1->dataField())->asFloat();
    const double price = d->fieldByName(fields::Moving::PRICE)->asFloat();
    Sum->setText(MovingSumText(amount, price));
}

void TFormMoving::FindButtonClick()
{
    if (!DM1 || !RunFindGood(this))
        return;
    // The search leaves its result in the current rows of the shared tables. Passing the consignor
    // through ClientExit picks up the good from there too, so Good is not set here.
    Client->setValue(fieldValue(DM1->Client, fields::Client::ID).toDouble());
    ClientExit(true);
}

void TFormMoving::BitBtn1Click()
{
    ds::Dataset *d = dataset();
    // Confirming from the keyboard can leave the focus in the edit, and then no FocusOut has run
    // its step. One branch is enough, because ClientExit goes on to GoodExit itself.
    if (editing() && d && d->isEditing()) {
        // A number typed but not yet left counts as left: the movement is of the good shown.
        if (Client->hasFocus() && Client->commit())
            ClientExit();
        else if (Good->hasFocus() && Good->commit())
            GoodExit();
        // Must follow the steps above, which may still change m_chosenGood. If no good was found,
        // an empty value is written.
        d->fieldByName(fields::Moving::GOOD)->setValue(m_chosenGood);
        // A refused quantity stops the closing here. The check below reads the field rather than
        // the text, so the commit has to come first.
        if (DBEdit1->hasFocus() && !DBEdit1->commit())
            return;
        RequirePositiveAmount(d->fieldByName(fields::Moving::AMOUNT)->value(), DBEdit1);
    }
    TFormDBBlank::BitBtn1Click();
}

bool TFormMoving::eventFilter(QObject *watched, QEvent *event)
{
    // Remembers the number on entry, so that tabbing through Client or Good without a change
    // starts no lookup and leaves the proposed price alone. One variable serves both edits, as
    // only one of them has the focus at a time.
    if (event->type() == QEvent::FocusIn && (watched == Client || watched == Good)) {
        m_valueOnEntry = static_cast<ctl::NumberEdit *>(watched)->value();
    } else if (leftForControl(event)) {
        auto *edit = qobject_cast<ctl::InputEdit *>(watched);
        // A refused text keeps the focus; nothing is selected with it.
        if (edit && edit->commit()) {
            try {
                if (watched == Client)
                    ClientExit();
                else if (watched == Good)
                    GoodExit();
                else if (watched == DBDateEdit1) {
                    // The date decides the stock at hand, so it needs the server call, whereas
                    // leaving the quantity or price needs just the sum.
                    if (editing())
                        RefreshState();
                } else
                    UpdateSum();
            } catch (...) {
                HandleException();
            }
        }
    }
    // The event is passed on whatever happened above, so the edits still get their normal focus
    // handling unless the base class filters it.
    return TFormDBBlank::eventFilter(watched, event);
}
