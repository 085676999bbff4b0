// TFormClientList: the window's parts and their layout, activation and the grids' focus, the
// notifications of the data module.
#include "goods/TFormClientList.h"

#include "app/shell/TMainFormMDI.h"
#include "data/Fields.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBText.h"
#include "platform/controls/FigureWidth.h"
#include "platform/resources/PictureStrip.h"
#include "ui/FormKit.h"
#include "ui/TDBrBitBtn.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <variant>

namespace {

// The window that instance() hands out. The constructor sets it, and an accepted close or the
// destructor clears it; as a QPointer it also turns null by itself when the window is destroyed.
QPointer<TFormClientList> s_instance;

// A strip that cannot be loaded costs only the picture: the error goes to the log and the button
// gets an empty icon, so the window still opens.
QIcon stripIcon(const QString &strip, int index)
{
    try {
        return resources::PictureStrip::load(strip).icon(index);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return QIcon();
    }
}

QLabel *text(const QString &caption, QWidget *parent)
{
    return new QLabel(caption, parent);
}

} // namespace

// The order of the steps matters: buildLayout creates the buttons that wireButtons connects and
// the heading that gets its text below, and the data module's signals are connected last, when
// their handlers find every part in place.
TFormClientList::TFormClientList(QWidget *owner, TDM1 &dm)
    : TFormMDI(owner, QStringLiteral("MANS")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormClientList"));
    // The consignors are the data the window's record commands act on while no grid has the
    // focus.
    DataSource.setDataset(&dm.Client);
    buildLayout();
    wireButtons();

    // An open dataset without records has no current consignor, so the name stays empty in that
    // case as well as when the dataset is closed.
    const QString name = dm.Client.isActive() && !dm.Client.isEmpty()
                             ? dm.Client.fieldByName(fields::Client::NAME)->asString()
                             : QString();
    setWindowTitle(SetCaptionSuffix(QStringLiteral("Комитенты"), QStringLiteral(" - "), name));
    Panel4->setText(QStringLiteral(" Товары на ") + ShortDateText(WorkDate));
    TotalsShown = false;
    // Until another grid gets the focus, the report is about the consignors; GridEnter changes
    // this.
    m_reportGrid = DBGrid1;
    // With several windows the one created last is the one instance() returns.
    s_instance = this;
    // What the data module tells of the consignors, documents and goods.
    connect(&dm, &TDM1::clientScrolled, this,
            [this](const QString &client, const QString &heading, bool printVisible) {
                setWindowTitle(SetCaptionSuffix(windowTitle(), QStringLiteral(" - "), client));
                SetReceiptsHeading(heading);
                SetReceiptPrintVisible(printVisible);
            });
    // The sums shown belong to the receipt before the change, so they are removed and not computed
    // again until asked for.
    connect(&dm, &TDM1::receiptChanged, this, [this] { ClearTotals(); });
    // Recomputes only sums that are on display. After receiptChanged has cleared them this signal
    // does nothing until the user presses the sum button, which saves a stored procedure call for
    // figures nobody asked for.
    connect(&dm, &TDM1::totalsToRecompute, this, [this] {
        if (TotalsShown)
            BitBtn6Click();
    });
}

// A newer window may have taken over the pointer; only the window still registered may clear it.
TFormClientList::~TFormClientList()
{
    if (s_instance == this)
        s_instance = nullptr;
}

// Null before the first window is created and after the registered one was closed, so callers must
// check it.
TFormClientList *TFormClientList::instance()
{
    return s_instance.data();
}

// Gives a further grid the behaviour and row height of DBGrid1, which must therefore exist
// already. DBGrid1 itself does not go through here.
void TFormClientList::setupGrid(TrDBGrid *grid, const char *name, ds::DataSource *source)
{
    grid->setObjectName(QLatin1String(name));
    grid->setRowSelect(true);
    grid->setConfirmDelete(true);
    grid->setCancelOnExit(true);
    grid->setDefaultRowHeight(DBGrid1->defaultRowHeight());
    // All three grids keep their column layouts under the key of the first one.
    grid->setRegKey(DBGrid1->regKey());
    grid->setDataSource(source);
    wireGrid(grid);
    // Lets eventFilter see the grid getting the focus, which is what makes it the current grid in
    // GridEnter.
    grid->installEventFilter(this);
}

