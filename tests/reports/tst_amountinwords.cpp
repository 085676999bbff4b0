// The sum in words of the invoice: the words of every group up to the trillions, the gender of
// one and two by the scale, the plural forms of the unit words, the kopecks as two digits.
#include "reports/AmountInWords.h"

#include <QtTest>

// Checks AmountInWords and PluralForm against tables of sums and numbers with the Russian text or
// the form number expected. The tests keep no state between them, so a new case is just another
// row in a data function.
class TestAmountInWords : public QObject
{
    Q_OBJECT

private slots:
    void shouldWriteSumInWords_data();
    void shouldWriteSumInWords();
    void shouldChoosePluralForm_data();
    void shouldChoosePluralForm();
};

void TestAmountInWords::shouldWriteSumInWords_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("words");
    // The thousand is feminine, hence "Одна тысяча", whereas the rouble in "1 001" takes the
    // masculine "один".
    QTest::newRow("1 234,50") << 1234.50 << "Одна тысяча двести тридцать четыре рубля 50 копеек";
    QTest::newRow("21") << 21.0 << "Двадцать один рубль 00 копеек";
    QTest::newRow("0") << 0.0 << "НОЛЬ рублей 00 копеек";
    QTest::newRow("11") << 11.0 << "Одиннадцать рублей 00 копеек";
    QTest::newRow("2 000 000") << 2000000.0 << "Два миллиона рублей 00 копеек";
    // Rounding to kopecks comes before the split and carries over: 12.999 becomes 13.00, not 12
    // roubles with 100 kopecks.
    QTest::newRow("12,999 taken as 13,00") << 12.999 << "Тринадцать рублей 00 копеек";
    QTest::newRow("1 001") << 1001.0 << "Одна тысяча один рубль 00 копеек";
    QTest::newRow("2 000 001") << 2000001.0 << "Два миллиона один рубль 00 копеек";
    QTest::newRow("5 000 000 000 000") << 5e12 << "Пять триллионов рублей 00 копеек";
    QTest::newRow("0,01") << 0.01 << "НОЛЬ рублей 01 копейка";
    QTest::newRow("1,05") << 1.05 << "Один рубль 05 копеек";
    QTest::newRow("2 thousand 2,02") << 2002.02 << "Две тысячи два рубля 02 копейки";
    QTest::newRow("teens of thousands") << 12000.0 << "Двенадцать тысяч рублей 00 копеек";
    // The groups of millions and thousands are zero here and leave no word behind.
    QTest::newRow("billions and tens") << 3000000040.0 << "Три миллиарда сорок рублей 00 копеек";
    QTest::newRow("every group")
        << 21111111111111.0
        << "Двадцать один триллион сто одиннадцать миллиардов сто одиннадцать "
           "миллионов сто одиннадцать тысяч сто одиннадцать рублей 00 копеек";
    QTest::newRow("hundreds of trillions") << 9e14 << "Девятьсот триллионов рублей 00 копеек";
    // Half a kopeck goes up, 49.5 to 50, while the roubles stay at zero.
    QTest::newRow("0,495 kept below the half") << 0.495 << "НОЛЬ рублей 50 копеек";
}

// Compares the whole text, so blanks, the capital letter and the two digits of the kopecks count
// too.
void TestAmountInWords::shouldWriteSumInWords()
{
    QFETCH(double, value);
    QFETCH(QString, words);
    QCOMPARE(AmountInWords(value), words);
}

// Form 1 goes with 1 and 21, form 2 with 2 and 104, form 3 with the rest, including zero.
void TestAmountInWords::shouldChoosePluralForm_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<int>("form");
    // The cast is needed: QTest wants the exact type of the column, and a plain 1 is an int.
    QTest::newRow("1") << qint64(1) << 1;
    QTest::newRow("11") << qint64(11) << 3;
    QTest::newRow("21") << qint64(21) << 1;
    QTest::newRow("2") << qint64(2) << 2;
    QTest::newRow("12") << qint64(12) << 3;
    QTest::newRow("14") << qint64(14) << 3;
    QTest::newRow("104") << qint64(104) << 2;
    QTest::newRow("5") << qint64(5) << 3;
    QTest::newRow("0") << qint64(0) << 3;
    // The last two digits decide before the last one: 111 ends in 11 and takes form 3, though 21
    // takes form 1.
    QTest::newRow("111") << qint64(111) << 3;
}

void TestAmountInWords::shouldChoosePluralForm()
{
    QFETCH(qint64, n);
    QFETCH(int, form);
    QCOMPARE(PluralForm(n), form);
}

QTEST_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
