// TFormClientList: what its buttons do (movements, journals, prices, payout, labels, deleting
// sold-out goods, the receipt totals and the printouts of the current receipt document), the
// consignors' order by a clicked column and the greyed goods.
#include "data/Fields.h"
#include "goods/TFormClientList.h"
#include "goods/TFormGoodDel.h"

#include "app/shell/Guarded.h"
#include "app/shell/ShowModalAndFree.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/dataset/Field.h"
#include "reports/DateToLongStr.h"
#include "ui/TDBrBitBtn.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// The wait cursor while the scope lasts.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Closes the query when the scope ends, however it ends.
class CloseAfter
{
public:
    explicit CloseAfter(ds::Dataset &dataset) : m_dataset(dataset) {}
    ~CloseAfter()
    {
        try {
            m_dataset.close();
        } catch (...) {
        }
    }
    CloseAfter(const CloseAfter &) = delete;
    CloseAfter &operator=(const CloseAfter &) = delete;

private:
    ds::Dataset &m_dataset;
};

// A money total as the totals show it: the locale's currency format and one blank. A receipt
// without lines has no sum; it shows as nothing to pay.
QString totalText(const QVariant &value)
{
    const double v = ds::Field::isNullValue(value) ? 0.0 : value.toDouble();
    return QLocale().toCurrencyString(v) + QLatin1Char(' ');
}

QVariant fieldValue(const ds::Dataset &dataset, QLatin1StringView name)
{
    if (!dataset.isActive() || dataset.isEmpty())
        return {};
    return dataset.value(name);
}

} // namespace

void TFormClientList::wireButtons()
{
    const auto link = [this](TDBrBitBtn *button, auto effect) {
        connect(button, &QPushButton::clicked, this, GuardedSlot(effect));
    };
    link(BitBtn6, [this] { BitBtn6Click(); });
    link(DBrBitBtn2, [this] { DBrBitBtn2Click(); });
    link(DBrBitBtn3, [this] { DBrBitBtn3Click(); });
    link(DBrBitBtn1, [this] { DBrBitBtn1Click(); });
    link(AddNewPrice, [this] { AddNewPriceClick(); });
    // The other parts' windows, reached through the program's services; a button whose window
    // the program lacks stays disabled.
    const auto service = [this, link](TDBrBitBtn *button, ProgramWindow window, auto effect) {
        button->setOnActiveChanged([this, window](QObject *, ds::DataLink *, bool &enabled) {
            enabled = enabled && m_dm.services() && m_dm.services()->isAvailable(window);
        });
        button->updateEnabled();
        link(button, [this, effect] {
            if (ProgramServices *services = m_dm.services())
                effect(*services);
        });
    };
    // The printouts end in the preview: without it the print buttons stay disabled.
    for (TDBrBitBtn *print : {DBrBitBtn2, DBrBitBtn3}) {
        print->setOnActiveChanged([this](QObject *, ds::DataLink *, bool &enabled) {
            enabled = enabled && m_dm.services() &&
                      m_dm.services()->isAvailable(ProgramWindow::InvoicePrint);
        });
        print->updateEnabled();
    }
    service(DBrBitBtn4, ProgramWindow::Labels, [](ProgramServices &s) { s.showLabels(); });
    service(AddPayment, ProgramWindow::Payment, [](ProgramServices &s) { s.showPayment(); });
    const auto movingDialog = [service](TDBrBitBtn *button, MovementKind kind) {
        service(button, ProgramWindow::MoveList,
                [kind](ProgramServices &s) { s.showMovingDialog(kind, false); });
    };
    movingDialog(AddIncome, MovementKind::Receipt);
    movingDialog(AddSale, MovementKind::Sale);
    movingDialog(AddReturn, MovementKind::Return);
    const auto journal = [service](TDBrBitBtn *button, JournalKind kind) {
        service(button, ProgramWindow::MoveList,
                [kind](ProgramServices &s) { s.showMoveList(kind, true); });
    };
    journal(IncomeView, JournalKind::Receipts);
    journal(SaleView, JournalKind::Sales);
    journal(ReturnView, JournalKind::Returns);
    journal(PayView, JournalKind::Payouts);
    journal(MovingView, JournalKind::AllMovements);
    service(NewPriceView, ProgramWindow::PriceList,
            [](ProgramServices &s) { s.showPriceList(true); });
}

