/*
 * Copies the dataset's current row into the caller's font and colour in place, without moving to
 * another row.
 */
#include "data/ApplyTextStyle.h"

#include "data/ColorValue.h"
#include "data/Fields.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace {

bool isOn(ds::Dataset &d, QLatin1StringView name)
{
    return d.fieldByName(name)->asString().trimmed() == QLatin1String("1");
}

} // namespace

Qt::Alignment ApplyTextStyle(QFont &font, QColor &color, ds::Dataset &textStyle)
{
    // The low byte is red, so 255 gives pure red.
    color = ColorFromValue(textStyle.fieldByName(fields::TextStyle::COLOR)->asLargeInt());
    font.setFamily(textStyle.fieldByName(fields::TextStyle::NAMEFONT)->asString());
    const int size = textStyle.fieldByName(fields::TextStyle::SIZEFONT)->asInteger();
    // Qt rejects point sizes of zero or less, so the font then keeps the caller's size.
    if (size > 0)
        font.setPointSize(size);
    // Set even when off, so a reused font sheds the previous style.
    font.setBold(isOn(textStyle, fields::TextStyle::ISBOLD));
    font.setItalic(isOn(textStyle, fields::TextStyle::ISITALIC));
    font.setUnderline(isOn(textStyle, fields::TextStyle::ISUNDERLINE));
    font.setStrikeOut(isOn(textStyle, fields::TextStyle::ISSTRIKEOUT));
    // Trimmed text: "2 " matches right, "02" falls through to centred.
    const QString alignment =
        textStyle.fieldByName(fields::TextStyle::ALIGNMENT)->asString().trimmed();
    if (alignment == QLatin1String("0"))
        return Qt::AlignLeft;
    if (alignment == QLatin1String("2"))
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}
