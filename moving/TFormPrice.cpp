/*
 * Carries one price row from the choice of a good to saving. ClientExit locates the consignor in
 * DM1->Client and hands over to GoodExit, which finds the good in DM1->Good and writes it into the
 * row; ShowGoodState then reads GOOD and SETDATE back from the row and asks the server for the
 * figures. The steps share m_clientFound and the cursors of the data module, so they have to run
 * in that order. The constructor and the lookup button start the chain at the consignor, the event
 * filter at the step whose edit was left. BitBtn1Click checks the price before the base form
 * saves.
 */
#include "moving/TFormPrice.h"

#include "app/shell/AppMessageBox.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "goods/FindGood.h"
#include "moving/PriceNumberText.h"
#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourcePictures.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kBlank = QStringLiteral(" ");

// The names and figures of the price dialog are wider than the movement dialogs'.
constexpr int kTextWidth = 120;
constexpr int kNumberWidth = 80;

QVariant fieldValue(ds::Dataset &data, const QString &name)
{
    return data.fieldByName(name)->value();
}

} // namespace

TFormPrice::TFormPrice(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Цена"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormPrice"));
    // Cancelling loses the typed price without asking.
    ConfirmCancel = false;

    auto *clientLabel = new QLabel(QStringLiteral("&Комитент:"), GroupBox1);
    Client = NewNumberEdit("Client", GroupBox1, kNumberWidth);
    clientLabel->setBuddy(Client);
    StaticText1 = NewValueText("StaticText1", GroupBox1, Qt::AlignLeft, kTextWidth);

    auto *goodLabel = new QLabel(QStringLiteral("&Товар:"), GroupBox1);
    Good = NewNumberEdit("Good", GroupBox1, kNumberWidth);
    goodLabel->setBuddy(Good);
    SBFind = new QToolButton(GroupBox1);
    SBFind->setObjectName(QStringLiteral("SBFind"));
    SBFind->setToolTip(QStringLiteral("Поиск товара"));
    SBFind->setText(QStringLiteral("..."));
    try {
        SBFind->setIcon(QIcon(resources::LoadResourcePixmap(
            QStringLiteral("RDBN_FIND"), resources::ResourceKind::Bitmap, {}, QSize(16, 16))));
    } catch (const std::exception &) {
        // The button shows its text instead.
    }
    StaticText4 = NewValueText("StaticText4", GroupBox1, Qt::AlignLeft, kTextWidth);

    auto *dateLabel = new QLabel(QStringLiteral("&Дата:"), GroupBox1);
    DBDateEdit1 = new ctl::DBDateEdit(GroupBox1);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDataSource(&DataSource);
    DBDateEdit1->setDataField(fields::Price::SETDATE);
    dateLabel->setBuddy(DBDateEdit1);

    auto *amountLabel = new QLabel(QStringLiteral("Количество:"), GroupBox1);
    StaticText6 = NewValueText("StaticText6", GroupBox1, Qt::AlignRight, kTextWidth);
    auto *oldPriceLabel = new QLabel(QStringLiteral("Старая цена:"), GroupBox1);
    StaticText5 = NewValueText("StaticText5", GroupBox1, Qt::AlignRight, kTextWidth);

    auto *priceLabel = new QLabel(QStringLiteral("Новая &цена:"), GroupBox1);
    DBCalcEdit1 = new ctl::DBCalcEdit(GroupBox1);
    DBCalcEdit1->setObjectName(QStringLiteral("DBCalcEdit1"));
    DBCalcEdit1->setDataSource(&DataSource);
    DBCalcEdit1->setDataField(fields::Price::PRICE);
    priceLabel->setBuddy(DBCalcEdit1);

    auto *grid = new QGridLayout;
    grid->addWidget(clientLabel, 0, 0);
    grid->addWidget(Client, 0, 1);
    grid->addWidget(StaticText1, 0, 2, 1, 2);
    grid->addWidget(goodLabel, 1, 0);
    grid->addWidget(Good, 1, 1);
    grid->addWidget(SBFind, 1, 2);
    grid->addWidget(StaticText4, 1, 3);
    grid->addWidget(dateLabel, 2, 0);
    grid->addWidget(DBDateEdit1, 2, 1);
    grid->addWidget(amountLabel, 3, 0);
    grid->addWidget(StaticText6, 3, 1);
    grid->addWidget(oldPriceLabel, 4, 0);
    grid->addWidget(StaticText5, 4, 1);
    grid->addWidget(priceLabel, 5, 0);
    grid->addWidget(DBCalcEdit1, 5, 1);
    grid->setColumnStretch(3, 1);
    GroupLayout->addLayout(grid);
    setTabOrder(Client, Good);
    setTabOrder(Good, SBFind);
    setTabOrder(SBFind, DBDateEdit1);
    setTabOrder(DBDateEdit1, DBCalcEdit1);
    setTabOrder(DBCalcEdit1, BitBtn1);

    // Leaving one of these edits changes the good or the figures shown for it, so their focus
    // events go through eventFilter. The price edit is not among them: no other text here is
    // calculated from it.
    for (QWidget *edit : std::initializer_list<QWidget *>{Client, Good, DBDateEdit1})
        edit->installEventFilter(this);
    connect(SBFind, &QToolButton::clicked, this, &TFormPrice::SBFindClick);

    // Its own call: the working-date figures of the goods list stay as they are.
    m_goodState.setObjectName(QStringLiteral("GoodState"));
    m_goodState.setProcedureName(QStringLiteral("GOODSTATE"));
    m_goodState.setReadOnly(true);
    if (DM1)
        m_goodState.setDatabase(&DM1->Tarn);

    ds::Dataset *data = this->dataset();
    const bool isNew = StateAtAttach == ds::DatasetState::Insert;
    if (data && data->isActive())
        setWindowTitle(data->fieldByName(fields::Price::FIRSTPRICE)->displayText());
    Client->setEnabled(isNew);
    Good->setEnabled(isNew);
    SBFind->setEnabled(isNew);
    // The controls are complete at this point; without the data module or an active row there is
    // only nothing to fill them with.
    if (!DM1 || !data || !data->isActive())
        return;

    if (isNew) {
        // A null ID leaves the edit without a value instead of with 0, so ClientExit reports no
        // consignor and does not search for number 0.
        Client->setOptionalValue(
            fieldValue(DM1->Client, fields::Client::ID).isNull()
                ? std::optional<double>()
                : std::optional<double>(DM1->Client.fieldByName(fields::Client::ID)->asFloat()));
        ClientExit(false);
    } else {
        // The row's own consignor and good, whatever the data module's current ones are.
        ds::SqlQuery &query = DM1->GoodClient;
        ds::DataSource *linked = query.dataSource();
        // When the query is open and already follows this very dataset, as it may while the price
        // journal is active, its answer can be read as it stands. Otherwise it is borrowed:
        // pointed at this dialog's source for one reading.
        const bool ownLink = linked && linked->dataset() == data && query.isActive();
        if (!ownLink) {
            query.close();
            query.setDataSource(&DataSource);
            query.open();
        }
        // Both values are copied out before the query is given back, because it may be closed or
        // stand on another row afterwards.
        const QVariant id = query.isEmpty() ? QVariant() : fieldValue(query, "ID");
        const QVariant number = query.isEmpty() ? QVariant() : fieldValue(query, "CLIENTNUMBER");
        if (!ownLink) {
            query.close();
            query.setDataSource(linked);
            // The former owner finds its query open again only if its own dataset is active;
            // otherwise the query stays closed with the old link restored.
            if (linked && linked->dataset() && linked->dataset()->isActive())
                query.open();
        }
        Client->setOptionalValue(id.isNull() ? std::optional<double>()
                                             : std::optional<double>(id.toDouble()));
        ClientExit(false);
        // ClientExit has just put the number of the consignor's current good into this edit. The
        // row's own number replaces it, and lookUp = true forces a search, since the goods do not
        // yet stand on that good.
        Good->setOptionalValue(number.isNull() ? std::optional<double>()
                                               : std::optional<double>(number.toDouble()));
        GoodExit(false, true);
    }
}

