/*
 * Builds the settings form for one configuration row and binds each input to a column of it
 * through the inherited DataSource. The constructor creates and places the controls, while
 * spinEdit and addLookup carry the repeated set-up. The base class does the saving in its
 * BitBtn1Click, and the override here then reads the row again.
 */
#include "app/dict/TFormConfig.h"

#include "app/shell/LabelFor.h"
#include "data/Fields.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/FigureWidth.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"
#include "ui/TDBNULLSpeedButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The characters of codes 128 to 255 in Windows-1251, the code page of the shop's texts
// (0x98 has no character there and stands for itself).
const char16_t kUpperHalf[] =
    u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\u0098™љ›њќћџ\u00a0ЎўЈ¤Ґ¦§Ё©Є«¬\u00ad®Ї°±Ііґµ¶·ё№є»јЅѕї"
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

// maxLength must leave room for the longest value of the range, sign included: -10000 takes 6
// characters, 100 and -10 take 3.
ctl::DBSpinEdit *spinEdit(QWidget *parent, ds::DataSource *source, const QString &field,
                          int minimum, int maximum, int step, int maxLength)
{
    auto *edit = new ctl::DBSpinEdit(parent);
    edit->setDataSource(source);
    edit->setDataField(field);
    edit->setRange(minimum, maximum);
    edit->setIncrement(step);
    edit->setMaxLength(maxLength);
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

// Gives one-character strings for the codes 32 to 255 in order: 96 from the first loop and 128
// from the table, 224 together. The index is therefore the code minus 32: the blank is item 0 and
// the Latin "A", code 65, is item 33.
QStringList TFormConfig::separatorItems()
{
    QStringList items;
    items.reserve(224);
    for (int code = 32; code < 128; ++code)
        items << QString(QChar(code));
    // The string view ends at the terminating null. Looping over the array itself would add that
    // null as one more item.
    for (char16_t c : std::u16string_view(kUpperHalf))
        items << QString(QChar(c));
    return items;
}

TFormConfig::TFormConfig(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Конфигурация"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormConfig"));
    // Four columns: caption, control, unit text, and a last one that takes the spare width. Wide
    // rows span them.
    auto *top = new QGridLayout;
    GroupLayout->addLayout(top);

    DBEdit1 = new ctl::DBEdit(GroupBox1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(&DataSource);
    DBEdit1->setDataField(fields::Config::OWNER);
    top->addWidget(LabelFor(QStringLiteral("&Владелец базы данных:"), DBEdit1, GroupBox1), 0, 0);
    top->addWidget(DBEdit1, 0, 1, 1, 3);
    // The shop's name shown whole: as wide as it is, at least 48 letters, at most the 80 the
    // column holds.
    {
        const QChar letter(0x043E);
        // This sample stands when the table is closed, the column is absent or the name is
        // narrower.
        QString widest(48, letter);
        if (ds::Dataset *d = DataSource.dataset();
            d && d->isActive() && d->findField(QStringLiteral("OWNER")))
            if (const QString owner = d->fieldByName(QStringLiteral("OWNER"))->asString();
                ctl::FigureWidth(DBEdit1, owner) > ctl::FigureWidth(DBEdit1, widest))
                widest = owner;
        // The width is held between the two samples: a name as wide as 20 letters gets the room of
        // 48, one of 60 gets 60, and one of 100 is limited to 80.
        DBEdit1->setMinimumWidth(qMin(ctl::FigureWidth(DBEdit1, widest),
                                      ctl::FigureWidth(DBEdit1, QString(80, letter))));
    }

    // The defaults of new records.
    GroupBox2 = new QGroupBox(QStringLiteral(" Значения по умолчанию "), GroupBox1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *defaults = new QGridLayout(GroupBox2);
    top->addWidget(GroupBox2, 1, 0, 1, 4);

    GroupBox3 = new QGroupBox(QStringLiteral(" Операции "), GroupBox2);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto *ops = new QGridLayout(GroupBox3);
    // Each call pairs the lookup field that the combo shows with the key column that the clear
    // button empties.
    DBLookupCombo1 = addLookup(GroupBox3, ops, 0, QStringLiteral("&Любая:"),
                               fields::Config::OperLookup, fields::Config::OPERATION);
    DBLookupCombo2 = addLookup(GroupBox3, ops, 1, QStringLiteral("&Поступление:"),
                               fields::Config::QOILookup, fields::Config::QOPINCOME);
    DBLookupCombo3 = addLookup(GroupBox3, ops, 2, QStringLiteral("Про&дажа:"),
                               fields::Config::QOSLookup, fields::Config::QOPSALE);
    DBLookupCombo4 = addLookup(GroupBox3, ops, 3, QStringLiteral("Во&зврат:"),
                               fields::Config::QORLookup, fields::Config::QOPRETURN);
    defaults->addWidget(GroupBox3, 0, 0, 1, 3);

    // Four lookups exist by now, so these two get the numbers 5 and 6. A call inserted further up
    // would shift the object names of those after it.
    DBLookupCombo5 = addLookup(GroupBox2, defaults, 1, QStringLiteral("&Единица измерения:"),
                               fields::Config::MeasureLookup, fields::Config::MEASURE);
    DBLookupCombo6 = addLookup(GroupBox2, defaults, 2, QStringLiteral("&Отдел:"),
                               fields::Config::DepartLookup, fields::Config::DEPART);

    DBSpinEdit1 = spinEdit(GroupBox2, &DataSource, fields::Config::INTEREST, 0, 100, 5, 3);
    DBSpinEdit1->setObjectName(QStringLiteral("DBSpinEdit1"));
    defaults->addWidget(LabelFor(QStringLiteral("П&роцент комиссионных:"), DBSpinEdit1, GroupBox2),
                        3, 0);
    defaults->addWidget(DBSpinEdit1, 3, 1, Qt::AlignLeft);

    DBEdit2 = new ctl::DBEdit(GroupBox2);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setDataSource(&DataSource);
    DBEdit2->setDataField(fields::Config::PURPOSE);
    defaults->addWidget(LabelFor(QStringLiteral("Ос&нование в накладной:"), DBEdit2, GroupBox2), 4,
                        0);
    defaults->addWidget(DBEdit2, 4, 1, 1, 2);

    DBCheckBox1 = new ctl::DBCheckBox(
        QStringLiteral("&Текущая дата в перечне находящихся в наличии товаров"), GroupBox2);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setDataSource(&DataSource);
    DBCheckBox1->setDataField(fields::Config::AMOUNTREPTODAY);
    defaults->addWidget(DBCheckBox1, 5, 0, 1, 3);
    defaults->setColumnStretch(1, 1);

    // The goods' codes and numbers, the sale prices.
    DBComboBox1 = new ctl::DBComboBox(GroupBox1);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    // The list is filled before the field is bound, so the stored separator has items to be
    // matched against.
    DBComboBox1->setItems(separatorItems());
    DBComboBox1->setMaxVisibleItems(8);
    DBComboBox1->setDataSource(&DataSource);
    DBComboBox1->setDataField(fields::Config::CODEDELIM);
    top->addWidget(LabelFor(QStringLiteral("Разделитель ме&жду кодами комитента и товара:"),
                            DBComboBox1, GroupBox1),
                   2, 0);
    top->addWidget(DBComboBox1, 2, 1, Qt::AlignLeft);
    // A separator that is none of the list's shows the first item, the blank.
    if (DBComboBox1->value().isEmpty() && DBComboBox1->count() > 0)
        DBComboBox1->QComboBox::setCurrentIndex(0);

    DBCheckBox2 = new ctl::DBCheckBox(QStringLiteral("&Использовать коды товаров"), GroupBox1);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox2->setDataSource(&DataSource);
    DBCheckBox2->setDataField(fields::Config::USEGOODCODE);
    top->addWidget(DBCheckBox2, 3, 0, 1, 4);

    DBRadioGroup1 = new ctl::DBRadioGroup(QStringLiteral(" Новый номер товара "), GroupBox1);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setColumns(2);
    DBRadioGroup1->setItems({QStringLiteral("Последний"), QStringLiteral("Свободный")});
    // Values and captions are matched by position: "Последний" stores 0 and "Свободный" stores 1.
    // Both lists must keep the same length and order.
    DBRadioGroup1->setValues({QStringLiteral("0"), QStringLiteral("1")});
    DBRadioGroup1->setDataSource(&DataSource);
    DBRadioGroup1->setDataField(fields::Config::NUMCALCMETHOD);
    top->addWidget(DBRadioGroup1, 4, 0, 1, 4);

    // The lower limit lies below zero, so a negative discount, which raises the price, can be
    // entered; the upper limit is the full 100 percent.
    DBSpinEdit2 = spinEdit(GroupBox1, &DataSource, fields::Config::DISCOUNT, -10000, 100, 5, 6);
    DBSpinEdit2->setObjectName(QStringLiteral("DBSpinEdit2"));
    top->addWidget(LabelFor(QStringLiteral("&Скидка на все товары:"), DBSpinEdit2, GroupBox1), 5,
                   0);
    top->addWidget(DBSpinEdit2, 5, 1);
    top->addWidget(new QLabel(QStringLiteral("%"), GroupBox1), 5, 2);

    DBSpinEdit3 = spinEdit(GroupBox1, &DataSource, fields::Config::ROUND, -10, 10, 1, 3);
    DBSpinEdit3->setObjectName(QStringLiteral("DBSpinEdit3"));
    top->addWidget(LabelFor(QStringLiteral("Округлять цены до:"), DBSpinEdit3, GroupBox1), 6, 0);
    top->addWidget(DBSpinEdit3, 6, 1);
    top->addWidget(new QLabel(QStringLiteral("знаков"), GroupBox1), 6, 2);
    top->setColumnStretch(3, 1);
}

// Adds one row of caption, lookup combo and clear button to the grid and returns the combo.
// lookupField and keyField must belong to the same setting, or the button would clear a different
// one from that shown beside it. The button is kept in ClearButtons, whose size serves as the row
// counter for names.
ctl::DBLookupCombo *TFormConfig::addLookup(QWidget *parent, QGridLayout *grid, int row,
                                           const QString &label, const QString &lookupField,
                                           const QString &keyField)
{
    auto *combo = new ctl::DBLookupCombo(parent);
    // The number is taken before the new button is appended, so the combo and the button of one
    // call share it: the third call makes DBLookupCombo3 and DBNULLSpeedButton3.
    combo->setObjectName(QStringLiteral("DBLookupCombo%1").arg(ClearButtons.size() + 1));
    combo->setEmptyText(QStringLiteral("(нет)"));
    combo->setMaxVisibleItems(8);
    combo->setDataSource(&DataSource);
    combo->setDataField(lookupField);
    combo->setMinimumWidth(200);

    auto *clear = new TDBNULLSpeedButton(parent);
    clear->setObjectName(QStringLiteral("DBNULLSpeedButton%1").arg(ClearButtons.size() + 1));
    // The short hint in the tool tip, the long one in the status bar.
    clear->setToolTip(QStringLiteral("Очистить"));
    clear->setStatusTip(QStringLiteral("Очистить поле"));
    clear->setDataSource(&DataSource);
    clear->setDataField(keyField);
    clear->setControlFocused(combo);
    // Appended only after both names are set; doing it earlier would give the button a higher
    // number than its combo.
    ClearButtons << clear;

    grid->addWidget(LabelFor(label, combo, parent), row, 0);
    grid->addWidget(combo, row, 1);
    grid->addWidget(clear, row, 2);
    return combo;
}

// Lets the base class handle the button and rereads the row afterwards. If the base handler
// throws, the refresh is skipped and the exception passes on.
void TFormConfig::BitBtn1Click()
{
    // Noted before the base handler runs, because saving ends the editing state and it could not
    // be told afterwards. With no edit under way there is nothing new to reread. The dataset is
    // tested again later, as it may have been closed in between.
    const bool wasEditing = dataset() && dataset()->isEditing();
    TFormDBBlank::BitBtn1Click();
    // Everything that reads the settings sees the saved row.
    if (wasEditing && dataset() && dataset()->isActive())
        dataset()->refresh();
}
