/*
 * Writes four consignors with their receipts, goods and stock movements through ShopDb and keeps
 * the ids that tests look up later. The calls follow the dependencies: a consignor comes before
 * its receipts, a receipt before its goods and a good before its movements, because the later
 * calls take the earlier ids. The operation and department ids are asked from ShopDb first and
 * reused throughout.
 */
#include "tests/goods/ClientListShop.h"

void ClientListShop::fill(ShopDb &shop)
{
    const int in = shop.receiptOp();
    const int sale = shop.saleOp();
    const int back = shop.returnOp();
    const int depart = shop.mainDepart();
    // Adds a good and files its id under its name. Names must stay unique across the shop, since a
    // repeated one would replace the earlier id.
    const auto good = [&](int client, int invoice, int number, const QString &name, int interest) {
        goods.insert(name, shop.addGood(client, invoice, number, name, interest));
        return goods.value(name);
    };

    shop.addClient(1, QStringLiteral("Иванов Иван"), QStringLiteral("1"));
    invoice7 = shop.addInvoice(1, 7, QDate(2024, 12, 20));
    invoice8 = shop.addInvoice(1, 8, QDate(2024, 12, 27));
    int g = good(1, invoice7, 1, QStringLiteral("Пальто"), 20);
    shop.addMove(g, in, QDate(2024, 12, 20), depart, 3, 100);
    // Amounts are positive for sales as well; the operation gives the direction, so 3 in and 1
    // sold leave 2.
    shop.addMove(g, sale, QDate(2024, 12, 28), depart, 1, 100);
    g = good(1, invoice7, 2, QStringLiteral("Шапка"), 10);
    shop.addMove(g, in, QDate(2024, 12, 20), depart, 1, 50);
    shop.addMove(g, sale, QDate(2024, 12, 21), depart, 1, 50);
    g = good(1, invoice8, 3, QStringLiteral("Шарф"), 20);
    shop.addMove(g, in, QDate(2024, 12, 27), depart, 3, 30);
    good(1, invoice8, 4, QStringLiteral("Перчатки"), 20);
    g = good(1, invoice8, 5, QStringLiteral("Варежки"), 20);
    shop.addMove(g, in, QDate(2024, 12, 27), depart, 1, 20);
    shop.addMove(g, back, QDate(2024, 12, 29), depart, 1, 20);

    shop.addClient(2, QStringLiteral("ООО Ромашка"), QStringLiteral("0"));
    const int table = shop.addInvoice(2, 1, QDate(2024, 12, 25));
    g = good(2, table, 1, QStringLiteral("Стол"), 15);
    shop.addMove(g, in, QDate(2024, 12, 25), depart, 1, 1000);

    shop.addClient(3, QStringLiteral("Алексеев Петр"), QStringLiteral("1"));

    shop.addClient(4, QStringLiteral("Сидоров Олег"), QStringLiteral("1"));
    const int fourth = shop.addInvoice(4, 1, QDate(2024, 12, 1));
    g = good(4, fourth, 1, QStringLiteral("Зонт"), 20);
    shop.addMove(g, in, QDate(2024, 12, 1), depart, 1, 300);
    shop.addMove(g, back, QDate(2024, 12, 10), depart, 1, 300);
    g = good(4, fourth, 2, QStringLiteral("Ремень"), 20);
    shop.addMove(g, in, QDate(2024, 12, 1), depart, 1, 200);
    shop.addMove(g, back, QDate(2024, 12, 21), depart, 1, 200);
    g = good(4, fourth, 3, QStringLiteral("Сумка"), 20);
    shop.addMove(g, in, QDate(2024, 12, 1), depart, 2, 500);
}
