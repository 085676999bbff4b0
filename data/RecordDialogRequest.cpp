/*
 * Maps each grammatical gender to its form of the Russian word for "new".
 */
#include "data/RecordDialogRequest.h"

QString GenderWord(Gender gender)
{
    switch (gender) {
    case Gender::Neuter:
        return QStringLiteral("Новое");
    case Gender::Masculine:
        return QStringLiteral("Новый");
    case Gender::Feminine:
        return QStringLiteral("Новая");
    case Gender::Plural:
        return QStringLiteral("Новые");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}