// Nests three splitters: Splitter1 stacks an upper and a lower half, Splitter2 puts the consignors
// beside their receipts in the upper one, and Splitter3 puts the goods beside the figures of the
// current good in the lower one.
void TFormClientList::buildLayout()
{
    // The inherited grid already sits in the content layout. It is taken out first, because it
    // moves into a splitter that takes its place there.
    ContentLayout->removeWidget(DBGrid1);
    Splitter1 = new QSplitter(Qt::Vertical, Content);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Keeps a half from being dragged down to nothing, where the user could lose sight of it.
    Splitter1->setChildrenCollapsible(false);
    ContentLayout->addWidget(Splitter1);

    // ---- above: the consignors and the receipts of the current one
    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    // Taking a widget out of a layout leaves its parent as it was, so the grid is given to the
    // splitter explicitly.
    DBGrid1->setParent(Splitter2);
    DBGrid1->setFixedCols(1);
    // Installed by hand, since setupGrid does this only for the other two grids.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &TrDBGrid::titleClick, this, &TFormClientList::DBGrid1TitleClick);
    Splitter2->addWidget(DBGrid1);

    auto *receipts = new QWidget(Splitter2);
    receipts->setObjectName(QStringLiteral("Panel8"));
    auto *receiptsLayout = new QVBoxLayout(receipts);
    receiptsLayout->setContentsMargins(0, 0, 0, 0);
    receiptsLayout->setSpacing(2);
    Panel9 = NewHeading(QStringLiteral("Квитанции"), receipts);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setAlignment(Qt::AlignCenter);
    QFont bold = Panel9->font();
    bold.setBold(true);
    Panel9->setFont(bold);
    DBGrid2 = new TrDBGrid(receipts);
    setupGrid(DBGrid2, "DBGrid2", &m_dm.DSInvoice);
    receiptsLayout->addWidget(Panel9);
    receiptsLayout->addWidget(DBGrid2, 1);

    auto *totals = new QGridLayout;
    totals->setContentsMargins(2, 0, 2, 2);
    Label1 = text(QStringLiteral("Общая стоимость:"), receipts);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = text(QStringLiteral("К выплате:"), receipts);
    Label2->setObjectName(QStringLiteral("Label2"));
    StaticText1 = NewValueText("StaticText1", receipts, Qt::AlignRight, 110);
    StaticText2 = NewValueText("StaticText2", receipts, Qt::AlignRight, 110);
    // Lets the user select a sum with the mouse and copy it.
    for (QLabel *sum : {StaticText1, StaticText2})
        sum->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1->setBuddy(StaticText1);
    Label2->setBuddy(StaticText2);
    totals->addWidget(Label1, 0, 0);
    totals->addWidget(StaticText1, 0, 1);
    totals->addWidget(Label2, 1, 0);
    totals->addWidget(StaticText2, 1, 1);
    totals->setColumnStretch(1, 1);
    receiptsLayout->addLayout(totals);

    auto *receiptButtons = new QHBoxLayout;
    receiptButtons->setContentsMargins(2, 0, 2, 2);
    // The empty strip name means that no picture is loaded, so the index -1 is not used; the sign
    // itself is the caption.
    BitBtn6 = newButton("BitBtn6", QStringLiteral("Σ"),
                        QStringLiteral("Расчет итогов по накладной (квитанции)"), QString(), -1,
                        receipts);
    // font() gives a copy, so the bold and larger sign takes effect only with the setFont below.
    QFont sigma = BitBtn6->font();
    sigma.setBold(true);
    sigma.setPointSize(sigma.pointSize() + 2);
    BitBtn6->setFont(sigma);
    DBrBitBtn2 = newButton("DBrBitBtn2", QString(), QStringLiteral("Напечатать накладную"),
                           QStringLiteral("RTB_MANS"), 9, receipts);
    DBrBitBtn3 = newButton("DBrBitBtn3", QString(), QStringLiteral("Напечатать квитанцию"),
                           QStringLiteral("RTB_MANS"), 6, receipts);
    receiptButtons->addWidget(BitBtn6);
    receiptButtons->addStretch();
    receiptButtons->addWidget(DBrBitBtn2);
    receiptButtons->addWidget(DBrBitBtn3);
    receiptsLayout->addLayout(receiptButtons);
    Splitter2->addWidget(receipts);
    Splitter2->setStretchFactor(0, 3);
    Splitter2->setStretchFactor(1, 2);
    // The starting widths have the ratio of the stretch factors, 360 : 240 = 3 : 2, so resizing
    // the window keeps the proportion it opens with.
    Splitter2->setSizes({360, 240});

    // ---- below: the goods of the consignor and the state of the current good
    Splitter3 = new QSplitter(Qt::Horizontal, Splitter1);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setChildrenCollapsible(false);
    auto *goods = new QWidget(Splitter3);
    goods->setObjectName(QStringLiteral("Panel3"));
    auto *goodsLayout = new QVBoxLayout(goods);
    goodsLayout->setContentsMargins(0, 0, 0, 0);
    goodsLayout->setSpacing(0);
    Panel4 = NewHeading(QString(), goods);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    DBGrid3 = new TrDBGrid(goods);
    setupGrid(DBGrid3, "DBGrid3", &m_dm.DSGood);
    DBGrid3->setFixedCols(1);
    // Hands the drawing of a cell to the method that greys the goods with nothing left.
    DBGrid3->setOnApplyCellAttribute(
        [this](TrDBGrid *grid, ds::Field *field, TrCellCanvas &canvas, TrGridDrawState state) {
            DBGrid3ApplyCellAttribute(grid, field, canvas, state);
        });
    goodsLayout->addWidget(Panel4);
    goodsLayout->addWidget(DBGrid3, 1);
    Splitter3->addWidget(goods);
    // The good's figures scroll when the window is lower than they are, instead of being
    // squeezed over one another.
    auto *stateScroll = new QScrollArea(Splitter3);
    stateScroll->setObjectName(QStringLiteral("StateScroll"));
    stateScroll->setFrameShape(QFrame::NoFrame);
    stateScroll->setWidgetResizable(true);
    stateScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel must be complete before its minimum width is measured below.
    QWidget *statePanel = buildStatePanel(stateScroll);
    stateScroll->setWidget(statePanel);
    // The horizontal scroll bar is switched off, so whatever does not fit in width could not be
    // reached. The minimum therefore covers the widest row and the vertical scroll bar, which
    // takes its room from the same width when it appears.
    stateScroll->setMinimumWidth(statePanel->minimumSizeHint().width() +
                                 stateScroll->verticalScrollBar()->sizeHint().width());
    Splitter3->addWidget(stateScroll);
    // Extra width goes to the goods grid alone; the figures keep the width they need.
    Splitter3->setStretchFactor(0, 1);
    Splitter3->setStretchFactor(1, 0);

    Splitter1->addWidget(Splitter2);
    Splitter1->addWidget(Splitter3);
    Splitter1->setStretchFactor(0, 2);
    Splitter1->setStretchFactor(1, 3);
    // Again the ratio of the stretch factors: 200 : 300 = 2 : 3.
    Splitter1->setSizes({200, 300});
    resize(820, 560);
}

