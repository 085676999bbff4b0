/*
 * Builds a small consignment shop in a test bed and lets the settlement tests check it from
 * outside: paid and owed amounts come from direct SQL, and prepared reports are flattened into
 * text lines. The constructor fills the database first and connects the data module last.
 * ModalResponder works from a timer, so it has to exist before the command that opens a window;
 * its poll() answers message boxes and turns a finished preview into lines through ReportLines().
 */
#include "tests/settle/SettleShop.h"

#include "data/RoundMoney.h"
#include "platform/report/PageItem.h"
#include "platform/report/PreparedPage.h"
#include "platform/report/PreparedReport.h"
#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <map>

SettleShop::SettleShop(const QString &name) : m_bed(std::make_unique<ModuleTestBed>(name))
{
    ShopDb &db = shop();
    db.addClient(1, QStringLiteral("Иванов"));
    db.addClient(2, QStringLiteral("Петров"));
    db.addClient(3, QStringLiteral("Сидоров"));
    const QDate received(2002, 3, 1);
    const int inv1 = db.addInvoice(1, 1, received);
    const int inv2 = db.addInvoice(2, 1, received);
    const int inv3 = db.addInvoice(3, 1, received);
    const int kettle = db.addGood(1, inv1, 1, QStringLiteral("Чайник"), 15);
    const int iron = db.addGood(1, inv1, 2, QStringLiteral("Утюг"), 15);
    const int cup = db.addGood(1, inv1, 3, QStringLiteral("Чашка"), 15);
    const int table = db.addGood(2, inv2, 1, QStringLiteral("Стол"), 20);
    const int vase = db.addGood(3, inv3, 1, QStringLiteral("Ваза"), 10);
    const int depart = db.mainDepart();
    db.addMove(kettle, db.receiptOp(), received, depart, 10, 100);
    db.addMove(iron, db.receiptOp(), received, depart, 5, 200);
    db.addMove(cup, db.receiptOp(), received, depart, 5, 33.33);
    db.addMove(table, db.receiptOp(), received, depart, 1, 50);
    db.addMove(vase, db.receiptOp(), received, depart, 2, 70);
    // The ids of the sales are kept so that tests can name them. The vase gets a receipt but no
    // sale, which leaves consignor 3 with goods and nothing owed.
    kettleSale = db.addMove(kettle, db.saleOp(), QDate(2002, 4, 10), depart, 2, 100);
    ironSale = db.addMove(iron, db.saleOp(), QDate(2002, 8, 5), depart, 3, 200);
    cupSale = db.addMove(cup, db.saleOp(), QDate(2002, 7, 12), depart, 3, 33.33);
    tableSale = db.addMove(table, db.saleOp(), QDate(2002, 6, 20), depart, 1, 50);
    db.exec(QStringLiteral("update CONFIG set OWNER = ?"),
            {QStringLiteral("Комиссионный магазин \"Ромашка\"")});
    m_bed->connect(workDate());
}

void SettleShop::makeCurrent(int client)
{
    dm().Client.locate(QStringLiteral("ID"), client);
}

QStringList SettleShop::paidSales()
{
    QStringList out;
    for (const QVariantList &r :
         shop().query(QStringLiteral("select MOVID, PAYDATE, PAYSUM from MOVING where PAYDATE is "
                                     "not null order by MOVID")))
        out << QStringLiteral("%1 %2 %3")
                   .arg(r.at(0).toInt())
                   .arg(r.at(1).toDate().toString(QStringLiteral("dd.MM.yyyy")))
                   .arg(r.at(2).toDouble());
    return out;
}

