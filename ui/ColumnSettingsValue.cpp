/*
 * Turns a grid column into one string and back. Encoding joins the parts in a fixed order, and
 * decoding cuts them off the front of a working copy in that same order, so both functions must
 * change together. Decoding fills a copy of the base column, which keeps whatever the string does
 * not set.
 */
#include "ui/ColumnSettingsValue.h"

#include <QFontInfo>
#include <QStringList>

namespace {

// Right is tested before centre. Any other alignment, justified included, gives 0 and so comes
// back as left.
int alignmentCode(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

// A font sized in pixels reports a point size of -1, so its size is then taken from QFontInfo and
// rounded.
int fontPoints(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qRound(QFontInfo(font).pointSizeF());
}

// Takes the next part off the front of `rest`: up to the separator, or all of it.
QString nextPart(QString &rest, QChar separator)
{
    const qsizetype at = rest.indexOf(separator);
    // Once the text is used up, further calls return empty parts, so a short value needs no
    // special handling.
    if (at < 0) {
        QString part = rest;
        rest.clear();
        return part;
    }
    QString part = rest.left(at);
    rest.remove(0, at + 1);
    return part;
}

} // namespace

QString EncodeColumnSettings(const TrDBGridColumn &c)
{
    const int style = (c.font.bold() ? 1 : 0) | (c.font.italic() ? 2 : 0);
    const QStringList parts = {c.title,
                               QString::number(alignmentCode(c.alignment)),
                               QString::number(c.width),
                               gridcolor::ColorToString(c.color),
                               QString::number(style),
                               QString::number(fontPoints(c.font)),
                               gridcolor::ColorToString(c.fontColor),
                               c.font.family()};
    return parts.join(kColumnPartSeparator);
}

TrDBGridColumn DecodeColumnSettings(const QString &value, const TrDBGridColumn &base)
{
    // A single carriage return anywhere selects the older separator for the whole value.
    const QChar separator = value.contains(QLatin1Char('\r')) ? QChar('\r') : kColumnPartSeparator;
    QString rest = value;
    TrDBGridColumn c = base;
    bool ok = false;

    c.title = nextPart(rest, separator);

    // An empty part makes toInt clear ok, so missing and unreadable numbers take the same default.
    const int align = nextPart(rest, separator).trimmed().toInt(&ok);
    c.alignment = !ok || align == 0 ? Qt::AlignLeft
                  : align == 1      ? Qt::AlignRight
                  : align == 2      ? Qt::AlignHCenter
                                    : Qt::AlignLeft;

    const int width = nextPart(rest, separator).trimmed().toInt(&ok);
    c.width = ok ? width : 80;

    c.color = gridcolor::StringToColor(nextPart(rest, separator)).value_or(gridcolor::clWindow);

    const int style = nextPart(rest, separator).trimmed().toInt(&ok);
    // The style is a bit mask: 3 sets both bold and italic, while 4 is rejected and changes
    // neither.
    if (ok && style >= 0 && style <= 3) {
        c.font.setBold(style & 1);
        c.font.setItalic(style & 2);
    }

    const int size = nextPart(rest, separator).trimmed().toInt(&ok);
    c.font.setPointSize(ok && size > 0 ? size : 8);

    c.fontColor =
        gridcolor::StringToColor(nextPart(rest, separator)).value_or(gridcolor::clWindowText);

    // The font name is the rest of the value.
    if (!rest.isEmpty())
        c.font.setFamily(rest);
    return c;
}
