/*
 * Collects goods in an in-memory print list and turns the list into label sheets. Rows come either
 * from a query through fillFrom or from the insert button through AddGoodByHand; the GOODSTATE
 * procedure supplies the price in both cases. The style combo and the shared BarStyle table follow
 * each other, and the table's current row is what gets printed. Printing runs from BitBtn1Click
 * through PrepareLabels and CreateLabelForm: the style row must be located first, then the list is
 * walked, then the refused codes are reported and the preview is shown.
 */
#include "labels/TFormBarCode.h"

#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowError.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "labels/ExpandLabelText.h"
#include "labels/LabelStyle.h"
#include "labels/ShowLabelPreview.h"
#include "labels/TQRLabelForm.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/NumberEdit.h"
#include "platform/controls/NumberText.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/errors/EAnyError.h"
#include "platform/report/PreparedReport.h"
#include "ui/GridColor.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TDBrSpeedButton.h"
#include "ui/TrDBGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Treats a variant that was never set and a typed null alike, so that "nothing chosen" needs one
// test.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// %Client is a macro that fillFrom replaces with a condition ending in AND, or with nothing, so it
// has to stand directly before another condition. fillFrom reads the result by column name: a
// query used there must yield GOOD, NAME, CODE, ARTICLE and PRODUCER. This one also yields AMOUNT,
// the quantity of the movement.
const QString kReceipts = QStringLiteral("SELECT Good, Name, Code, Article, Producer, Amount\n"
                                         "FROM Good, Moving\n"
                                         "WHERE %Client Good=GoodID AND OpDate=:OpDate AND "
                                         "Amount>0\n"
                                         "ORDER BY Code");
// Yields no AMOUNT, so it has to be run with hasAmount false, and the amount then comes from
// GOODSTATE.
const QString kRepricings = QStringLiteral("SELECT Good, Name, Code, Article, Producer\n"
                                           "FROM Good, Price\n"
                                           "WHERE %Client Good=GoodID AND SetDate=:OpDate AND "
                                           "FirstPrice='0'\n"
                                           "ORDER BY Code");
// GoodID is renamed to Good because fillFrom hands the GOOD column to the procedure. The consignor
// is a plain parameter here, not a macro, so this query needs one to be chosen.
const QString kClientStock = QStringLiteral("SELECT GoodID Good, Name, Code, Article, Producer\n"
                                            "FROM Good\n"
                                            "WHERE Client=:Client\n"
                                            "ORDER BY Code");

