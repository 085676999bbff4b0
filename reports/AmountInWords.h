#pragma once
// A money sum written in words for the invoice's "Сумма прописью:" line: the roubles in words
// up to the trillions, the kopecks as two digits, each with its unit word in the right form
// ("Одна тысяча двести тридцать четыре рубля 50 копеек").

#include <QString>

// The sum rounded to the kopeck, in words.
QString AmountInWords(double value);
// The plural form of n for a unit word: 1 ("рубль"), 2 ("рубля") or 3 ("рублей").
int PluralForm(qint64 n);
