/*
 * Builds a record dialog with one labelled edit, bound to the unit's name field through the
 * DataSource inherited from the base class.
 */
#include "app/dict/TFormMeasure.h"

#include "data/Fields.h"
#include "platform/controls/DBEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

TFormMeasure::TFormMeasure(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Единица измерения"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormMeasure"));
    auto *label = new QLabel(QStringLiteral("&Обозначение:"), GroupBox1);
    DBEdit1 = new ctl::DBEdit(GroupBox1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(&DataSource);
    DBEdit1->setDataField(fields::Measure::NAME);
    // The field is a string of 10; the edit holds no more whatever the field says.
    DBEdit1->setMaxLength(10);
    // The ampersand in the label's text marks an Alt shortcut, which moves the focus to this
    // buddy.
    label->setBuddy(DBEdit1);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(DBEdit1, 1);
    GroupLayout->addLayout(row);
}