// Makes a button in the window's common style. `glyph` counts only when `strip` names a picture
// strip, and an empty `caption` means a button with a picture only. What a click does is connected
// later, in wireButtons.
TDBrBitBtn *TFormClientList::newButton(const char *name, const QString &caption,
                                       const QString &hint, const QString &strip, int glyph,
                                       QWidget *parent)
{
    auto *button = new TDBrBitBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    // The same hint serves as the tooltip and as the status bar text.
    button->setStatusTip(hint);
    if (!strip.isEmpty())
        button->setIcon(stripIcon(strip, glyph));
    // Buttons showing a picture or the sum sign share one small size; those with a text caption
    // keep the size their text needs.
    if (caption.isEmpty() || caption == QStringLiteral("Σ"))
        button->setFixedSize(28, 26);
    button->setAutoDefault(false);
    // Enabled while the goods are open; no further conditions.
    button->setDataSource(&m_dm.DSGood);
    return button;
}

// Builds the column of figures for the current good from a few local helpers: a helper makes a
// group box, another fills a line with texts and figures, and a third adds the line of buttons.
// The figures are bound to the goods' data source, so they follow the current good without further
// code.
QWidget *TFormClientList::buildStatePanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel5"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);

    const auto figureText = [this](QLatin1StringView field, QWidget *owner) {
        // The field's name serves three times: for the binding, for the object name after
        // "DBText", and as the key in m_figures.
        const QString name = field;
        auto *t = NewFieldText(QStringLiteral("DBText") + name, &m_dm.DSGood, name, owner);
        t->setMinimumWidth(70);
        // A sum is shown whole up to 999 999 999,99 ₽.
        if (name.contains(QLatin1String("Sum")))
            ctl::FitFigure(t);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The key is the field name, so a field shown in two places would leave only its later
        // text in the map.
        m_figures.insert(name, t);
        return t;
    };
    // One row of texts and figures: a text, or the name of a figure of the goods.
    using Item = std::variant<const char *, QLatin1StringView>;
    // The type of an item decides what it becomes. For example {InAmount, "на сумму", InSum} gives
    // a figure, a label and a figure, from left to right.
    const auto row = [&](QWidget *owner, std::initializer_list<Item> items) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        for (const Item &item : items) {
            if (const auto *field = std::get_if<QLatin1StringView>(&item))
                line->addWidget(figureText(*field, owner));
            else
                line->addWidget(text(QString::fromUtf8(std::get<const char *>(item)), owner));
        }
        // Takes up the spare width, so the items stay together on the left.
        line->addStretch();
        return line;
    };
    // The box goes into the panel at once, so the order of the calls below is the order of the
    // groups from top to bottom.
    const auto group = [&](const char *name, const QString &title) {
        auto *box = new QGroupBox(title, panel);
        box->setObjectName(QLatin1String(name));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(4, 2, 4, 2);
        boxLayout->setSpacing(2);
        layout->addWidget(box);
        return box;
    };
    // The stretch comes before the buttons and so pushes them to the right edge.
    const auto buttons = [](QGroupBox *box, std::initializer_list<QWidget *> list) {
        auto *line = new QHBoxLayout;
        line->addStretch();
        for (QWidget *w : list)
            line->addWidget(w);
        // The cast holds because `group` gives each box a QVBoxLayout; a box made in another way
        // must not be passed here.
        static_cast<QVBoxLayout *>(box->layout())->addLayout(line);
    };
    const auto add = [](QGroupBox *box, QLayout *line) {
        static_cast<QVBoxLayout *>(box->layout())->addLayout(line);
    };

    GroupIncome = group("GroupIncome", QStringLiteral(" Поступило:"));
    add(GroupIncome, row(GroupIncome, {"( Первое поступление:", fields::Good::FirstDate, "по цене",
                                       fields::Good::FirstPrice, ")"}));
    add(GroupIncome, row(GroupIncome, {fields::Good::InAmount, "на сумму", fields::Good::InSum}));
    add(GroupIncome, row(GroupIncome, {"Нужно выплатить", fields::Good::SumNeedPay}));
    AddIncome = newButton("AddIncome", QString(), QStringLiteral("Оформить поступление..."),
                          QStringLiteral("RTB_DB"), 5, GroupIncome);
    IncomeView = newButton("IncomeView", QStringLiteral("По&ступления"), QString(),
                           QStringLiteral("RTB_DB"), 8, GroupIncome);
    buttons(GroupIncome, {AddIncome, IncomeView});
    // A date is wider than the figures' common minimum and would be cut off on the left.
    ctl::DBText *firstDate = m_figures.value(fields::Good::FirstDate);
    // The sample has nine digits and two dots. With digits 7 and dots 3 pixels wide it needs 63 +
    // 6 + 8 = 77, which replaces the common minimum of 70; in a narrower font qMax keeps the 70.
    firstDate->setMinimumWidth(
        qMax(firstDate->minimumWidth(),
             firstDate->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 8));

    GroupSale = group("GroupSale", QStringLiteral(" Продано:"));
    add(GroupSale, row(GroupSale, {fields::Good::AmountSaled, "на сумму", fields::Good::SumSaled}));
    AddSale = newButton("AddSale", QString(), QStringLiteral("Оформить продажу..."),
                        QStringLiteral("RTB_MERCAT"), 3, GroupSale);
    SaleView = newButton("SaleView", QStringLiteral("&Продажи"), QString(),
                         QStringLiteral("RTB_DB"), 8, GroupSale);
    buttons(GroupSale, {AddSale, SaleView});

    // The title is empty because the rows in the box carry their own captions.
    GroupPay = group("GroupPay", QString());
    add(GroupPay, row(GroupPay, {"Выплачено", fields::Good::SumPayed}));
    add(GroupPay, row(GroupPay, {"Можно выплатить", fields::Good::SumMayPayed, "за",
                                 fields::Good::AmountMayPayed, fields::Good::MeasureLookup}));
    // The unit of measure is a short word that follows its amount, so the width of 70 and the
    // right alignment given to every figure are replaced. The row above must have created the text
    // first, since value() gives null for an unknown key.
    m_figures.value(fields::Good::MeasureLookup)->setMinimumWidth(30);
    m_figures.value(fields::Good::MeasureLookup)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AddPayment =
        newButton("AddPayment", QString(), QStringLiteral("Выплатить деньги за проданный товар..."),
                  QStringLiteral("RTB_MANS"), 2, GroupPay);
    PayView = newButton("PayView", QStringLiteral("Вып&латы"), QString(), QStringLiteral("RTB_DB"),
                        8, GroupPay);
    buttons(GroupPay, {AddPayment, PayView});

    GroupReturn = group("GroupReturn", QStringLiteral(" Возвращено:"));
    add(GroupReturn,
        row(GroupReturn, {fields::Good::AmountReturned, "на сумму", fields::Good::SumReturned}));
    AddReturn = newButton("AddReturn", QString(), QStringLiteral("Оформить возврат..."),
                          QStringLiteral("RTB_MERCAT"), 4, GroupReturn);
    ReturnView = newButton("ReturnView", QStringLiteral("&Возвраты"), QString(),
                           QStringLiteral("RTB_DB"), 8, GroupReturn);
    buttons(GroupReturn, {AddReturn, ReturnView});

    GroupRest = group("GroupRest", QStringLiteral(" Осталось:"));
    add(GroupRest, row(GroupRest, {fields::Good::Amount, "на сумму", fields::Good::Sum, "по цене",
                                   fields::Good::Price}));
    AddNewPrice = newButton("AddNewPrice", QString(), QStringLiteral("Оформить переоценку..."),
                            QStringLiteral("RTB_MANS"), 11, GroupRest);
    NewPriceView = newButton("NewPriceView", QStringLiteral("&Цены"), QString(),
                             QStringLiteral("RTB_MERCAT"), 2, GroupRest);
    buttons(GroupRest, {AddNewPrice, NewPriceView});

    auto *bottom = new QHBoxLayout;
    // These last buttons concern the goods as a whole line of business and not one group, so they
    // belong to the panel itself.
    MovingView =
        newButton("MovingView", QStringLiteral("&Движение"), QStringLiteral("Все движение товара"),
                  QStringLiteral("RTB_MERCAT"), 1, panel);
    DBrBitBtn4 = newButton("DBrBitBtn4", QString(), QStringLiteral("Напечатать ярлыки..."),
                           QStringLiteral("RTB_MANS"), 10, panel);
    DBrBitBtn1 = newButton("DBrBitBtn1", QString(), QStringLiteral("Удалить нулевые строки..."),
                           QStringLiteral("RTB_DB"), 6, panel);
    bottom->addWidget(MovingView);
    bottom->addStretch();
    bottom->addWidget(DBrBitBtn4);
    bottom->addWidget(DBrBitBtn1);
    layout->addLayout(bottom);
    // Takes up the spare height, so the groups stay at the top instead of spreading over a tall
    // window.
    layout->addStretch();
    return panel;
}

