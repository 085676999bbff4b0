/*
 * Builds the dialog for an operation and keeps the sale/return code in step with the type. A
 * change of the radio group goes to DBRadioGroup1Change, which compares the new value with m_type,
 * clears the code if the two differ, and then refreshes the enabled state of the list and its
 * clear button. Both depend on isRemoval.
 */
#include "app/dict/TFormOper.h"

#include "data/Fields.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/Field.h"
#include "ui/TDBNULLSpeedButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Serves both as the stored value of the second radio item and as the test in isRemoval, so the
// two cannot drift apart.
const QString kRemoval = QStringLiteral("0");

} // namespace

TFormOper::TFormOper(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Операция"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormOper"));

    DBRadioGroup1 = new ctl::DBRadioGroup(QStringLiteral(" Тип "), GroupBox1);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setColumns(2);
    DBRadioGroup1->setItems(
        {QStringLiteral("&Поступление товара"), QStringLiteral("&Убытие товара")});
    // Values pair with the items by position: a receipt is stored as 1, a removal as 0.
    DBRadioGroup1->setValues({QStringLiteral("1"), kRemoval});
    DBRadioGroup1->setDataSource(&DataSource);
    DBRadioGroup1->setDataField(fields::Operation::TYPE);

    auto *nameLabel = new QLabel(QStringLiteral("&Наименование:"), GroupBox1);
    DBEdit1 = new ctl::DBEdit(GroupBox1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(&DataSource);
    DBEdit1->setDataField(fields::Operation::NAME);
    nameLabel->setBuddy(DBEdit1);

    DBComboBox1 = new ctl::DBComboBox(GroupBox1);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setItems({QStringLiteral("Продажа товара"), QStringLiteral("Возврат товара")});
    DBComboBox1->setValues({QStringLiteral("S"), QStringLiteral("R")});
    DBComboBox1->setDataSource(&DataSource);
    DBComboBox1->setDataField(fields::Operation::DECREASE);

    DBNULLSpeedButton1 = new TDBNULLSpeedButton(GroupBox1);
    DBNULLSpeedButton1->setObjectName(QStringLiteral("DBNULLSpeedButton1"));
    // The short hint in the tool tip, the long one in the status bar.
    DBNULLSpeedButton1->setToolTip(QStringLiteral("Очистить"));
    DBNULLSpeedButton1->setStatusTip(QStringLiteral("Очистить поле"));
    DBNULLSpeedButton1->setDataSource(&DataSource);
    DBNULLSpeedButton1->setDataField(fields::Operation::DECREASE);
    DBNULLSpeedButton1->setControlFocused(DBComboBox1);
    // A receipt operation has no sale/return code to clear.
    DBNULLSpeedButton1->setOnActiveChanged(
        [this](QObject *, ds::DataLink *, bool &enabled) { enabled = enabled && isRemoval(); });

    auto *grid = new QGridLayout;
    grid->addWidget(DBRadioGroup1, 0, 0, 1, 3);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(DBEdit1, 1, 1, 1, 2);
    grid->addWidget(DBComboBox1, 2, 1);
    grid->addWidget(DBNULLSpeedButton1, 2, 2);
    grid->setColumnStretch(1, 1);
    GroupLayout->addLayout(grid);

    // What is shown now is the stored type: only a change by the user drops the code.
    m_type = DBRadioGroup1->value();
    // The signal is connected only afterwards, so the first state is set by hand here.
    updateDecreaseEnabled();
    connect(DBRadioGroup1, &ctl::DBRadioGroup::changed, this, &TFormOper::DBRadioGroup1Change);
}

// An empty value does not count as a removal, so the list stays disabled until a type is chosen.
bool TFormOper::isRemoval() const
{
    return DBRadioGroup1 && DBRadioGroup1->value() == kRemoval;
}

// While the record is edited with type 0 and code S, choosing 1 clears the code and disables the
// list; going back to 0 enables the list but does not bring S back. A notification with an
// unchanged value leaves the code alone.
void TFormOper::DBRadioGroup1Change()
{
    const QString type = DBRadioGroup1->value();
    if (type != m_type) {
        m_type = type;
        ds::Dataset *data = dataset();
        // Outside an editing state the field is left alone and only the enabled state follows the
        // type.
        if (data && data->isEditing()) {
            ctl::InputErrors::guard(this, [data] {
                if (ds::Field *f = data->findField(fields::Operation::DECREASE))
                    f->clear();
            });
        }
    }
    updateDecreaseEnabled();
}

void TFormOper::updateDecreaseEnabled()
{
    DBComboBox1->setEnabled(isRemoval());
    DBNULLSpeedButton1->updateEnabled();
}
