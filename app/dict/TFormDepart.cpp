/*
 * Builds a record dialog with a single edit and words its caption by the table being edited. The
 * constructor hands the base class a title template, and every show event then swaps the
 * placeholder for the matching noun.
 */
#include "app/dict/TFormDepart.h"

#include "data/Fields.h"
#include "platform/controls/DBEdit.h"
#include "platform/dataset/SqlTable.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kTemplate = QStringLiteral("XXX");

} // namespace

TFormDepart::TFormDepart(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, kTemplate, {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormDepart"));
    auto *label = new QLabel(QStringLiteral("&Наименование:"), GroupBox1);
    DBEdit1 = new ctl::DBEdit(GroupBox1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(&DataSource);
    DBEdit1->setDataField(fields::Depart::NAME);
    DBEdit1->setMinimumWidth(300);
    label->setBuddy(DBEdit1);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(DBEdit1, 1);
    GroupLayout->addLayout(row);
}

void TFormDepart::FormActivate()
{
    const auto *table = qobject_cast<const ds::SqlTable *>(dataset());
    // A missing dataset, or one that is not an SqlTable, leaves table null and so takes the
    // producer wording.
    const bool depart =
        table && table->tableName().compare(QStringLiteral("DEPART"), Qt::CaseInsensitive) == 0;
    QString caption = windowTitle();
    // Once replaced, the placeholder is gone, so a repeated show finds nothing to change.
    caption.replace(kTemplate, depart ? QStringLiteral("Отдел") : QStringLiteral("Производитель"));
    setWindowTitle(caption);
}

void TFormDepart::showEvent(QShowEvent *event)
{
    TFormDBBlank::showEvent(event);
    FormActivate();
}
