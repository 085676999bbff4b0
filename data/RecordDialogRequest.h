#pragma once
// One record dialog to open over a dataset in insert or edit state (or browsing, for a view),
// and the word that ends its caption while a new record is entered.

#include <QList>
#include <QString>

namespace ds {
class Dataset;
}

enum class Gender
{
    Neuter = 0,    // "Новое"
    Masculine = 1, // "Новый"
    Feminine = 2,  // "Новая"
    Plural = 3     // "Новые"
};
QString GenderWord(Gender gender);

struct RecordDialogRequest
{
    QString table; // "GOOD", "CLIENT", ...
    ds::Dataset *dataset = nullptr;
    Gender gender = Gender::Masculine;
    QList<ds::Dataset *> tables; // further tables the dialog works with (TextStyle for BARSTYLE)
};
