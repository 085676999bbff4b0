#pragma once
// A font of a report by family, size in points and style. The report's layout measures with
// it at a fixed resolution, so that a page breaks the same way on every screen and printer.
// Liberation Sans and Liberation Serif stand in for the fonts the forms were drawn with.

#include <QFont>
#include <QString>

namespace report {

struct FontSpec
{
    QString family = QStringLiteral("Liberation Sans");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static FontSpec sans(double pointSize, bool bold = false, bool italic = false);
    static FontSpec serif(double pointSize, bool bold = false, bool italic = false);
    // The family that stands in for a family name of the forms: "Arial" gives Liberation Sans,
    // "Times New Roman" Liberation Serif; other names stay.
    static QString standIn(const QString &family);
    // The report font of a screen font: its family's stand-in, size and style; a font without
    // a point size (one set in pixels) takes defaultPointSize.
    static FontSpec of(const QFont &font, double defaultPointSize);

    // The font at the point size (for painters that resolve points by their own resolution).
    QFont toFont() const;
    // The family, size and style as one text, usable as a key.
    QString key() const;

    bool operator==(const FontSpec &other) const = default;
};

} // namespace report