// An error of a button's handler goes to the error handler, as with every event.
template<class Action> void guarded(Action action)
{
    // Qt does not support exceptions that leave a slot and pass through its event loop, so they
    // have to be caught here.
    try {
        action();
    } catch (...) {
        HandleException();
    }
}

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Members are initialized in the order of their declaration, so Cards has to stay declared before
// DSCards, which takes its address. DSBarStyle is built from the parameter dm and not from m_dm,
// because m_dm is declared later and is not bound yet at that point. The body creates the widgets
// and their connections first and opens the tables last.
TFormBarCode::TFormBarCode(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Печать ярлыков")), DSCards(&Cards),
      DSBarStyle(&dm.BarStyle), m_dm(dm)
{
    setObjectName(QStringLiteral("FormBarCode"));
    BitBtn1->setText(QStringLiteral("Печать..."));

    Cards.setObjectName(QStringLiteral("Cards"));
    Cards.addFields({
        // Widths that keep the amount and the price in view beside the name.
        {.name = "CODE",
         .type = ds::FieldType::String,
         .size = 20,
         .label = "Код",
         .width = 10,
         .required = true},
        {.name = "NAME",
         .type = ds::FieldType::String,
         .size = 80,
         .label = "Наименование",
         .width = 28,
         .required = true},
        {.name = "ARTICLE", .type = ds::FieldType::String, .size = 20, .visible = false},
        {.name = "PRODUCER", .type = ds::FieldType::Integer, .visible = false},
        {.name = "AMOUNT",
         .type = ds::FieldType::Float,
         .label = "Кол-во",
         .width = 7,
         .required = true},
        {.name = "PRICE",
         .type = ds::FieldType::Float,
         .label = "Цена",
         .width = 10,
         .required = true,
         .currency = true},
    });
    // Runs while the row still exists, so its amount can be read and its labels taken off the
    // total. A row with 2.4 takes off 2; a row that rounds to 0 leaves the total alone.
    Cards.events.beforeDelete.add([this](ds::Dataset &d) {
        const qint64 labels = LabelCount(d.fieldByName(QStringLiteral("AMOUNT"))->asFloat());
        if (labels != 0) {
            m_count -= labels;
            showCount();
        }
    });

    GoodCloneClient.setObjectName(QStringLiteral("GoodCloneClient"));
    GoodCloneClient.setDatabase(&dm.Tarn);
    GoodCloneClient.setSourceTable(&dm.GoodClone);
    GoodCloneClient.addFields({
        {.name = "GOODID", .visible = false},
        {.name = "CLIENTNUMBER", .label = "Номер"},
        {.name = "CLIENT", .visible = false},
        {.name = "NAME", .label = "Наименование"},
        {.name = "NumName",
         .kind = ds::FieldKind::Calculated,
         .type = ds::FieldType::String,
         .size = 80,
         .visible = false},
        {.name = "CODE", .label = "Код"},
        {.name = "PRODUCER", .visible = false},
        {.name = "ARTICLE", .visible = false},
    });

    m_query.setObjectName(QStringLiteral("QueryCards"));
    m_query.setDatabase(&dm.Tarn);
    m_goodState.setObjectName(QStringLiteral("GoodStateCards"));
    m_goodState.setDatabase(&dm.Tarn);
    m_goodState.setProcedureName(QStringLiteral("GOODSTATE"));
    m_goodState.setReadOnly(true);

    // ---- the style
    RxDBLookupCombo1 = new ctl::DBLookupCombo(GroupBox1);
    RxDBLookupCombo1->setObjectName(QStringLiteral("RxDBLookupCombo1"));
    RxDBLookupCombo1->setListDataset(&dm.BarStyle);
    RxDBLookupCombo1->setKeyField(QStringLiteral("BARID"));
    RxDBLookupCombo1->setListField(QStringLiteral("NAME"));
    RxDBLookupCombo1->setMinimumWidth(220);
    DBrSpeedButton2 = new TDBrSpeedButton(GroupBox1);
    DBrSpeedButton2->setObjectName(QStringLiteral("DBrSpeedButton2"));
    DBrSpeedButton2->setKindAction(tbaInsert);
    DBrSpeedButton2->setDataSource(&DSBarStyle);
    DBrSpeedButton2->setToolTip(QStringLiteral("Новый стиль"));
    DBrSpeedButton1 = new TDBrSpeedButton(GroupBox1);
    DBrSpeedButton1->setObjectName(QStringLiteral("DBrSpeedButton1"));
    DBrSpeedButton1->setKindAction(tbaEdit);
    DBrSpeedButton1->setDataSource(&DSBarStyle);
    DBrSpeedButton1->setToolTip(QStringLiteral("Изменить стиль"));
    // Buttons with a picture only: their tips name them to screen readers and scripts too.
    for (QToolButton *b :
         {static_cast<QToolButton *>(DBrSpeedButton2), static_cast<QToolButton *>(DBrSpeedButton1)})
        b->setAccessibleName(b->toolTip());
    // After an insert or edit the style table's current row decides: its BARID is copied to the
    // combo, so a style just created becomes the chosen one.
    const auto followStyle = [this](QObject *) {
        const QVariant id = m_dm.BarStyle.value(QStringLiteral("BARID"));
        RxDBLookupCombo1->setKeyValue(id);
    };
    DBrSpeedButton2->setOnAfterAction(followStyle);
    DBrSpeedButton1->setOnAfterAction(followStyle);
    connect(DBrSpeedButton1, &QToolButton::clicked, this, [this] { DBrSpeedButton1Click(); });
    connect(RxDBLookupCombo1, &ctl::DBLookupCombo::keyValueChanged, this,
            [this](const QVariant &key) {
                // The style table follows the combo only while it is being browsed, since locating
                // another row would leave one that is still being edited. An empty key is passed
                // over, and the table then stays where it is.
                if (!isNull(key) && m_dm.BarStyle.isActive() &&
                    m_dm.BarStyle.state() == ds::DatasetState::Browse)
                    m_dm.BarStyle.locate(QStringLiteral("BARID"), key);
            });

    // ---- the list
    RxDBGrid1 = new TrDBGrid(GroupBox1);
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    RxDBGrid1->setReadOnly(true);
    RxDBGrid1->setDataSource(&DSCards);
    // Greys the rows that print no label. With halves rounded to even, an amount of 0.5 counts as
    // 0 and is greyed, while 0.6 counts as 1 and is not.
    RxDBGrid1->setOnApplyCellAttribute(
        [](TrDBGrid *grid, ds::Field *, TrCellCanvas &canvas, TrGridDrawState) {
            if (LabelCount(canvas.value(QStringLiteral("AMOUNT")).toDouble()) == 0)
                canvas.background = gridcolor::ColorFromCode(gridcolor::clBtnFace, grid->palette());
        });
    CountCard = new QLabel(QStringLiteral("0"), GroupBox1);
    CountCard->setObjectName(QStringLiteral("CountCard"));
    CountCard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CountCard->setMinimumWidth(60);

    // ---- filling
    rBitBtn1 = new QPushButton(QStringLiteral("&Поступление за"), GroupBox1);
    rBitBtn1->setObjectName(QStringLiteral("rBitBtn1"));
    rBitBtn3 = new QPushButton(QStringLiteral("Перео&ценка за"), GroupBox1);
    rBitBtn3->setObjectName(QStringLiteral("rBitBtn3"));
    rBitBtn4 = new QPushButton(QStringLiteral("&Остатки комитента"), GroupBox1);
    rBitBtn4->setObjectName(QStringLiteral("rBitBtn4"));
    // Keeps Enter from pressing one of these as a dialog's automatic default button, which would
    // add rows to the list unasked.
    for (QPushButton *b : {rBitBtn1, rBitBtn3, rBitBtn4})
        b->setAutoDefault(false);
    DateEdit1 = new ctl::DateEdit(GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    Client = new ctl::DBLookupCombo(GroupBox1);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setListDataset(&dm.ClientClone);
    Client->setKeyField(QStringLiteral("ID"));
    Client->setListField(QStringLiteral("NumName"));
    Client->setEmptyText(QStringLiteral("(Все)"));
    Client->setMinimumWidth(220);
    // Lets eventFilter see the combo's key presses, where Delete clears the consignor.
    Client->installEventFilter(this);
    rSpeedButton1 = new QToolButton(GroupBox1);
    rSpeedButton1->setObjectName(QStringLiteral("rSpeedButton1"));
    rSpeedButton1->setText(QStringLiteral("X"));
    rSpeedButton1->setToolTip(QStringLiteral("Очистить (Del)"));
    rSpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(rBitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { AddReceipts(); }); });
    connect(rBitBtn3, &QPushButton::clicked, this,
            [this] { guarded([this] { AddRepricings(); }); });
    connect(rBitBtn4, &QPushButton::clicked, this,
            [this] { guarded([this] { AddClientStock(); }); });
    connect(rSpeedButton1, &QToolButton::clicked, this, [this] {
        Client->setKeyValue(QVariant());
        guarded([this] { ClientChange(); });
    });
    connect(Client, &ctl::DBLookupCombo::keySelected, this,
            [this](const QVariant &) { guarded([this] { ClientChange(); }); });

    // ---- one good by hand
    auto *goodBox = new QGroupBox(QStringLiteral(" Товар "), GroupBox1);
    goodBox->setObjectName(QStringLiteral("GroupBox2"));
    Good = new ctl::DBLookupCombo(goodBox);
    Good->setObjectName(QStringLiteral("Good"));
    Good->setListDataset(&GoodCloneClient);
    Good->setKeyField(QStringLiteral("GOODID"));
    Good->setListField(QStringLiteral("NumName"));
    Good->setMinimumWidth(220);
    GoodAmount = new ctl::NumberEdit(goodBox);
    GoodAmount->setObjectName(QStringLiteral("GoodAmount"));
    GoodAmount->setDecimals(3);
    GoodAmount->setDisplayFormat(QStringLiteral(",0.###"));
    GoodAmount->setZeroEmpty(false);
    GoodAmount->setValue(0);
    rBitBtn5 = new TDBrBitBtn(goodBox);
    rBitBtn5->setObjectName(QStringLiteral("rBitBtn5"));
    rBitBtn5->setText(QStringLiteral("&Добавить"));
    rBitBtn5->setKindAction(tbaInsert);
    rBitBtn5->setDataSource(&DSCards);
    rBitBtn5->setAutoDefault(false);
    // Only narrows the state the button has worked out for itself: what arrives as disabled stays
    // disabled, and an amount above zero is required besides.
    rBitBtn5->setOnActiveChanged([this](QObject *, ds::DataLink *, bool &enabled) {
        enabled = enabled && typedAmount() > 0;
    });
    rBitBtn5->setOnAfterAction([this](QObject *) { AddGoodByHand(); });
    connect(Good, &ctl::DBLookupCombo::keySelected, this,
            [this](const QVariant &) { guarded([this] { GoodChange(); }); });
    connect(GoodAmount, &ctl::NumberEdit::valueChanged, this,
            [this](double) { rBitBtn5->updateEnabled(); });
    // The button follows the typing too, before the number is taken.
    connect(GoodAmount, &QLineEdit::textEdited, this,
            [this](const QString &) { rBitBtn5->updateEnabled(); });

    DBActionButton1 = new TDBrBitBtn(GroupBox1);
    DBActionButton1->setObjectName(QStringLiteral("DBActionButton1"));
    DBActionButton1->setText(QStringLiteral("&Удалить один"));
    DBActionButton1->setKindAction(tbaDelete);
    DBActionButton1->setDataSource(&DSCards);
    DBActionButton1->setAutoDefault(false);
    rBitBtn2 = new QPushButton(QStringLiteral("Удалить &все"), GroupBox1);
    rBitBtn2->setObjectName(QStringLiteral("rBitBtn2"));
    rBitBtn2->setAutoDefault(false);
    connect(rBitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { DeleteAll(); }); });

    // ---- layout
    auto *style = new QHBoxLayout;
    style->addWidget(
        buddyLabel(QStringLiteral("&Использовать стиль:"), RxDBLookupCombo1, GroupBox1));
    style->addWidget(RxDBLookupCombo1, 1);
    style->addWidget(DBrSpeedButton2);
    style->addWidget(DBrSpeedButton1);
    GroupLayout->addLayout(style);
    GroupLayout->addWidget(buddyLabel(QStringLiteral("&Товары для печати:"), RxDBGrid1, GroupBox1));
    auto *middle = new QHBoxLayout;
    middle->addWidget(RxDBGrid1, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(buddyLabel(QStringLiteral("Дата:"), DateEdit1, GroupBox1));
    side->addWidget(DateEdit1);
    side->addWidget(rBitBtn1);
    side->addWidget(rBitBtn3);
    side->addWidget(buddyLabel(QStringLiteral("Комитент:"), Client, GroupBox1));
    auto *client = new QHBoxLayout;
    client->addWidget(Client, 1);
    client->addWidget(rSpeedButton1);
    side->addLayout(client);
    side->addWidget(rBitBtn4);
    side->addStretch();
    side->addWidget(DBActionButton1);
    side->addWidget(rBitBtn2);
    middle->addLayout(side);
    GroupLayout->addLayout(middle, 1);
    auto *count = new QHBoxLayout;
    count->addStretch();
    count->addWidget(new QLabel(QStringLiteral("Всего ярлыков:"), GroupBox1));
    count->addWidget(CountCard);
    GroupLayout->addLayout(count);
    auto *goodGrid = new QGridLayout(goodBox);
    goodGrid->addWidget(Good, 0, 0, 1, 3);
    goodGrid->addWidget(buddyLabel(QStringLiteral("&Количество:"), GoodAmount, goodBox), 1, 0);
    goodGrid->addWidget(GoodAmount, 1, 1);
    goodGrid->addWidget(rBitBtn5, 1, 2);
    GroupLayout->addWidget(goodBox);
    setMinimumSize(860, 560);

    // ---- opening
    Cards.open();
    // The goods' "number. name" as the data module's clone of the goods shows it.
    GoodCloneClient.events.onCalcFields.add([](ds::Dataset &d) {
        d.fieldByName(QStringLiteral("NumName"))
            ->setValue(d.fieldByName(QStringLiteral("CLIENTNUMBER"))->asString() +
                       QStringLiteral(". ") + d.fieldByName(QStringLiteral("NAME"))->asString());
    });
    // The handler above has to be attached before this, so that NumName, the text the Good combo
    // lists, is worked out from the first rows on.
    GoodCloneClient.open();
    // The combo starts on the style where the shared table already stands; without styles it stays
    // empty.
    if (m_dm.BarStyle.isActive() && !m_dm.BarStyle.isEmpty())
        RxDBLookupCombo1->setKeyValue(m_dm.BarStyle.value(QStringLiteral("BARID")));
    DateEdit1->setDate(WorkDate);
    // Takes the same path as a choice by the user, here with no consignor: all goods are offered,
    // the first one is selected, and its amount and price are loaded.
    ClientChange();
    rBitBtn5->updateEnabled();
}

