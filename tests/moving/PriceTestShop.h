#pragma once
// The shop the price tests work in: a data module over a new database with two consignors,
// their goods received with first prices, repricings before and on the working date
// (15.03.2024), and the price dialog registered with the data module.

#include "tests/data/ModuleTestBed.h"

#include <QDate>
#include <memory>

class PriceTestShop
{
public:
    explicit PriceTestShop(const QString &name);

    ModuleTestBed &bed() { return *m_bed; }
    TDM1 &dm() { return m_bed->dm(); }
    ShopDb &shop() { return m_bed->shop(); }

    static QDate workDate() { return QDate(2024, 3, 15); }

    // Consignor 1 "Иванов": good 1 "Чайник" (5 received on 01.03 at 100, repriced 110 on 10.03
    // and 120 on the working date) and good 2 "Утюг" (2 received on the working date at 200).
    // Consignor 2 "Петров": good 1 "Стол" (1 received on 01.03 at 50).
    int kettle = 0;
    int iron = 0;
    int table = 0;
    QString unitName;

    // Makes the data module's current consignor and good those of the numbers.
    void makeCurrent(int client, int number);
    // PRICE rows of a good as "date price kind" texts in date order.
    QStringList priceRows(int good);
    int priceCount();

private:
    std::unique_ptr<ModuleTestBed> m_bed;
};
