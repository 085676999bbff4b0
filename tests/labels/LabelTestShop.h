#pragma once
// The shop the label tests work in: a data module over a new database with two consignors and
// their goods (codes 1-1, 1-2, 2-1), a producer for the first good only, the shop's standard
// label style and text style, and the working date 15.03.2024.

#include "tests/data/ModuleTestBed.h"

#include <QDate>
#include <QVariantMap>
#include <memory>

class LabelTestShop
{
public:
    explicit LabelTestShop(const QString &name);

    TDM1 &dm() { return m_bed->dm(); }
    ShopDb &shop() { return m_bed->shop(); }
    ModuleTestBed &bed() { return *m_bed; }

    static QDate workDate() { return QDate(2024, 3, 15); }

    // Consignor 1 "Иванов": "Чайник" (code 1-1, article "А-7", producer "Заря") and "Утюг"
    // (code 1-2, no article, no producer). Consignor 2 "Петров": "Стол" (code 2-1).
    int kettle = 0;
    int iron = 0;
    int table = 0;

    // Received on the day at the price.
    void receive(int good, double amount, double price, const QDate &day = workDate());
    // Changes the standard label style (column = value) and reads it again.
    void setStyle(const QVariantMap &values);
    void setCode(int good, const QString &code);

private:
    std::unique_ptr<ModuleTestBed> m_bed;
};
