#pragma once
// What a grid's cell-attribute handler may change before a data cell is drawn (background,
// text colour, font), with the values of the row being drawn to decide by (the goods grid
// greys the goods that have nothing left).

#include "platform/dataset/Row.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QVariant>

namespace ds {
class Dataset;
}

struct TrCellCanvas
{
    QColor background;
    QColor textColor;
    QFont font;

    ds::Dataset *dataset = nullptr;
    ds::RowPtr row; // the record of the row being drawn
    int rowIndex = -1;

    // A field's value (and display text) in the row being drawn; null without such field.
    QVariant value(const QString &fieldName) const;
    QString displayText(const QString &fieldName) const;
};

enum class TrGridDrawFlag
{
    Selected = 0x1,
    Focused = 0x2,
    Fixed = 0x4
};
using TrGridDrawState = QFlags<TrGridDrawFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TrGridDrawState)
