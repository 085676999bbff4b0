// The price rounding of sales and repricing: halves away from zero, negative places, a price
// that would round to nothing, and the discounted prices the movement dialogs propose.

#include "moving/RoundPrice.h"

#include <QtTest>

class TestRoundPrice : public QObject
{
    Q_OBJECT

private slots:
    void shouldRoundAsShopPricesAre_data();
    void shouldRoundAsShopPricesAre();
};

void TestRoundPrice::shouldRoundAsShopPricesAre_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    // 333.33 less 10 %: 299.997
    const double discounted = 333.33 * (1 - 10 / 100.0);
    QTest::newRow("discount, whole roubles") << discounted << 0 << 300.0;
    QTest::newRow("discount, kopecks") << discounted << 2 << 300.0;
    QTest::newRow("discount, tens") << discounted << -1 << 300.0;
    QTest::newRow("mark-up 20 %") << 100 * (1 - -20 / 100.0) << 0 << 120.0;
    QTest::newRow("rounds to nothing: kept") << 0.3 * (1 - 10 / 100.0) << 0 << 0.27;
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("half away from zero, negative") << -2.5 << 0 << -3.0;
    QTest::newRow("below half") << 2.4999 << 0 << 2.0;
    QTest::newRow("kopeck half") << 10.005 << 2 << 10.01;
    QTest::newRow("hundreds") << 1249.0 << -2 << 1200.0;
    QTest::newRow("hundreds, half") << 1250.0 << -2 << 1300.0;
    QTest::newRow("zero stays zero") << 0.0 << 2 << 0.0;
    QTest::newRow("repricing 10 %") << 100 * (10 / 100.0 + 1) << 0 << 110.0;
    QTest::newRow("repricing -15 %") << 100 * (-15 / 100.0 + 1) << 0 << 85.0;
}

void TestRoundPrice::shouldRoundAsShopPricesAre()
{
    QFETCH(double, price);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(RoundPrice(price, decimals), expected);
}

QTEST_APPLESS_MAIN(TestRoundPrice)
#include "tst_roundprice.moc"
