/*
 * Builds report fonts from a family, a size and a style, and converts them from and to QFont. Both
 * directions pass the family through standIn, which is harmless twice because the Liberation names
 * come back unchanged.
 */
#include "platform/report/FontSpec.h"

namespace report {

FontSpec FontSpec::sans(double pointSize, bool bold, bool italic)
{
    return {QStringLiteral("Liberation Sans"), pointSize, bold, italic, false};
}

FontSpec FontSpec::serif(double pointSize, bool bold, bool italic)
{
    return {QStringLiteral("Liberation Serif"), pointSize, bold, italic, false};
}

QString FontSpec::standIn(const QString &family)
{
    const QString f = family.trimmed();
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (f.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("Times"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (f.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return f;
}

FontSpec FontSpec::of(const QFont &font, double defaultPointSize)
{
    FontSpec result;
    result.family = standIn(font.family());
    // QFont reports -1 as the point size of a font set in pixels.
    result.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : defaultPointSize;
    result.bold = font.bold();
    result.italic = font.italic();
    result.underline = font.underline();
    return result;
}

QFont FontSpec::toFont() const
{
    QFont font(standIn(family));
    // QFont takes no size of zero or less, so 10 points serve instead.
    font.setPointSizeF(pointSize > 0 ? pointSize : 10);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Hinting would fit glyphs to the pixel grid and make text widths depend on the resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QString FontSpec::key() const
{
    // Bold 10-point Liberation Sans gives "Liberation Sans|10|b--".
    return QStringLiteral("%1|%2|%3%4%5")
        .arg(family)
        .arg(pointSize)
        .arg(bold ? 'b' : '-')
        .arg(italic ? 'i' : '-')
        .arg(underline ? 'u' : '-');
}

} // namespace report
