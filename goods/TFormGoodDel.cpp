/*
 * Asks for a date and deletes the current consignor's goods with zero stock on it through one
 * stored procedure. The click handler takes the typed date, fills the procedure's parameters and
 * runs it. On success it refreshes the open datasets, closes the dialog and reports the counts the
 * procedure left in its output parameters.
 */
#include "goods/TFormGoodDel.h"

#include "app/shell/AppMessageBox.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "db/DBFunctions.h"
#include "platform/controls/DateEdit.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormGoodDel::TFormGoodDel(QWidget *owner, TDM1 &dm)
    : TFormAction(owner, QStringLiteral("Удаление товаров")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormGoodDel"));
    BitBtn1->setText(QStringLiteral("OK"));
    Label1 = new QLabel(
        QStringLiteral("Будут удалены все товары текущего комитента, имеющие нулевой остаток на"),
        GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    DateEdit1 = new ctl::DateEdit(GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setDate(WorkDate);
    Label1->setBuddy(DateEdit1);
    GroupLayout->addWidget(Label1);
    GroupLayout->addWidget(DateEdit1);
    setMinimumWidth(360);
    DateEdit1->setFocus();
}

void TFormGoodDel::BitBtn1Click()
{
    // What was typed is taken first; a text that is no date stays for correction.
    if (!DateEdit1->commit())
        return;
    const QDate day = DateEdit1->date();
    if (!day.isValid()) {
        // Thrown before accept() or reject(), so the dialog stays open with the focus on the date.
        DateEdit1->setFocus();
        throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                        QStringLiteral("Введите дату."));
    }
    ds::StoredProc &proc = m_dm.NULLGoodDelete;
    // A closed or empty consignor dataset gives an invalid QVariant, so CLIENT is then passed
    // without a value.
    const QVariant client = m_dm.Client.isActive() && !m_dm.Client.isEmpty()
                                ? m_dm.Client.value(fields::Client::ID)
                                : QVariant();
    // The parameters are set inside the try as well, so a failure there closes the dialog just
    // like a failing call.
    try {
        proc.setParam(QStringLiteral("CLIENT"), client);
        proc.setParam(QStringLiteral("DELDATE"), day);
        ExecProcInTransaction([&proc](sql::Transaction &tr) { proc.execProc(tr); }, m_dm.Tarn);
    } catch (...) {
        // Rolled back by now; the error is reported once the dialog has gone.
        reject();
        throw;
    }
    // Closed datasets are skipped. The casts give the braced list the single element type it
    // needs.
    for (ds::Dataset *d :
         {static_cast<ds::Dataset *>(&m_dm.Good), static_cast<ds::Dataset *>(&m_dm.Moving),
          static_cast<ds::Dataset *>(&m_dm.Price)})
        if (d->isActive())
            d->refresh();
    // Reads an output parameter of the finished call; a null counts as 0, so the message always
    // has a number.
    const auto count = [&proc](const char *name) {
        const QVariant v = proc.param(QLatin1String(name));
        return ds::Field::isNullValue(v) ? 0 : v.toInt();
    };
    // Closing comes first, so the message appears after the dialog has been accepted. The counts
    // are still readable because the procedure belongs to the data module.
    accept();
    // What stayed and why: a good with unpaid sales stays for the payout.
    AppMessageBox(QStringLiteral("Удалено товаров: %1.\n"
                                 "Оставлено товаров с невыплаченными продажами: %2.\n"
                                 "Оставлено товаров с движениями после %3: %4.")
                      .arg(count("DELETED"))
                      .arg(count("KEPTUNPAID"))
                      .arg(day.toString(QStringLiteral("dd.MM.yyyy")))
                      .arg(count("KEPTLATER")),
                  QMessageBox::Information);
}