// ---- activation and the grids' focus ------------------------------------------------------

void TFormClientList::FormActivate()
{
    TFormMDI::FormActivate();
    TMainFormMDI *frame = MainFrame();
    // Without a main window there are no shared commands to bind.
    if (!frame)
        return;
    // The consignors are bound first as the default; when one of the grids holds the focus,
    // GridEnter below replaces them with that grid's data.
    frame->BindDataActions(&DataSource);
    // focusWidget() gives the child that had the focus last in this window, so coming back to the
    // window restores the commands of the grid the user left.
    QWidget *focused = focusWidget();
    for (TrDBGrid *grid : {DBGrid1, DBGrid2, DBGrid3})
        if (focused == grid)
            GridEnter(grid);
    // "&Выбрать..." opens the goods lookup here.
    frame->SetFilterSource(&DataSource);
}

// Makes a grid the current one, for the report and for the main window's commands. It is reached
// when a grid gets the focus and when the window is activated.
void TFormClientList::GridEnter(TrDBGrid *grid)
{
    if (!grid)
        return;
    // Noted before the check of the main window, so the report follows the focus even while this
    // window is not the active child.
    m_reportGrid = grid;
    // The grid travels as a QObject pointer in a property found by name, so whoever reads "DBGrid"
    // has to take it as that type.
    if (QRDBGridReport1)
        QRDBGridReport1->setProperty("DBGrid", QVariant::fromValue<QObject *>(grid));
    TMainFormMDI *frame = MainFrame();
    // Only the active child may direct the shared commands, or a window in the background would
    // take them from the one in use. FormActivate binds them once this window becomes active.
    if (!frame || frame->activeChild() != this)
        return;
    frame->BindDataActions(grid->dataSource());
    frame->SetActiveGrid(grid);
    frame->SetActiveGridReport(QRDBGridReport1);
}

