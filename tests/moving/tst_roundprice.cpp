// The price rounding of sales and repricing: halves away from zero, negative places, a price
// that would round to nothing, and the discounted prices the movement dialogs propose.

#include "data/RoundMoney.h"
#include "moving/MovingPrice.h"
#include "moving/RoundPrice.h"

#include <QtTest>

class TestRoundPrice : public QObject
{
    Q_OBJECT

private slots:
    void shouldRoundAsShopPricesAre_data();
    void shouldRoundAsShopPricesAre();
    void shouldShowValueToTheKopeck_data();
    void shouldShowValueToTheKopeck();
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

void TestRoundPrice::shouldShowValueToTheKopeck_data()
{
    // quantity, price, the value to the kopeck: halves away from zero on the decimal product,
    // whatever binary neighbour of it the multiplication gives.
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("value");
    QTest::newRow("1.5 x 0.33") << 1.5 << 0.33 << 0.50;
    QTest::newRow("1 x 1.005") << 1.0 << 1.005 << 1.01;
    QTest::newRow("3 x 0.335") << 3.0 << 0.335 << 1.01;
    QTest::newRow("1 x 333.33 less 15 %") << 1.0 << 333.33 * 0.85 << 283.33;
    QTest::newRow("below half") << 1.0 << 0.494999 << 0.49;
    QTest::newRow("negative, away from zero") << -1.0 << 0.125 << -0.13;
    QTest::newRow("a large sum") << 2.0 << 1234567.895 << 2469135.79;
    QTest::newRow("a whole sum") << 7.0 << 300.0 << 2100.0;
    QTest::newRow("nothing") << 0.0 << 0.33 << 0.0;
}

void TestRoundPrice::shouldShowValueToTheKopeck()
{
    QFETCH(double, amount);
    QFETCH(double, price);
    QFETCH(double, value);
    QCOMPARE(RoundMoney(amount * price), value);
    // The value the movement dialogs show.
    QCOMPARE(MovingSumText(amount, price), QLocale().toCurrencyString(value) + QLatin1Char(' '));
}

QTEST_APPLESS_MAIN(TestRoundPrice)
#include "tst_roundprice.moc"
