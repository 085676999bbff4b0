#pragma once
// The header or footer of one label: a template of the label style with the placeholders
// "<Товар>", "<Цена>", "<Пр-ль>" and "<Артикул>" replaced by the print list row's values.

#include <QString>

namespace ds {
class Dataset;
}

// cards: the print list on the row to label (NAME, PRICE, PRODUCER, ARTICLE); producers: the
// PRODUCER table, where the producer's NAME is looked up by PRODUCERID. The price is written
// as its edit text (fixed point, no thousands separator, no currency sign); a good without
// producer, or with one that is not there, gets an empty producer.
QString ExpandLabelText(const ds::Dataset &cards, const QString &text, ds::Dataset &producers);
