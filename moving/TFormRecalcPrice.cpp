/*
 * Takes a percentage, a consignor and a date, previews the effect on a sample price and hands the
 * three values to a stored procedure. The constructor builds the controls and wires both typing
 * and finished input to PercentChange, which keeps the sample and the execute button in step.
 * BitBtn1Click then commits the edits, asks with QuestionText and runs the procedure in a
 * transaction. The shared datasets of m_dm are refreshed only after the commit, so that they read
 * the new prices.
 */
#include "moving/TFormRecalcPrice.h"

#include "app/shell/AppMessageBox.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/PriceNumberText.h"
#include "moving/RoundPrice.h"
#include "platform/controls/CalcEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/NumberText.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourcePictures.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

const double kOldPrice = 100;

} // namespace

TFormRecalcPrice::TFormRecalcPrice(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Переоценка товаров")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormRecalcPrice"));

    auto *clientLabel = new QLabel(QStringLiteral("&Комитент:"), GroupBox1);
    Client = new ctl::DBLookupCombo(GroupBox1);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setListDataset(&m_dm.ClientClone);
    Client->setKeyField(fields::ClientClone::ID);
    Client->setListField(fields::ClientClone::NumName);
    Client->setEmptyText(QStringLiteral("(Все)"));
    Client->setMinimumWidth(260);
    // Delete pressed in the combo has to pass through eventFilter, which turns it into a click on
    // SBClear.
    Client->installEventFilter(this);
    clientLabel->setBuddy(Client);
    SBClear = new QToolButton(GroupBox1);
    SBClear->setObjectName(QStringLiteral("SBClear"));
    SBClear->setToolTip(QStringLiteral("Очистить (Del)"));
    SBClear->setText(QStringLiteral("X"));
    SBClear->setFocusPolicy(Qt::NoFocus);
    try {
        SBClear->setIcon(QIcon(resources::LoadResourcePixmap(
            QStringLiteral("NULL_BTN"), resources::ResourceKind::Bitmap, {}, QSize(16, 16))));
    } catch (const std::exception &) {
        // The button shows its text instead.
    }
    // An invalid QVariant is the key for no chosen consignor, which QuestionText words as all
    // consignors.
    connect(SBClear, &QToolButton::clicked, this, [this] { Client->setKeyValue(QVariant()); });

    auto *percentLabel = new QLabel(QStringLiteral("&Увеличить цену на:"), GroupBox1);
    Percent = new ctl::CalcEdit(GroupBox1);
    Percent->setObjectName(QStringLiteral("Percent"));
    // The lower bound gives the factor -100 / 100 + 1 = 0, so the sample price cannot go below
    // zero.
    Percent->setRange(-100, 10000);
    Percent->setZeroEmpty(false);
    Percent->setValue(0);
    percentLabel->setBuddy(Percent);
    auto *percentSign = new QLabel(QStringLiteral("%"), GroupBox1);

    auto *dateLabel = new QLabel(QStringLiteral("Дата &переоценки:"), GroupBox1);
    DateEdit1 = new ctl::DateEdit(GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setDate(WorkDate);
    dateLabel->setBuddy(DateEdit1);

    auto *example = new QGroupBox(QStringLiteral(" Пример "), GroupBox1);
    example->setObjectName(QStringLiteral("GroupBox2"));
    auto *exampleGrid = new QGridLayout(example);
    exampleGrid->addWidget(new QLabel(QStringLiteral("Старая цена:"), example), 0, 0);
    Label4 = new QLabel(GeneralNumberText(kOldPrice), example);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    exampleGrid->addWidget(Label4, 0, 1);
    exampleGrid->addWidget(new QLabel(QStringLiteral("Новая цена:"), example), 1, 0);
    Label5 = new QLabel(example);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    exampleGrid->addWidget(Label5, 1, 1);

    auto *grid = new QGridLayout;
    grid->addWidget(clientLabel, 0, 0);
    grid->addWidget(Client, 0, 1, 1, 2);
    grid->addWidget(SBClear, 0, 3);
    grid->addWidget(percentLabel, 1, 0);
    grid->addWidget(Percent, 1, 1);
    grid->addWidget(percentSign, 1, 2);
    grid->addWidget(dateLabel, 2, 0);
    grid->addWidget(DateEdit1, 2, 1);
    grid->addWidget(example, 3, 0, 1, 4);
    grid->setColumnStretch(2, 1);
    GroupLayout->addLayout(grid);
    setTabOrder(Client, Percent);
    setTabOrder(Percent, DateEdit1);
    setTabOrder(DateEdit1, BitBtn1);

    connect(Percent, &ctl::NumberEdit::valueChanged, this, &TFormRecalcPrice::PercentChange);
    // The example follows the typing too, before the number is taken.
    connect(Percent, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A text the edit would refuse shows the percentage it holds.
        const std::optional<double> typed = ctl::NumberText::parse(text);
        // An emptied edit counts as 0 and disables the button, whatever value the edit still
        // holds.
        if (text.trimmed().isEmpty())
            PercentChange(0);
        else if (typed && Percent->inputError().isEmpty())
            PercentChange(*typed);
        else
            PercentChange(Percent->value());
    });
    // The value was set before the signals were connected, so the first sample and the disabled
    // button are set by hand here.
    PercentChange(Percent->value());
}

