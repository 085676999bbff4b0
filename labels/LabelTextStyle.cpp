/*
 * Starts from a complete default style and lays the located row over it, so that both early
 * returns still hand back a style that can be drawn.
 */
#include "labels/LabelTextStyle.h"

#include "data/ApplyTextStyle.h"
#include "platform/dataset/Dataset.h"

LabelTextStyle LabelTextStyle::read(ds::Dataset &textStyle, const QVariant &fontId)
{
    LabelTextStyle style;
    style.font = QFont(QStringLiteral("Arial"));
    style.font.setPointSize(8);
    if (fontId.isNull() || !fontId.isValid() || !textStyle.isActive())
        return style;
    if (!textStyle.locate(QStringLiteral("FONTID"), fontId))
        return style;
    style.alignment = ApplyTextStyle(style.font, style.color, textStyle);
    return style;
}
