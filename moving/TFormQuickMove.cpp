/*
 * Runs a series of sales or returns in one window: after each saved entry a new row is inserted
 * and the same dialog starts over. A good is named either by its code, which CodeEnter resolves
 * and then saves by pressing OK itself, or by consignor and good numbers through ClientExit. Both
 * ways end in GoodExit, which copies good, price and department from the current row of DM1->Good
 * into the movement. BitBtn1Click checks the quantity and lets the base post; accept then calls
 * startNextEntry instead of closing. The steps move the shared cursors of the data module, so each
 * relies on the one before it.
 */
#include "moving/TFormQuickMove.h"

#include "app/shell/LabelFor.h"
#include "app/shell/ShowError.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "goods/FindGood.h"
#include "goods/RequirePositiveAmount.h"
#include "moving/MovingBeep.h"
#include "moving/MovingPrice.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SetTableFilter.h"
#include "ui/FormKit.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QVariant fieldValue(const ds::Dataset &d, QLatin1StringView name)
{
    return d.fieldByName(name)->value();
}

// Losing the focus to another window or to a popup is not leaving: the user is expected back in
// the same edit, so its number is not taken yet. Tab or a click on another control counts.
bool leftForControl(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString captionOf(MovementKind kind)
{
    return kind == MovementKind::Return ? QStringLiteral("Возврат товара")
                                        : QStringLiteral("Продажа товара");
}

} // namespace

TFormQuickMove::TFormQuickMove(QWidget *owner, MovementKind kind, ds::Dataset *dataset)
    : TFormDBBlank(owner, captionOf(kind), {},
                   kind == MovementKind::Return ? Gender::Masculine : Gender::Feminine, dataset),
      m_kind(kind)
{
    setObjectName(QStringLiteral("FormQuickMove"));
    // One entry after another at the counter: a cancelled entry is simply dropped.
    ConfirmCancel = false;
    buildControls();
}

TFormQuickMove::~TFormQuickMove()
{
    // The operations were narrowed to the kind of the series.
    if (EditingAtAttach && DM1)
        ds::SetTableFilter(DM1->Operation, QString());
}