double TFormRecalcPrice::percent() const
{
    return Percent->value();
}

// The value comes as a parameter because during typing it can differ from what Percent holds.
void TFormRecalcPrice::PercentChange(double value)
{
    BitBtn1->setEnabled(value != 0);
    int decimals = 0;
    // Without a configuration row the sample is rounded with 0 decimals.
    if (m_dm.Config.isActive() && !m_dm.Config.isEmpty())
        decimals = m_dm.Config.fieldByName(fields::Config::ROUND)->asInteger();
    // A value of 15 gives 100 * 1.15 = 115 and -20 gives 80, before RoundPrice applies the
    // decimals.
    Label5->setText(GeneralNumberText(RoundPrice(kOldPrice * (value / 100 + 1), decimals)));
}

// Names the percentage Percent holds, not the text being typed, so the edit must be committed
// before this is called.
QString TFormRecalcPrice::QuestionText() const
{
    const QVariant key = Client->keyValue();
    QString whom;
    if (key.isNull() || !key.isValid())
        whom = QStringLiteral("ВСЕХ комитентов");
    else
        whom = QStringLiteral("комитента ") +
               m_dm.ClientClone.lookup(fields::ClientClone::ID, {key}, fields::ClientClone::NumName)
                   .toString();
    return QStringLiteral("Будет произведена переоценка цен товаров\r") + whom +
           QStringLiteral(" на ") + GeneralNumberText(percent()) +
           QStringLiteral("%.\r\rПродолжить?");
}

void TFormRecalcPrice::BitBtn1Click()
{
    // What was typed is taken first; a refused text stays for correction.
    if (!Percent->commit() || !DateEdit1->commit())
        return;
    // The button follows the typed text, so the committed number is checked again here.
    if (percent() == 0)
        return;
    // Thrown before the question and the transaction, so the dialog stays open and there is
    // nothing to roll back.
    if (!DateEdit1->date().isValid())
        throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                        QStringLiteral("Введите дату переоценки."));
    if (AppMessageBox(QuestionText(), QMessageBox::Question,
                      QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        reject();
        return;
    }
    sql::Database &db = m_dm.Tarn;
    const QVariant key = Client->keyValue();
    // Begun only after the answer, so no transaction stays open while the question waits for the
    // user.
    db.beginTransaction();
    try {
        ds::StoredProc &proc = m_dm.RecalcPrices;
        // The procedure belongs to the data module, not to the dialog, so an earlier run may have
        // prepared it already.
        if (!proc.isPrepared())
            proc.prepare();
        proc.setParam(QStringLiteral("CLIENT"), key.isValid() ? key : QVariant());
        proc.setParam(QStringLiteral("PERCENT"), percent());
        proc.setParam(QStringLiteral("OPDATE"), DateEdit1->date());
        proc.execProc();
        // Inside the try, so that a failed commit also reaches the rollback.
        db.commit();
    } catch (...) {
        if (db.inTransaction()) {
            try {
                db.rollback();
            } catch (...) {
                // The call's own error is the one to report.
            }
        }
        // Rethrows the error of the procedure or the commit, even when the rollback threw and was
        // swallowed; accept is not reached, so the input stays for another attempt.
        throw;
    }
    // The prices are changed now: a failing refresh is reported, yet the dialog closes, so
    // that the same repricing is not run twice.
    try {
        // The price journal shows the new repricing rows at once.
        if (m_dm.Price.isActive())
            m_dm.Price.refresh();
        m_dm.RefreshAfterGoodChange(QStringLiteral("G"));
    } catch (...) {
        accept();
        throw;
    }
    accept();
}

bool TFormRecalcPrice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Client && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the bare key clears; Delete with Shift, Ctrl or the keypad modifier goes on to the
        // base class.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            SBClear->click();
            return true;
        }
    }
    return TFormAction::eventFilter(watched, event);
}
