/*
 * Fills a label template by replacing the placeholders one after another in a copy of the text, so
 * the caller's template can be used again for the next row. Matching is case-sensitive, and a text
 * without placeholders comes back unchanged.
 */
#include "labels/ExpandLabelText.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

QString ExpandLabelText(const ds::Dataset &cards, const QString &text, ds::Dataset &producers)
{
    QString result = text;
    result.replace(QStringLiteral("<Товар>"), cards.fieldByName(QStringLiteral("NAME"))->asString(),
                   Qt::CaseSensitive);
    result.replace(QStringLiteral("<Цена>"), cards.fieldByName(QStringLiteral("PRICE"))->editText(),
                   Qt::CaseSensitive);
    // The producer is looked up only if the template asks for it, so other templates cost no
    // lookup per row.
    if (result.contains(QStringLiteral("<Пр-ль>"))) {
        const ds::Field *producer = cards.fieldByName(QStringLiteral("PRODUCER"));
        QString name;
        if (!producer->isNull())
            name = producers
                       .lookup(QStringLiteral("PRODUCERID"), {producer->value()},
                               QStringLiteral("NAME"))
                       .toString();
        result.replace(QStringLiteral("<Пр-ль>"), name, Qt::CaseSensitive);
    }
    result.replace(QStringLiteral("<Артикул>"),
                   cards.fieldByName(QStringLiteral("ARTICLE"))->asString(), Qt::CaseSensitive);
    return result;
}