void TFormQuickMove::buildControls()
{
    auto *grid = new QGridLayout;
    GroupLayout->addLayout(grid);
    int row = 0;

    Code = new QLineEdit(GroupBox1);
    Code->setObjectName(QStringLiteral("Code"));
    grid->addWidget(LabelFor(QStringLiteral("&Код товара:"), Code, GroupBox1), row, 0);
    grid->addWidget(Code, row, 1, 1, 2);
    ++row;

    Client = NewNumberEdit("Client", GroupBox1);
    StaticText1 = NewValueText("StaticText1", GroupBox1);
    AddNumberRow(grid, row++, QStringLiteral("Ко&митент:"), Client, StaticText1);

    Good = NewNumberEdit("Good", GroupBox1);
    StaticText4 = NewFieldText(QStringLiteral("StaticText4"), &DataSource,
                               fields::Moving::GoodLookup, GroupBox1);
    StaticText4->setPrefix(QStringLiteral(" "));
    FindButton = NewFindButton(GroupBox1);
    AddNumberRow(grid, row++, QStringLiteral("&Товар:"), Good, StaticText4, FindButton);

    DBText1 = NewFieldText(QStringLiteral("DBText1"), &DataSource, fields::Moving::DepartLookup,
                           GroupBox1);
    DBText1->setPrefix(QStringLiteral(" "));
    grid->addWidget(new QLabel(QStringLiteral("Отдел:"), GroupBox1), row, 0);
    grid->addWidget(DBText1, row, 1, 1, 4);
    ++row;

    DBEdit1 = new ctl::DBNumberEdit(GroupBox1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDecimals(3);
    DBEdit1->setDataSource(&DataSource);
    DBEdit1->setDataField(fields::Moving::AMOUNT);
    StaticText5 = NewValueText("StaticText5", GroupBox1);
    StaticText5->setFrameShape(QFrame::NoFrame);
    grid->addWidget(LabelFor(QStringLiteral("Ко&личество:"), DBEdit1, GroupBox1), row, 0);
    grid->addWidget(DBEdit1, row, 1);
    grid->addWidget(StaticText5, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Имеется"), GroupBox1), row, 3, Qt::AlignRight);
    AllAmount = NewValueText("AllAmount", GroupBox1, Qt::AlignRight);
    grid->addWidget(AllAmount, row, 4);
    ++row;

    DBText2 =
        NewFieldText(QStringLiteral("DBText2"), &DataSource, fields::Moving::PRICE, GroupBox1);
    DBText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText2->setSuffix(QStringLiteral(" "));
    grid->addWidget(new QLabel(QStringLiteral("Цена:"), GroupBox1), row, 0);
    grid->addWidget(DBText2, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Стоимость:"), GroupBox1), row, 3, Qt::AlignRight);
    Sum = NewValueText("Sum", GroupBox1, Qt::AlignRight);
    grid->addWidget(Sum, row, 4);
    grid->setColumnStretch(2, 1);

    setTabOrder(Code, Client);
    setTabOrder(Client, Good);
    setTabOrder(Good, FindButton);
    setTabOrder(FindButton, DBEdit1);
    setTabOrder(DBEdit1, BitBtn1);

    // Code is watched for the Return key, the two numbers for entering and leaving, and the
    // quantity for leaving, after which the sum is recalculated.
    for (QWidget *w : std::initializer_list<QWidget *>{Code, Client, Good, DBEdit1})
        w->installEventFilter(this);
    connect(FindButton, &QPushButton::clicked, this, [this] {
        // An exception must not escape from a slot into Qt's event loop, so it is handled here.
        try {
            FindButtonClick();
        } catch (...) {
            HandleException();
        }
    });
}

bool TFormQuickMove::codesUsed() const
{
    if (!DM1 || !DM1->Config.isActive() || DM1->Config.isEmpty())
        return false;
    // The setting is compared as trimmed text: " 1 " switches the codes on, while null, "0" or
    // anything else leaves the code edit disabled.
    return fieldValue(DM1->Config, fields::Config::USEGOODCODE).toString().trimmed() ==
           QLatin1String("1");
}

void TFormQuickMove::setField(QLatin1StringView name, const QVariant &value)
{
    if (ds::Dataset *d = dataset(); d && d->isEditing())
        d->fieldByName(name)->setValue(value);
}

void TFormQuickMove::FormShow()
{
    // This runs for each entry of the series, not only when the window appears: startNextEntry
    // calls it too. Whatever must be fresh for a new entry is therefore reset here.
    ++m_entries;
    Code->clear();
    Code->setEnabled(codesUsed());
    if (DM1) {
        // The new entry begins with the consignor that is current in the data module. ClientExit
        // gets internal = true because his number is often the same as before, and the new row
        // still needs its good and price.
        Client->setValue(fieldValue(DM1->Client, fields::Client::ID).toDouble());
        ClientExit(true);
    }
    // The code shown is selected, so that the next code typed or scanned replaces it.
    if (Code->isEnabled()) {
        Code->setFocus(Qt::OtherFocusReason);
        Code->selectAll();
    } else
        Client->setFocus(Qt::OtherFocusReason);
    emit entryStarted(m_entries);
}

void TFormQuickMove::ClientExit(bool internal)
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
        ds::Dataset &g = DM1->Good;
        // Taken after the consignor was located, when the goods are expected to be his. An empty
        // list gives 0, which GoodExit searches for instead of accepting the current row.
        Good->setValue(g.isEmpty() ? 0 : fieldValue(g, fields::Good::CLIENTNUMBER).toDouble());
    } else {
        StaticText1->clear();
        Good->setValue(0);
    }
    GoodExit(GoodCall::Internal);
}

// Empties what depends on the good and leaves AMOUNT as typed, so that the quantity survives a
// mistyped number. The good's name needs no clearing: StaticText4 is bound to the row.
void TFormQuickMove::clearGood()
{
    Code->clear();
    setField(fields::Moving::GOOD, QVariant());
    setField(fields::Moving::PRICE, QVariant());
    setField(fields::Moving::DEPART, QVariant());
    StaticText5->clear();
    AllAmount->clear();
    Sum->clear();
}

void TFormQuickMove::GoodExit(GoodCall call)
{
    if (!DM1)
        return;
    const double number = Good->value();
    if (call == GoodCall::Leave && number == m_valueOnEntry)
        return;
    ds::Dataset &g = DM1->Good;
    bool found = false;
    // An internal call with a number, say 5, has just copied it from the current good, so the
    // consignor alone decides. Internal with 0, Leave and Search all go through locate.
    if (call == GoodCall::Internal && number != 0) {
        found = m_clientFound;
    } else if (m_clientFound) {
        try {
            found = g.locate(fields::Good::CLIENTNUMBER, QVariant(qlonglong(number)));
        } catch (const std::exception &) {
            MovingBeep();
            found = false;
        }
    }
    // The branch without a search has not looked at the goods at all; an empty set has to be ruled
    // out before its fields are read.
    if (found && g.isEmpty())
        found = false;
    if (!found) {
        clearGood();
        return;
    }
    Code->setText(g.fieldByName(fields::Good::CODE)->asString());
    setField(fields::Moving::GOOD, fieldValue(g, fields::Good::GOODID));
    // The good's price on the working date; a sale takes the shop's discount.
    QVariant price = fieldValue(g, fields::Good::Price);
    // A null price stays null, so no discount is calculated from it and UpdateSum leaves the sum
    // blank. Without a current operation the movement is not treated as a sale.
    if (!ds::Field::isNullValue(price)) {
        const bool sale = DM1->Operation.isActive() && !DM1->Operation.isEmpty() &&
                          MovingIsSale(fieldValue(DM1->Operation, fields::Operation::DECREASE));
        price = MovingProposedPrice(price.toDouble(), sale);
    }
    setField(fields::Moving::PRICE, price);
    setField(fields::Moving::DEPART, fieldValue(g, fields::Good::FirstDepart));
    StaticText5->setText(QLatin1Char(' ') + g.fieldByName(fields::Good::MeasureLookup)->asString());
    AllAmount->setText(MovingAmountText(fieldValue(g, fields::Good::Amount)));
    // Comes last because it reads the price back from the row.
    UpdateSum();
}

void TFormQuickMove::UpdateSum()
{
    const ds::Dataset *d = dataset();
    if (!d || !d->isActive())
        return;
    // Both factors come from the row, not from the edits, so a typed quantity counts only once it
    // is committed.
    const ds::Field *price = d->fieldByName(fields::Moving::PRICE);
    if (price->isNull()) {
        Sum->clear();
        return;
    }
    Sum->setText(
        MovingSumText(d->fieldByName(fields::Moving::AMOUNT)->asFloat(), price->asFloat()));
}

void TFormQuickMove::CodeEnter()
{
    if (!DM1)
        return;
    const QString code = Code->text();
    ds::Dataset &all = DM1->GoodClone;
    // All goods are searched without moving through them: only the consignor and the number
    // of the good found are needed.
    QVariantList good;
    try {
        // With an empty code or closed goods the list stays empty, which the test below treats
        // like an unknown code.
        if (!code.isEmpty() && all.isActive())
            good = all.lookup(fields::GoodClone::CODE, {code},
                              fields::list(
                                  {fields::GoodClone::CLIENT, fields::GoodClone::CLIENTNUMBER}))
                       .toList();
    } catch (const std::exception &) {
        good.clear();
    }
    const bool found = good.size() == 2 && !ds::Field::isNullValue(good[0]);
    if (!found) {
        MovingBeep();
        Code->selectAll();
        // Consignor 0 is sent through ClientExit so that, when nobody has this number, the good,
        // price and department of the row are emptied. Otherwise the previous good would remain
        // ready to be saved after a failed code.
        Client->setValue(0);
        ClientExit(true);
        return;
    }
    const QVariant client = good[0];
    const QVariant number = good[1];
    Client->setValue(client.toDouble());
    ds::Dataset &clients = DM1->Client;
    // The consignor is located here and not through ClientExit, which would first fill the row
    // with his current good. Search then goes straight to the number found, even if the edit held
    // the same number before.
    m_clientFound = clients.locate(fields::Client::ID, client);
    if (m_clientFound)
        StaticText1->setText(QLatin1Char(' ') +
                             clients.fieldByName(fields::Client::NAME)->asString());
    else
        StaticText1->clear();
    Good->setValue(number.toDouble());
    GoodExit(GoodCall::Search);
    // A recognised code completes the entry without another key; the quantity already in the row
    // is used and still passes the check in BitBtn1Click.
    BitBtn1->click();
}

void TFormQuickMove::FindButtonClick()
{
    if (!DM1 || !RunFindGood(this))
        return;
    Client->setValue(fieldValue(DM1->Client, fields::Client::ID).toDouble());
    // The lookup has made its good current, so the internal call takes it over even when the
    // consignor is unchanged.
    ClientExit(true);
}

void TFormQuickMove::BitBtn1Click()
{
    ds::Dataset *d = dataset();
    if (d && d->isEditing()) {
        // A number typed but not yet left counts as left.
        if (Client->hasFocus() && Client->commit())
            ClientExit();
        else if (Good->hasFocus() && Good->commit())
            GoodExit();
        // The quantity is committed before the check, which reads the field; a refused text ends
        // the saving with the entry still open.
        if (DBEdit1->hasFocus() && !DBEdit1->commit())
            return;
        RequirePositiveAmount(d->fieldByName(fields::Moving::AMOUNT)->value(), DBEdit1);
    }
    // Posts (a refusal raises here and the entry stays as it is).
    TFormDBBlank::BitBtn1Click();
}

void TFormQuickMove::accept()
{
    ds::Dataset *d = dataset();
    // A dataset no longer in editing means that the entry was posted, and the series goes on. In
    // the other cases the base closes the dialog as usual.
    if (!d || d->isEditing() || !DM1) {
        TFormDBBlank::accept();
        return;
    }
    try {
        startNextEntry();
    } catch (...) {
        // No next entry: the series ends with what was saved.
        TFormDBBlank::accept();
        throw;
    }
}

void TFormQuickMove::startNextEntry()
{
    ++m_saved;
    // The goods are refreshed before FormShow, because GoodExit copies the available quantity and
    // the price from them. The row must also be inserted and attached by then: setField writes
    // nothing unless the dataset is being edited.
    DM1->RefreshAfterGoodChange(QStringLiteral("G"));
    DM1->MoveKind = m_kind;
    ds::Dataset *d = dataset();
    d->insert();
    attachDataset(d);
    FormShow();
}

bool TFormQuickMove::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (watched == Code && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter on the keypad arrives with the keypad modifier; removing it makes that key
            // equal to Return. Shift+Enter still differs and goes to the base.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                mods == Qt::NoModifier) {
                CodeEnter();
                // The key is used up here, so it cannot press a button of the dialog as well after
                // CodeEnter has already done so.
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && (watched == Client || watched == Good)) {
            m_valueOnEntry = static_cast<ctl::NumberEdit *>(watched)->value();
        } else if (leftForControl(event) && watched != Code) {
            auto *edit = qobject_cast<ctl::InputEdit *>(watched);
            if (edit && edit->commit()) {
                if (watched == Client)
                    ClientExit();
                else if (watched == Good)
                    GoodExit();
                else
                    UpdateSum();
            }
        }
    } catch (...) {
        HandleException();
        // After an error a key typed in Code counts as handled, but a focus event must still reach
        // its widget, so false is returned for it.
        return watched == Code && event->type() == QEvent::KeyPress;
    }
    return TFormDBBlank::eventFilter(watched, event);
}