void TFormClientList::BitBtn6Click()
{
    {
        WaitCursor wait;
        ds::StoredProc &proc = m_dm.InvSummary;
        proc.setParam(QStringLiteral("CURDATE"),
                      WorkDate.isValid() ? QVariant(WorkDate) : QVariant());
        proc.setParam(QStringLiteral("INVOICE"), fieldValue(m_dm.Invoice, fields::Invoice::INVID));
        proc.execProc();
    }
    TotalsShown = true;
    StaticText1->setText(totalText(m_dm.InvSummary.param(QStringLiteral("INVSUM"))));
    StaticText2->setText(totalText(m_dm.InvSummary.param(QStringLiteral("INVPAYSUM"))));
}

QMessageBox::StandardButton TFormClientList::askInvoiceKind(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Печать накладной"),
                    QStringLiteral("Для печати накладной с товаром на текущую дату выберите "
                                   "ДА.\r\nДля печати первоначальной накладной выберите НЕТ."),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::No
               ? QMessageBox::StandardButton(answer)
               : QMessageBox::Cancel;
}

void TFormClientList::DBrBitBtn2Click()
{
    ds::Dataset &invoice = m_dm.Invoice;
    QString number = QStringLiteral("НАКЛАДНАЯ  №  ");
    const QVariant invNumber = fieldValue(invoice, fields::Invoice::INVNUMBER);
    if (!ds::Field::isNullValue(invNumber))
        number += QString::number(invNumber.toLongLong());
    const QMessageBox::StandardButton answer = askInvoiceKind(this);
    if (answer == QMessageBox::Cancel)
        return;
    QVariant curDate;
    QDate day;
    if (answer == QMessageBox::Yes) {
        // The goods as they stand on the working date: the number carries the day.
        curDate = WorkDate.isValid() ? QVariant(WorkDate) : QVariant();
        number += QLatin1Char('-') + WorkDate.toString(QStringLiteral("MMdd"));
        day = WorkDate;
    } else {
        day = fieldValue(invoice, fields::Invoice::INVDATE).toDate();
    }
    const QString date = QStringLiteral("  ") + DateToLongStr(day) + QStringLiteral("  ");
    previewReceiptDocument(false, curDate, number, date, QStringLiteral("Накладная"));
}

void TFormClientList::DBrBitBtn3Click()
{
    // Always the receipt as it was drawn up; the report makes its own number text.
    previewReceiptDocument(true, QVariant(), QString(), QString(), QStringLiteral("Квитанция"));
}

void TFormClientList::previewReceiptDocument(bool receipt, const QVariant &curDate,
                                             const QString &numberText, const QString &dateText,
                                             const QString &title)
{
    ds::SqlQuery &query = m_dm.InvoiceRep;
    query.close();
    CloseAfter closeQuery(query);
    query.setParam(QStringLiteral("Invoice"), fieldValue(m_dm.Invoice, fields::Invoice::INVID));
    query.setParam(QStringLiteral("CurDate"), curDate);
    query.open();
    if (ProgramServices *services = m_dm.services())
        services->previewInvoice(InvoicePrintout{receipt, numberText, dateText, title});
}

void TFormClientList::DBrBitBtn1Click()
{
    ShowModalAndFree(new TFormGoodDel(this, m_dm));
}

void TFormClientList::AddNewPriceClick()
{
    // The data module opens the price dialog for the new record.
    if (m_dm.Price.isActive())
        m_dm.Price.append();
}

void TFormClientList::DBGrid1TitleClick(int column, ds::Field *field)
{
    // Only stored columns give an order the server can read in.
    if (!field || !field->isData())
        return;
    Guarded([&] {
        m_dm.Client.setIndexFieldNames(field->name());
        DBGrid1->setSortMarker(column, Qt::AscendingOrder);
    });
}

void TFormClientList::DBGrid3ApplyCellAttribute(TrDBGrid *grid, ds::Field *field,
                                                TrCellCanvas &canvas, TrGridDrawState state)
{
    Q_UNUSED(field);
    Q_UNUSED(state);
    // Nothing left on the working date (no figure counts as nothing): greyed.
    const QVariant amount = canvas.value(fields::Good::Amount);
    const double left = ds::Field::isNullValue(amount) ? 0.0 : amount.toDouble();
    if (left <= 0)
        canvas.background = grid->palette().color(QPalette::Button);
}
