#pragma once
// The shop the settlement tests work in, on the working date 31.08.2002 (percent, received on
// 01.03.2002, sold):
//   1 "Иванов":  1 "Чайник" 15 %, 10 at 100, 2 sold on 10.04.2002 (200 / 170 / 30);
//                2 "Утюг" 15 %, 5 at 200, 3 sold on 05.08.2002 (600 / 510 / 90);
//                3 "Чашка" 15 %, 5 at 33,33, 3 sold on 12.07.2002 (99,99 / 84,99 / 15);
//   2 "Петров":  1 "Стол" 20 %, 1 at 50, sold on 20.06.2002 (50 / 40 / 10);
//   3 "Сидоров": 1 "Ваза" 10 %, 2 at 70, nothing sold.
// Besides: the prepared report's lines as text and a responder to the modal windows that a
// command opens (message boxes and the report preview).

#include "tests/data/ModuleTestBed.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace report {
class PreparedReport;
}

class SettleShop
{
public:
    explicit SettleShop(const QString &name);

    ModuleTestBed &bed() { return *m_bed; }
    TDM1 &dm() { return m_bed->dm(); }
    ShopDb &shop() { return m_bed->shop(); }
    static QDate workDate() { return QDate(2002, 8, 31); }

    int kettleSale = 0;
    int ironSale = 0;
    int cupSale = 0;
    int tableSale = 0;

    // Makes the data module's current consignor the one of the number.
    void makeCurrent(int client);
    // The paid sales as "MOVID dd.MM.yyyy PAYSUM", in MOVID order, read with SQL of its own.
    QStringList paidSales();
    // What the consignor (0: all) is owed on the day, summed from the movements with SQL of
    // the test's own: the unpaid (or later paid) sales' shares, each rounded to the kopeck.
    double owedFromMovements(int client, const QDate &day);

private:
    std::unique_ptr<ModuleTestBed> m_bed;
};

// Every printed line of a prepared report: the texts of a row (tops within half a millimetre)
// from left to right, joined by " | ", page after page.
QStringList ReportLines(const report::PreparedReport &report);

// Answers the modal windows that appear while it lives: message boxes are written to seen as
// "<icon>: <text>" ("error", "question", "warning", "information") and answered with the next
// of answers (Yes when none is left; OK for a box without Yes); the report preview is written
// as "preview", its lines are kept in previewLines once it is made, and it is closed.
class ModalResponder : public QObject
{
    Q_OBJECT

public:
    ModalResponder();

    QStringList seen;
    QList<bool> answers; // Yes / No to the questions, first first
    QStringList previewLines;
    QString previewTitle;
    // Called with the preview before it is closed (for saving it, for instance).
    std::function<void(QWidget *preview)> onPreview;

private:
    void poll();

    QTimer m_timer;
};
