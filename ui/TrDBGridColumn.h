#pragma once
// One column of a data grid: the field it shows and how (title, alignment, width in pixels,
// background colour, font and font colour). A grid's default columns are made from its
// dataset's visible fields; customised columns are the grid's own list.

#include "ui/GridColor.h"

#include <QFont>
#include <QString>
#include <Qt>

struct TrDBGridColumn
{
    QString fieldName;
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft; // left, right or centre
    int width = 64;                          // pixels, grid line included
    qint64 color = gridcolor::clWindow;      // background, a colour code
    QFont font;
    qint64 fontColor = gridcolor::clWindowText;

    friend bool operator==(const TrDBGridColumn &, const TrDBGridColumn &) = default;
};
