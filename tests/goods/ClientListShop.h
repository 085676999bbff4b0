#pragma once
// The shop the consignor window tests work on, written into a new database before the data
// module connects; the working date is 3 January 2025.
//   1 "Иванов Иван" (private): receipt 7 of 20.12.2024 with "Пальто" (3 in at 100, 1 sold:
//     2 left) and "Шапка" (1 in at 50, sold: none left); receipt 8 of 27.12.2024 with "Шарф"
//     (3 in at 30), "Перчатки" (no movements) and "Варежки" (1 in, returned: none left).
//   2 "ООО Ромашка" (legal entity): receipt 1 with "Стол" (1 in at 1000).
//   3 "Алексеев Петр" (private): no receipts.
//   4 "Сидоров Олег" (private): receipt 1 of 01.12.2024 with "Зонт" (1 in, returned on
//     10.12.2024), "Ремень" (1 in, returned on 21.12.2024) and "Сумка" (2 in at 500).

#include "tests/data_sql/ShopDb.h"

#include <QDate>
#include <QHash>
#include <QString>

struct ClientListShop
{
    static QDate workDate() { return QDate(2025, 1, 3); }

    // Fills the database; the ids of the goods by name and of the receipts.
    void fill(ShopDb &shop);

    QHash<QString, int> goods;
    int invoice7 = 0;
    int invoice8 = 0;
};