TFormBarCode::~TFormBarCode() = default;

// Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4. The
// greying of rows, the recount and the printing share this function, so a change of the rounding
// reaches all of them together.
qint64 TFormBarCode::LabelCount(double amount)
{
    // The default rounding mode of the floating-point unit takes halves to the even number.
    return qint64(std::nearbyint(amount));
}

// Text that does not parse, or that the edit reports as wrong, falls back to the last value taken.
// If the edit holds 5 and the user has typed 7 without leaving it, the result is 7; with
// unreadable text it is 5.
double TFormBarCode::typedAmount() const
{
    const std::optional<double> typed = ctl::NumberText::parse(GoodAmount->text());
    if (typed && GoodAmount->inputError().isEmpty())
        return *typed;
    return GoodAmount->value();
}

// Without a choice the result is an invalid variant. Receipts and repricings take that as all
// consignors, while AddClientStock does nothing.
QVariant TFormBarCode::chosenClient() const
{
    const QVariant key = Client->keyValue();
    return isNull(key) ? QVariant() : key;
}

// Brings what depends on the consignor into step. The filter has to be set first, because first()
// and the emptiness test must see the filtered goods; GoodChange comes last, because it works on
// the good selected just before. Consignor 12 gives the filter CLIENT=12, and no consignor gives
// an empty filter. The key is converted to a whole number before it goes into the filter text.
void TFormBarCode::ClientChange()
{
    const QVariant client = chosenClient();
    ds::SetTableFilter(GoodCloneClient, isNull(client) ? QString()
                                                       : QStringLiteral("CLIENT=") +
                                                             QString::number(client.toLongLong()));
    rBitBtn4->setEnabled(!isNull(client));
    GoodCloneClient.first();
    Good->setKeyValue(GoodCloneClient.isEmpty() ? QVariant()
                                                : GoodCloneClient.value(QStringLiteral("GOODID")));
    GoodChange();
}

