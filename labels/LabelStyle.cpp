/*
 * Turns the current BARSTYLE row into a plain LabelStyle value. The page, grid and barcode
 * settings are copied field by field, and the three text styles are read through LabelTextStyle by
 * the font ids in the row. The result holds values only, so moving either dataset later does not
 * change it.
 */
#include "labels/LabelStyle.h"

#include "data/ColorValue.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace {

double number(ds::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name))->asFloat();
}

} // namespace

LabelStyle LabelStyle::fromCurrentRow(ds::Dataset &barStyle, ds::Dataset &textStyle)
{
    LabelStyle s;
    const auto text = [&barStyle](const char *name) {
        return barStyle.fieldByName(QLatin1String(name))->asString();
    };
    // The flag is stored as text: "1", with spaces around it ignored, means landscape, and other
    // text leaves it off.
    s.landscape = text("ORIENTATION").trimmed() == QLatin1String("1");
    s.marginsMm = QMarginsF(number(barStyle, "LEFTMARGIN"), number(barStyle, "TOPMARGIN"),
                            number(barStyle, "RIGHTMARGIN"), number(barStyle, "BOTTOMMARGIN"));
    s.columns = barStyle.fieldByName(QStringLiteral("NUMCOLS"))->asInteger();
    s.heightMm = number(barStyle, "HEIGHT");
    s.columnSpaceMm = number(barStyle, "COLSPACE");
    s.rowSpaceMm = number(barStyle, "ROWSPACE");
    s.header = text("STRING1");
    s.footer = text("STRING2");
    // These reads move textStyle, so the caller cannot count on its former position afterwards.
    s.headerStyle = LabelTextStyle::read(textStyle, barStyle.value(QStringLiteral("FONT1")));
    s.footerStyle = LabelTextStyle::read(textStyle, barStyle.value(QStringLiteral("FONT2")));
    s.codeStyle = LabelTextStyle::read(textStyle, barStyle.value(QStringLiteral("CODEFONT")));
    s.barType = barStyle.fieldByName(QStringLiteral("BARTYPE"))->asInteger();
    s.barWidthCoef = number(barStyle, "BARWIDTHCOEF");
    s.barHeightMm = number(barStyle, "BARHEIGHT");
    s.barColor = ColorFromValue(barStyle.fieldByName(QStringLiteral("BARCOLOR"))->asLargeInt());
    s.showCode = text("SHOWCODE").trimmed() == QLatin1String("1");
    return s;
}