// Watches the three grids for the focus only and consumes nothing, so they handle their events as
// usual.
bool TFormClientList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (TrDBGrid *grid : {DBGrid1, DBGrid2, DBGrid3})
            if (watched == grid)
                GridEnter(grid);
    }
    return TFormMDI::eventFilter(watched, event);
}

void TFormClientList::closeEvent(QCloseEvent *event)
{
    // The base class decides first whether the window may close; when it refuses, the window stays
    // registered.
    TFormMDI::closeEvent(event);
    // A closed window can live on until it is deleted, so it is withdrawn here already and
    // instance() no longer returns it.
    if (event->isAccepted() && s_instance == this)
        s_instance = nullptr;
}

// ---- notifications of the data module -----------------------------------------------------

void TFormClientList::SetReceiptsHeading(const QString &text)
{
    Panel9->setText(text);
}

// Only hides or shows the button; whether it can be pressed is a separate condition set in
// wireButtons.
void TFormClientList::SetReceiptPrintVisible(bool visible)
{
    DBrBitBtn3->setVisible(visible);
}

// Clears the flag together with the texts: with the flag left set, the next totalsToRecompute
// would fill in the sums again unasked.
void TFormClientList::ClearTotals()
{
    StaticText1->clear();
    StaticText2->clear();
    TotalsShown = false;
}

// Renews the date in the goods' heading and nothing else: neither the goods nor the totals are
// read again here.
void TFormClientList::WorkDateChanged()
{
    Panel4->setText(QStringLiteral("Товары на ") + ShortDateText(WorkDate));
}