bool TFormPrice::editing() const
{
    const ds::Dataset *data = dataset();
    return data && data->isEditing();
}

// Outside editing this does nothing, so GoodExit can also run for a row that is merely shown;
// ShowGoodState then works with the GOOD stored in it.
void TFormPrice::setGood(const QVariant &goodId)
{
    if (!editing())
        return;
    dataset()->fieldByName(fields::Price::GOOD)->setValue(goodId);
}

bool TFormPrice::eventFilter(QObject *watched, QEvent *event)
{
    // One field serves both number edits because only one has the focus at a time. Qt sends the
    // focus-out before the focus-in, so on the way from the consignor to the good ClientExit has
    // already set the new good number when it is remembered here.
    if (event->type() == QEvent::FocusIn && (watched == Client || watched == Good)) {
        m_valueOnEntry = static_cast<ctl::NumberEdit *>(watched)->value();
    } else if (event->type() == QEvent::FocusOut && isVisible()) {
        // What was typed is taken first; a refused text keeps the focus and changes nothing.
        auto *edit = static_cast<ctl::InputEdit *>(watched);
        if (edit->commit()) {
            if (watched == Client)
                ClientExit(true);
            else if (watched == Good)
                GoodExit(true, true);
            else if (watched == DBDateEdit1)
                ShowGoodState();
        }
    }
    return TFormDBBlank::eventFilter(watched, event);
}