// Asks GOODSTATE about the chosen good. The amount goes into the edit as a proposal the user may
// change, while the price waits in m_heldPrice until AddGoodByHand writes it to the row. Without a
// good both are reset, so that the price of the good chosen before cannot end up in a new row.
void TFormBarCode::GoodChange()
{
    const QVariant good = Good->keyValue();
    if (isNull(good)) {
        m_heldPrice = QVariant();
        GoodAmount->setValue(0);
        rBitBtn5->updateEnabled();
        return;
    }
    // Prepared once, on first use; fillFrom makes the same test, so it does not matter which of
    // the two runs first.
    if (!m_goodState.isPrepared())
        m_goodState.prepare();
    m_goodState.setParam(QStringLiteral("GOOD"), good);
    // The procedure object is reused from call to call, so these two are cleared each time and
    // only GOOD carries a value. The date in DateEdit1 therefore selects goods in fillFrom but
    // plays no part in the amount and price asked for here.
    m_goodState.clearParam(QStringLiteral("CURDATE"));
    m_goodState.clearParam(QStringLiteral("DEPART"));
    m_goodState.execProc();
    GoodAmount->setValue(m_goodState.param(QStringLiteral("AMOUNT")).toDouble());
    m_heldPrice = m_goodState.param(QStringLiteral("PRICE"));
    rBitBtn5->updateEnabled();
}

