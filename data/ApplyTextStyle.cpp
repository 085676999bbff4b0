#include "data/ApplyTextStyle.h"

#include "data/ColorValue.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace {

bool isOn(ds::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name))->asString().trimmed() == QLatin1String("1");
}

} // namespace

Qt::Alignment ApplyTextStyle(QFont &font, QColor &color, ds::Dataset &textStyle)
{
    color = ColorFromValue(textStyle.fieldByName(QStringLiteral("COLOR"))->asLargeInt());
    font.setFamily(textStyle.fieldByName(QStringLiteral("NAMEFONT"))->asString());
    const int size = textStyle.fieldByName(QStringLiteral("SIZEFONT"))->asInteger();
    if (size > 0)
        font.setPointSize(size);
    font.setBold(isOn(textStyle, "ISBOLD"));
    font.setItalic(isOn(textStyle, "ISITALIC"));
    font.setUnderline(isOn(textStyle, "ISUNDERLINE"));
    font.setStrikeOut(isOn(textStyle, "ISSTRIKEOUT"));
    const QString alignment =
        textStyle.fieldByName(QStringLiteral("ALIGNMENT"))->asString().trimmed();
    if (alignment == QLatin1String("0"))
        return Qt::AlignLeft;
    if (alignment == QLatin1String("2"))
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}