// A sale's AMOUNT is negative, hence the minus sign. Rounding each share before adding matters: 3
// cups at 33.33 less 15 % give 84.9915, which counts as 84.99. With nothing paid, consignor 1 is
// owed 170 + 510 + 84.99 = 764.99 on 31.08.2002. A sale paid on 30.08 is still owed on 29.08 but
// no longer on 30.08.
double SettleShop::owedFromMovements(int client, const QDate &day)
{
    double owed = 0;
    for (const QVariantList &r : shop().query(
             QStringLiteral("select M.AMOUNT, M.PRICE, G.INTEREST, G.CLIENT from MOVING M "
                            "join GOOD G on G.GOODID = M.GOOD join OPERATION O on O.OPID = "
                            "M.OPERATION where O.DECREASE = 'S' and M.OPDATE <= ? and "
                            "(M.PAYDATE is null or M.PAYDATE > ?)"),
             {day, day})) {
        if (client != 0 && r.at(3).toInt() != client)
            continue;
        owed +=
            RoundMoney(-r.at(0).toDouble() * r.at(1).toDouble() * (100 - r.at(2).toInt()) / 100.0);
    }
    return RoundMoney(owed);
}

QStringList ReportLines(const report::PreparedReport &report)
{
    QStringList lines;
    for (int p = 0; p < report.pageCount(); ++p) {
        std::map<int, std::vector<const report::TextItem *>> rows; // by top in half millimetres
        for (const report::TextItem *t : report.page(p)->textItems()) {
            // Tops of 10.2 and 10.3 mm become keys 20 and 21, so the neighbouring keys are tried
            // before a new row is opened. A row keeps the key of its first item: after 20 has
            // taken in a 21, a 22 starts a row of its own instead of stretching the first one.
            const int top = int(t->rect.top() * 2 + 0.5);
            auto near = rows.find(top);
            if (near == rows.end())
                near = rows.find(top - 1);
            if (near == rows.end())
                near = rows.find(top + 1);
            if (near == rows.end())
                near = rows.emplace(top, std::vector<const report::TextItem *>{}).first;
            near->second.push_back(t);
        }
        for (auto &[top, items] : rows) {
            std::sort(items.begin(), items.end(),
                      [](auto *a, auto *b) { return a->rect.left() < b->rect.left(); });
            QStringList texts;
            for (const report::TextItem *t : items) {
                const QString text = t->resolvedText(report.pageCount()).trimmed();
                // Empty texts are dropped without leaving a gap, so the position of a text in the
                // joined line is not its column number.
                if (!text.isEmpty())
                    texts << text;
            }
            if (!texts.isEmpty())
                lines << texts.join(QStringLiteral(" | "));
        }
    }
    return lines;
}

ModalResponder::ModalResponder()
{
    // The timer also fires in the nested event loop of a modal exec(), which is how poll() gets to
    // run while the test is blocked inside the command.
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalResponder::poll);
    m_timer.start();
}

void ModalResponder::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
        QString icon;
        switch (box->icon()) {
        case QMessageBox::Critical:
            icon = QStringLiteral("error");
            break;
        case QMessageBox::Question:
            icon = QStringLiteral("question");
            break;
        case QMessageBox::Warning:
            icon = QStringLiteral("warning");
            break;
        default:
            icon = QStringLiteral("information");
            break;
        }
        seen << icon + QStringLiteral(": ") + box->text();
        // Each box uses up one answer, even one that has just an OK button, so a list meant for a
        // later question has to count the boxes before it.
        const bool yes = answers.isEmpty() ? true : answers.takeFirst();
        if (QAbstractButton *b = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
            b->click();
        else if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
        return;
    }
    TrNewQRPreview *preview = TrNewQRPreview::existing();
    if (!preview || !preview->isVisible())
        return;
    // While the report is still being made, the tick ends here and a later one tries again.
    PreviewReport *report = preview->currentReport();
    if (!report || !report->isFinished())
        return;
    seen << QStringLiteral("preview");
    // Title and lines are copied before close(), so the test can read them once the preview is
    // gone.
    previewTitle = report->title();
    if (report->prepared())
        previewLines = ReportLines(*report->prepared());
    if (onPreview)
        onPreview(preview);
    preview->close();
}