// Completes the row that the button's insert action has begun, and returns at once if Cards is not
// in the insert state, as there is then no row to fill. If no good is chosen, or it is not among
// the filtered goods, the begun row is cancelled so that no empty row stays in the list.
void TFormBarCode::AddGoodByHand()
{
    const QVariant good = Good->keyValue();
    if (Cards.state() != ds::DatasetState::Insert)
        return;
    if (isNull(good) || !GoodCloneClient.locate(QStringLiteral("GOODID"), good)) {
        Cards.cancel();
        return;
    }
    for (const char *name : {"NAME", "CODE", "ARTICLE", "PRODUCER"})
        Cards.fieldByName(QLatin1String(name))
            ->setValue(GoodCloneClient.value(QLatin1String(name)));
    const double amount = typedAmount();
    Cards.fieldByName(QStringLiteral("AMOUNT"))->setValue(amount);
    // This is the price GoodChange fetched when the good was chosen; it is not asked for again
    // here.
    Cards.fieldByName(QStringLiteral("PRICE"))->setValue(m_heldPrice);
    Cards.post();
    m_count += qint64(std::trunc(amount));
    showCount();
}

// Appends one row for each record of the query. Rows already in the list stay and are not
// compared, so filling twice from the same source lists its goods twice. hasAmount chooses the
// source of the amount: if the query says 3 and GOODSTATE says 10, the row gets 3 with true and 10
// with false. The price comes from GOODSTATE either way.
void TFormBarCode::fillFrom(const QString &sql, bool hasAmount, const QVariant &client)
{
    m_query.close();
    m_query.setSql(sql);
    const bool byClient = !isNull(client);
    // With a consignor the condition starts "Client=:Client AND Good=GoodID", without one it
    // starts at "Good=GoodID". The client stock query has no macro, hence the test.
    if (sql.contains(QLatin1String("%Client")))
        // The consignor is bound as a parameter; only this fixed text goes into the SQL.
        m_query.setMacro(QStringLiteral("Client"),
                         byClient ? QStringLiteral("Client=:Client AND") : QString());
    // Drops the values of the previous fill, so that a consignor bound then is not carried into a
    // query that no longer names one. It has to come before the parameters are set.
    m_query.clearParams();
    if (sql.contains(QLatin1String(":OpDate")))
        m_query.setParam(QStringLiteral("OpDate"), DateEdit1->date());
    if (byClient)
        m_query.setParam(QStringLiteral("Client"), client);
    if (!m_goodState.isPrepared())
        m_goodState.prepare();
    m_query.open();
    // Keeps the grid from following each appended row. Both ways out of the loop have to enable
    // the controls again.
    Cards.disableControls();
    try {
        for (m_query.first(); !m_query.eof(); m_query.next()) {
            m_goodState.setParam(QStringLiteral("GOOD"), m_query.value(QStringLiteral("GOOD")));
            m_goodState.clearParam(QStringLiteral("CURDATE"));
            m_goodState.clearParam(QStringLiteral("DEPART"));
            m_goodState.execProc();
            Cards.append();
            for (const char *name : {"NAME", "CODE", "ARTICLE", "PRODUCER"})
                Cards.fieldByName(QLatin1String(name))
                    ->setValue(m_query.value(QLatin1String(name)));
            Cards.fieldByName(QStringLiteral("AMOUNT"))
                ->setValue(hasAmount ? m_query.value(QStringLiteral("AMOUNT"))
                                     : m_goodState.param(QStringLiteral("AMOUNT")));
            Cards.fieldByName(QStringLiteral("PRICE"))
                ->setValue(m_goodState.param(QStringLiteral("PRICE")));
            Cards.post();
        }
    } catch (...) {
        // Only the row in progress is dropped; rows posted before the error stay in the list. That
        // is why the total is counted again here too, before the error travels on to the caller.
        if (Cards.isEditing())
            Cards.cancel();
        Cards.enableControls();
        m_query.close();
        recount();
        throw;
    }
    Cards.enableControls();
    m_query.close();
    recount();
}

