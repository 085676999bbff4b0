#pragma once
// Colours of grid columns as the column settings keep them: the platform's integer colour
// codes (a plain colour 00BBGGRR, a system colour of the desktop FF0000nn with its number nn
// from 0 to 24) and their text form, a colour name ("clWindow", "clRed") or "$" and eight
// hexadecimal digits ("$00FF8000").

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <optional>

namespace gridcolor {

constexpr qint64 SystemColor = 0xFF000000;
constexpr qint64 clWindow = SystemColor | 5;
constexpr qint64 clWindowText = SystemColor | 8;
constexpr qint64 clBtnFace = SystemColor | 15;
constexpr qint64 clNone = 0x1FFFFFFF;
constexpr qint64 clDefault = 0x20000000;

// The text form of a colour code: its name when it has one, else "$" + 8 hex digits.
QString ColorToString(qint64 code);
// The colour code of a name (any case), of "$" or "0x" and hex digits, or of a decimal
// number; nothing for any other text.
std::optional<qint64> StringToColor(const QString &text);

// The colour to paint for a code (system colours from the palette: the window colour is the
// palette's base, the window-text colour its text).
QColor ColorFromCode(qint64 code, const QPalette &palette = QPalette());
// The code of a plain colour.
qint64 CodeFromColor(const QColor &color);

// The colours offered in colour lists: the 16 plain colours, then the 25 system colours,
// each with its Russian name.
struct NamedColor
{
    QString caption;
    qint64 code;
};
const QList<NamedColor> &ColorList();

} // namespace gridcolor
