#pragma once
// A text style (a TEXTSTYLE row) as a label draws it: the font, its colour and the alignment
// of the text.

#include <QColor>
#include <QFont>
#include <QVariant>
#include <Qt>

namespace ds {
class Dataset;
}

struct LabelTextStyle
{
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignHCenter;

    // Makes the TEXTSTYLE row whose FONTID is fontId the current one and applies it with
    // ApplyTextStyle; a style that is not there leaves the defaults (8-point Arial, black,
    // centred).
    static LabelTextStyle read(ds::Dataset &textStyle, const QVariant &fontId);
};
