#pragma once
// A label style (a BARSTYLE row with its three text styles) as the label report lays it out:
// the page, the labels' grid, the header and footer templates and the barcode's settings.

#include "labels/LabelTextStyle.h"

#include <QColor>
#include <QMarginsF>
#include <QString>

namespace ds {
class Dataset;
}

struct LabelStyle
{
    bool landscape = false;
    QMarginsF marginsMm{10, 10, 10, 10}; // left, top, right, bottom
    int columns = 3;
    double heightMm = 30;
    double columnSpaceMm = 0;
    double rowSpaceMm = 0;
    QString header; // templates with the placeholders of ExpandLabelText
    QString footer;
    LabelTextStyle headerStyle;
    LabelTextStyle footerStyle;
    LabelTextStyle codeStyle;
    int barType = 39;
    double barWidthCoef = 1; // the module is 0.1 mm times this
    double barHeightMm = 20;
    QColor barColor = Qt::black;
    bool showCode = false;

    // The current row of barStyle, its text styles located in textStyle (which moves).
    static LabelStyle fromCurrentRow(ds::Dataset &barStyle, ds::Dataset &textStyle);
};