void TFormBarCode::AddReceipts()
{
    fillFrom(kReceipts, true, chosenClient());
}

void TFormBarCode::AddRepricings()
{
    fillFrom(kRepricings, false, chosenClient());
}

void TFormBarCode::AddClientStock()
{
    const QVariant client = chosenClient();
    // Without a consignor there is no value for :Client, so nothing is added. ClientChange also
    // disables the button in that state.
    if (isNull(client))
        return;
    fillFrom(kClientStock, false, client);
}

// Counts from the rows themselves, so the total is right even after a fill that broke off halfway.
// Each row is rounded by itself, as in printing: two rows of 1.4 give 1 + 1 = 2 labels, although
// their sum of 2.8 would round to 3.
void TFormBarCode::recount()
{
    qint64 total = 0;
    Cards.disableControls();
    const ds::Bookmark mark = Cards.bookmark();
    for (Cards.first(); !Cards.eof(); Cards.next())
        total += LabelCount(Cards.fieldByName(QStringLiteral("AMOUNT"))->asFloat());
    // The walk has moved the current row, so the user's row is restored before the controls are
    // enabled and show the position again.
    Cards.gotoBookmark(mark);
    Cards.enableControls();
    m_count = total;
    showCount();
}

void TFormBarCode::showCount()
{
    CountCard->setText(QString::number(m_count));
}

