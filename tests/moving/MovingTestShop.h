#pragma once
// The shop the movement dialog and quick entry tests work in: a data module over a new
// database with two consignors and their goods received before the working date (15.03.2024)
// at known prices, the shop's discount and rounding set as a test asks, and the real movement
// dialog behind the data module's movement rule.

#include "tests/data/ModuleTestBed.h"

#include <QDate>
#include <QVariantList>
#include <memory>

class MovingTestShop
{
public:
    struct Settings
    {
        QVariant discount = 0;
        int round = 2;
        QString useGoodCode = QStringLiteral("1");
    };

    MovingTestShop(const QString &name, const Settings &settings);

    ModuleTestBed &bed() { return *m_bed; }
    TDM1 &dm() { return m_bed->dm(); }
    ShopDb &shop() { return m_bed->shop(); }

    static QDate workDate() { return QDate(2024, 3, 15); }

    // Consignor 1 "Иванов": good 1 "Шуба" (5 received on 01.03 at 333.33 into the hall),
    // good 2 "Книга" (3 received at no price), good 3 "Ваза" (4 received at 100 into the
    // store room), good 4 "Нитки" (10 received at 0.3).
    // Consignor 2 "Петров": good 1 "Часы" (2 received at 50).
    int coat = 0;
    int book = 0;
    int vase = 0;
    int thread = 0;
    int watch = 0;
    int hall = 0;      // the configured department
    int storeRoom = 0; // the vase's department

    // Makes the data module's current consignor and good those of the numbers.
    void makeCurrent(int client, int number);
    // MOVING rows after the initial receipts, as "GOOD OPERATION OPDATE DEPART AMOUNT PRICE".
    QList<QVariantList> newMoves();
    int newMoveCount();

private:
    std::unique_ptr<ModuleTestBed> m_bed;
    int m_lastInitialMove = 0;
};
