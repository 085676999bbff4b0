#pragma once
// The shop the movement journal tests work in: a data module over a new database with two
// consignors (a person and a firm), their receipts and goods, movements before and on the
// working date 20.12.2026 (receipts, sales by two sale operations, a return, a write-off, a
// paid-out sale), and a main frame for the journal window.

#include "tests/data/ModuleTestBed.h"

#include <QDate>
#include <QList>
#include <memory>

class TMainFormMDI;

class MoveListTestShop
{
public:
    explicit MoveListTestShop(const QString &name);
    ~MoveListTestShop();

    ModuleTestBed &bed() { return *m_bed; }
    TDM1 &dm() { return m_bed->dm(); }
    ShopDb &shop() { return m_bed->shop(); }
    TMainFormMDI &frame() { return *m_frame; }

    static QDate workDate() { return QDate(2026, 12, 20); }

    // Consignor 1 "Иванов Иван" (a person): receipt 1 of 01.12.2026 with good 1 "Пальто"
    // (5 received, sold 1 on 15.12, paid out on the working day, 1 returned on 16.12, 2 sold
    // on the working day),
    // receipt 2 of 10.12.2026 with good 2 "Шапка" (3 received into the store room, 1 returned
    // on the working day). Consignor 2 "ООО Ромашка" (a firm): receipt 1 of 05.12.2026 with
    // good 1 "Стол" (2 received, 1 sold at a discount on the working day, 1 written off on
    // 18.12).
    int coat = 0;
    int hat = 0;
    int table = 0;
    int store = 0;        // the second department, "Склад"
    int discountSale = 0; // the second sale operation "Продажа со скидкой"
    QList<int> coatMoves; // in date order
    QList<int> hatMoves;
    QList<int> tableMoves;

    // Makes the data module's current consignor and good those of the numbers.
    void makeCurrent(int client, int number);
    // MOVIDs of the rows Moving shows now, in its order (the current record is kept).
    QList<int> shownMoves();
    // MOVIDs of MOVING rows meeting an SQL condition, in date and key order.
    QList<int> movesWhere(const QString &condition, const QVariantList &params = {});

private:
    std::unique_ptr<ModuleTestBed> m_bed;
    std::unique_ptr<TMainFormMDI> m_frame;
};