void TFormBarCode::DeleteAll()
{
    Cards.emptyTable();
    // Set outright instead of being reduced row by row, so the result does not depend on what the
    // delete handler has subtracted.
    m_count = 0;
    showCount();
}

// Puts the style table back on the style shown in the combo. The table belongs to the data module
// and may stand on another row by now, so BitBtn1Click calls this before printing as well. With an
// empty combo the table is not moved.
void TFormBarCode::DBrSpeedButton1Click()
{
    const QVariant key = RxDBLookupCombo1->keyValue();
    if (!isNull(key))
        m_dm.BarStyle.locate(QStringLiteral("BARID"), key);
}

// Expects BarStyle to stand on the wanted style and reads it once, before the list is walked. Each
// row with a positive count becomes one addLabel call with its number of copies: 2.6 gives 3
// copies, while 0.5 gives 0 and is skipped. The caller owns the returned form.
std::unique_ptr<TQRLabelForm> TFormBarCode::CreateLabelForm()
{
    const LabelStyle style = LabelStyle::fromCurrentRow(m_dm.BarStyle, m_dm.TextStyle);
    auto form = std::make_unique<TQRLabelForm>(style);
    Cards.disableControls();
    const ds::Bookmark mark = Cards.bookmark();
    LastNames.clear();
    try {
        for (Cards.first(); !Cards.eof(); Cards.next()) {
            // Recorded before the count is tested, so goods without labels are included too. If
            // two rows share a code, the name of the later one remains.
            LastNames.insert(Cards.fieldByName(QStringLiteral("CODE"))->asString(),
                             Cards.fieldByName(QStringLiteral("NAME"))->asString());
            const qint64 copies =
                LabelCount(Cards.fieldByName(QStringLiteral("AMOUNT"))->asFloat());
            if (copies <= 0)
                continue;
            form->addLabel({ExpandLabelText(Cards, style.header, m_dm.Producer),
                            ExpandLabelText(Cards, style.footer, m_dm.Producer),
                            Cards.fieldByName(QStringLiteral("CODE"))->asString()},
                           int(copies));
        }
    } catch (...) {
        // The list gets its position and its controls back on an error as well; the unfinished
        // form is freed by its unique_ptr.
        Cards.gotoBookmark(mark);
        Cards.enableControls();
        throw;
    }
    Cards.gotoBookmark(mark);
    Cards.enableControls();
    return form;
}

