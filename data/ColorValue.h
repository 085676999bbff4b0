#pragma once
// Colours as the database stores them: an integer holding red, green and blue in its low,
// middle and high byte (hexadecimal 00BBGGRR), or a system colour of the desktop (the high
// byte FF and the colour's number, 0 to 24, in the low byte).

#include <QColor>

QColor ColorFromValue(qint64 value);
// The stored value of a plain colour.
qint64 ValueFromColor(const QColor &color);
