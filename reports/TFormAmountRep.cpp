/*
 * Asks for a grouping, one consignor or department, and a date, then runs the stock list query and
 * previews the result. The constructor builds the controls inside the frame inherited from
 * TFormAction and fills them from the data module's current records. The radio buttons decide
 * which box is enabled and which key reaches the query; an empty key stands for all. The date
 * shown in the box and the date given to the query differ by one day.
 */
#include "reports/TFormAmountRep.h"

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourcePictures.h"
#include "reports/TQRGAmount.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Gives an invalid QVariant for a closed or empty dataset, so no field is read without a record.
// As a combo's key this leaves nothing chosen, and the box shows its "(По всем)" text.
QVariant currentValue(const ds::Dataset &d, const QString &field)
{
    if (!d.isActive() || d.isEmpty())
        return QVariant();
    return d.value(field);
}

QToolButton *allButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(QStringLiteral("Все (Del)"));
    button->setText(QStringLiteral("X"));
    // The focus stays in the combo when the button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    try {
        button->setIcon(QIcon(resources::LoadResourcePixmap(
            QStringLiteral("NULL_BTN"), resources::ResourceKind::Bitmap, {}, QSize(16, 16))));
    } catch (const std::exception &) {
        // The button shows its text instead.
    }
    return button;
}

} // namespace

// Wires the signals before the opening values are set, so checking Radio1 at the end already runs
// RadioClick().
TFormAmountRep::TFormAmountRep(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Перечень имеющихся в наличии товаров")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormAmountRep"));
    auto *group = new QGroupBox(QStringLiteral(" Группировать "), GroupBox1);
    group->setObjectName(QStringLiteral("GroupBox2"));
    Radio1 = new QRadioButton(QStringLiteral("по &комитентам"), group);
    Radio1->setObjectName(QStringLiteral("Radio1"));
    Radio2 = new QRadioButton(QStringLiteral("по от&делам"), group);
    Radio2->setObjectName(QStringLiteral("Radio2"));

    Client = new ctl::DBLookupCombo(group);
    Client->setObjectName(QStringLiteral("Client"));
    // The list comes from ClientClone, while the opening choice is read from the current record of
    // m_dm.Client. For departments the one dataset serves both.
    Client->setListDataset(&m_dm.ClientClone);
    Client->setKeyField(QStringLiteral("ID"));
    Client->setListField(QStringLiteral("NumName"));
    Client->setEmptyText(QStringLiteral("(По всем)"));
    Client->setMaxVisibleItems(15);
    Client->setMinimumWidth(260);
    Client->installEventFilter(this);
    ClientNull = allButton(group, QStringLiteral("ClientNull"));

    Depart = new ctl::DBLookupCombo(group);
    Depart->setObjectName(QStringLiteral("Depart"));
    Depart->setListDataset(&m_dm.Depart);
    Depart->setKeyField(QStringLiteral("DEPID"));
    Depart->setListField(QStringLiteral("NAME"));
    Depart->setEmptyText(QStringLiteral("(По всем)"));
    Depart->setMaxVisibleItems(15);
    Depart->setMinimumWidth(260);
    Depart->installEventFilter(this);
    DepartNull = allButton(group, QStringLiteral("DepartNull"));

    auto *groupGrid = new QGridLayout(group);
    groupGrid->addWidget(Radio1, 0, 0);
    groupGrid->addWidget(Client, 0, 1);
    groupGrid->addWidget(ClientNull, 0, 2);
    groupGrid->addWidget(Radio2, 1, 0);
    groupGrid->addWidget(Depart, 1, 1);
    groupGrid->addWidget(DepartNull, 1, 2);
    groupGrid->setColumnStretch(1, 1);

    auto *dateLabel = new QLabel(QStringLiteral("&Отчет на"), GroupBox1);
    DateEdit1 = new ctl::DateEdit(GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    dateLabel->setBuddy(DateEdit1);

    auto *grid = new QGridLayout;
    grid->addWidget(group, 0, 0, 1, 3);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(DateEdit1, 1, 1);
    grid->setColumnStretch(2, 1);
    GroupLayout->addLayout(grid);
    BitBtn1->setText(QStringLiteral("Печать"));

    connect(ClientNull, &QToolButton::clicked, this, [this] { Client->setKeyValue(QVariant()); });
    connect(DepartNull, &QToolButton::clicked, this, [this] { Depart->setKeyValue(QVariant()); });
    // Switching the grouping toggles both buttons, so RadioClick() runs twice. That does no harm,
    // as it merely derives the enabled states from grouping().
    connect(Radio1, &QRadioButton::toggled, this, [this] { RadioClick(); });
    connect(Radio2, &QRadioButton::toggled, this, [this] { RadioClick(); });

    // Opening: the current consignor and department, the date by the configuration.
    Client->setKeyValue(currentValue(m_dm.Client, QStringLiteral("ID")));
    Depart->setKeyValue(currentValue(m_dm.Depart, QStringLiteral("DEPID")));
    const QVariant today = currentValue(m_dm.Config, QStringLiteral("AMOUNTREPTODAY"));
    // A missing or null setting counts as off, as does any text other than "1".
    const bool asOfToday = !ds::Field::isNullValue(today) && today.toString() == QLatin1String("1");
    // BitBtn1Click() takes a day off again. With a work date of 14 August the box opens on the
    // 15th and the query gets the 14th; with the setting on, the box opens on the 14th and the
    // query gets the 13th.
    DateEdit1->setDate(asOfToday ? WorkDate : WorkDate.addDays(1));
    Radio1->setChecked(true);
    RadioClick();
}

AmountGrouping TFormAmountRep::grouping() const
{
    // Radio2 alone decides, so the answer is by consignor even before either button is checked.
    return Radio2->isChecked() ? AmountGrouping::ByDepart : AmountGrouping::ByClient;
}

void TFormAmountRep::RadioClick()
{
    const bool byClient = grouping() == AmountGrouping::ByClient;
    Client->setEnabled(byClient);
    ClientNull->setEnabled(byClient);
    Depart->setEnabled(!byClient);
    DepartNull->setEnabled(!byClient);
}

void TFormAmountRep::BitBtn1Click()
{
    // Read once, so that the report's grouping and the key passed below belong together.
    const AmountGrouping how = grouping();
    TQRGAmount rep(m_dm, how);
    const QDate day = DateEdit1->date();
    // The parameters must be in place before the query opens. An empty date box passes a null date
    // instead of a day counted from an invalid one.
    rep.setParams(how == AmountGrouping::ByClient ? Client->keyValue() : Depart->keyValue(),
                  day.isValid() ? day.addDays(-1) : QDate());
    rep.AmountQuery.open();
    const QVariant owner = currentValue(m_dm.Config, QStringLiteral("OWNER"));
    rep.LOwner = ds::Field::isNullValue(owner) ? QString() : owner.toString();
    rep.ReportTitle = windowTitle();
    // The heading names the date in the box, not the earlier day the query was given.
    rep.LPeriod = QStringLiteral("на ") + ShortDateText(day);
    rep.Preview();
}

bool TFormAmountRep::eventFilter(QObject *watched, QEvent *event)
{
    // Del in a combo presses the button beside it, so key and mouse share one path. Del with a
    // modifier goes on to the base class.
    if ((watched == Client || watched == Depart) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            (watched == Client ? ClientNull : DepartNull)->click();
            return true;
        }
    }
    return TFormAction::eventFilter(watched, event);
}