std::shared_ptr<report::PreparedReport> TFormBarCode::PrepareLabels()
{
    std::unique_ptr<TQRLabelForm> form = CreateLabelForm();
    // Copied out because the form is destroyed when this method returns, while RefusedText needs
    // the codes afterwards.
    LastRefused = form->refusedCodes();
    return form->prepare();
}

// Uses what the last PrepareLabels left in LastRefused and LastNames, so it has to be called after
// that. Each code gets its own line with the reason; a good without a known name is listed without
// the quotation marks.
QString TFormBarCode::RefusedText() const
{
    if (LastRefused.isEmpty())
        return QString();
    QString text = QStringLiteral("Эти коды нельзя напечатать штрих-кодом выбранного типа, на "
                                  "ярлыках они выведены текстом с пометкой «!»:");
    // Each good by its code and its name, so that it is found on the shelf.
    for (const RefusedLabelCode &r : LastRefused) {
        text += QStringLiteral("\n") + r.code;
        const QString name = LastNames.value(r.code);
        if (!name.isEmpty())
            text += QStringLiteral(" «") + name + QStringLiteral("»");
        text += QStringLiteral(" — ") + r.reason;
    }
    return text;
}

// The check for an empty style table comes first, because there would be no row to read a style
// from. The warning has to follow PrepareLabels, which fills LastRefused. Refused codes do not
// stop the printing: the preview opens after the message with all the labels.
void TFormBarCode::BitBtn1Click()
{
    if (m_dm.BarStyle.isActive() && m_dm.BarStyle.isEmpty())
        throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                        QStringLiteral("Выберите стиль печати ярлыков."));
    DBrSpeedButton1Click();
    const std::shared_ptr<report::PreparedReport> labels = PrepareLabels();
    if (!LastRefused.isEmpty())
        AppMessageBox(RefusedText(), QMessageBox::Warning, QMessageBox::Ok);
    ShowLabelPreview(this, labels);
}

// Delete in the consignor combo clicks the clear button, so key and mouse take the same path.
// Returning true keeps the key from the combo itself; Delete together with Shift or Ctrl is passed
// on as usual.
bool TFormBarCode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Client && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            rSpeedButton1->click();
            return true;
        }
    }
    return TFormAction::eventFilter(watched, event);
}