void TFormPrice::ClientExit(bool leaving)
{
    if (!DM1)
        return;
    const double number = Client->value();
    // Tabbing through the edit must not reset the good: entered with 12 and left with 12, it
    // changes nothing. Calls with leaving = false skip this test and always run the search.
    if (leaving && number == m_valueOnEntry)
        return;
    ds::Dataset &clients = DM1->Client;
    m_clientFound = Client->hasValue() && clients.isActive() &&
                    clients.locate(fields::Client::ID, QVariant(qint64(number)));
    if (m_clientFound) {
        StaticText1->setText(kBlank + clients.fieldByName(fields::Client::NAME)->asString());
        ds::Dataset &goods = DM1->Good;
        // Read only after the consignor was located, because the goods are expected to stand on
        // his list by then. If he has no goods the edit gets 0.
        const bool hasGood = goods.isActive() && !goods.isEmpty();
        Good->setValue(hasGood ? goods.fieldByName(fields::Good::CLIENTNUMBER)->asFloat() : 0);
    } else {
        StaticText1->clear();
        Good->setValue(0);
    }
    GoodExit(false, false);
}

void TFormPrice::GoodExit(bool leaving, bool lookUp)
{
    if (!DM1)
        return;
    const double number = Good->value();
    if (leaving && number == m_valueOnEntry)
        return;
    ds::Dataset &goods = DM1->Good;
    bool found = false;
    // With lookUp false, a number such as 7 was just copied from the current good and needs no
    // search. 0 is searched all the same, because ClientExit also writes 0 when there is no good
    // to copy. Without a consignor found, no good is accepted.
    if ((lookUp || number == 0) && m_clientFound) {
        try {
            found = goods.isActive() &&
                    goods.locate(fields::Good::CLIENTNUMBER, QVariant(qint64(number)));
        } catch (const std::exception &) {
            // A failed search counts as "not found" and the method goes on, so the row does not
            // keep the good chosen before.
            QApplication::beep();
            found = false;
        }
    } else {
        // The consignor was just made current: the goods already stand on his current good.
        found = m_clientFound && goods.isActive() && !goods.isEmpty();
    }
    if (found) {
        setGood(goods.fieldByName(fields::Good::GOODID)->value());
        StaticText4->setText(kBlank + goods.fieldByName(fields::Good::NAME)->asString());
        // The blanks are part of the text: unit "кг" is kept as " кг ", and ShowGoodState can
        // append it directly to the amount.
        m_unitText = kBlank + goods.fieldByName(fields::Good::MeasureLookup)->asString() + kBlank;
    } else {
        // The row loses its good together with the name and the unit, so a good of the previous
        // consignor cannot be saved under the new number.
        setGood(QVariant());
        StaticText4->clear();
        m_unitText = kBlank;
    }
    ShowGoodState();
}

void TFormPrice::ShowGoodState()
{
    ds::Dataset *data = dataset();
    if (!data || !data->isActive() || !m_goodState.database())
        return;
    const QVariant good = data->fieldByName(fields::Price::GOOD)->value();
    const QVariant day = data->fieldByName(fields::Price::SETDATE)->value();
    // Prepared on the first call and used again by the later ones; only the parameters change.
    if (!m_goodState.isPrepared())
        m_goodState.prepare();
    // GOOD may be null here after an unsuccessful lookup. The procedure is called even so, and its
    // answer replaces the figures of the previous good.
    m_goodState.setParam(QStringLiteral("CURDATE"), day);
    m_goodState.setParam(QStringLiteral("GOOD"), good);
    m_goodState.clearParam(QStringLiteral("DEPART"));
    m_goodState.execProc();
    StaticText6->setText(GeneralNumberText(m_goodState.param(QStringLiteral("AMOUNT"))) +
                         m_unitText);
    StaticText5->setText(CurrencyText(m_goodState.param(QStringLiteral("PRICE"))) + kBlank);
}

void TFormPrice::SBFindClick()
{
    if (!DM1 || !RunFindGood(this))
        return;
    // The lookup leaves its choice current in the data module, so the consignor's number is
    // enough: ClientExit takes the good from the current row. The false matters when another good
    // of the same consignor was picked, as an unchanged number would otherwise end the step.
    Client->setValue(DM1->Client.fieldByName(fields::Client::ID)->asFloat());
    ClientExit(false);
    ShowGoodState();
}

void TFormPrice::BitBtn1Click()
{
    ds::Dataset *data = dataset();
    if (editing() && data && data->isEditing()) {
        // OK can be pressed from the keyboard with the price edit still focused. Its text has to
        // reach the field first, or the checks below would judge the old price; a refused text
        // stops the saving.
        if (DBCalcEdit1->hasFocus() && !DBCalcEdit1->commit())
            return;
        const QVariant price = data->fieldByName(fields::Price::PRICE)->value();
        // An empty price counts as 0: both lead to the question below, -5 is refused, and 0.01 is
        // saved without asking.
        const double value = ds::Field::isNullValue(price) ? 0.0 : price.toDouble();
        if (value < 0) {
            // The focus is set before the throw, since nothing after it would run.
            DBCalcEdit1->setFocus(Qt::OtherFocusReason);
            throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                            QStringLiteral("Цена не может быть меньше нуля."));
        }
        if (value == 0 &&
            AppMessageBox(
                QStringLiteral("Цена товара равна нулю: продажи будут предлагать "
                               "цену 0,00 ₽. Сохранить нулевую цену?"),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Cancel) != QMessageBox::Ok) {
            DBCalcEdit1->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    TFormDBBlank::BitBtn1Click();
}
